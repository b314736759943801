// The controller on fakes: the launch sequence, the wallpaper choice through the menu, the realm
// routes, the quest director's hooks, reminders and the day-change timer.
#include "app/AppFakes.h"
#include "platform/Notifications.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using test::ControllerRig;

// Holds the fakes and hands out their addresses, so it must outlive the controller built on them.
// The tests declare it before the controller, and locals are destroyed in reverse order. The fakes
// share the rig's one step list, which is what lets a test compare the order of calls across them.
struct AllNeighbours {
    explicit AllNeighbours(test::Steps& s) : pin(s), studio(s), director(s), realm(s) {}
    // Builds a fresh set of pointers to the same fakes at each call. The light network's part is
    // left at its defaults.
    AppController::Neighbours get() {
        AppController::Neighbours n;
        n.todayPin = &pin;
        n.studio = &studio;
        n.questDirector = &director;
        n.realm = &realm;
        return n;
    }
    test::FakeTodayPin pin;
    test::FakeStudio studio;
    test::FakeDirector director;
    test::FakeRealm realm;
};

TEST(LaunchOrder, StepsRunInOrder) {
    ControllerRig rig;
    // The second screen starts at x = 1920, at the right edge of a 1920 wide one. It is why the
    // renderer and present steps come twice in the list.
    rig.host.screenList.push_back(test::FakeHost::screen("B", {1920, 0, 1280, 1024}));
    AllNeighbours n(rig.steps);
    auto c = rig.make(n.get(), {"nimbrelune", "--open-audio", "--open-planner", "--win", "900", "600"});
    EXPECT_TRUE(rig.steps.list.empty());  // nothing happens before launch
    c->launch();
    c->launch();  // once only
    // The comparison is exact: a step that is missing, added, moved or repeated by the second
    // launch() fails it.
    const std::vector<std::string> expected = {
        "status item", "status menu",                                  // 1
        "make renderer", "present A", "make renderer", "present B",    // 2
        "observe screens", "observe sleep", "observe wake",            // 3
        "timer 1.5",                                                   // 4
        "timer 2",                                                     // 5
        "timer 30", "title 🌙",                                         // 7, 8
        "director hooks", "director start",                            // 10
        "realm focus",                                                 // 11
        "studio 0", "studio 2",                                        // 15: generator, then planner
        "today pin",                                                   // 16
        "timer 60",                                                    // 17
    };
    EXPECT_EQ(rig.steps.list, expected);
    // The window size is applied by a delayed job. It is not in the list when launch() returns and
    // has become its last entry 0.6 s later.
    rig.queue.advance(0.6);
    EXPECT_EQ(rig.steps.list.back(), "size 900x600");
}

// Compared with the list above, the director, realm, studio and today pin steps drop out and the
// others keep their order.
TEST(LaunchOrder, AbsentNeighboursAreSkipped) {
    ControllerRig rig;
    auto c = rig.make({}, {"nimbrelune", "--open-settings", "--win", "800", "600"});
    c->launch();
    // Lets the delayed jobs run too, so the list also proves that "--win" adds no size step when
    // there is no studio.
    rig.queue.advance(1);
    const std::vector<std::string> expected = {"status item", "status menu", "make renderer", "present A",
                                               "observe screens", "observe sleep", "observe wake", "timer 1.5",
                                               "timer 2", "timer 30", "title 🌙", "timer 60"};
    EXPECT_EQ(rig.steps.list, expected);
}

