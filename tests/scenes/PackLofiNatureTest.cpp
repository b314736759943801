// Lo-Fi Nature (scenes 0 to 9): the shared pack checks, the full-speed terms at motion 0, and regional
// colours against hand computations from the recipes.
#include "PackSceneChecks.h"
#include "SceneHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nb::test {
namespace {

using Still = PackSceneRow::Still;

// Lofi Dusk breathes as a whole and Forest Drift's leaves sway anywhere, at full speed (None); Aurora's and
// Ocean Slow's stars twinkle only above y 0.25 and 0.51 (uv, y up), so the bottom stays still.
const PackSceneRow kLofiRows[] = {
    {0, "Lofi Dusk", Still::None, true, true},
    {1, "Rainy Window", Still::Whole, true, false},
    {2, "Aurora", Still::Partly, true, false, {0, 0.78f, 1, 1}},
    {3, "Ocean Slow", Still::Partly, true, false, {0, 0.52f, 1, 1}},
    {4, "Forest Drift", Still::None, true, false},
    {5, "Mountain Mist", Still::Whole, true, false},
    {6, "River Flow", Still::Whole, true, false},
    {7, "Gentle Snow", Still::Whole, true, false},
    {8, "Sunset Meadow", Still::Whole, true, false},
    {9, "Waterfall Mist", Still::Whole, true, false},
};

INSTANTIATE_TEST_SUITE_P(LofiNature, PackScene, ::testing::ValuesIn(kLofiRows), rowName);

constexpr double kPi = 3.14159265358979;

// At motion 0 only the full-speed terms move: one whole period of all of them later the frame is the
// same again, half a period later it is not.
TEST(LofiNature, FullSpeedTermsAloneMoveAtMotionZero) {
    struct Case {
        int scene;
        const char* terms;
        double period;  // common period of the scene's full-speed terms
    };
    const Case cases[] = {
        {0, "breathing sin 0.06t, swell sin 0.05t, twinkle sin 2t", 200 * kPi},
        {2, "twinkle sin 1.3t", 2 * kPi / 1.3},
        {3, "twinkle sin 1.5t", 2 * kPi / 1.5},
        {4, "leaf sway sin 2t", kPi},
    };
    for (const auto& c : cases) {
        const float t0 = 3.0f;
        const Image a = renderScene(c.scene, 64, 40, t0, frozen());
        const Image again = renderScene(c.scene, 64, 40, float(t0 + c.period), frozen());
        const Image between = renderScene(c.scene, 64, 40, float(t0 + c.period / 2), frozen());
        ASSERT_FALSE(a.empty());
        EXPECT_LT(maxAbsDiff(a, again), 2e-3f) << "scene " << c.scene << ": " << c.terms;
        EXPECT_GT(maxAbsDiff(a, between), 1e-3f) << "scene " << c.scene << " should still move: " << c.terms;
        // With motion the drifting layers move on as well.
        const Image moving = renderScene(c.scene, 64, 40, float(t0 + c.period), Controls{1, 0});
        EXPECT_GT(maxAbsDiff(renderScene(c.scene, 64, 40, t0, Controls{1, 0}), moving), 1e-3f) << c.scene;
    }
}

TEST(LofiNature, DriftingScenesMoveWithMotion) {
    for (int scene = 0; scene < 10; ++scene) {
        Controls c;
        c.grain = 0;
        EXPECT_GT(maxAbsDiff(renderScene(scene, 64, 40, 5, c), renderScene(scene, 64, 40, 25, c)), 1e-3f) << scene;
    }
}

// Lofi Dusk at the bottom centre pixel of 64 x 40 (no clouds below y 0.15, no stars below 0.55), t = 0.
std::array<double, 3> duskBottomPixel(double tod) {
    const double x = 32.5 / 64, y = 1 - 39.5 / 40;
    auto hermite = [](double e0, double e1, double v) {
        const double t = std::min(std::max((v - e0) / (e1 - e0), 0.0), 1.0);
        return t * t * (3 - 2 * t);
    };
    const double low[3] = {0.92, 0.55, 0.35}, mid[3] = {0.45, 0.22, 0.30}, top[3] = {0.10, 0.09, 0.20};
    const double dx = x - 0.5, dy = y - 0.5;
    const double vignette = 1 - (dx * dx + dy * dy) * 0.9;
    const double breathe = 0.95 + (1.06 - 0.95) * 0.5;  // sin(0) = 0
    const double scan = 1 - 0.03 * std::sin(1.6 * 39.5);
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) {
        const double upper = mid[i] + (top[i] - mid[i]) * hermite(0.35, 1, y);
        const double sky = (low[i] + (upper - low[i]) * hermite(0, 1, y)) * (0.65 + (1.10 - 0.65) * tod);
        out[i] = sky * vignette * breathe * scan;
    }
    return out;
}

