// The Tartaria scene pack (50..59): the shared per-scene checks, every animation on the motion time
// (time x motion), a few regions against the scenes' own formulas worked out on the CPU, and the shared
// pack helpers that Tartaria II and Arcanum reuse.
#include "PackSceneChecks.h"
#include "SceneHarness.h"
#include "SceneTestMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nb::test {
namespace {

using Still = PackSceneRow::Still;

// Everything animates on time x motion, so every scene is a still picture at motion 0; no grain, no tod.
const PackSceneRow kTartariaRows[] = {
    {50, "Great Observatory", Still::Whole, false, false},
    {51, "The White City", Still::Whole, false, false},
    {52, "Star Fort Dusk", Still::Whole, false, false},
    {53, "Aether Spires", Still::Whole, false, false},
    {54, "Hanging Gardens", Still::Whole, false, false},
    {55, "Celestial Aqueduct", Still::Whole, false, false},
    {56, "The Grand Orrery", Still::Whole, false, false},
    {57, "Temple of Winds", Still::Whole, false, false},
    {58, "The Great Library", Still::Whole, false, false},
    {59, "Cathedral of Stars", Still::Whole, false, false},
};

INSTANTIATE_TEST_SUITE_P(Tartaria, PackScene, ::testing::ValuesIn(kTartariaRows), rowName);
INSTANTIATE_TEST_SUITE_P(Tartaria, MotionTimeScene, ::testing::ValuesIn(kTartariaRows), rowName);

// ---- Regions against the scenes' formulas ---------------------------------------------------------------------

// Star Fort Dusk: the top rows are the deep violet zenith (above the clouds, the flock and the ember glow);
// the moat at the bottom glows warm under the set sun in the west, not in the east.
TEST(TartariaRegions, StarFortZenithAndWesternGlow) {
    const Image image = renderScene(52, kW, kH, 7.0f, withMotion(0));
    ASSERT_FALSE(image.empty());
    for (int py = 0; py < 2; ++py)
        for (int px = 0; px < kW; px += 7) {
            const float y = uvOf(px, py).y;
            Rgb want = mixRgb({0.98f, 0.55f, 0.28f}, {0.24f, 0.14f, 0.30f}, sstep(0.18f, 0.85f, y));
            want = mixRgb(want, {0.12f, 0.08f, 0.20f}, sstep(0.7f, 1.0f, y));
            expectPixel(image, px, py, want, "zenith");
        }
    // Bottom row: water (0.10, 0.06, 0.14) + (0.55, 0.22, 0.10) x exp(-6.5 |x - 0.30|) x (0.35 + 0.25 rp).
    const float* west = image.at(19, kH - 1);  // x = 0.305
    const float* east = image.at(58, kH - 1);  // x = 0.914
    EXPECT_GT(west[0], 0.20f);
    EXPECT_LT(east[0], 0.15f);
    EXPECT_GT(west[0], east[0] + 0.05f);
}

// The Grand Orrery: above the window arch (which ends at y = 0.77) the hall is only its dark gradient and the
// pooled window light; the window itself shows pale sky.
TEST(TartariaRegions, OrreryHallAboveTheWindow) {
    const Image image = renderScene(56, kW, kH, 7.0f, withMotion(0));
    ASSERT_FALSE(image.empty());
    int mismatches = 0, compared = 0;  // a rising dust mote may sit on a pixel or two
    for (int py = 0; py < 4; ++py)
        for (int px = 0; px < kW; ++px, ++compared) {
            const auto [x, y] = uvOf(px, py);
            const float fy = 8 * (y - 0.06f), c1 = 3.2f * (x - 0.5f), c2 = 1.1f * (x - 0.5f);
            const Rgb want = mixRgb({0.05f, 0.035f, 0.025f}, {0.015f, 0.012f, 0.010f}, y) +
                             Rgb{0.10f, 0.07f, 0.04f} * std::exp(-fy * fy) +
                             Rgb{0.9f, 0.85f, 0.7f} * (0.14f * std::exp(-c1 * c1) * std::exp(-6 * y)) +
                             Rgb{1.0f, 0.95f, 0.82f} * (0.06f * std::exp(-c2 * c2) * std::exp(-2.4f * y));
            const float* got = image.at(px, py);
            if (std::fabs(got[0] - want.r) > 1e-3f || std::fabs(got[1] - want.g) > 1e-3f ||
                std::fabs(got[2] - want.b) > 1e-3f)
                ++mismatches;
        }
    EXPECT_LE(mismatches, 2) << "of " << compared << " hall pixels";
    // Inside the arch (x 0.52..0.58, y 0.66..0.74): pale sky, far brighter than the hall.
    const auto sky = image.meanRGB(33, 10, 38, 14);
    EXPECT_GT(sky[0], 0.6f);
    EXPECT_GT(sky[2], 0.6f);
    EXPECT_LT(image.meanRGB(0, 0, kW, 4)[0], 0.05f);
}

// Cathedral of Stars: the rose window is aspect-corrected, so it is as wide as it is tall in pixels
// (radius 0.034 of the height) on a 2:1 screen.
TEST(TartariaRegions, CathedralRoseWindowStaysRound) {
    constexpr int w = 400, h = 200;
    const Image image = renderScene(59, w, h, 0.0f, withMotion(0));
    ASSERT_FALSE(image.empty());
    // Centre (0.5, 0.315): between pixel columns 199 and 200, on row 137 (y = 0.3125). Along the row and
    // the column through the centre the petals stand at 0.6, so the glass is clearly orange there.
    auto lit = [&](int px, int py) { return image.at(px, py)[0] > 0.3f; };
    int right = 0, up = 0, down = 0;
    while (lit(200 + right, 137)) ++right;
    while (lit(200, 137 - up - 1)) ++up;
    while (lit(200, 138 + down)) ++down;
    const float radiusPx = 0.034f * h;
    EXPECT_NEAR(right + 0.5f, radiusPx, 1.5f) << "half-width in pixels";
    EXPECT_NEAR((up + down + 1) / 2.0f, radiusPx, 1.5f) << "half-height in pixels";
}

// ---- The shared pack helpers ----------------------------------------------------------------------------------

SceneLibraryOptions helperEntries() {
    SceneLibraryOptions options;
    options.extraSource = R"(
float testFlock(vec2 pos, float count) { return ttBirds(baseUV(pos, u), 0.0, 3.7, count, 0.5); }
vec4 t_ttBirds4(vec2 pos) { return vec4(vec3(testFlock(pos, 4.0)), u.alpha); }
vec4 t_ttBirds7(vec2 pos) { return vec4(vec3(testFlock(pos, 7.0)), u.alpha); }
vec4 t_ttBirds9(vec2 pos) { return vec4(vec3(testFlock(pos, 9.0)), u.alpha); }
vec4 t_ttGlint(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    vec2 id = floor(uv * 8.0);
    return vec4(ttGlint(uv, 8.0, 0.5, 0.0, 1.0), hash21(id), 0.0, u.alpha);
}
)";
    return options;
}

