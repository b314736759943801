#pragma once
// The scene index ranges of the eleven scene packs, by pack index. The settings store needs
// them for pack exclusion and sits below the scene catalogue, so the ranges live here; the
// scene catalogue's packs must cover the same ranges.

#include <array>

namespace nb::scenePacks {

// Half-open: lower included, upper excluded.
struct Range {
    int lower;
    int upper;
    bool contains(int scene) const { return scene >= lower && scene < upper; }
};

inline constexpr std::array<Range, 11> ranges{{
    {0, 10},     // Lo-Fi Nature
    {10, 20},    // Cozy Lo-Fi
    {20, 30},    // Tropical Oasis
    {30, 40},    // Retro Future
    {40, 50},    // Kinetic
    {50, 60},    // Tartaria
    {60, 70},    // Tartaria II
    {70, 85},    // Arcanum
    {85, 95},    // Lazy Potato
    {95, 110},   // Wakelands
    {110, 125},  // Wizard Realm
}};

inline constexpr int sceneCount = 125;

}  // namespace nb::scenePacks
