// The edit overlay as the user meets it: dots where the icons are (their y-up points turned into the
// window's y-down space), and a drag with the mouse from one icon to another that hands over the link.
#include "scenes/views/LightNetworkEditOverlayView.h"

#include "support/ScreenRig.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace nb {
namespace {

using Link = LightNetworkEditor::Link;

// A 400 × 400 overlay; icons A and B across the middle (below the hint pill) and C bottom-right, as
// drawn (y-up points).
struct OverlayRig {
    // Both are declared before the view, so they exist before its callbacks can run and are
    // destroyed after it.
    std::vector<Link> links;
    int leaves = 0;
    // The callbacks capture this, so a rig has to stay where it was built: a copied or moved one
    // would still report into the old object.
    LightNetworkEditOverlayView view{[this](const Link& l) { links.push_back(l); }, [this] { ++leaves; }};
    OverlayRig() {
        view.setNodes({{"A", {50, 250}}, {"B", {300, 250}}, {"C", {300, 50}}});
        test::showAt(view, {400, 400});
    }
    // Delivers the event straight to the view, so its handler has run by the time this returns. As
    // in Qt's own events, held includes the button on a press and no longer does on its release,
    // while a move names no button of its own.
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }
    // Press, a few moves along the way, release: as a hand drags.
    void drag(QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton) {
        send(QEvent::MouseButtonPress, from, button, button);
        // The last step lands on the end point itself: from (50, 150) to (300, 150) the moves are
        // at x = 112.5, 175, 237.5 and 300. The release therefore comes where the pointer already
        // is.
        for (int step = 1; step <= 4; ++step) send(QEvent::MouseMove, from + (to - from) * step / 4.0, Qt::NoButton, button);
        send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
};

// Allows each colour channel to be off by up to 7. The alpha test keeps a faint or see-through
// pixel of the right colour from passing as a dot.
bool isDot(const QColor& c) {
    const QColor dot = LightNetworkEditOverlayView::dotColor();
    return std::abs(c.red() - dot.red()) < 8 && std::abs(c.green() - dot.green()) < 8 &&
           std::abs(c.blue() - dot.blue()) < 8 && c.alpha() > 200;
}

TEST(LightNetworkEditOverlayView, DotsSitOnTheIconsWithTheWindowsYAxisDown) {
    OverlayRig rig;
    const QImage image = test::snapshot(rig.view);
    // The overlay is 400 high, so A's y-up 250 lands at 400 - 250 = 150, and C's 50 at 350.
    EXPECT_TRUE(isDot(test::pixelAt(image, {50, 150}))) << "A";
    EXPECT_TRUE(isDot(test::pixelAt(image, {300, 150}))) << "B";
    EXPECT_TRUE(isDot(test::pixelAt(image, {300, 350}))) << "C";
    EXPECT_EQ(test::pixelAt(image, {50, 250}).alpha(), 0) << "nothing where the y-up point would be unturned";
    EXPECT_EQ(test::pixelAt(image, {57, 150}).alpha(), 0) << "a dot is 10 points wide";
    EXPECT_EQ(test::pixelAt(image, {175, 150}).alpha(), 0) << "no line without a drag";
}

// A window manager may keep the window below a panel: the dots stay on the screen's icons, and the
// presses find them there.
TEST(LightNetworkEditOverlayView, DotsStayOnTheIconsWhenTheWindowIsPlacedBelowAPanel) {
    OverlayRig rig;
    // The screen is recorded before the move, so it keeps the old top edge while the window goes
    // 40 points lower. A is still 150 below the screen's top and therefore 150 - 40 = 110 below
    // the window's; C goes from 350 to 310.
    rig.view.setScreenGeometry(rig.view.geometry());
    rig.view.move(rig.view.pos() + QPoint(0, 40));
    const QImage image = test::snapshot(rig.view);
    EXPECT_TRUE(isDot(test::pixelAt(image, {50, 110}))) << "A, 150 below the screen's top, 110 below the window's";
    EXPECT_TRUE(isDot(test::pixelAt(image, {300, 310}))) << "C";
    EXPECT_EQ(test::pixelAt(image, {50, 150}).alpha(), 0) << "nothing where the window's own top would put A";
    rig.drag({50, 110}, {300, 110});
    EXPECT_EQ(rig.links, (std::vector<Link>{{"A", "B"}}));
}

TEST(LightNetworkEditOverlayView, DraggingFromOneIconToAnotherHandsOverTheLink) {
    struct Case {
        const char* what;
        QPointF from, to;
        Qt::MouseButton button;
        std::vector<Link> links;
    };
    // The near misses and the clear ones are far apart: (280, 340) is about 22 points from C,
    // while (200, 250) and (150, 250) are about 141 from the closest icon.
    const Case cases[] = {
        {"A onto B", {52, 152}, {300, 150}, Qt::LeftButton, {{"A", "B"}}},
        {"A to within the snap radius of C", {48, 155}, {280, 340}, Qt::LeftButton, {{"A", "C"}}},
        {"C back onto itself", {300, 350}, {305, 345}, Qt::LeftButton, {}},
        {"A into the open", {50, 150}, {200, 250}, Qt::LeftButton, {}},
        {"from the open onto B", {150, 250}, {300, 150}, Qt::LeftButton, {}},
        {"the right button", {50, 150}, {300, 150}, Qt::RightButton, {}},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case, so that a link from one drag cannot count for the next.
        OverlayRig rig;
        rig.drag(c.from, c.to, c.button);
        EXPECT_EQ(rig.links, c.links) << c.what;
        EXPECT_FALSE(rig.view.editor().dragStart()) << c.what << ": idle after the release";
    }
}

TEST(LightNetworkEditOverlayView, ADragUnderWayDrawsItsLineToTheSnapTarget) {
    OverlayRig rig;
    rig.send(QEvent::MouseButtonPress, {50, 150}, Qt::LeftButton, Qt::LeftButton);
    // The pointer stops about 22 points from B, near enough to snap but off the straight line
    // between the icons. A line drawn to the pointer would pass x = 175 at about y = 155, which is
    // why that pixel must stay empty below.
    rig.send(QEvent::MouseMove, {280, 160}, Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(rig.view.editor().snapTarget());
    EXPECT_EQ(rig.view.editor().snapTarget()->title, "B");
    test::settle();
    const QImage image = test::snapshot(rig.view);
    EXPECT_TRUE(isDot(test::pixelAt(image, {175, 150}))) << "the line runs from A to B, not to the pointer";
    EXPECT_EQ(test::pixelAt(image, {175, 155}).alpha(), 0);
    // Nine points above B's centre, so outside the dot's own radius of 5: only the ring can colour
    // this pixel.
    EXPECT_TRUE(isDot(test::pixelAt(image, {300, 141}))) << "the ring around the snap target";
    rig.send(QEvent::MouseButtonRelease, {280, 160}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(rig.links, (std::vector<Link>{{"A", "B"}}));
}

TEST(LightNetworkEditOverlayView, TheHintStandsAtTheTopAndEscapeLeaves) {
    OverlayRig rig;
    const QImage image = test::snapshot(rig.view);
    EXPECT_GT(test::pixelAt(image, {200, 50}).alpha(), 150) << "the hint pill at the top centre";
    EXPECT_EQ(test::pixelAt(image, {200, 80}).alpha(), 0) << "its lower edge 64 points below the top";

    // Another key goes first, to show that leaving is tied to Escape and not to any key press.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(&rig.view, &other);
    EXPECT_EQ(rig.leaves, 0);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&rig.view, &escape);
    EXPECT_EQ(rig.leaves, 1);
}

}  // namespace
}  // namespace nb
