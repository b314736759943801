// The magic ball's dwell and slide rules, on a virtual clock, with a fake desktop and fake panels.

#include "realm_screens/MagicBallController.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace nb::test {
namespace {

using namespace magicBall;

// A main screen of 1600 × 1000 points with a 24-point panel along its top.
const QRectF screen(0, 0, 1600, 976);

// Runs the magic ball's controller against a fake desktop, fake panels and a virtual queue, so
// that dwell, polling and slides can be checked to the hundredth of a second without waiting. A
// test arms the ball with setVisible(true), sets the pointer and advances the queue; the
// controller polls the desk, decides, and sends orders to the panels. The panels log each order by
// name, and the fixture adds focusScene to the same log, so one list shows the order of events
// across both. Heights grow upwards: y 990 lies above the visible frame, which ends at 976.
class FakeDesk : public BallDesk {
public:
    std::optional<QRectF> frame = screen;
    QPointF at{800, 500};
    // Mutable because pointer() is const, yet each read has to be counted to show when the
    // controller polls.
    mutable int reads = 0;
    std::optional<QRectF> visibleFrame() const override { return frame; }
    QPointF pointer() const override {
        ++reads;
        return at;
    }
};

// Panels that land at once where they are sent, and a log of what was asked of them.
class FakePanels : public BallPanels {
public:
    std::vector<QString> log;
    std::map<Drawer, QRectF> drawers;
    std::optional<QPointF> handleOrigin;
    double lastSlideSeconds = 0;
    // Drawers are numbered from 1 in the order they open and numbers are not reused, which lets a
    // test tell a second drawer from one still sliding out.
    Drawer next = 1;

    void makeHandle(QPointF origin) override {
        handleOrigin = origin;
        log.push_back(QStringLiteral("makeHandle"));
    }
    void raiseHandle() override { log.push_back(QStringLiteral("raiseHandle")); }
    void orderOutHandle() override { log.push_back(QStringLiteral("orderOutHandle")); }
    void dropHandle() override { log.push_back(QStringLiteral("dropHandle")); }
    // The start frame is ignored and the drawer stands at its target at once. Time still matters,
    // because the controller itself waits on the queue before it removes a drawer.
    Drawer openDrawer(const QRectF&, const QRectF& to, double seconds) override {
        drawers[next] = to;
        lastSlideSeconds = seconds;
        log.push_back(QStringLiteral("openDrawer"));
        return next++;
    }
    // at() throws for a drawer that was removed, so a controller asking after a stale one makes
    // the test fail.
    QRectF drawerFrame(Drawer d) const override { return drawers.at(d); }
    void slideDrawer(Drawer d, const QRectF& to, double seconds) override {
        drawers[d] = to;
        lastSlideSeconds = seconds;
        log.push_back(QStringLiteral("slideDrawer"));
    }
    void removeDrawer(Drawer d) override {
        drawers.erase(d);
        log.push_back(QStringLiteral("removeDrawer"));
    }
    int count(const QString& entry) const { return int(std::count(log.begin(), log.end(), entry)); }
};

class MagicBallTest : public ::testing::Test {
protected:
    VirtualMainQueue queue;
    FakeDesk desk;
    FakePanels panels;
    // Declared after the queue, desk and panels it is built on, so it is destroyed before them.
    MagicBallController ball{queue, desk, panels};
    std::vector<int> focused;

