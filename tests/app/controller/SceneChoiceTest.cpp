// The stored wallpaper choice, the cycle pool and the launch options.
#include "app/controller/LaunchOptions.h"
#include "app/controller/SceneChoice.h"
#include "platform/Defaults.h"
#include "scenes/catalogue/SceneNumbers.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

// Covers what decides the wallpaper at startup and while it cycles. SceneChoice reads the scene,
// the cycling flag and the pack from the defaults and writes them back, cycleScenes turns a pack
// and its exclusions into the list to cycle through, and nextSceneIndex steps through the whole
// catalogue. LaunchOptions parses the command line, and clampToScreen fits the requested window
// size to the screen.
TEST(SceneChoiceStore, ReadsDefaultsAndBadValues) {
    struct Row {
        const char* name;
        std::vector<std::pair<QString, DefaultsValue>> stored;
        SceneChoice expected;
    };
    const QString scene = SceneChoice::sceneIndexKey, cycle = SceneChoice::autoCycleKey,
                  pack = SceneChoice::cyclePackKey;
    // Keys fall back one by one, so a good value survives next to a bad one. Types are strict: the
    // string "12", the number 1 for a flag and the double 2.0 for a pack are refused, not
    // converted.
    const Row rows[] = {
        {"empty defaults: scene 0, cycling all", {}, {0, true, std::nullopt}},
        {"stored choice", {{scene, 42}, {cycle, false}, {pack, 3}}, {42, false, 3}},
        {"scene above the catalogue", {{scene, catalogue::sceneCount}}, {0, true, std::nullopt}},
        {"negative scene", {{scene, -4}}, {0, true, std::nullopt}},
        {"scene of another kind", {{scene, "12"}, {cycle, 1}, {pack, 2.0}}, {0, true, std::nullopt}},
        {"last scene", {{scene, catalogue::sceneCount - 1}}, {catalogue::sceneCount - 1, true, std::nullopt}},
        {"pack outside the packs is kept", {{pack, 99}}, {0, true, 99}},
    };
    for (const Row& r : rows) {
        auto d = Defaults::inMemory();
        for (const auto& [key, value] : r.stored) d->set(key, value);
        EXPECT_EQ(SceneChoice::read(*d), r.expected) << r.name;
    }
}

TEST(SceneChoiceStore, AValueItCannotTakeIsKeptAsideBeforeTheNextWrite) {
    auto d = Defaults::inMemory();
    d->set(SceneChoice::sceneIndexKey, catalogue::sceneCount + 5);
    d->set(SceneChoice::autoCycleKey, QStringLiteral("yes"));
    d->set(SceneChoice::cyclePackKey, 99);
    // Reading turns the bad scene and flag into 0 and true. Writing those back would lose the
    // stored values, so they must end up under the _corrupt keys.
    SceneChoice::read(*d).write(*d);
    EXPECT_EQ(d->value(SceneChoice::sceneIndexKey + "_corrupt"), DefaultsValue(catalogue::sceneCount + 5));
    EXPECT_EQ(d->value(SceneChoice::autoCycleKey + "_corrupt"), DefaultsValue(QStringLiteral("yes")));
    EXPECT_FALSE(d->contains(SceneChoice::cyclePackKey + "_corrupt")) << "a pack outside the packs is kept as it is";
    EXPECT_EQ(d->value(SceneChoice::cyclePackKey), DefaultsValue(99));
}

TEST(SceneChoiceStore, WritesAndRemovesThePack) {
    auto d = Defaults::inMemory();
    SceneChoice{17, false, 4}.write(*d);
    EXPECT_EQ(d->value(SceneChoice::sceneIndexKey), DefaultsValue(17));
    EXPECT_EQ(d->value(SceneChoice::autoCycleKey), DefaultsValue(false));
    EXPECT_EQ(d->value(SceneChoice::cyclePackKey), DefaultsValue(4));
    EXPECT_EQ(SceneChoice::read(*d), (SceneChoice{17, false, 4}));
    // No pack is stored as a missing key, so an earlier pack has to be removed or the next read
    // would bring it back.
    SceneChoice{17, true, std::nullopt}.write(*d);
    EXPECT_FALSE(d->contains(SceneChoice::cyclePackKey));
}

// The upper end is left out: range(10, 20) gives 10 to 19, the ten scenes of pack 1.
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
}

