// The edge tab's panels: one per screen while switched on, a panel that asks for no focus, widening
// under the pointer, and its buttons reaching the status menu and the studio window.
#include "app/windows/EdgeTab.h"
#include "platform/MainQueue.h"
#include "support/ScreenRig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QHelpEvent>
#include <QToolTip>

#include <gtest/gtest.h>

namespace nb {
namespace {

using edgeTab::Button;

// The callbacks capture this rig, so it must stay where it was built. The menu and the call list
// are declared before the tabs: members are destroyed in reverse order, so the tabs go first,
// while what their callbacks reach is still alive.
struct PanelRig {
    QMenu menu;
    std::vector<std::string> calls;
    EdgeTabs tabs{MainQueue::shared(),
                  {[this] { return &menu; }, [this] { calls.push_back("close"); },
                   [this] { calls.push_back("minimize"); }, [this] { calls.push_back("zoom"); }}};
    PanelRig() { menu.addAction("Quit Nimbrelune"); }
};

// Keeps the event loop turning for at least the given time, so that timers and animations can run.
// One pass of processEvents returns once nothing is pending, hence the loop.
void turnFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QCoreApplication::processEvents();
}

TEST(EdgeTabPanel, OnePanelPerScreenWhileSwitchedOn) {
    PanelRig rig;
    rig.tabs.rebuild(true);
    // Stops the test on a wrong count, before front() could be called on an empty list.
    ASSERT_EQ(rig.tabs.panels().size(), size_t(QGuiApplication::screens().size()));
    EdgeTabPanel* panel = rig.tabs.panels().front();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), edgeTab::frameOn(QGuiApplication::primaryScreen()->geometry(), false));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    rig.tabs.rebuild(false);
    EXPECT_TRUE(rig.tabs.panels().empty());
}

TEST(EdgeTabPanel, HoverWidensItAndItsButtonsAct) {
    PanelRig rig;
    rig.tabs.rebuild(true);
    EdgeTabPanel* panel = rig.tabs.panels().front();
    test::click(panel, QPoint(3, 64));  // narrow: nothing
    EXPECT_TRUE(rig.calls.empty());

    test::hover(panel);
    turnFor(300);
    EXPECT_EQ(panel->width(), edgeTab::wideWidth);
    EXPECT_EQ(panel->geometry().right(), edgeTab::frameOn(QGuiApplication::primaryScreen()->geometry(), true).right());
    // Button places are worked out for the wide panel, so these points hold only once the widening
    // has finished.
    const auto at = [](Button b) { return edgeTab::buttonRect(b, edgeTab::wideWidth).center().toPoint(); };
    test::click(panel, at(Button::close));
    test::click(panel, at(Button::minimize));
    test::click(panel, at(Button::zoom));
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"close", "minimize", "zoom"}));
    // The menu button records no call: it pops up the menu that the first callback returns, and
    // control comes back while that menu is still open.
    test::click(panel, at(Button::menu));
    EXPECT_TRUE(rig.menu.isVisible());
    // The menu opens to the left of the menu button, from its lower edge down.
    EXPECT_LT(rig.menu.geometry().right(), panel->menuAnchor().x());
    EXPECT_EQ(rig.menu.geometry().top(), panel->menuAnchor().y());
    // An open popup takes the mouse input in Qt, so it is closed before the pointer is made to
    // leave the panel.
    rig.menu.close();

    test::unhover(panel);
    turnFor(600);
    EXPECT_EQ(panel->width(), edgeTab::narrowWidth);
}

TEST(EdgeTabPanel, EachWindowButtonSaysWhatItDoes) {
    PanelRig rig;
    rig.tabs.rebuild(true);
    EdgeTabPanel* panel = rig.tabs.panels().front();
    test::hover(panel);
    turnFor(300);
    ASSERT_EQ(panel->width(), edgeTab::wideWidth);
    const std::pair<Button, QString> cases[] = {{Button::close, "Close the studio window"},
                                                {Button::minimize, "Minimize the studio window"},
                                                {Button::zoom, "Zoom the studio window"}};
    for (const auto& [button, help] : cases) {
        const QPoint at = edgeTab::buttonRect(button, edgeTab::wideWidth).center().toPoint();
        // Sending the help event directly avoids waiting for the tooltip delay. It carries the
        // point in both panel and global coordinates, and sendEvent returns after it is handled,
        // so the text can be read at once.
        QHelpEvent event(QEvent::ToolTip, at, panel->mapToGlobal(at));
        QCoreApplication::sendEvent(panel, &event);
        EXPECT_EQ(QToolTip::text(), help);
    }
    // The tooltip is shared by the whole application, so it is hidden here rather than left for a
    // later test.
    QToolTip::hideText();
}

}  // namespace
}  // namespace nb
