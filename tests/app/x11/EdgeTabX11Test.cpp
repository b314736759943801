// The edge tab on a real X server: a dock window above ordinary windows on every desktop that asks
// for no keyboard focus, widening while the pointer is over it. Skipped without a display.
#include "app/EdgeTab.h"
#include "platform/MainQueue.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace nb {
namespace {

struct Xcb {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;

    Xcb() {
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) c = x11->connection();
        if (c) root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    }
    xcb_atom_t atom(const std::string& name) const {
        auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.c_str()), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
        std::free(r);
        return a;
    }
    std::vector<std::uint32_t> words(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) const {
        auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 64), nullptr);
        std::vector<std::uint32_t> out;
        if (r && r->format == 32) {
            auto* v = static_cast<std::uint32_t*>(xcb_get_property_value(r));
            out.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return out;
    }
    void warp(int x, int y) const {
        xcb_warp_pointer(c, XCB_NONE, root, 0, 0, 0, 0, std::int16_t(x), std::int16_t(y));
        xcb_flush(c);
    }
};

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