TEST(LaunchOrder, FirstLaunchWithEmptyDefaults) {
    ControllerRig rig;
    auto c = rig.make();
    c->launch();
    EXPECT_EQ(c->scenes().sceneIndex(), 0);
    EXPECT_TRUE(c->scenes().autoCycle());
    // No pack means that the cycle runs over all scenes. The renderer's list below is therefore
    // the one for no pack and no exclusions.
    EXPECT_EQ(c->scenes().cyclePackIndex(), std::nullopt);
    EXPECT_FALSE(c->wallpapers().userPaused());
    EXPECT_TRUE(c->wallpapers().pauseWhenAppActive());
    SceneRenderer* r = c->wallpapers().renderers().at(0);
    EXPECT_TRUE(r->autoCycle());
    EXPECT_EQ(r->cycleScenes(), cycleScenes(std::nullopt, {}));
    // The cycle rows are numbered by mode: -1 is all scenes, -2 is off, and a number from 0 up is
    // that pack.
    EXPECT_TRUE(rig.status.checked(menuId::cycleMode(-1)));
    EXPECT_TRUE(rig.status.checked(menuId::focusPause));
}

TEST(LaunchOrder, LaunchOptionsWithTheirDelays) {
    ControllerRig rig;
    AllNeighbours n(rig.steps);
    auto c = rig.make(n.get(), {"x", "--open-audio-library", "--open-notes-studio", "--open-audio-iso", "--tempo",
                                "--open-quickkeys", "--open-export"});
    c->launch();
    // Copies the steps from an index to the present end. It reads the live list, so the same
    // lambda serves before and after the queue advances.
    auto tail = [&](size_t from) {
        return std::vector<std::string>(rig.steps.list.begin() + std::ptrdiff_t(from), rig.steps.list.end());
    };
    // "realm focus" is the last step before those of the launch options, so the slice starts one
    // past it. This needs the realm neighbour, which is what writes that step.
    const auto at = std::find(rig.steps.list.begin(), rig.steps.list.end(), "realm focus") - rig.steps.list.begin();
    EXPECT_EQ(tail(size_t(at) + 1),
              (std::vector<std::string>{"studio 1", "studio 0", "notes studio", "iso tempo", "studio 0", "studio 4",
                                        "today pin", "timer 60"}));
    // Marks the end of the launch steps, so that the next check sees just what the delayed job
    // adds: the library opens after the studio's tab does.
    const size_t before = rig.steps.list.size();
    rig.queue.advance(0.45);
    EXPECT_EQ(tail(before), std::vector<std::string>{"library"});
}

TEST(WallpaperChoice, SceneAndCycleModesThroughTheMenu) {
    ControllerRig rig;
    auto c = rig.make();
    c->launch();
    // A click on a scene row does three things checked here: it changes the live choice and ends
    // the cycling, stores that choice, and passes it to the renderer.
    rig.status.trigger(menuId::sceneRow(12));
    EXPECT_EQ(c->scenes().sceneIndex(), 12);
    EXPECT_FALSE(c->scenes().autoCycle());
    // Reads the defaults afresh rather than asking the controller, so it shows what a restart
    // would find.
    EXPECT_EQ(SceneChoice::read(*rig.defaults), (SceneChoice{12, false, std::nullopt}));
    EXPECT_EQ(c->wallpapers().renderers()[0]->sceneIndex(), 12);
    EXPECT_FALSE(c->wallpapers().renderers()[0]->autoCycle());
    EXPECT_TRUE(rig.status.checked(menuId::sceneRow(12)));
    // With cycling off, the mode row for "Off" carries the check mark along with the scene's own
    // row.
    EXPECT_TRUE(rig.status.checked(menuId::cycleMode(-2)));

    // A pack cycle row's primary click stores the choice.
    rig.status.trigger(menuId::cyclePackRow(3));
    // The scene stays 12 while the pack cycles; choosing a pack does not replace the scene index.
    EXPECT_EQ(SceneChoice::read(*rig.defaults), (SceneChoice{12, true, 3}));
    EXPECT_EQ(c->wallpapers().renderers()[0]->cycleScenes(), cycleScenes(3, {}));
    // "Off" keeps the pack; "▶ Cycle This Pack" picks it again; neither is stored.
    rig.status.trigger(menuId::cycleMode(-2));
    EXPECT_EQ(c->scenes().cyclePackIndex(), 3);
    EXPECT_FALSE(c->wallpapers().renderers()[0]->autoCycle());
    rig.status.trigger(menuId::cycleMode(3));
    EXPECT_TRUE(c->scenes().autoCycle());
    // "All Scenes" clears the pack for this run only: a restart brings back the stored choice.
    rig.status.trigger(menuId::cycleMode(-1));
    EXPECT_EQ(c->scenes().cyclePackIndex(), std::nullopt);
    EXPECT_EQ(SceneChoice::read(*rig.defaults), (SceneChoice{12, true, 3}));
    // A second controller on the same defaults stands for the restart. It is not launched, so the
    // stored choice has to be read while it is being made.
    auto again = rig.make();
    EXPECT_EQ(again->scenes().sceneIndex(), 12);
    EXPECT_EQ(again->scenes().cyclePackIndex(), 3);
}

