// The edge tab on a real X server: a dock window above ordinary windows on every desktop that asks
// for no keyboard focus, widening while the pointer is over it. Skipped without a display.
#include "app/controller/StatusMenuModel.h"
#include "app/windows/EdgeTab.h"
#include "app/windows/StatusMenu.h"
#include "platform/MainQueue.h"
#include "platform/X11Desktop.h"
#include "support/X11Properties.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <xcb/shape.h>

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

// The first screen's tab, once it shows; null when none does.
EdgeTabPanel* shownPanel(EdgeTabs& tabs) {
    tabs.rebuild(true);
    if (tabs.panels().empty()) return nullptr;
    EdgeTabPanel* panel = tabs.panels().front();
    return spinUntil([&] { return panel->isVisible(); }, 2000) ? panel : nullptr;
}

TEST(EdgeTabOnX11, ADockThatTakesNoFocusAndWidensUnderThePointer) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    Xcb x;
    ASSERT_NE(x.c, nullptr);
    EdgeTabs tabs(MainQueue::shared(), {});
    EdgeTabPanel* panel = shownPanel(tabs);
    ASSERT_NE(panel, nullptr);
    const xcb_window_t w = xcb_window_t(panel->winId());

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

// The window's bounding shape, in device pixels.
QRegion boundingShape(Xcb& x, xcb_window_t w) {
    auto* reply = xcb_shape_get_rectangles_reply(x.c, xcb_shape_get_rectangles(x.c, w, XCB_SHAPE_SK_BOUNDING), nullptr);
    QRegion region;
    if (!reply) return region;
    const xcb_rectangle_t* r = xcb_shape_get_rectangles_rectangles(reply);
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
        region += QRect(r[i].x, r[i].y, r[i].width, r[i].height);
    std::free(reply);
    return region;
}

// Without a compositing manager what the tab does not draw shows black: the window is cut to its
// pill while narrow (still reaching the screen's edge) and to its rounded body while wide.
TEST(EdgeTabOnX11, WithoutACompositorTheWindowIsCutToWhatItDraws) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    if (x11::compositorRunning()) GTEST_SKIP() << "a compositing manager runs";
    Xcb x;
    ASSERT_NE(x.c, nullptr);
    EdgeTabs tabs(MainQueue::shared(), {});
    EdgeTabPanel* panel = shownPanel(tabs);
    ASSERT_NE(panel, nullptr);
    const xcb_window_t w = xcb_window_t(panel->winId());
    const double dpr = panel->devicePixelRatioF();
    auto device = [dpr](QPoint p) { return (QPointF(p) * dpr).toPoint(); };

    const QRegion narrow = boundingShape(x, w);
    const QRect whole = panel->rect();
    EXPECT_NE(narrow, QRegion(QRect(QPoint(), whole.size() * dpr))) << "the whole window shows";
    EXPECT_FALSE(narrow.contains(device({whole.right(), 0}))) << "above the pill";
    EXPECT_TRUE(narrow.contains(device({whole.right(), whole.center().y()}))) << "the pill meets the edge";

    const QRect frame = panel->geometry();
    x.warp(frame.right(), frame.center().y());
    ASSERT_TRUE(spinUntil([&] { return panel->width() == edgeTab::wideWidth; }, 3000)) << panel->width();
    const QRegion wide = boundingShape(x, w);
    EXPECT_FALSE(wide.contains(QPoint(0, 0))) << "a rounded corner";
    EXPECT_TRUE(wide.contains(device(panel->rect().center())));
    x.warp(frame.x() - 400, frame.y());
    EXPECT_TRUE(spinUntil([&] { return panel->width() == edgeTab::narrowWidth; }, 3000)) << panel->width();
}

// The status menu opened from the tab at the screen's right edge: its Wallpaper submenu opens on
// the left, and the pack and Auto-Cycle submenus open on the Wallpaper submenu's left in turn, beside
// it, never over the menu they came from.
TEST(EdgeTabOnX11, TheMenusSubmenusOpenBesideEachOtherLeftOfTheTab) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    StatusMenu status(StatusMenu::Style::Drawn);
    status.setRows(buildStatusMenuModel(StatusMenuState{}, StatusMenuActions{}));
    QMenu* main = status.menu();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect tab = edgeTab::frameOn(screen, /*expanded*/ true);
    popUpLeftOf(main, QPoint(tab.left() + 14, tab.top() + 40));
    ASSERT_TRUE(spinUntil([&] { return main->isVisible(); }, 2000));
    auto open = [](QMenu* menu, QAction* row) {
        menu->setActiveAction(row);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(menu, &right);
        return spinUntil([&] { return row->menu()->isVisible(); }, 2000);
    };
    QAction* wallpaperRow = status.action(menuId::wallpaper);
    ASSERT_TRUE(open(main, wallpaperRow));
    QMenu* wallpaper = wallpaperRow->menu();
    ASSERT_LE(wallpaper->geometry().right(), main->geometry().left() + 2);

    for (const QString& id : {menuId::packRow(0), menuId::autoCycle}) {
        SCOPED_TRACE(id.toStdString());
        QAction* row = status.action(id);
        ASSERT_TRUE(open(wallpaper, row));
        const QRect sub = row->menu()->geometry();
        EXPECT_FALSE(sub.intersects(main->geometry())) << "over the main menu";
        EXPECT_LE(sub.right(), wallpaper->geometry().left() + 2) << "beside the Wallpaper submenu";
        row->menu()->hide();
    }
    main->hide();
}

}  // namespace
}  // namespace nb
