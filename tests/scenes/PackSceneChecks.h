#pragma once
// The checks every scene pack runs on each of its scenes, as a parameterised suite:
//   INSTANTIATE_TEST_SUITE_P(CozyLofi, PackScene, ::testing::ValuesIn(kCozyRows), rowName);
// and the motion-time check for the packs that run every animation on time x motion:
//   INSTANTIATE_TEST_SUITE_P(Tartaria, MotionTimeScene, ::testing::ValuesIn(kTartariaRows), rowName);

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace nb::test {

struct PackSceneRow {
    int index;         // catalogue index
    const char* name;  // display name, for test names and messages
    // What stands still at motion 0 with grain 0: Whole = identical frames at two times;
    // Partly = some terms run at full speed (frames differ, but stillRegion stays identical);
    // None = the pack keeps moving at motion 0 by design.
    enum class Still { Whole, Partly, None } still;
    bool grainMatters;  // false: the grain control must change nothing
    bool todMatters;    // false: the tod control must change nothing
    std::array<float, 4> stillRegion = {0, 0, 1, 1};  // uv rect (x0, y0, x1, y1), y down, for Still::Partly
};

// Tests: Links, AlphaPassesThrough, ColoursFinite, StillnessAtMotionZero, IgnoredControlsChangeNothing,
// rendered at 64 x 40.
class PackScene : public ::testing::TestWithParam<PackSceneRow> {};

// Test: EverythingRunsOnMotionTime, rendered at 64 x 40 with the default controls (grain on): the scene moves
// at motion 1, and only the product time x motion matters: t = 20 at motion 1 draws the same frame as t = 10 at
// motion 2 (so nothing, the grain included, runs on plain time).
class MotionTimeScene : public ::testing::TestWithParam<PackSceneRow> {};

// The rows of several packs, in order, for a suite that runs over all of them.
std::vector<PackSceneRow> joinRows(std::initializer_list<std::span<const PackSceneRow>> packs);

// Test parameters print as their scene (gtest would dump bytes).
inline void PrintTo(const PackSceneRow& row, std::ostream* os) { *os << row.index << " \"" << row.name << "\""; }

// "s007_GentleSnow": the index and the name's letters and digits.
std::string rowName(const ::testing::TestParamInfo<PackSceneRow>& info);

}  // namespace nb::test