TEST(WallpaperChoice, ExclusionsReachTheRenderers) {
    ControllerRig rig;
    auto c = rig.make();
    c->launch();
    // Pack 1 holds scenes 10 to 19, so excluding scene 11 leaves the nine numbers listed below.
    rig.status.trigger(menuId::cyclePackRow(1));
    // toggleBox works the row's check box and trigger its primary click. Here the box excludes
    // scene 11 and does not select it.
    rig.status.toggleBox(menuId::sceneRow(11));
    EXPECT_TRUE(rig.store->sceneSettings.isSceneExcluded(11));
    EXPECT_EQ(c->wallpapers().renderers()[0]->cycleScenes(), (std::vector<int>{10, 12, 13, 14, 15, 16, 17, 18, 19}));
    // Some excluded: the pack's box excludes all; then it includes all again.
    rig.status.toggleBox(menuId::cyclePackRow(1));
    // A pack with every scene excluded gives the renderer an empty list; it does not fall back to
    // the whole pack.
    EXPECT_TRUE(c->wallpapers().renderers()[0]->cycleScenes().empty());
    EXPECT_TRUE(findRow(rig.status.rows, menuId::cyclePackRow(1))->row->excluded);
    rig.status.toggleBox(menuId::cyclePackRow(1));
    // With the exclusions lifted the list equals the one computed for pack 1 with no exclusions,
    // so scene 11 is back as well.
    EXPECT_EQ(c->wallpapers().renderers()[0]->cycleScenes(), cycleScenes(1, {}));
}

TEST(WallpaperChoice, HidingAndShowingPacksRebuildsTheMenu) {
    ControllerRig rig;
    auto c = rig.make();
    c->launch();
    // Launch has already built the menu, so the test counts from here instead of from zero.
    const int builds = rig.status.builds;
    rig.status.toggleBox(menuId::packRow(2));
    // The box closes the menu at once, but the rebuild waits in the queue. The build count must
    // not move until the queue has advanced by 0.15 s.
    EXPECT_EQ(rig.status.closes, 1);
    EXPECT_EQ(rig.status.builds, builds);  // 0.15 s later
    rig.queue.advance(0.15);
    EXPECT_EQ(rig.status.builds, builds + 1);
    EXPECT_EQ(findRow(rig.status.rows, menuId::packRow(2)), nullptr);
    // Showing the hidden packs needs no wait: the row is back without the queue being advanced.
    rig.status.trigger(menuId::showHidden);
    EXPECT_TRUE(rig.store->sceneSettings.hiddenPacks().empty());
    EXPECT_NE(findRow(rig.status.rows, menuId::packRow(2)), nullptr);
}

TEST(WallpaperChoice, NowShowingIsFilledWhenTheWallpaperSubmenuOpens) {
    ControllerRig rig;
    auto c = rig.make();
    c->launch();
    c->scenes().select(3);
    // Selecting a scene does not touch the row's title. The title is worked out when the submenu
    // is about to open, so until then it keeps its bare form.
    EXPECT_EQ(findRow(rig.status.rows, menuId::nowShowing)->title, "Now Showing");
    rig.status.willOpen(menuId::wallpaper);
    // Scene 3 lies in the first pack, hence packs[0]. The expected title is put together from the
    // catalogue, so renaming a scene or pack does not break the test.
    EXPECT_EQ(findRow(rig.status.rows, menuId::nowShowing)->title,
              "Now Showing: " + SceneLibrary::scenes()[3].name + " — " + catalogue::packs[0].name);
    c->wallpapers().togglePause();
    // The pause row's check mark follows at once, while the "(paused)" ending waits for the
    // submenu to open again.
    EXPECT_TRUE(rig.status.checked(menuId::pause));
    rig.status.willOpen(menuId::wallpaper);
    EXPECT_TRUE(findRow(rig.status.rows, menuId::nowShowing)->title.endsWith("  (paused)"));
}