double coverage(const Image& image) {
    double sum = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) sum += image.rgba[i];
    return sum;
}

// A flock never holds more than 7 birds: 9 asked draw the same 7; 4 asked draw fewer.
TEST(TartariaHelpers, BirdsAreCappedAtSeven) {
    const SceneLibraryOptions options = helperEntries();
    const Image four = renderEntry("t_ttBirds4", options, 640, 400, 0.0f);
    const Image seven = renderEntry("t_ttBirds7", options, 640, 400, 0.0f);
    const Image nine = renderEntry("t_ttBirds9", options, 640, 400, 0.0f);
    ASSERT_FALSE(four.empty());
    ASSERT_FALSE(seven.empty());
    ASSERT_FALSE(nine.empty());
    EXPECT_LT(maxAbsDiff(seven, nine), 1e-6f);
    EXPECT_GT(coverage(seven), coverage(four) + 1.0);
    EXPECT_GT(coverage(four), 1.0);
}

// A glint lights only cells whose hash reaches the threshold, and stays inside a round spot.
TEST(TartariaHelpers, GlintsOnlyInCellsAboveTheThreshold) {
    const Image image = renderEntry("t_ttGlint", helperEntries(), 256, 256, 0.0f);
    ASSERT_FALSE(image.empty());
    int litCells = 0;
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
            const float* p = image.at(px, py);
            if (p[1] < 0.5f) {
                EXPECT_EQ(p[0], 0.0f) << "glint in a cell below the threshold at " << px << ", " << py;
            }
            if (p[0] > 0) ++litCells;
        }
    EXPECT_GT(litCells, 0);
    // Each cell is 32 x 32 pixels; a spot (radius under 0.1 of a cell) covers a small part of its cell.
    EXPECT_LT(litCells, 64 * 32 * 32 / 10);
}

}  // namespace
}  // namespace nb::test
