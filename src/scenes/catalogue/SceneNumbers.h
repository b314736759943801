#pragma once
// The scene numbers every library shares: the catalogue's size, its eleven packs, and the quest
// realm's scenes and places. They are the scenes' ground floor, a layer of their own below the notes
// store, the lowest library that needs them (pack exclusion, the scene that shows a quest note).

#include <array>

namespace nb {

// A half-open range of scene indices: lower included, upper excluded.
struct SceneRange {
    int lower = 0;
    int upper = 0;
    constexpr bool contains(int index) const { return index >= lower && index < upper; }
    constexpr int count() const { return upper - lower; }
};

struct ScenePack {
    const char* name;
    SceneRange range;
};

namespace catalogue {

// The packs in catalogue order; their ranges follow each other from scene 0 to the last scene.
inline constexpr std::array<ScenePack, 11> packs{{
    {"Lo-Fi Nature", {0, 10}},
    {"Cozy Lo-Fi", {10, 20}},
    {"Tropical Oasis", {20, 30}},
    {"Retro Future", {30, 40}},
    {"Kinetic", {40, 50}},
    {"Tartaria", {50, 60}},
    {"Tartaria II", {60, 70}},
    {"Arcanum", {70, 85}},
    {"Lazy Potato", {85, 95}},
    {"Wakelands", {95, 110}},
    {"Wizard Realm", {110, 125}},
}};
inline constexpr int packCount = int(packs.size());
inline constexpr int wakelandsPack = 9;
inline constexpr int wizardRealmPack = 10;
inline constexpr int sceneCount = packs.back().range.upper;

}  // namespace catalogue

// The quest realm: the fifteen Wakelands maps (map i is scene maps.lower + i) and the fifteen places
// of the Wizard Realm (place j is scene places.lower + j). They, and only they, read the quest buffer.
namespace realmScenes {

inline constexpr SceneRange maps = catalogue::packs[catalogue::wakelandsPack].range;
inline constexpr SceneRange places = catalogue::packs[catalogue::wizardRealmPack].range;
inline constexpr SceneRange all{maps.lower, places.upper};

// Places 0 to 11 are the campaign stages, then come the castle, the mines and the valley.
inline constexpr int stageCount = 12;
inline constexpr int lastStage = stageCount - 1;
inline constexpr int castlePlace = 12;
inline constexpr int minesPlace = 13;
inline constexpr int valleyPlace = 14;
inline constexpr int castle = places.lower + castlePlace;
inline constexpr int mines = places.lower + minesPlace;
inline constexpr int valley = places.lower + valleyPlace;

// A quest's tasks step along the journey route: maps 0 to 12, then the campaign stages. Maps 13
// and 14 are off the route.
inline constexpr SceneRange routeMaps{maps.lower, maps.lower + 13};
inline constexpr SceneRange routeStages{places.lower, places.lower + stageCount};

// A stored stage as an index of the campaign stages: stored data may hold any number.
constexpr int clampedStage(long long stage) { return stage < 0 ? 0 : stage > lastStage ? lastStage : int(stage); }

static_assert(all.upper == catalogue::sceneCount && maps.upper == places.lower);

}  // namespace realmScenes

}  // namespace nb