TEST(WallpaperChoice, NextSceneWrapsAndIsNotStored) {
    ControllerRig rig;
    // Must be set before make(), since the stored choice is read when the controller is made.
    // Starting on the last index makes next() step past the end and wrap to 0.
    rig.defaults->set(SceneChoice::sceneIndexKey, catalogue::sceneCount - 1);
    auto c = rig.make();
    c->launch();
    c->scenes().next();
    EXPECT_EQ(c->scenes().sceneIndex(), 0);
    EXPECT_FALSE(c->scenes().autoCycle());
    EXPECT_EQ(c->wallpapers().renderers()[0]->sceneIndex(), 0);
    // The defaults still hold the last index, so a restart would begin there and not at scene 0.
    EXPECT_EQ(rig.defaults->value(SceneChoice::sceneIndexKey), DefaultsValue(catalogue::sceneCount - 1));
}

TEST(RealmRoutes, EnterTwiceThenLeaveRestoresTheFirstChoice) {
    ControllerRig rig;
    AllNeighbours n(rig.steps);
    auto c = rig.make(n.get());
    c->launch();
    // This and the pack row give the choice to come back to: scene 12, cycling on, pack 3.
    c->scenes().select(12);
    rig.status.trigger(menuId::cyclePackRow(3));
    rig.hub.post(notify::focusScene, 100);
    EXPECT_EQ(c->scenes().sceneIndex(), 100);
    EXPECT_EQ(n.director.refreshes, 1);
    // A second entry while already in the realm must keep the return saved by the first. Had it
    // been overwritten, leaving would lead back to scene 100.
    rig.hub.post(notify::focusScene, realmScenes::places.lower);
    EXPECT_EQ(c->scenes().sceneIndex(), realmScenes::places.lower);
    EXPECT_EQ(c->scenes().wallpaperReturn(), (SceneChoice{12, true, 3}));
    EXPECT_EQ(n.realm.ball, true);  // a realm scene with the desktop in front

    rig.hub.post(notify::leaveRealm);
    EXPECT_EQ(c->scenes().sceneIndex(), 12);
    EXPECT_TRUE(c->scenes().autoCycle());
    EXPECT_EQ(c->scenes().cyclePackIndex(), 3);
    EXPECT_EQ(c->scenes().wallpaperReturn(), std::nullopt);
    EXPECT_EQ(n.realm.dismissals, 1);
    // The visit leaves the stored choice as it was before, pack included.
    EXPECT_EQ(SceneChoice::read(*rig.defaults), (SceneChoice{12, true, 3}));
    EXPECT_EQ(c->wallpapers().renderers()[0]->cycleScenes(), cycleScenes(3, {}));
    // Nothing pending: scene 0, cycling all.
    rig.hub.post(notify::leaveRealm);
    // Unlike the first leave, this one changes the stored choice: scene 12 with pack 3 gives way
    // to the fallback.
    EXPECT_EQ(SceneChoice::read(*rig.defaults), (SceneChoice{0, true, std::nullopt}));
}

