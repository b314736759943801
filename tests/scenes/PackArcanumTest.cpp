// The Arcanum scene pack (70..84): the shared per-scene checks, every animation on the motion time
// (time x motion) with a grain that never changes between frames, the pack grade (warmth from tod, static
// grain, vignette, shadow lift), the pack helpers, and a few regions against the scenes' own formulas.
#include "PackSceneChecks.h"
#include "SceneHarness.h"
#include "SceneTestMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace nb::test {
namespace {

using Still = PackSceneRow::Still;

// Every animation runs on time x motion and the grain is static, so motion 0 gives a still picture; every
// scene reads grain and tod through the pack grade.
const PackSceneRow kArcanumRows[] = {
    {70, "The Athenaeum", Still::Whole, true, true},
    {71, "Comet-Caller's Peak", Still::Whole, true, true},
    {72, "The Summoning Ring", Still::Whole, true, true},
    {73, "Potion Cellar", Still::Whole, true, true},
    {74, "Ley-Line Observatory", Still::Whole, true, true},
    {75, "The Floating Citadel", Still::Whole, true, true},
    {76, "Rune Forge", Still::Whole, true, true},
    {77, "Scrying Pool", Still::Whole, true, true},
    {78, "Wizards' Gate", Still::Whole, true, true},
    {79, "Astral Bridge", Still::Whole, true, true},
    {80, "Chronomancer's Hall", Still::Whole, true, true},
    {81, "Dragon Roost", Still::Whole, true, true},
    {82, "Storm Binding", Still::Whole, true, true},
    {83, "Crystal Hollow", Still::Whole, true, true},
    {84, "The Archmage's Door", Still::Whole, true, true},
};

INSTANTIATE_TEST_SUITE_P(Arcanum, PackScene, ::testing::ValuesIn(kArcanumRows), rowName);

// ---- Motion time and the static grain ---------------------------------------------------------------------

// The grain is on for the motion-time check too.
INSTANTIATE_TEST_SUITE_P(Arcanum, MotionTimeScene, ::testing::ValuesIn(kArcanumRows), rowName);

class ArcanumMotion : public ::testing::TestWithParam<PackSceneRow> {};

// At motion 0 the picture stands still even with the grain at full strength: the grain never flickers.
TEST_P(ArcanumMotion, GrainIsStatic) {
    const PackSceneRow& row = GetParam();
    Controls c = withMotion(0);
    c.grain = 2;
    const Image a = renderScene(row.index, kW, kH, 3.0f, c);
    const Image b = renderScene(row.index, kW, kH, 611.25f, c);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_LT(maxAbsDiff(a, b), 1e-5f) << row.name << ": the grain changes between frames";
}

INSTANTIATE_TEST_SUITE_P(Arcanum, ArcanumMotion, ::testing::ValuesIn(kArcanumRows), rowName);

// ---- The pack grade -------------------------------------------------------------------------------------------

float lift(float c) { return c / (1 + 0.15f * c) * 1.35f; }
float unlift(float y) { return y / (1.35f - 0.15f * y); }

// The pack grade without grain (grain 0), per the warmth, vignette and shadow-lift steps.
Rgb gradeNoGrain(Rgb col, float x, float y, float tod = 1) {
    const float w = std::clamp(tod, 0.0f, 2.0f) / 2;
    col = col * mixRgb({0.82f, 0.92f, 1.14f}, {1.14f, 1.0f, 0.82f}, w);
    col = vignette(col, x, y, 0.32f);
    return {lift(col.r), lift(col.g), lift(col.b)};
}

SceneLibraryOptions helperEntries() {
    SceneLibraryOptions options;
    options.extraSource = R"(
vec4 t_arGradeFlat(vec2 pos) { return vec4(arGrade(vec3(0.0, 0.5, 1.0), baseUV(pos, u), u), u.alpha); }
vec4 t_arMote(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    return vec4(arMote(uv, 0.0, 8.0, 0.5, vec3(1.0), vec2(0.0)).r, hash21(floor(uv * 8.0)), 0.0, u.alpha);
}
vec4 t_arShapes(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    return vec4(arFigure(uv, vec2(0.3, 0.25), 0.5, 0.0, 1.0), arCat(uv, vec2(0.7, 0.25), 0.3, 0.0), 0.0, u.alpha);
}
)";
    return options;
}

Controls gradeControls(float tod, float grain) {
    Controls c;
    c.tod = tod;
    c.grain = grain;
    return c;
}

