// The pause rule as a table, the desktop facts it reads, and the controller's glue around it.
#include "app/AppFakes.h"
#include "app/controller/PauseRule.h"
#include "platform/Log.h"

#include <algorithm>
#include <cctype>

#include <gtest/gtest.h>

namespace nb {
namespace {

using Flags = std::vector<bool>;

// Checks when wallpapers pause, in three layers. The table feeds decidePause with inputs and two
// callbacks, one for the front window and one for the visible views, and compares the decision.
// The DesktopFacts tests check how those two facts are worked out from a list of X11 windows. The
// PauseGlue tests launch a controller on a fake host, change the host, the timers or the
// neighbours, and read the paused state off the surfaces.
struct PauseCase {
    const char* name;
    PauseInputs in;
    bool desktopFront;
    Flags windowsVisible;
    Flags paused;
    bool updatesBall;
    bool asksDesktop;
};

// GoogleTest finds this by argument lookup when it prints a parameter, so it must stay in the
// namespace of PauseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

PauseInputs inputs(int views) {
    PauseInputs in;
    in.viewCount = views;
    return in;
}

// Builds a row's inputs from the defaults plus one change, so a row names just the flags that
// differ.
template <class F>
PauseInputs with(int views, F change) {
    PauseInputs in = inputs(views);
    change(in);
    return in;
}

// The rows with two or more flags fix the precedence: noPause beats all else, and the user's pause
// or sleep beats the studio and realm exceptions. In "animate everywhere" the front app is ignored
// but a covered view still pauses. The ball is left alone in the rows with noPause, studio
// settings, edit mode or a realm window, even when the views pause.
const PauseCase kPauseCases[] = {
    {"desktop in front, all visible: run", inputs(2), true, {true, true}, {false, false}, true, true},
    {"another app in front: pause all", inputs(2), false, {true, true}, {true, true}, true, true},
    {"covered window pauses only its own view", inputs(2), true, {true, false}, {false, true}, true, true},
    {"user pause, nothing asked", with(2, [](auto& i) { i.userPaused = true; }), true, {true, true}, {true, true},
     true, false},
    {"displays asleep", with(1, [](auto& i) { i.displaysAsleep = true; }), true, {true}, {true}, true, false},
    {"no pause beats user pause and sleep",
     with(2, [](auto& i) { i.noPause = i.userPaused = i.displaysAsleep = true; }), false, {false, false},
     {false, false}, false, false},
    {"studio on settings: runs with this app in front", with(2, [](auto& i) { i.studioShowsSettings = true; }),
     false, {false, false}, {false, false}, false, false},
    {"studio on settings still holds for the user's pause",
     with(1, [](auto& i) { i.studioShowsSettings = i.userPaused = true; }), true, {true}, {true}, false, false},
    {"edit mode: no occlusion or front test", with(2, [](auto& i) { i.editModeOn = true; }), false, {false, false},
     {false, false}, false, false},
    {"realm window up: runs", with(1, [](auto& i) { i.realmWindowVisible = true; }), false, {false}, {false}, false,
     false},
    {"realm window up, displays asleep", with(1, [](auto& i) { i.realmWindowVisible = i.displaysAsleep = true; }),
     true, {true}, {true}, false, false},
    {"animate everywhere: front app ignored, not asked",
     with(2, [](auto& i) { i.pauseWhenAppActive = false; }), false, {true, false}, {false, true}, true, false},
    {"no views", inputs(0), true, {}, {}, true, true},
};

class PauseRuleTable : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseRuleTable, Decides) {
    const PauseCase& c = GetParam();
    // Counts the front window lookups, because the rule must skip that question when the answer
    // cannot matter. The check is for none or some, not for an exact number.
    int desktopAsks = 0;
    const PauseDecision d = decidePause(
        c.in,
        [&] {
            ++desktopAsks;
            return c.desktopFront;
        },
        [&] { return c.windowsVisible; });
    // Comparing whole vectors also checks the length: one entry per view, and an empty result for
    // no views.
    EXPECT_EQ(d.paused, c.paused);
    EXPECT_EQ(d.updatesBall, c.updatesBall);
    EXPECT_EQ(desktopAsks > 0, c.asksDesktop);
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseRuleTable, ::testing::ValuesIn(kPauseCases),
                         [](const auto& info) {
                             // GoogleTest takes letters, digits and underscores in a case name, so
                             // "displays asleep" becomes displays_asleep. Names must also be
                             // unique, so two rows may not differ in punctuation alone.
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p) n += std::isalnum(*p) ? *p : '_';
                             return n;
                         });