TEST(RealmRoutes, TheTabAndTheMenusWayOutStayWhileTheRealmShows) {
    ControllerRig rig;
    AllNeighbours n(rig.steps);
    auto c = rig.make(n.get());
    c->launch();
    c->scenes().select(12);
    // The model is asked for anew at each check, because the way out is listed only while a realm
    // scene shows.
    EXPECT_EQ(findRow(c->statusMenu().model(), menuId::leaveRealm), nullptr);
    // Another window in front (a guide just closed, the tray menu open): the tab comes with the realm.
    rig.host.desktopFront = false;
    rig.hub.post(notify::focusScene, realmScenes::places.lower);
    EXPECT_EQ(n.realm.ball, true);
    // Working out the pause again with another window in front must not hide the tab. It depends
    // on the realm showing, not on the desktop being in front.
    c->wallpapers().applyPauseState();
    EXPECT_EQ(n.realm.ball, true);

    ASSERT_NE(findRow(c->statusMenu().model(), menuId::leaveRealm), nullptr);
    rig.status.trigger(menuId::leaveRealm);
    EXPECT_EQ(c->scenes().sceneIndex(), 12);
    EXPECT_EQ(n.realm.ball, false);
    EXPECT_EQ(findRow(c->statusMenu().model(), menuId::leaveRealm), nullptr);
}

TEST(RealmRoutes, LeavingWithTheStudioInFrontDrawsTheSceneGoneBackToOnce) {
    ControllerRig rig;
    AllNeighbours n(rig.steps);
    auto c = rig.make(n.get());
    c->launch();
    c->scenes().select(12);
    rig.hub.post(notify::focusScene, 100);
    // The studio in front: the wallpaper's views are paused on the realm's picture.
    rig.host.desktopFront = false;
    // The 1.5 s timer works out the pause state again. It is what notices that the desktop is no
    // longer in front.
    rig.timers.fire(1.5);
    auto* view = static_cast<test::FakeSurface*>(c->wallpapers().surfaces()[0]);
    ASSERT_TRUE(view->paused());
    // Taken after the pause has settled, so the counts below hold just the redraws caused by the
    // scene changes.
    const int before = view->redraws;

    rig.status.trigger(menuId::leaveRealm);
    // The view stays paused and still gets one redraw. Without it the wallpaper would go on
    // showing the realm's picture until it resumed.
    EXPECT_TRUE(view->paused());
    EXPECT_EQ(view->redraws, before + 1) << "the scene the wallpaper went back to is drawn";
    rig.timers.fire(1.5);
    c->wallpapers().applyPauseState();
    EXPECT_EQ(view->redraws, before + 1) << "a scene once drawn is not drawn again";
    // A new scene earns one more redraw while paused, which makes two since the count was taken.
    c->scenes().next();
    EXPECT_EQ(view->redraws, before + 2);
}

TEST(RealmRoutes, PickingASceneInTheRealmClearsTheReturn) {
    ControllerRig rig;
    AllNeighbours n(rig.steps);
    auto c = rig.make(n.get());
    c->launch();
    // Focusing from the ledger takes the same path as the posted notice: it enters scene 96 and
    // saves a return.
    n.realm.ledgerFocus(96);
    EXPECT_TRUE(c->scenes().wallpaperReturn().has_value());
    // A scene picked by hand is a new choice, so there is nothing left to go back to and the tab
    // goes away.
    c->scenes().select(4);
    EXPECT_EQ(c->scenes().wallpaperReturn(), std::nullopt);
    EXPECT_EQ(n.realm.ball, false);
}