// Without grain the grade is the tod tint, the vignette and the shadow lift: black stays black, 1 lifts to
// about 1.174 at the centre, tod 0 is cool, 2 warm, and values beyond 0..2 act as the nearest bound.
TEST(ArcanumGrade, WarmthVignetteAndLift) {
    const SceneLibraryOptions options = helperEntries();
    for (float tod : {1.0f, 0.0f, 2.0f, -1.0f, 3.5f}) {
        const Image image = renderEntry("t_arGradeFlat", options, kW, kH, 0.0f, gradeControls(tod, 0));
        ASSERT_FALSE(image.empty());
        for (auto [px, py] : {std::pair{32, 20}, std::pair{0, 0}, std::pair{63, 39}, std::pair{10, 30}}) {
            const auto [x, y] = uvOf(px, py);
            expectPixel(image, px, py, gradeNoGrain({0.0f, 0.5f, 1.0f}, x, y, tod), "graded colour", 2e-4f);
        }
    }
    // The centre of a white input (blue channel of the flat colour) at tod 1: 0.98 then lifted.
    const Image neutral = renderEntry("t_arGradeFlat", options, kW, kH, 0.0f, gradeControls(1, 0));
    EXPECT_NEAR(lift(1.0f), 1.1739f, 1e-3f);
    EXPECT_EQ(neutral.at(32, 20)[0], 0.0f) << "black stays black";
}

// The grain is a fixed pattern over the picture whose strength follows the grain control (clamped to 0..2):
// before the lift, grain 2 deviates twice as far as grain 1, at most 2.25 % either way at grain 1.
TEST(ArcanumGrade, GrainScalesWithTheControl) {
    const SceneLibraryOptions options = helperEntries();
    const Image none = renderEntry("t_arGradeFlat", options, kW, kH, 0.0f, gradeControls(1, 0));
    const Image one = renderEntry("t_arGradeFlat", options, kW, kH, 0.0f, gradeControls(1, 1));
    const Image two = renderEntry("t_arGradeFlat", options, kW, kH, 0.0f, gradeControls(1, 2));
    const Image beyond = renderEntry("t_arGradeFlat", options, kW, kH, 0.0f, gradeControls(1, 5));
    ASSERT_FALSE(none.empty());
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(two.empty());
    ASSERT_FALSE(beyond.empty());
    EXPECT_LT(maxAbsDiff(two, beyond), 1e-6f);
    float widest = 0;
    for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px) {
            const float a0 = unlift(none.at(px, py)[2]), a1 = unlift(one.at(px, py)[2]),
                        a2 = unlift(two.at(px, py)[2]);
            const float k1 = a1 / a0 - 1, k2 = a2 / a0 - 1;
            EXPECT_NEAR(k2, 2 * k1, 2e-4f) << "pixel " << px << ", " << py;
            EXPECT_LE(std::fabs(k1), 0.0225f + 2e-4f) << "pixel " << px << ", " << py;
            widest = std::max(widest, std::fabs(k1));
        }
    EXPECT_GT(widest, 0.015f) << "the grain is too faint";
}

// ---- The helpers ----------------------------------------------------------------------------------------------

// A mote lights only cells whose hash reaches the threshold.
TEST(ArcanumHelpers, MotesOnlyInCellsAboveTheThreshold) {
    const Image image = renderEntry("t_arMote", helperEntries(), 256, 256, 0.0f);
    ASSERT_FALSE(image.empty());
    int lit = 0;
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
            const float* p = image.at(px, py);
            if (p[1] < 0.5f) {
                EXPECT_EQ(p[0], 0.0f) << "mote in a cell below the threshold at " << px << ", " << py;
            }
            if (p[0] > 0.05f) ++lit;
        }
    EXPECT_GT(lit, 0);
}