// The flags come in the order fullscreen, maximised, hidden, desktop-type; the rows below pass
// them by position.
x11::ClientWindow client(std::uint32_t id, QRect g, bool full, bool max, bool hidden = false, bool desktop = false) {
    return {id, g, full, max, hidden, desktop};
}

TEST(DesktopFacts, DesktopInFront) {
    const std::vector<x11::ClientWindow> clients = {
        client(1, {0, 0, 1920, 1080}, false, false, false, true),  // the file manager's desktop
        client(2, {100, 100, 800, 600}, false, false),             // an editor
    };
    EXPECT_TRUE(desktopInFront(0, clients, {}));      // nothing active
    EXPECT_TRUE(desktopInFront(1, clients, {}));      // the file manager's desktop
    EXPECT_TRUE(desktopInFront(77, clients, {77}));   // our own wallpaper
    EXPECT_FALSE(desktopInFront(2, clients, {77}));   // another program
}

TEST(DesktopFacts, AnActiveWindowThatIsGoneIsNoWindow) {
    // openbox leaves _NET_ACTIVE_WINDOW naming the last window after it closed.
    const x11::ClientWindow editor = client(2, {100, 100, 800, 600}, false, false);
    // Window 2 gives both answers here and on the next line; what differs is whether the client
    // list still holds it.
    EXPECT_FALSE(desktopInFront(2, {editor}, {77}));  // open: a program is in front
    EXPECT_TRUE(desktopInFront(2, {}, {77}));         // closed, still named: the desktop
    EXPECT_TRUE(desktopInFront(9, {editor}, {77}));   // another closed window named
}

// True means covered here, the opposite sense to windowsVisible in the table above.
TEST(DesktopFacts, CoveredScreensByFullscreenOrMaximisedWindows) {
    const std::vector<QRect> screens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Row {
        const char* name;
        x11::ClientWindow w;
        Flags covered;
    };
    // The window's state decides, not its size: the plain window fills the first screen and covers
    // nothing, while the maximised one starts 30 pixels down and still covers the second. The
    // straddling window has its centre at x = 1500 + 500 = 2000, past the border at 1920, so it
    // counts for the second screen.
    const Row rows[] = {
        {"fullscreen on the first", client(1, {0, 0, 1920, 1080}, true, false), {true, false}},
        {"maximised on the second", client(2, {1920, 30, 1280, 994}, false, true), {false, true}},
        {"plain window", client(3, {0, 0, 1920, 1080}, false, false), {false, false}},
        {"hidden fullscreen", client(4, {0, 0, 1920, 1080}, true, false, true), {false, false}},
        {"desktop-type window", client(5, {0, 0, 1920, 1080}, true, false, false, true), {false, false}},
        {"our own window", client(77, {0, 0, 1920, 1080}, true, false), {false, false}},
        {"straddling: the screen of its centre", client(6, {1500, 0, 1000, 800}, false, true), {false, true}},
    };
    for (const Row& r : rows) EXPECT_EQ(coveredScreens(screens, {r.w}, {77}), r.covered) << r.name;
}

// ---- The controller's glue ----

TEST(PauseGlue, EnvironmentSwitchKeepsEveryViewRunning) {
    test::ControllerRig rig;
    rig.host.screenList.push_back(test::FakeHost::screen("B", {1920, 0, 1280, 1024}));
    rig.host.desktopFront = false;
    // With the switch on, three reasons to pause are piled up: another program in front, the
    // user's pause and sleep. None may stop a view.
    auto c = rig.make({}, {}, /*noPause*/ true);
    c->launch();
    EXPECT_FALSE(c->wallpapers().pauseWhenAppActive());
    c->wallpapers().togglePause();
    c->wallpapers().sleepNow();
    for (WallpaperSurface* s : c->wallpapers().surfaces()) EXPECT_FALSE(s->paused());
}

