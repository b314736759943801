// The Cozy Lo-Fi (10..19) and Tropical Oasis (20..29) scene packs: the shared per-scene checks, what moves at
// motion 0, and a few regions compared with the scenes' own formulas worked out on the CPU.
#include "PackSceneChecks.h"
#include "SceneHarness.h"
#include "SceneTestMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nb::test {
namespace {

using Still = PackSceneRow::Still;

// Cozy Lo-Fi: the flames and lamps keep flickering at motion 0; no scene reads tod.
const PackSceneRow kCozyRows[] = {
    {10, "Study Lamp", Still::None, true, false},  // the lamp flicker reaches every pixel
    {11, "Fireplace Glow", Still::Partly, true, false, {0.0f, 0.9f, 0.08f, 1.0f}},  // corner beyond the glow
    {12, "Library Corner", Still::Whole, true, false},
    {13, "Warm Tea", Still::Whole, true, false},
    {14, "Window Glow", Still::Partly, true, false, {0.35f, 0.0f, 1.0f, 1.0f}},  // right of the interior light
    {15, "Bedroom Sunrise", Still::Whole, true, false},
    {16, "Candle Flicker", Still::Partly, true, false, {0.0f, 0.0f, 1.0f, 0.12f}},  // top strip beyond the glow
    {17, "Blanket & Books", Still::Whole, true, false},
    {18, "Desk by Window", Still::Partly, true, false, {0.0f, 0.0f, 0.6f, 1.0f}},  // left of the desk lamp
    {19, "Evening Glow", Still::Whole, true, false},
};

// Tropical Oasis: star and firefly twinkles and the torch flicker's sine run at full speed; no scene reads tod.
const PackSceneRow kTropicalRows[] = {
    {20, "Palm Sunset", Still::Whole, true, false},
    {21, "Lagoon Ripple", Still::Whole, true, false},
    {22, "Island Rain", Still::Whole, true, false},
    {23, "Coral Glow", Still::Whole, true, false},
    {24, "Beach Dusk", Still::Partly, true, false, {0.0f, 0.45f, 1.0f, 1.0f}},  // below the stars
    {25, "Jungle Canopy", Still::Whole, true, false},
    {26, "Tiki Night", Still::None, true, false},  // fireflies twinkle anywhere
    {27, "Ocean Breeze", Still::Whole, true, false},
    {28, "Hibiscus Drift", Still::Whole, true, false},
    {29, "Moonlit Cove", Still::Partly, true, false, {0.0f, 0.5f, 1.0f, 1.0f}},  // below the stars
};

INSTANTIATE_TEST_SUITE_P(CozyLofi, PackScene, ::testing::ValuesIn(kCozyRows), rowName);
INSTANTIATE_TEST_SUITE_P(TropicalOasis, PackScene, ::testing::ValuesIn(kTropicalRows), rowName);

// ---- What moves ---------------------------------------------------------------------------------------------

bool usesMotion(int index) { return index != 12 && index != 15 && index != 18; }  // Library, Bedroom, Desk

class CozyTropicalMotion : public ::testing::TestWithParam<PackSceneRow> {};

// The full-speed terms keep changing the picture at motion 0; the others stand still there.
TEST_P(CozyTropicalMotion, FullSpeedTermsRunAtMotionZero) {
    const PackSceneRow& row = GetParam();
    const Image a = renderScene(row.index, kW, kH, 3.0f, frozen());
    const Image b = renderScene(row.index, kW, kH, 41.5f, frozen());
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    if (row.still == Still::Whole) EXPECT_LT(maxAbsDiff(a, b), 1e-5f) << row.name;
    else EXPECT_GT(maxAbsDiff(a, b), 1e-3f) << row.name << ": nothing runs at full speed";
}

// At motion 1 every scene but the two still rooms moves; the three scenes that ignore motion do ignore it.
TEST_P(CozyTropicalMotion, MotionDrivesTheDrift) {
    const PackSceneRow& row = GetParam();
    Controls moving;
    moving.grain = 0;
    const Image a = renderScene(row.index, kW, kH, 3.0f, moving);
    const Image b = renderScene(row.index, kW, kH, 41.5f, moving);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    const bool stillRoom = row.index == 12 || row.index == 15;
    if (stillRoom) EXPECT_LT(maxAbsDiff(a, b), 1e-5f) << row.name << " moves";
    else EXPECT_GT(maxAbsDiff(a, b), 1e-3f) << row.name << " stands still at motion 1";

    Controls fast = moving;
    fast.motion = 2.0f;
    const Image c = renderScene(row.index, kW, kH, 41.5f, fast);
    if (usesMotion(row.index)) EXPECT_GT(maxAbsDiff(b, c), 1e-3f) << row.name << " ignores motion";
    else EXPECT_LT(maxAbsDiff(b, c), 1e-5f) << row.name << " reacts to motion";
}

INSTANTIATE_TEST_SUITE_P(CozyTropical, CozyTropicalMotion, ::testing::ValuesIn(joinRows({kCozyRows, kTropicalRows})),
                         rowName);

// ---- Regions against the scenes' formulas ---------------------------------------------------------------------

// Bedroom Sunrise: warm gradient, window divides and the dark bed at the bottom (no noise, no vignette).
TEST(CozyLofiRegions, BedroomSunriseMatchesItsFormula) {
    const Image image = renderScene(15, kW, kH, 7.0f, frozen());
    ASSERT_FALSE(image.empty());
    auto awayFromEdges = [](float x, float y) {
        return std::fabs(fractf(2 * x) - 0.48f) > 0.02f && std::fabs(fractf(2 * y) - 0.48f) > 0.02f;
    };
    auto bedroom = [](float x, float y) {
        const Rgb low{1.0f, 0.75f, 0.40f}, mid{0.85f, 0.60f, 0.35f}, top{0.70f, 0.55f, 0.40f};
        Rgb c = mixRgb(mixRgb(low, mid, 0.3f * y), top, sstep(0.2f, 0.9f, y));
        const float divides = 0.2f * stepf(0.48f, fractf(2 * x)) + 0.2f * stepf(0.48f, fractf(2 * y));
        c = c + Rgb{0.5f, 0.4f, 0.25f} * divides;
        return mixRgb(c, {0.15f, 0.12f, 0.10f}, 0.5f * sstep(0.3f, 0.2f, y));
    };
    EXPECT_GT(compareRegion(image, "Bedroom Sunrise", awayFromEdges, bedroom), 1500);
    // The bed darkens the bottom rows, not the top.
    const auto bottom = image.meanRGB(0, kH - 6, kW, kH);
    const auto topRows = image.meanRGB(0, 0, kW, 6);
    EXPECT_LT(bottom[0], topRows[0] - 0.15f);
}

// Library Corner: the 7 x 6 shelf grid and the lamp light from the right, under a vignette.
TEST(CozyLofiRegions, LibraryCornerMatchesItsFormula) {
    const Image image = renderScene(12, kW, kH, 7.0f, frozen());
    ASSERT_FALSE(image.empty());
    auto awayFromEdges = [](float x, float y) {
        const float cu = fractf(7 * x), cv = fractf(6 * y);
        return std::fabs(cu - 0.1f) > 0.02f && std::fabs(cu - 0.9f) > 0.02f && std::fabs(cv - 0.1f) > 0.02f &&
               std::fabs(cv - 0.9f) > 0.02f;
    };
    auto library = [](float x, float y) {
        const float cu = fractf(7 * x), cv = fractf(6 * y);
        const bool books = cu >= 0.1f && cu <= 0.9f && cv >= 0.1f && cv <= 0.9f;
        Rgb c = Rgb{0.12f, 0.10f, 0.08f} + (books ? Rgb{0.35f, 0.25f, 0.15f} * 0.5f : Rgb{0.50f, 0.40f, 0.30f} * 0.3f);
        c = c + Rgb{0.95f, 0.75f, 0.40f} * (0.4f * sstep(0.8f, 0.0f, std::fabs(x - 0.85f)) * (1 - 0.5f * y));
        return vignette(c, x, y, 0.8f);
    };
    EXPECT_GT(compareRegion(image, "Library Corner", awayFromEdges, library), 1500);
    // Lit from the right.
    EXPECT_GT(image.meanRGB(kW - 10, 0, kW, kH)[0], image.meanRGB(0, 0, 10, kH)[0] + 0.1f);
}

// Beach Dusk: below the sea band (y < 0.14) only the sky and the wet sand are drawn, at any time and motion.
TEST(TropicalOasisRegions, BeachDuskSandBand) {
    const Image image = renderScene(24, kW, kH, 12.0f, Controls{.grain = 0});
    ASSERT_FALSE(image.empty());
    auto sand = [](float x, float y) {
        const Rgb sky = mixRgb({0.90f, 0.55f, 0.35f}, {0.15f, 0.12f, 0.30f}, sstep(0.35f, 1.0f, y));
        return vignette(mixRgb(sky, {0.45f, 0.35f, 0.28f}, sstep(0.15f, 0.0f, y)), x, y, 0.55f);
    };
    EXPECT_GE(compareRegion(image, "Beach Dusk sand", [](float, float y) { return y < 0.125f; }, sand), 5 * kW);
}

// Moonlit Cove: the moon stands high on the right at (0.62, 0.74), in aspect-corrected units so it stays round.
// The time is chosen so that the star twinkle is 0 at the moon's pixel.
TEST(TropicalOasisRegions, MoonlitCoveMoon) {
    const int px = 39, py = 10;  // the pixel nearest (0.62, 0.74)
    const auto [x, y] = uvOf(px, py);
    const float pi = 3.14159265f;
    const float time = (-0.5f * pi + 8 * 2 * pi - 70 * x) / 1.4f;
    ASSERT_GT(time, 0.0f);
    const Image image = renderScene(29, kW, kH, time, frozen());
    ASSERT_FALSE(image.empty());

    const float aspect = float(kW) / kH;
    const float md = std::hypot(aspect * (x - 0.62f), y - 0.74f);
    Rgb c = mixRgb({0.35f, 0.30f, 0.45f}, {0.04f, 0.05f, 0.12f}, sstep(0.42f, 1.0f, y));
    c = c + Rgb{0.95f, 0.95f, 0.85f} * (sstep(0.05f, 0.0f, md) * 1.2f) +
        Rgb{0.55f, 0.55f, 0.65f} * (sstep(0.35f, 0.0f, md) * 0.20f);
    c = vignette(c, x, y, 0.5f);
    expectPixel(image, px, py, c, "Moonlit Cove moon");
    // The mirrored place low on the screen is dark sea.
    EXPECT_LT(image.at(px, kH - 1 - py)[0], 0.5f * image.at(px, py)[0]);
}

}  // namespace
}  // namespace nb::test
