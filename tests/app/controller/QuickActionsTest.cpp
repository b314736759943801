// What each global quick key does once the controller runs.
#include "app/AppFakes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace nb {
namespace {

// Launches a controller with a fake studio, performs quick actions on it directly, and checks
// where they arrive: the studio's screen, the wallpapers, the scene choice, the stored notes and
// modes, or the generator's step log. The studio is declared before the controller that points to
// it, so it is destroyed later.
struct QuickActionRig {
    test::ControllerRig rig;
    test::FakeStudio studio{rig.steps};
    std::unique_ptr<AppController> controller;

    QuickActionRig() {
        AppController::Neighbours n;
        n.studio = &studio;
        controller = rig.make(n);
        controller->launch();
    }
};

TEST(QuickActions, OpenTheStudioScreens) {
    const std::pair<QuickAction, StudioScreen> cases[] = {
        {QuickAction::openPlanner, StudioScreen::planner},
        {QuickAction::openBinaural, StudioScreen::binaural},
        {QuickAction::openVideoExport, StudioScreen::videoExport},
        {QuickAction::openSettings, StudioScreen::settings},
    };
    for (const auto& [action, screen] : cases) {
        // A new rig for each action keeps one screen change from hiding a missing one. It starts
        // on quickKeys, which no case expects, so an action that does nothing fails.
        QuickActionRig r;
        r.studio.screen = StudioScreen::quickKeys;
        r.controller->performQuickAction(action);
        EXPECT_EQ(r.studio.screen, screen) << quickAction::rawValue(action).toStdString();
    }
}

TEST(QuickActions, SwitchTheWallpaperAndTheNotes) {
    QuickActionRig r;
    AppController& c = *r.controller;
    CustomizationStores& store = *r.rig.store;
    ASSERT_FALSE(c.wallpapers().renderers().empty());

    c.performQuickAction(QuickAction::pauseWallpaper);
    EXPECT_TRUE(c.wallpapers().userPaused());
    c.performQuickAction(QuickAction::pauseWallpaper);
    EXPECT_FALSE(c.wallpapers().userPaused());

    // Switches are compared with the value read just before the action, so the test does not
    // depend on their defaults.
    const bool cycling = c.scenes().autoCycle();
    c.performQuickAction(QuickAction::toggleAutoCycle);
    EXPECT_EQ(c.scenes().autoCycle(), !cycling);
    // The choice must reach the running renderer as well, not just the stored state.
    EXPECT_EQ(c.wallpapers().renderers().front()->autoCycle(), !cycling);
    EXPECT_EQ(c.wallpapers().renderers().front()->cycleScenes(), c.scenes().cycleScenes());

    const int scene = c.scenes().sceneIndex();
    c.performQuickAction(QuickAction::nextScene);
    EXPECT_NE(c.scenes().sceneIndex(), scene);
    EXPECT_FALSE(c.scenes().autoCycle());

    const std::size_t notes = store.notes.notes().size();
    c.performQuickAction(QuickAction::addNote);
    EXPECT_EQ(store.notes.notes().size(), notes + 1);

    const bool editing = store.modes.noteEditModeOn();
    c.performQuickAction(QuickAction::toggleNoteEdit);
    EXPECT_EQ(store.modes.noteEditModeOn(), !editing);

    const bool network = store.sceneSettings.lightNetworkEnabled();
    c.performQuickAction(QuickAction::toggleOverlay);
    EXPECT_EQ(store.sceneSettings.lightNetworkEnabled(), !network);
    const bool audio = store.sceneSettings.audioReactEnabled();
    c.performQuickAction(QuickAction::toggleAudioReact);
    EXPECT_EQ(store.sceneSettings.audioReactEnabled(), !audio);
    // Both switches are saved: a store read back from the settings has them.
    CustomizationStores reread(*r.rig.defaults, r.rig.clock, r.rig.hub);
    EXPECT_EQ(reread.sceneSettings.lightNetworkEnabled(), !network);
    EXPECT_EQ(reread.sceneSettings.audioReactEnabled(), !audio);
}

TEST(QuickActions, PlayStopGoesToTheGenerator) {
    QuickActionRig r;
    r.controller->performQuickAction(QuickAction::playStopSession);
    const auto& steps = r.rig.steps.list;
    // Looks for the step anywhere in the log, since the launch writes steps of its own.
    EXPECT_NE(std::find(steps.begin(), steps.end(), "play/stop"), steps.end());
}

}  // namespace
}  // namespace nb