TEST(PauseGlue, PollFollowsTheFrontWindowAndSleep) {
    test::ControllerRig rig;
    auto c = rig.make();
    c->launch();
    ASSERT_EQ(c->wallpapers().surfaces().size(), 1u);
    WallpaperSurface* view = c->wallpapers().surfaces()[0];
    EXPECT_FALSE(view->paused());

    rig.host.desktopFront = false;
    // Fires the controller's poll, which is how it learns of a changed front window.
    rig.timers.fire(1.5);
    EXPECT_TRUE(view->paused());
    // The toggles act at once: no poll is fired between them and the checks.
    c->wallpapers().toggleFocusPause();  // animate everywhere
    EXPECT_FALSE(view->paused());
    c->wallpapers().toggleFocusPause();
    EXPECT_TRUE(view->paused());

    rig.host.desktopFront = true;
    rig.timers.fire(1.5);
    EXPECT_FALSE(view->paused());
    // Sleep and wake come as events, so they too need no poll. The desktop is in front again by
    // now, which leaves sleep as the one reason to pause.
    rig.events.sleep();
    EXPECT_TRUE(view->paused());
    rig.events.wake();
    EXPECT_FALSE(view->paused());

    // The desktop is still in front, so this pause comes from the covered screen alone.
    rig.host.visible = {false};  // a fullscreen window covers the screen
    rig.timers.fire(1.5);
    EXPECT_TRUE(view->paused());
}

TEST(PauseGlue, StudioSettingsAndRealmWindowsKeepTheWallpaperRunning) {
    test::ControllerRig rig;
    // Both fakes are declared before the controller, which gets plain pointers to them and is
    // therefore destroyed first.
    test::FakeStudio studio(rig.steps);
    test::FakeRealm realm(rig.steps);
    AppController::Neighbours n;
    n.studio = &studio;
    n.realm = &realm;
    auto c = rig.make(n);
    c->launch();
    WallpaperSurface* view = c->wallpapers().surfaces()[0];
    rig.host.desktopFront = false;  // this program in front
    c->wallpapers().applyPauseState();
    EXPECT_TRUE(view->paused());
    studio.onSettings = true;
    c->wallpapers().applyPauseState();
    EXPECT_FALSE(view->paused());
    // The studio leaves settings before the realm window comes up, so each exception is tested on
    // its own.
    studio.onSettings = false;
    realm.windowUp = true;
    c->wallpapers().applyPauseState();
    EXPECT_FALSE(view->paused());
    // The user's pause wins even while the realm window is up.
    c->wallpapers().togglePause();
    EXPECT_TRUE(view->paused());
}

TEST(PauseGlue, NoRendererBuildsNothingAndLogs) {
    test::ControllerRig rig;
    rig.host.failRenderer = true;
    std::vector<QString> lines;
    setLogSink([&](const QString& l) { lines.push_back(l); });
    auto c = rig.make();
    c->launch();
    // The sink is global and writes into a local vector, so it must be taken off before that
    // vector goes out of scope.
    setLogSink(nullptr);
    EXPECT_TRUE(c->wallpapers().renderers().empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), QStringLiteral("Nimbrelune: renderer init failed")), lines.end());
}

TEST(PauseGlue, ScreenChangeRebuildsEveryWallpaper) {
    test::ControllerRig rig;
    auto c = rig.make();
    c->launch();
    auto made = [&] { return std::count(rig.steps.list.begin(), rig.steps.list.end(), "make renderer"); };
    // Picking a scene by hand also ends auto cycling, which the new renderers must take over.
    c->scenes().select(7);
    rig.host.screenList.push_back(test::FakeHost::screen("B", {1920, 0, 1280, 1024}));
    rig.events.screens();
    ASSERT_EQ(c->wallpapers().renderers().size(), 2u);
    EXPECT_EQ(rig.host.aliveSurfaces, 2);
    // One renderer from the launch plus two from the rebuild makes 3. Keeping the first screen's
    // renderer would give 2.
    EXPECT_EQ(made(), 3);  // every screen got a new renderer
    for (SceneRenderer* r : c->wallpapers().renderers()) {
        EXPECT_EQ(r->sceneIndex(), 7);  // a new renderer starts from the current choice
        EXPECT_FALSE(r->autoCycle());
    }
    EXPECT_DOUBLE_EQ(rig.host.lastScale, 0.75);
}

}  // namespace
}  // namespace nb