TEST(QuestHooks, AnswerFromTheFirstRenderer) {
    ControllerRig rig;
    AllNeighbours n(rig.steps);
    auto c = rig.make(n.get());
    c->launch();
    // The reference points into the fake director, which outlives the controller. That is why it
    // can still be used after c.reset() below.
    const QuestDirectorHooks& h = n.director.hooks;
    EXPECT_EQ(h.renderers().size(), 1u);
    // The scene just below the realm's first one. It tests the edge of the range: the desktop is
    // in front, yet desktopVisible() is false because no realm scene shows.
    h.showScene(realmScenes::all.lower - 1);
    EXPECT_EQ(h.displayedScene(), realmScenes::all.lower - 1);
    EXPECT_TRUE(c->scenes().autoCycle());  // showScene leaves the controller's choice alone
    EXPECT_FALSE(c->wallpapers().renderers()[0]->autoCycle());
    EXPECT_FALSE(h.desktopVisible());
    h.showScene(realmScenes::places.lower);
    EXPECT_TRUE(h.desktopVisible());
    // From here each condition is broken in turn: first the window in front, then the user's
    // pause. Either one is enough to make the desktop count as not visible.
    rig.host.desktopFront = false;
    EXPECT_FALSE(h.desktopVisible());
    rig.host.desktopFront = true;
    c->wallpapers().togglePause();
    EXPECT_FALSE(h.desktopVisible());
    // showScene stopped the renderer's cycling but not the controller's, so the controller's
    // choice is there to bring it back from.
    h.restoreScene(5);
    EXPECT_TRUE(c->wallpapers().renderers()[0]->autoCycle());  // the cycling comes back
    auto* surface = static_cast<test::FakeSurface*>(c->wallpapers().surfaces()[0]);
    const int reloads = surface->reloads;
    h.reloadNotes();
    EXPECT_EQ(surface->reloads, reloads + 1);

    c.reset();  // the hooks outlive the controller and answer neutrally
    EXPECT_TRUE(h.renderers().empty());
    EXPECT_EQ(h.displayedScene(), -1);
    EXPECT_FALSE(h.desktopVisible());
    // Nothing is left to show a scene on, so the call has no result to check; it only has to
    // return.
    h.showScene(3);
}

TEST(QuestHooks, WithoutScreens) {
    ControllerRig rig;
    rig.host.screenList.clear();
    AllNeighbours n(rig.steps);
    // With noPause set, a window in front or a pause cannot explain the false answer below. It has
    // to come from there being no renderer.
    auto c = rig.make(n.get(), {}, /*noPause*/ true);
    c->launch();
    EXPECT_EQ(n.director.hooks.displayedScene(), -1);
    EXPECT_TRUE(n.director.hooks.renderers().empty());
    EXPECT_FALSE(n.director.hooks.desktopVisible());
}

TEST(QuestHooks, NoPauseMakesARealmSceneVisibleWhateverIsInFront) {
    ControllerRig rig;
    AllNeighbours n(rig.steps);
    rig.host.desktopFront = false;
    auto c = rig.make(n.get(), {}, /*noPause*/ true);
    c->launch();
    // A realm scene is still required. After it the desktop is behind a window, paused by the user
    // and asleep, and noPause outweighs all three.
    n.director.hooks.showScene(realmScenes::valley);
    c->wallpapers().togglePause();
    c->wallpapers().sleepNow();
    EXPECT_TRUE(n.director.hooks.desktopVisible());
}

// The reminder is a moment on the rig's clock, or nullopt for a note without one.
WallNote note(QString text, std::optional<Date> reminder) {
    WallNote n;
    n.text = std::move(text);
    n.reminder = reminder;
    return n;
}

