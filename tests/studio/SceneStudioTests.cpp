// The Scene Studio tab's model: the scope as a table, the write rule (the selected scene's whole
// controls over the scope), the check boxes and the resets.
#include "notes/SceneSettingsStore.h"
#include "studio/SceneStudio.h"
#include "support/Printers.h"
#include "support/ServiceRig.h"

#include <gtest/gtest.h>

namespace {

using nb::SceneParams;
using nb::SceneStudio;

// Members are built in the order they are declared, each on references to the ones above it: the
// writer needs the rig's defaults and hub, the store needs the writer, and the studio needs the
// store. Destruction runs the other way, so the studio goes before the store it reads. Keep that
// order when adding a member.
class SceneStudioTest : public ::testing::Test {
protected:
    nb::test::ServiceRig services;
    nb::CustomizationWriter writer{*services.defaults, services.hub};
    nb::SceneSettingsStore store{writer};
    nb::test::HubRecorder posts{services.hub, nb::notify::customizationChanged};
    SceneStudio studio{store};

    const nb::SceneStudioState& state() const { return studio.state().current(); }
    // Counts change notices since the last clear. The recorder listens to that one notice alone,
    // so the number of names is the number of saves.
    int saves() const { return int(posts.names().size()); }
    // Control numbers for setValue and setEnabled, which are also positions in the enabled array.
    static constexpr int motion = 0, grain = 1;
};

// Half-open, as the packs are counted: range(70, 85) gives 70 to 84, fifteen scenes. A lower bound
// at or above the upper one gives an empty list.
std::vector<int> range(int lower, int upper) {
    std::vector<int> out;
    for (int i = lower; i < upper; ++i) out.push_back(i);
    return out;
}

TEST_F(SceneStudioTest, TheScopeIsAllScenesThenThePackThenTheScene) {
    struct Case {
        const char* name;
        int pack, offset;
        bool toPack, toAll;
        int selected;
        std::vector<int> scope;
        const char* line;
    };
    const char* sceneLine = "Changes apply to the live wallpaper immediately and stick for this scene.";
    // Scene numbers run on through the packs: pack 4 starts at 40, so offset 3 is scene 43. Offset
    // 40 in pack 1 is held to that pack's last scene, 19. Packs differ in size: the Arcanum pack
    // has fifteen scenes, and pack 9 starts at 95, so its offset 1 is 96.
    const std::vector<Case> cases{
        {"the first scene", 0, 0, false, false, 0, {0}, sceneLine},
        {"a scene of Kinetic", 4, 3, false, false, 43, {43}, sceneLine},
        {"an offset past the pack's end", 1, 40, false, false, 19, {19}, sceneLine},
        {"a pack above the last", 14, 0, false, false, 110, {110}, sceneLine},
        {"the Arcanum pack", 7, 2, true, false, 72, range(70, 85),
         "Changes apply to the live wallpaper immediately — across the whole Arcanum pack."},
        {"all scenes", 9, 1, false, true, 96, range(0, 125),
         "Changes apply to the live wallpaper immediately — across every scene."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneStudio s(store);
        // The pack comes first because changing it puts the offset back to 0; a scene picked
        // earlier would be lost.
        s.setPack(c.pack);
        s.setScene(c.offset);
        if (c.toPack) s.setApplyToPack(true);
        if (c.toAll) s.setApplyToAll(true);
        EXPECT_EQ(s.selectedScene(), c.selected);
        EXPECT_EQ(s.scopeIndices(), c.scope);
        EXPECT_EQ(s.state().current().scopeLine, QString::fromUtf8(c.line));
        // The store outlives each case's own studio, so its entries are emptied before the next
        // case.
        store.setSceneParams({});
    }
}

TEST_F(SceneStudioTest, AWriteOverAPackCopiesAllSevenControlsOfTheSelectedScene) {
    SceneParams graded;
    graded.grain = 1.5;
    // Scene 12 is offset 2 of pack 1. Its grain is set away from the neutral 1.0 so that a copy
    // can be told from an untouched scene.
    store.setParams(graded, 12);
    studio.setPack(1);
    studio.setScene(2);
    studio.setApplyToPack(true);  // copies scene 12's controls over the pack at once
    studio.setValue(motion, 0.25);
    for (int scene : range(10, 20)) {
        EXPECT_DOUBLE_EQ(store.params(scene).motion, 0.25) << scene;
        EXPECT_DOUBLE_EQ(store.params(scene).grain, 1.5) << scene;
    }
    EXPECT_TRUE(store.params(20).isNeutral()) << "the next pack is untouched";
    EXPECT_EQ(state().packToggleLabel, QStringLiteral("Apply these settings to the entire Cozy Lo-Fi pack"));
}

TEST_F(SceneStudioTest, TheScopesExcludeEachOtherAndTurningOffKeepsWhatWasCopied) {
    SceneParams graded;
    graded.hue = 0.5;
    // Scene 0 must differ from neutral here: a neutral scene keeps no entry, so copying it over
    // all scenes would leave the store empty, not 125 entries long.
    store.setParams(graded, 0);
    studio.setApplyToPack(true);
    // Turning the pack scope on has already written once; clearing leaves only the save of the
    // wider scope to count.
    posts.clear();
    studio.setApplyToAll(true);
    EXPECT_FALSE(state().applyToPack);
    EXPECT_EQ(saves(), 1) << "one call over all 125 scenes";
    EXPECT_EQ(store.sceneParams().size(), 125u);
    studio.setApplyToAll(false);
    EXPECT_EQ(store.sceneParams().size(), 125u);
    EXPECT_EQ(studio.scopeIndices(), std::vector<int>{0});
}

TEST_F(SceneStudioTest, TickingWritesNothingAndUntickingWritesTheNeutralValueOverTheScope) {
    studio.refreshEnabled();
    posts.clear();
    studio.setEnabled(grain, true);
    EXPECT_TRUE(state().enabled[grain]);
    EXPECT_EQ(saves(), 0);
    studio.setValue(grain, 1.8);
    studio.setValue(motion, 0.5);
    EXPECT_TRUE(state().customized);
    studio.setEnabled(grain, false);
    EXPECT_DOUBLE_EQ(store.params(0).grain, 1.0);
    EXPECT_DOUBLE_EQ(store.params(0).motion, 0.5);
    // Grain went back to 1.0 when it was unticked, so motion is the last control off neutral, and
    // this write removes the whole entry.
    studio.setValue(motion, 1.0);
    EXPECT_TRUE(store.sceneParams().empty()) << "a neutral scene keeps no entry";
    EXPECT_FALSE(state().customized);
}

TEST_F(SceneStudioTest, TheTicksFollowTheSelectedScenesStoredValues) {
    SceneParams graded;
    graded.tod = 1.4;
    store.setParams(graded, 0);
    SceneParams other;
    other.contrast = 0.7;
    store.setParams(other, 31);
    // The values went straight into the store, not through the studio, so the ticks are read
    // again. Scene 0 has only tod off neutral, which is position 2.
    studio.refreshEnabled();
    EXPECT_EQ(state().enabled, (std::array<bool, 7>{false, false, true, false, false, false, false}));
    // Lands on scene 30, which has no entry, so no box is ticked. Offset 1 then reaches scene 31,
    // where contrast ticks position 4.
    studio.setPack(3);
    EXPECT_EQ(state().sceneOffset, 0);
    EXPECT_EQ(state().enabled, (std::array<bool, 7>{}));
    studio.setScene(1);
    EXPECT_EQ(state().enabled, (std::array<bool, 7>{false, false, false, false, true, false, false}));
    EXPECT_EQ(state().sceneNames.size(), 10);
}

TEST_F(SceneStudioTest, ResetSceneIgnoresTheScopeAndResetAllClearsEveryScene) {
    SceneParams graded;
    graded.sat = 1.9;
    store.setParams(graded, std::vector<int>{0, 1, 2});
    studio.setApplyToAll(false);
    studio.setApplyToPack(false);
    studio.refreshEnabled();
    // Copies the 1.9 of scene 0 over every scene. The reset that follows must clear scene 0 alone,
    // which scene 1 shows by keeping its value.
    studio.setApplyToAll(true);
    studio.resetScene();
    EXPECT_TRUE(store.params(0).isNeutral());
    EXPECT_FALSE(store.params(1).isNeutral());
    studio.resetAllScenes();
    EXPECT_TRUE(store.sceneParams().empty());
    EXPECT_EQ(state().enabled, (std::array<bool, 7>{}));
}

TEST(SceneStudioText, TheValueReadsWithTwoDecimalsAndTheTimesSign) {
    EXPECT_EQ(SceneStudio::valueText(0.0), QStringLiteral("0.00×"));
    EXPECT_EQ(SceneStudio::valueText(1.0), QStringLiteral("1.00×"));
    EXPECT_EQ(SceneStudio::valueText(2.0), QStringLiteral("2.00×"));
}

}  // namespace