TEST(LofiNature, LofiDuskIsWarmBelowAndDarkAboveAndTodTintsTheSky) {
    Controls c = frozen();
    const Image dusk = renderScene(0, 64, 40, 0, c);
    ASSERT_FALSE(dusk.empty());
    const auto expected = duskBottomPixel(1.0);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(dusk.at(32, 39)[ch], expected[ch], 2e-3) << "channel " << ch;
    const auto bottom = dusk.meanRGB(0, 30, 64, 40);
    const auto topBand = dusk.meanRGB(0, 0, 64, 10);
    EXPECT_GT(bottom[0], bottom[1]);
    EXPECT_GT(bottom[1], bottom[2]) << "warm orange at the bottom";
    EXPECT_GT(bottom[0], 2 * topBand[0]) << "the top is the dark night sky";

    c.tod = 0;
    const Image night = renderScene(0, 64, 40, 0, c);
    const auto dark = duskBottomPixel(0.0);
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_NEAR(night.at(32, 39)[ch], dark[ch], 2e-3) << "channel " << ch;
        EXPECT_NEAR(night.at(32, 39)[ch] / dusk.at(32, 39)[ch], 0.65 / 1.10, 1e-3);
    }
}

TEST(LofiNature, OceanSlowHasItsMoonTopRightAboveTheHorizon) {
    const Image ocean = renderScene(3, 100, 50, 0, frozen());
    ASSERT_FALSE(ocean.empty());
    // Moon centre (0.7, 0.78) y up: pixel column 70, row 11 from the top.
    const auto moon = ocean.meanRGB(69, 10, 72, 12);
    EXPECT_GT(moon[0], 1.0f) << "the moon disk is over-bright (1.3 x its colour)";
    const auto mirrorX = ocean.meanRGB(29, 10, 32, 12);
    const auto mirrorY = ocean.meanRGB(69, 38, 72, 40);
    EXPECT_GT(moon[0], mirrorX[0] + 0.5f);
    EXPECT_GT(moon[0], mirrorY[0] + 0.5f);
    // The horizon at y 0.46: the sky just above is the pink horizon colour, the sea just below dark blue.
    const auto sky = ocean.meanRGB(0, 24, 30, 26);   // y ≈ 0.5
    const auto sea = ocean.meanRGB(0, 29, 30, 31);   // y ≈ 0.41
    EXPECT_GT(sky[0], sky[2]) << "pink horizon";
    EXPECT_GT(sky[0], 3 * sea[0]);
    EXPECT_GT(sea[2], sea[0]) << "blue sea";
}

TEST(LofiNature, RiverFlowsAcrossTheMiddleAndTheCascadeDownTheCentre) {
    const Image river = renderScene(6, 64, 40, 0, frozen());
    ASSERT_FALSE(river.empty());
    const auto water = river.meanRGB(20, 18, 44, 22);
    const auto bank = river.meanRGB(20, 0, 44, 3);
    EXPECT_GT(water[2], bank[2] + 0.15f) << "blue-green water in the middle";
    EXPECT_GT(water[1], bank[1]);

    const Image fall = renderScene(9, 64, 40, 0, frozen());
    const auto cascade = fall.meanRGB(28, 5, 36, 35);
    const auto wood = fall.meanRGB(2, 5, 12, 35);
    EXPECT_GT(cascade[2], wood[2] + 0.1f) << "the cascade is the blue band at x 0.38..0.62";
}

TEST(LofiNature, GentleSnowHillsDarkenTheBottom) {
    const Image snow = renderScene(7, 64, 40, 0, frozen());
    ASSERT_FALSE(snow.empty());
    // Base (0.15, 0.16, 0.20) above y 0.75 except flakes and vignette; hills pull the bottom towards 0.05.
    const auto hills = snow.meanRGB(0, 36, 64, 40);
    EXPECT_LT(hills[2], 0.2f);
}

// One rain column drawn alone: between two moments the streak pattern must have moved down the
// picture (towards higher rows), head first.
TEST(LofiNature, RainStreaksFall) {
    SceneLibraryOptions options;
    options.extraSource =
        "vec4 f_test_rain(vec2 pos) { return vec4(rainLayer(baseUV(pos, u), u.time, 1.0, 1.0), 0.0, 0.0, 1.0); }";
    const int height = 400;
    const Image before = renderEntry("f_test_rain", options, 1, height, 3.0f);
    const Image after = renderEntry("f_test_rain", options, 1, height, 3.05f);
    ASSERT_EQ(before.height, height);
    ASSERT_EQ(after.height, height);
    // The pattern repeats once over the picture's height, so compare circular shifts.
    int bestShift = 0;
    double best = -1;
    for (int shift = -60; shift <= 60; ++shift) {
        double overlap = 0;
        for (int y = 0; y < height; ++y) overlap += before.at(0, y)[0] * after.at(0, ((y + shift) % height + height) % height)[0];
        if (overlap > best) best = overlap, bestShift = shift;
    }
    EXPECT_GT(bestShift, 0) << "rain moved up the picture by " << -bestShift << " rows";
}

}  // namespace
}  // namespace nb::test
