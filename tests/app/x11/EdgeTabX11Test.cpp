// The edge tab on a real X server: a dock window above ordinary windows on every desktop that asks
// for no keyboard focus, widening while the pointer is over it. Skipped without a display.
#include "app/EdgeTab.h"
#include "platform/MainQueue.h"
#include "support/X11Properties.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace nb {
namespace {

using test::Xcb;

template <class F>
bool spinUntil(F condition, int ms) {
    for (int waited = 0; waited < ms && !condition(); waited += 50) {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return condition();
}

TEST(EdgeTabOnX11, ADockThatTakesNoFocusAndWidensUnderThePointer) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    Xcb x;
    ASSERT_NE(x.c, nullptr);
    EdgeTabs tabs(MainQueue::shared(), {});
    tabs.rebuild(true);
    ASSERT_FALSE(tabs.panels().empty());
    EdgeTabPanel* panel = tabs.panels().front();
    const xcb_window_t w = xcb_window_t(panel->winId());
    ASSERT_TRUE(spinUntil([&] { return panel->isVisible(); }, 2000));

    EXPECT_EQ(x.words(w, x.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM),
              std::vector<std::uint32_t>{x.atom("_NET_WM_WINDOW_TYPE_DOCK")});
    const std::vector<std::uint32_t> state = x.words(w, x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    for (const char* s : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_NE(std::find(state.begin(), state.end(), x.atom(s)), state.end()) << s;
    EXPECT_EQ(x.words(w, x.atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL), std::vector<std::uint32_t>{0xFFFFFFFF});
    // WM_HINTS: flags, then the input field; the input hint is set and says no.
    const std::vector<std::uint32_t> hints = x.words(w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
    ASSERT_GE(hints.size(), 2u);
    EXPECT_TRUE(hints[0] & 1u);
    EXPECT_EQ(hints[1], 0u);

    const QRect narrow = panel->geometry();
    x.warp(narrow.center().x(), narrow.center().y());
    EXPECT_TRUE(spinUntil([&] { return panel->width() == edgeTab::wideWidth; }, 3000)) << panel->width();
    EXPECT_EQ(panel->geometry().right(), narrow.right());
    x.warp(narrow.x() - 400, narrow.y());
    EXPECT_TRUE(spinUntil([&] { return panel->width() == edgeTab::narrowWidth; }, 3000)) << panel->width();
}

}  // namespace
}  // namespace nb