// The figure covers nothing below its feet or above its height, the cat nothing outside its box, and both
// cover their middles.
TEST(ArcanumHelpers, FigureAndCatStayInTheirBoxes) {
    constexpr int n = 200;
    const Image image = renderEntry("t_arShapes", helperEntries(), n, n, 0.0f);
    ASSERT_FALSE(image.empty());
    for (int py = 0; py < n; ++py)
        for (int px = 0; px < n; ++px) {
            const auto [x, y] = uvOf(px, py, n, n);
            const float* p = image.at(px, py);
            if (y < 0.25f || y > 0.75f) {
                EXPECT_EQ(p[0], 0.0f) << "figure outside its height at " << px << ", " << py;
            }
            const float cx = (x - 0.7f) / 0.3f, cy = (y - 0.25f) / 0.3f;
            if (cy < 0 || cy > 1.15f || std::fabs(cx) > 0.7f) {
                EXPECT_EQ(p[1], 0.0f) << "cat outside its box at " << px << ", " << py;
            }
        }
    // The robe at a quarter of the height (half-width about 0.05) and the cat's body at p = (0, 0.32).
    EXPECT_GT(image.at(60, 137)[0], 0.99f);
    EXPECT_GT(image.at(140, 130)[1], 0.99f);
    // The cat's ears lean outward: at p.y = 1.05 the left ear stands left of x - 0.02 and the right one right of
    // x + 0.20, with a gap between them.
    const int earRow = int(std::lround((1 - (0.25f + 1.05f * 0.3f)) * n - 0.5f));
    auto catAt = [&](float pxOff) { return image.at(int(std::lround((0.7f + pxOff * 0.3f) * n - 0.5f)), earRow)[1]; };
    EXPECT_GT(catAt(-0.055f), 0.5f) << "left ear";
    EXPECT_GT(catAt(0.275f), 0.5f) << "right ear";
    EXPECT_EQ(catAt(0.11f), 0.0f) << "gap between the ears";
}

// ---- Regions against the scenes' formulas ---------------------------------------------------------------------

// Chronomancer's Hall: far from the light column and the gears the top corners are the dark hall gradient and
// the bottom corners the polished floor, through the pack grade; with tod 0 the same pixels turn cool.
TEST(ArcanumRegions, HallCornersAndFloor) {
    for (float tod : {1.0f, 0.0f}) {
        Controls c = frozen();
        c.tod = tod;
        const Image image = renderScene(80, kW, kH, 7.0f, c);
        ASSERT_FALSE(image.empty());
        for (int px : {0, 1, 62, 63}) {
            for (int py : {0, 1}) {
                const auto [x, y] = uvOf(px, py);
                const Rgb hall = mixRgb({0.05f, 0.04f, 0.05f}, {0.014f, 0.012f, 0.02f}, sstep(0, 1, y));
                expectPixel(image, px, py, gradeNoGrain(hall, x, y, tod), "hall", 2e-4f);
            }
            const auto [x, y] = uvOf(px, kH - 1);
            expectPixel(image, px, kH - 1, gradeNoGrain({0.03f, 0.025f, 0.03f}, x, y, tod), "floor", 2e-4f);
        }
    }
}

// The Archmage's Door: the fan of light through the crack lies on the floor at the bottom edge of the screen,
// right of the motes: floor colour (its noise between 0 and 0.97) plus half the mixed light.
TEST(ArcanumRegions, DoorLightFanOnTheFloor) {
    const Image image = renderScene(84, kW, kH, 7.0f, frozen());
    ASSERT_FALSE(image.empty());
    for (int px : {45, 46}) {
        const auto [x, y] = uvOf(px, kH - 1);
        const Rgb lt = mixRgb({0.62f, 0.35f, 1.0f}, {1.0f, 0.9f, 0.7f}, 0.4f);
        const float f = 8 * (x - 0.665f - 0.8f * (0.06f - y));
        const Rgb fan = lt * (0.5f * std::exp(-f * f) * sstep(0.16f, 0, y));
        const Rgb floorLow = Rgb{0.030f, 0.026f, 0.038f} * 0.9f, floorHigh = Rgb{0.030f, 0.026f, 0.038f} * 0.997f;
        const Rgb lo = gradeNoGrain(floorLow + fan, x, y), hi = gradeNoGrain(floorHigh + fan, x, y);
        const float* got = image.at(px, kH - 1);
        EXPECT_GE(got[0], lo.r - 2e-4f);
        EXPECT_LE(got[0], hi.r + 2e-4f);
        EXPECT_GE(got[1], lo.g - 2e-4f);
        EXPECT_LE(got[1], hi.g + 2e-4f);
        EXPECT_GE(got[2], lo.b - 2e-4f);
        EXPECT_LE(got[2], hi.b + 2e-4f);
    }
    // Away from the fan (the left of the floor) the floor stays dark.
    EXPECT_LT(image.meanRGB(0, kH - 1, 10, kH)[2], 0.06f);
    EXPECT_GT(image.at(45, kH - 1)[2], 0.4f);
}

}  // namespace
}  // namespace nb::test
