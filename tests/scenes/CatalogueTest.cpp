// The scene catalogue's shape: 125 scenes in 11 contiguous packs, and the poster quest buffer.
#include "scenes/catalogue/SceneLibrary.h"

#include <gtest/gtest.h>

#include <set>

namespace nb {
namespace {

TEST(SceneCatalogue, HoldsOneHundredTwentyFiveUniquelyNamedScenes) {
    const auto& scenes = SceneLibrary::scenes();
    ASSERT_EQ(scenes.size(), 125u);
    // Sets drop duplicates, so a size of 125 at the end proves that no name and no fragment occurs
    // twice.
    std::set<QString> names, fragments;
    for (const auto& s : scenes) {
        EXPECT_FALSE(s.name.isEmpty());
        EXPECT_TRUE(s.fragment.startsWith(QLatin1String("f_"))) << s.fragment.toStdString();
        names.insert(s.name);
        fragments.insert(s.fragment);
    }
    EXPECT_EQ(names.size(), 125u);
    EXPECT_EQ(fragments.size(), 125u);
    EXPECT_EQ(scenes[0].name, QStringLiteral("Lofi Dusk"));
    EXPECT_EQ(scenes[0].fragment, QStringLiteral("f_dusk"));
    EXPECT_EQ(scenes[17].name, QStringLiteral("Blanket & Books"));
    EXPECT_EQ(scenes[78].name, QStringLiteral("Wizards' Gate"));
    EXPECT_EQ(scenes[124].fragment, QStringLiteral("f_wz_valley"));
    // Scenes 101 to 107 must use f_wk_shared0 to f_wk_shared6 in that order, so the place in the
    // catalogue and the number in the name move together.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(scenes[101 + i].fragment, QStringLiteral("f_wk_shared%1").arg(i)) << "the shared map fragments in order";
}

TEST(SceneCatalogue, PacksAreContiguousAndCoverEveryScene) {
    const auto& packs = catalogue::packs;
    ASSERT_EQ(packs.size(), 11u);
    int next = 0;
    for (size_t i = 0; i < packs.size(); ++i) {
        // A range includes its lower end and leaves out its upper one, so each pack must begin
        // where the one before it stopped. Eight packs of 10 and three of 15 make the 125 scenes.
        EXPECT_EQ(packs[i].range.lower, next) << packs[i].name;
        EXPECT_EQ(packs[i].range.count(), (i == 7 || i == 9 || i == 10) ? 15 : 10) << packs[i].name;
        next = packs[i].range.upper;
    }
    EXPECT_EQ(next, 125);
    for (int s = 0; s < 125; ++s) {
        int holders = 0;
        // contains() gives a bool that is added as 0 or 1. A sum of exactly 1 rules out both a gap
        // and an overlap.
        for (const auto& p : packs) holders += p.range.contains(s);
        EXPECT_EQ(holders, 1) << "scene " << s;
    }
    EXPECT_FALSE(SceneLibrary::packOf(125));
    EXPECT_FALSE(SceneLibrary::packOf(-1));
    // Scene 10 is the first one past pack 0, which holds 0 to 9, so this catches an upper end that
    // is wrongly included.
    EXPECT_EQ(SceneLibrary::packOf(10), 1);
    EXPECT_STREQ(packs[1].name, "Cozy Lo-Fi");
    EXPECT_EQ(SceneLibrary::scenes()[packs[1].range.lower].name, QStringLiteral("Study Lamp"));
    EXPECT_STREQ(packs[7].name, "Arcanum");
    EXPECT_STREQ(packs[9].name, "Wakelands");
    EXPECT_STREQ(packs[10].name, "Wizard Realm");
}

TEST(SceneCatalogue, QuestScenesAndJourneyMotion) {
    int quest = 0, journey = 0;
    for (int s = 0; s < 125; ++s) {
        quest += SceneLibrary::isQuestScene(s);
        journey += SceneLibrary::usesJourneyMotion(s);
        if (SceneLibrary::usesJourneyMotion(s)) {
            EXPECT_TRUE(SceneLibrary::isQuestScene(s)) << s;
        }
    }
    // Thirty is the size of the last two packs together, 15 each. Four of these scenes do without
    // journey motion, which leaves the 26 below.
    EXPECT_EQ(quest, 30);
    EXPECT_EQ(journey, 26);
    for (int s : {108, 109, 123, 124}) EXPECT_FALSE(SceneLibrary::usesJourneyMotion(s)) << s;
    EXPECT_FALSE(SceneLibrary::isQuestScene(94));
    EXPECT_FALSE(SceneLibrary::isQuestScene(125));
}

TEST(SceneCatalogue, PosterQuestBufferShowsThePosterWithNoMomentRunning) {
    const QuestBuffer& b = SceneLibrary::posterQuestBuffer();
    ASSERT_EQ(b.size(), 96u);
    for (int i = 0; i < 96; ++i) {
        // Words 7 and 76 are -1 where the others are 0, because zero there would not mean that no
        // moment is running. The values are exact in floating point, so they can be compared
        // directly.
        const float expected = (i == 7 || i == 76) ? -1.0f : 0.0f;
        EXPECT_EQ(b[i], expected) << "word " << i;
    }
    EXPECT_LT(b[3], 0.5f) << "map-active word off: the poster look";
}

// The position in the list is what counts, so a new overlay changes the indices of those after it.
// The first light network has no number in its name, and the sixth, at index 5, ends in 6.
TEST(SceneCatalogue, OverlayEntriesInPipelineOrder) {
    const auto& overlays = SceneLibrary::overlayFragments();
    ASSERT_EQ(overlays.size(), 8u);
    EXPECT_EQ(overlays[0], QStringLiteral("f_lightNetwork"));
    EXPECT_EQ(overlays[5], QStringLiteral("f_lightNetwork6"));
    EXPECT_EQ(overlays[6], QStringLiteral("f_portalBlip"));
    EXPECT_EQ(overlays[7], QStringLiteral("f_cornerLightning"));
}

}  // namespace
}  // namespace nb
