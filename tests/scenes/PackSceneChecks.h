#pragma once
// The checks every scene pack runs on each of its scenes, as a parameterised suite:
//   INSTANTIATE_TEST_SUITE_P(CozyLofi, PackScene, ::testing::ValuesIn(kCozyRows), rowName);

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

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

// Test parameters print as their scene (gtest would dump bytes).
inline void PrintTo(const PackSceneRow& row, std::ostream* os) { *os << row.index << " \"" << row.name << "\""; }

// "s007_GentleSnow": the index and the name's letters and digits.
std::string rowName(const ::testing::TestParamInfo<PackSceneRow>& info);

}  // namespace nb::test