TEST(Reminders, SweepDeliversAndAsksOnce) {
    ControllerRig rig;
    // The controller made here is dropped at once. The notes have to be in place before the next
    // one launches, because launch already runs a sweep.
    rig.make();  // makes the store
    WallNote checklist = note(QString(), rig.clock.now() - 5);
    checklist.isChecklist = true;
    checklist.items.emplace_back(QStringLiteral("Water the plants"), false);
    // Due 10 s ago, due 5 s ago, and due in an hour: the first sweep must take two and leave the
    // third.
    rig.store->notes.setNotes({note(QStringLiteral("Call <b>Mo</b>"), rig.clock.now() - 10), checklist,
                         note(QString(), rig.clock.now() + 3600)});
    auto c = rig.make();
    c->launch();
    EXPECT_EQ(rig.status.title(), "🌙🔔");
    EXPECT_EQ(rig.notifier.requests, 1);
    // The first notice is held back while permission is being asked. The checklist's therefore
    // arrives first, and its body is its item, as its text is empty.
    ASSERT_EQ(rig.notifier.posted.size(), 1u);  // the second one is posted without waiting
    EXPECT_EQ(rig.notifier.posted[0].body, "Water the plants");
    rig.notifier.answer(true);
    ASSERT_EQ(rig.notifier.posted.size(), 2u);
    // The text goes out unchanged, with the markup characters neither removed nor escaped.
    EXPECT_EQ(rig.notifier.posted[1].body, "Call <b>Mo</b>");
    EXPECT_EQ(rig.notifier.posted[1].title, "Nimbrelune reminder");
    EXPECT_EQ(rig.notifier.posted[1].identifier, rig.store->notes.notes()[0].id.toString(QUuid::WithoutBraces).toUpper());

    // Brings the third note to exactly its due moment, which already counts as due.
    rig.clock.advance(3600);
    rig.timers.fire(30);
    EXPECT_EQ(rig.notifier.requests, 1);
    // Three and not five: the two reminders delivered before are still on their notes but are not
    // posted again.
    ASSERT_EQ(rig.notifier.posted.size(), 3u);
    // A note with neither text nor items gets this fixed sentence, so the notice is never blank.
    EXPECT_EQ(rig.notifier.posted[2].body, "You have a note reminder.");

    const std::vector<WallNote> notes = rig.store->notes.notes();  // each dismissal replaces the store's list
    for (const WallNote& n : notes) rig.store->notes.dismissReminder(n.id);
    EXPECT_EQ(rig.status.title(), "🌙");  // settings saved refresh the title
}

TEST(Reminders, RefusedPermissionDropsTheNotice) {
    ControllerRig rig;
    rig.make();
    rig.store->notes.setNotes({note(QStringLiteral("a"), rig.clock.now())});
    auto c = rig.make();
    c->launch();
    rig.notifier.answer(false);
    EXPECT_TRUE(rig.notifier.posted.empty());
    // The bell stands for a due reminder and not for a delivered notice, so it stays on after the
    // refusal.
    EXPECT_EQ(rig.status.title(), "🌙🔔");
}

TEST(DayChange, RePinsOnceOnANewDay) {
    ControllerRig rig;
    AllNeighbours n(rig.steps);
    auto c = rig.make(n.get());
    c->launch();
    EXPECT_EQ(c->lastPinDay(), rig.dates.startOfDay(rig.clock.now()));
    EXPECT_EQ(n.pin.refreshes, 1);  // the launch step
    rig.timers.fire(60);
    EXPECT_EQ(n.pin.refreshes, 1);
    // 86400 s is one day. The first tick after it pins again and the second finds the day already
    // handled, so the count ends at 2 and not 3.
    rig.clock.advance(86400);
    rig.timers.fire(60);
    rig.timers.fire(60);
    EXPECT_EQ(n.pin.refreshes, 2);
}

TEST(SettingsSaved, RenderersAndOverlaysFollowTheStore) {
    ControllerRig rig;
    auto c = rig.make();
    c->launch();
    SceneParams p;
    p.motion = 0.5;
    rig.store->sceneSettings.setParams(p, 4);
    rig.store->sceneSettings.setCornerLightningEnabled(true);
    rig.store->sceneSettings.setLightNetworkDesign(3);
    SceneRenderer* r = c->wallpapers().renderers()[0];
    EXPECT_EQ(r->lightNetworkDesign(), 3);
    // At least one reload for each of the three saves. It is a lower bound because the count runs
    // from the surface's creation, launch included.
    EXPECT_GE(static_cast<test::FakeSurface*>(c->wallpapers().surfaces()[0])->reloads, 3);
}

TEST(Quit, MenuQuitsUnlessExportsAreKept) {
    ControllerRig rig;
    AllNeighbours n(rig.steps);
    auto c = rig.make(n.get());
    c->launch();
    // The studio has the last word: while it refuses, the menu's Quit does not reach the
    // termination call.
    n.studio.allowQuit = false;
    rig.status.trigger(menuId::quit);
    EXPECT_EQ(rig.terminations, 0);
    n.studio.allowQuit = true;
    rig.status.trigger(menuId::quit);
    EXPECT_EQ(rig.terminations, 1);
}

}  // namespace
}  // namespace nb