TEST(CyclePool, PacksExclusionsAndRealmScenes) {
    const int realm = realmScenes::all.lower;
    EXPECT_EQ(cycleScenes(std::nullopt, {}), range(0, realm));  // no realm scene, ever
    EXPECT_EQ(cycleScenes(1, {}), range(10, 20));
    // Scene 200 is not in the pack, so excluding it changes nothing.
    EXPECT_EQ(cycleScenes(1, {12, 13, 200}), (std::vector<int>{10, 11, 14, 15, 16, 17, 18, 19}));
    EXPECT_EQ(cycleScenes(catalogue::wakelandsPack, {}), std::vector<int>{});    // the realm's maps
    EXPECT_EQ(cycleScenes(catalogue::wizardRealmPack, {}), std::vector<int>{});  // the campaign stages
    EXPECT_EQ(cycleScenes(catalogue::packCount, {}), range(0, realm));           // not a pack: every scene
    EXPECT_EQ(cycleScenes(-3, {0}), range(1, realm));
    std::set<int> all;
    for (int i = 20; i < 30; ++i) all.insert(i);
    // Excluding a whole pack leaves an empty list; there is no fallback to all scenes.
    EXPECT_TRUE(cycleScenes(2, all).empty());
    EXPECT_TRUE(isRealmPack(catalogue::wakelandsPack));
    EXPECT_TRUE(isRealmPack(catalogue::wizardRealmPack));
    EXPECT_FALSE(isRealmPack(catalogue::wakelandsPack - 1));
    EXPECT_FALSE(isRealmPack(catalogue::packCount));
}

TEST(CyclePool, NextSceneWraps) {
    EXPECT_EQ(nextSceneIndex(0), 1);
    EXPECT_EQ(nextSceneIndex(realmScenes::all.lower - 1), realmScenes::all.lower);  // realm scenes included
    EXPECT_EQ(nextSceneIndex(catalogue::sceneCount - 1), 0);
    // The sum is -7 + 1 = -6, and C++ keeps the sign in a remainder, so the catalogue size has to
    // be added to get a valid index.
    EXPECT_EQ(nextSceneIndex(-7), catalogue::sceneCount - 6);  // never negative
}

TEST(LaunchOptionsParse, OptionsAndWindowSize) {
    struct Row {
        const char* name;
        QStringList args;
        std::optional<QSizeF> win;
    };
    // Qt reads "inf" and "nan" as numbers, so parsing alone does not reject them. A bad first
    // --win also settles the matter: the good one after it is not tried.
    const Row rows[] = {
        {"two numbers", {"nimbrelune", "--win", "900", "640.5"}, QSizeF(900, 640.5)},
        {"one number only", {"nimbrelune", "--win", "900"}, std::nullopt},
        {"a number and a word", {"nimbrelune", "--win", "900", "tall"}, std::nullopt},
        {"not finite", {"nimbrelune", "--win", "inf", "600"}, std::nullopt},
        {"not a number", {"nimbrelune", "--win", "nan", "600"}, std::nullopt},
        {"zero", {"nimbrelune", "--win", "0", "600"}, std::nullopt},
        {"negative", {"nimbrelune", "--win", "-900", "600"}, std::nullopt},
        {"only the first counts", {"nimbrelune", "--win", "x", "1", "--win", "800", "600"}, std::nullopt},
        {"absent", {"nimbrelune"}, std::nullopt},
    };
    for (const Row& r : rows) EXPECT_EQ(LaunchOptions::parse(r.args).win, r.win) << r.name;

    const LaunchOptions o = LaunchOptions::parse({"x", "--open-audio", "--open-planner", "--tempo", "--pause-diag"});
    EXPECT_TRUE(o.openAudio && o.openPlanner && o.tempo && o.pauseDiag);
    EXPECT_FALSE(o.openAudioIso || o.openExport || o.openAudioLibrary);
    EXPECT_TRUE(o.opensStudio());
    // Options must match exactly: neither an added value nor other letter case is accepted.
    EXPECT_FALSE(LaunchOptions::parse({"x", "--open-audio=1", "--OPEN-PLANNER"}).opensStudio());
}

TEST(LaunchOptionsParse, WindowSizeIsClampedToTheScreen) {
    EXPECT_EQ(clampToScreen({900, 640.4}, {1920, 1050}), QSize(900, 640));
    EXPECT_EQ(clampToScreen({5000, 4000}, {1920, 1050}), QSize(1920, 1050));
    // Sizes below one pixel are raised to 1, so the window does not end up empty.
    EXPECT_EQ(clampToScreen({0.2, 0.3}, {1920, 1050}), QSize(1, 1));
}

}  // namespace
}  // namespace nb