    void SetUp() override {
        ball.setFocusScene([this](int scene) {
            focused.push_back(scene);
            panels.log.push_back(QStringLiteral("focusScene"));
        });
    }
    // Moves the pointer and lets the given time pass (the poll sees the move within pollSeconds).
    void moveTo(double x, double seconds, double y = 500) {
        // The pointer has to be set before time passes, or the polls within this step would still
        // read the old place.
        desk.at = {x, y};
        queue.advance(seconds);
    }
    void openByDwell() {
        // The dwell starts when a poll sees the pointer, not when it moves, so one poll interval
        // is added for that and one as margin. The assertion below leaves only this helper when it
        // fails; the calling test goes on.
        moveTo(0, dwellSeconds + 2 * pollSeconds);
        ASSERT_TRUE(ball.drawerOpen());
    }
};

// A path of the pointer and whether the drawer is open at its end. The seconds are spent at each
// place after moving there.
struct DwellCase {
    const char* name;
    std::vector<std::pair<QPointF, double>> moves;  // pointer, then seconds to let pass
    bool opens;
};

class DwellRules : public MagicBallTest, public ::testing::WithParamInterface<DwellCase> {};

TEST_P(DwellRules, OpenTheDrawerOnlyAfterResting) {
    ball.setVisible(true);
    for (const auto& [at, seconds] : GetParam().moves) moveTo(at.x(), seconds, at.y());
    EXPECT_EQ(ball.drawerOpen(), GetParam().opens);
    // The count catches a drawer that opened twice, or one that opened and closed again before the
    // path ended.
    EXPECT_EQ(panels.count(QStringLiteral("openDrawer")), GetParam().opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    MagicBall, DwellRules,
    ::testing::Values(
        DwellCase{"restsAtTheEdge", {{{0, 500}, 0.45}}, true},
        DwellCase{"restsAtTheBandsRightEdge", {{{4, 500}, 0.45}}, true},
        DwellCase{"justRightOfTheBand", {{{4.5, 500}, 1.0}}, false},
        DwellCase{"tooShortThenRight", {{{0, 500}, 0.15}, {{10, 500}, 1.0}}, false},
        // Moves inside the band do not restart the dwell: the drawer opens 0.22 s after the first.
        DwellCase{"keepsMovingInTheBand", {{{0, 500}, 0.1}, {{2, 520}, 0.1}, {{3, 540}, 0.1}, {{1, 560}, 0.05}}, true},
        // Left of the main screen the dwell runs on, and the pointer's x is still at the band.
        DwellCase{"leavesToAScreenOnTheLeft", {{{0, 500}, 0.1}, {{-300, 500}, 0.5}}, true},
        // Above the visible frame (over the top panel), a move neither starts nor cancels anything:
        // the pending dwell fires, and the pointer's x is far from the band.
        DwellCase{"leavesOverTheTopPanelFarRight", {{{0, 500}, 0.1}, {{900, 990}, 0.5}}, false},
        DwellCase{"entersAtTheTopPanel", {{{0, 990}, 1.0}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MagicBallTest, DwellOpensOnTimeFromTheFirstMoveIntoTheBand) {
    ball.setVisible(true);
    moveTo(0, pollSeconds);  // the poll sees the move now
    // Time runs from the poll above: 0.01 s before the dwell ends the drawer is closed, and 0.02 s
    // later, 0.01 s past the end, it is open. The move from x = 0 to 2 must not push that moment
    // back.
    moveTo(2, dwellSeconds - 0.01);
    EXPECT_FALSE(ball.drawerOpen());
    queue.advance(0.02);
    EXPECT_TRUE(ball.drawerOpen());
}

TEST_F(MagicBallTest, DisarmedBeforeTheDwellEndsOpensNothing) {
    ball.setVisible(true);
    moveTo(0, pollSeconds);
    ball.setVisible(false);
    queue.advance(1);
    EXPECT_FALSE(ball.drawerOpen());
    EXPECT_EQ(panels.count(QStringLiteral("openDrawer")), 0);
}

TEST_F(MagicBallTest, PointerIsPolledOnlyWhileArmed) {
    queue.advance(5);
    EXPECT_EQ(desk.reads, 0);
    ball.setVisible(true);
    ball.setVisible(true);  // one poll, not two
    queue.advance(1);
    const int armedReads = desk.reads;
    // One poll gives ten to twelve reads in a second. A second poll started by the repeated
    // setVisible(true) would about double that.
    EXPECT_GE(armedReads, 10);
    EXPECT_LE(armedReads, 12);
    ball.setVisible(false);
    queue.advance(5);
    EXPECT_EQ(desk.reads, armedReads);
}

TEST_F(MagicBallTest, ArmingTwiceMakesOneHandleAndRaisesIt) {
    ball.setVisible(true);
    ball.setVisible(true);
    EXPECT_EQ(panels.count(QStringLiteral("makeHandle")), 1);
    EXPECT_EQ(panels.count(QStringLiteral("raiseHandle")), 1);
    ASSERT_TRUE(panels.handleOrigin);
    // The handle is centred on the visible height: half of 976 is 488, and its origin lies 54
    // points below that, at 434.
    EXPECT_EQ(*panels.handleOrigin, QPointF(0, 488 - 54));
}

// Without a visible frame there is nowhere to place anything, so arming, a click and a dwell must
// all pass without a single order to the panels.
TEST_F(MagicBallTest, NoScreenMakesNothing) {
    desk.frame.reset();
    ball.setVisible(true);
    ball.handleClicked();
    moveTo(0, 1);
    EXPECT_TRUE(panels.log.empty());
}

struct SlackCase {
    double x;
    bool staysOpen;
};

class LeaveSlack : public MagicBallTest, public ::testing::WithParamInterface<SlackCase> {};

TEST_P(LeaveSlack, ClosesBeyondFortyPointsRightOfTheDrawer) {
    ball.setVisible(true);
    openByDwell();
    // The open drawer ends at x = 310 and the slack adds 40, so 350 keeps it open and 350.5 closes
    // it. One poll is enough, as closing has no dwell.
    moveTo(GetParam().x, pollSeconds);
    EXPECT_EQ(ball.drawerOpen(), GetParam().staysOpen);
}

INSTANTIATE_TEST_SUITE_P(MagicBall, LeaveSlack,
                         ::testing::Values(SlackCase{2, true},  // the band while open starts nothing
                                           SlackCase{200, true}, SlackCase{350, true}, SlackCase{350.5, false},
                                           SlackCase{1200, false}));

TEST_F(MagicBallTest, SlidesOutThenBringsTheHandleBack) {
    ball.setVisible(true);
    openByDwell();
    EXPECT_EQ(panels.lastSlideSeconds, slideInSeconds);
    // The two 310s differ in meaning: in the y it is half the height of 620, which puts the bottom
    // at 178, and after that it is the drawer's width.
    EXPECT_EQ(panels.drawers.at(1), QRectF(0, 488 - 310, 310, 620));
    panels.log.clear();
    ball.closeMenu();
    EXPECT_FALSE(ball.drawerOpen());
    EXPECT_EQ(panels.lastSlideSeconds, slideOutSeconds);
    // The slide ends at minus 318, so a drawer 310 points wide stops 8 points beyond the screen's
    // edge.
    EXPECT_EQ(panels.drawers.at(1).left(), -318);
    // drawerOpen() turns false at once, but the panel has to live until the slide ends. Removing
    // it earlier would cut the slide short, so it is still there 0.01 s before the end.
    queue.advance(slideOutSeconds - 0.01);
    EXPECT_EQ(panels.count(QStringLiteral("removeDrawer")), 0);
    queue.advance(0.02);
    EXPECT_EQ(panels.log, (std::vector<QString>{"slideDrawer", "removeDrawer", "raiseHandle"}));
}

TEST_F(MagicBallTest, DisarmedWithTheDrawerOpenTheHandleStaysAway) {
    ball.setVisible(true);
    openByDwell();
    panels.log.clear();
    ball.setVisible(false);
    queue.advance(1);
    // The handle goes first and no raiseHandle follows the removal: the end of the slide must look
    // at whether the ball is still armed.
    EXPECT_EQ(panels.log, (std::vector<QString>{"dropHandle", "slideDrawer", "removeDrawer"}));
}

TEST_F(MagicBallTest, ChoosingASceneShowsItThenSlidesOut) {
    ball.setVisible(true);
    ball.handleClicked();  // at once, without dwell
    EXPECT_TRUE(ball.drawerOpen());
    panels.log.clear();
    ball.menuFocusScene(112);
    queue.advance(1);
    EXPECT_EQ(focused, std::vector<int>{112});
    EXPECT_EQ(panels.log, (std::vector<QString>{"focusScene", "slideDrawer", "removeDrawer", "raiseHandle"}));
}

TEST_F(MagicBallTest, OpeningDuringTheSlideOutMakesAFreshDrawer) {
    ball.setVisible(true);
    ball.handleClicked();
    // This starts the delayed removal of drawer 1, and the click below opens drawer 2 before it is
    // due. The removal has to act on the drawer it was started for, not on whichever is open when
    // it fires.
    ball.closeMenu();
    ball.handleClicked();
    EXPECT_TRUE(ball.drawerOpen());
    queue.advance(1);
    EXPECT_EQ(panels.drawers.size(), 1u);  // the first is gone, the second stays
    EXPECT_TRUE(panels.drawers.count(2));
}

struct HeightCase {
    double visibleHeight;
    double drawerHeight;
};

// The height is the smaller of the visible height less 24 and 620. A visible 643 gives 619, 644
// gives exactly 620, and 1400 stays at 620. The frame starts at (100, 40) and not at the origin,
// so a calculation that forgets the screen's offset fails.
class DrawerHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(DrawerHeight, IsTheVisibleHeightLessTwentyFourAtMostSixHundredTwenty) {
    const QRectF visible(100, 40, 1200, GetParam().visibleHeight);
    const QRectF start = drawerStartFrame(visible);
    EXPECT_EQ(start.height(), GetParam().drawerHeight);
    EXPECT_EQ(start.center().y(), visible.center().y());
    EXPECT_EQ(start.right(), visible.left());
    EXPECT_EQ(drawerOpenFrame(visible).left(), visible.left());
}

INSTANTIATE_TEST_SUITE_P(MagicBall, DrawerHeight,
                         ::testing::Values(HeightCase{400, 376}, HeightCase{643, 619}, HeightCase{644, 620},
                                           HeightCase{1400, 620}));

}  // namespace
}  // namespace nb::test
