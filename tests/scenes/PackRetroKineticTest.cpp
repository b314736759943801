// The Retro Future (30..39) and Kinetic (40..49) scene packs: the shared per-scene checks, what keeps moving at
// motion 0, and a few regions compared with the scenes' own formulas worked out on the CPU.
#include "PackSceneChecks.h"
#include "SceneHarness.h"
#include "SceneTestMath.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace nb::test {
namespace {

using Still = PackSceneRow::Still;

// Retro Future: the star twinkles and the grain run at full speed; no scene reads tod.
const PackSceneRow kRetroRows[] = {
    {30, "Neon Horizon", Still::Partly, true, false, {0.0f, 0.48f, 1.0f, 1.0f}},  // below the stars
    {31, "Grid Drive", Still::Whole, true, false},                                 // its stars never twinkle
    {32, "Starfield Drift", Still::None, true, false},                             // stars anywhere
    {33, "Chrome Sunset", Still::Whole, true, false},
    {34, "City Lights 2099", Still::Whole, true, false},
    {35, "Nebula Drift", Still::None, true, false},  // stars anywhere
    {36, "Neon Rain", Still::Whole, true, false},
    {37, "Orbit Glow", Still::Partly, true, false, {0.52f, 0.46f, 0.68f, 0.62f}},  // inside the planet
    {38, "Vapor Pool", Still::Whole, true, false},
    {39, "Circuit Flow", Still::Whole, true, false},
};

// Kinetic: motion 0 freezes everything; no grain, no tod.
const PackSceneRow kKineticRows[] = {
    {40, "Pendulum Wave", Still::Whole, false, false}, {41, "Breathing Grid", Still::Whole, false, false},
    {42, "Orbit Rings", Still::Whole, false, false},   {43, "Sun Arcs", Still::Whole, false, false},
    {44, "Tide Blocks", Still::Whole, false, false},   {45, "Halftone Wave", Still::Whole, false, false},
    {46, "Eclipse", Still::Whole, false, false},       {47, "Nested Squares", Still::Whole, false, false},
    {48, "Color Field", Still::Whole, false, false},   {49, "Sonar", Still::Whole, false, false},
};

INSTANTIATE_TEST_SUITE_P(RetroFuture, PackScene, ::testing::ValuesIn(kRetroRows), rowName);
INSTANTIATE_TEST_SUITE_P(Kinetic, PackScene, ::testing::ValuesIn(kKineticRows), rowName);

// For the motion checks: at 64 x 40 the pixel centres of the star layers fall on the same cell positions
// (fract 0.25, 0.5, 0.75) and miss every star sprite; an odd size samples the cells unevenly.
constexpr int kMW = 67;
constexpr int kMH = 43;

// ---- What moves ---------------------------------------------------------------------------------------------

class RetroKineticMotion : public ::testing::TestWithParam<PackSceneRow> {};

// Every scene moves at motion 1 and reacts to a faster motion; at motion 0 only the twinkling scenes change.
TEST_P(RetroKineticMotion, MotionDrivesEveryScene) {
    const PackSceneRow& row = GetParam();
    Controls moving;
    moving.grain = 0;
    const Image a = renderScene(row.index, kMW, kMH, 3.0f, moving);
    const Image b = renderScene(row.index, kMW, kMH, 41.5f, moving);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_GT(maxAbsDiff(a, b), 1e-3f) << row.name << " stands still at motion 1";

    Controls fast = moving;
    fast.motion = 2.0f;
    EXPECT_GT(maxAbsDiff(b, renderScene(row.index, kMW, kMH, 41.5f, fast)), 1e-3f) << row.name << " ignores motion";

    const Image stillA = renderScene(row.index, kMW, kMH, 3.0f, frozen());
    const Image stillB = renderScene(row.index, kMW, kMH, 41.5f, frozen());
    if (row.still == Still::Whole) EXPECT_LT(maxAbsDiff(stillA, stillB), 1e-5f) << row.name;
    else EXPECT_GT(maxAbsDiff(stillA, stillB), 1e-3f) << row.name << ": its stars do not twinkle at motion 0";
}

INSTANTIATE_TEST_SUITE_P(RetroKinetic, RetroKineticMotion, ::testing::ValuesIn(joinRows({kRetroRows, kKineticRows})),
                         rowName);

// The twinkle is the only term of a twinkling scene that runs at motion 0: one whole twinkle period later
// (sin(w t) for the scene's rate w) the frame is the same again, half a period later it is not.
struct Twinkle {
    int index;
    const char* name;
    float rate;
};
class RetroTwinkle : public ::testing::TestWithParam<Twinkle> {};

TEST_P(RetroTwinkle, OnlyTheTwinkleRunsAtMotionZero) {
    const Twinkle& tw = GetParam();
    const float period = 2.0f * 3.14159265f / tw.rate;
    const float t0 = 3.0f;
    const Image a = renderScene(tw.index, kMW, kMH, t0, frozen());
    const Image again = renderScene(tw.index, kMW, kMH, t0 + 5 * period, frozen());
    const Image half = renderScene(tw.index, kMW, kMH, t0 + 4.5f * period, frozen());
    ASSERT_FALSE(a.empty());
    EXPECT_LT(maxAbsDiff(a, again), 1e-4f) << tw.name << ": something besides the twinkle runs at motion 0";
    EXPECT_GT(maxAbsDiff(a, half), 1e-2f) << tw.name << ": the stars do not twinkle";
}

INSTANTIATE_TEST_SUITE_P(RetroFuture, RetroTwinkle,
                         ::testing::Values(Twinkle{30, "NeonHorizon", 1.4f}, Twinkle{32, "StarfieldDrift", 1.5f},
                                           Twinkle{35, "NebulaDrift", 1.8f}, Twinkle{37, "OrbitGlow", 1.2f}),
                         [](const ::testing::TestParamInfo<Twinkle>& info) { return std::string(info.param.name); });

// ---- Regions against the scenes' formulas ---------------------------------------------------------------------

// Chrome Sunset: above the horizon only the orange-magenta-violet sky and the sun glow, at any time.
TEST(RetroFutureRegions, ChromeSunsetSky) {
    const Image image = renderScene(33, kW, kH, 7.0f, Controls{.grain = 0});
    ASSERT_FALSE(image.empty());
    const float H = 0.40f;
    auto sky = [&](float x, float y) {
        const Rgb orange{1.0f, 0.55f, 0.20f}, magenta{0.85f, 0.25f, 0.55f}, violet{0.25f, 0.08f, 0.35f};
        const float g = sstep(H, 1, y);
        Rgb c = mixRgb(mixRgb(orange, magenta, sstep(0, 0.5f, g)), violet, sstep(0.45f, 1, g));
        c = c + Rgb{1.0f, 0.6f, 0.3f} * (sstep(0.5f, 0, std::hypot(x - 0.5f, y - (H + 0.1f))) * 0.30f);
        return vignette(c, x, y, 0.5f);
    };
    EXPECT_GT(compareRegion(image, "Chrome Sunset sky", [&](float, float y) { return y > H; }, sky), 20 * kW);
    // The mirror darkens toward the bottom: the lowest rows are far darker than the sky just above the horizon.
    EXPECT_LT(image.meanRGB(0, kH - 3, kW, kH)[0], 0.5f * image.meanRGB(0, 21, kW, 23)[0]);
}

// Neon Horizon: below the horizon, beside the reflection, only the flat sky colour and the sun's halo show:
// no part of the disc, no stars. At motion 0 the halo pulse is 0.8 + 0.2 sin(0) = 0.8.
TEST(RetroFutureRegions, NeonHorizonWaterBesideTheReflection) {
    const Image image = renderScene(30, kW, kH, 11.0f, frozen());
    ASSERT_FALSE(image.empty());
    const float H = 0.38f;
    auto water = [&](float x, float y) {
        const float sd = std::hypot(x - 0.5f, 1.5f * y - (1.5f * H + 0.12f));
        const Rgb c = Rgb{0.38f, 0.12f, 0.45f} + Rgb{0.9f, 0.3f, 0.5f} * (sstep(0.4f, 0, sd) * 0.18f * 0.8f);
        return vignette(c, x, y, 0.5f);
    };
    auto beside = [&](float x, float y) { return y < H - 0.02f && std::fabs(x - 0.5f) > 0.15f; };
    EXPECT_GT(compareRegion(image, "Neon Horizon water", beside, water), 5 * kW);
    // The sun stands above the horizon: gold over the glow line, dark water under it.
    const float* sun = image.at(kW / 2, int(kH * (1 - (H + 0.14f))));
    const float* below = image.at(kW / 2, int(kH * (1 - (H - 0.14f))));
    EXPECT_GT(sun[0], 0.8f);
    EXPECT_GT(sun[1], 0.4f);
    EXPECT_LT(below[1], 0.3f);
}

// Orbit Glow: the planet is lit from the left, and its colour replaces the stars inside the radius.
TEST(RetroFutureRegions, OrbitGlowLitFromTheLeft) {
    const int w = 320, h = 200;
    const Image image = renderScene(37, w, h, 9.0f, Controls{.grain = 0});
    ASSERT_FALSE(image.empty());
    // Planet centre (0.60, 0.46): pixel (192, 108); radius 0.24 of the height = 48 pixels.
    // Rows 105..110 and 20..28 pixels from the centre stay clear of the ring, whose inner edge is at 0.16.
    const auto left = image.meanRGB(192 - 28, 105, 192 - 20, 111);
    const auto right = image.meanRGB(192 + 20, 105, 192 + 28, 111);
    EXPECT_GT(left[0], right[0] + 0.15f);
    EXPECT_GT(left[0], 0.4f);
}

// Tide Blocks at motion 0: bar i spans y 0.07 + 0.145 i .. + 0.115 from the bottom, filled in its palette
// colour up to x1 = 0.15 + 0.70 easeInOut(0.5 + 0.5 sin(1.15 i)), deep ink elsewhere.
TEST(KineticRegions, TideBlocksBarsFromTheBottom) {
    const Image image = renderScene(44, kW, kH, 6.0f, frozen());
    ASSERT_FALSE(image.empty());
    const Rgb ink{0.11f, 0.11f, 0.13f};
    const Rgb palette[6] = {{0.24f, 0.50f, 0.50f}, {0.87f, 0.48f, 0.37f}, {0.88f, 0.79f, 0.62f},
                            {0.52f, 0.55f, 0.34f}, {0.42f, 0.53f, 0.66f}, {0.90f, 0.87f, 0.80f}};
    const float aa = 2.0f / kH;
    auto bar = [](float y) {
        for (int i = 0; i < 6; ++i) {
            const float y0 = 0.07f + 0.145f * i;
            if (y >= y0 && y <= y0 + 0.115f) return i;
        }
        return -1;
    };
    auto x1Of = [](int i) {
        const float v = 0.5f + 0.5f * std::sin(1.15f * i);
        return 0.15f + 0.70f * v * v * (3 - 2 * v);
    };
    auto awayFromEdges = [&](float x, float y) {
        const int i = bar(y);
        return i < 0 || std::fabs(x - x1Of(i)) > 2 * aa;
    };
    auto expected = [&](float x, float y) {
        const int i = bar(y);
        return i >= 0 && x < x1Of(i) ? palette[i] : ink;
    };
    EXPECT_GT(compareRegion(image, "Tide Blocks", awayFromEdges, expected), 1800);
}

// Eclipse: at motion 0 the occluder covers the warm disc exactly (no ring left at its rim) and only the ground
// and the companion at angle 1.0 (up and to the right) show; at t = 5 s, motion 1, the occluder stands right of
// the centre, leaving a crescent on the left.
TEST(KineticRegions, EclipseCrescent) {
    const Rgb ground{0.09f, 0.07f, 0.14f}, warm{0.95f, 0.70f, 0.30f}, dot{0.85f, 0.82f, 0.75f};
    auto qOf = [](int px, int py, int w, int h) {
        const auto [x, y] = uvOf(px, py, w, h);
        return std::array<float, 2>{(x - 0.5f) * float(w) / h, y - 0.5f};
    };

    // At rest, drawn large enough for the companion (radius 0.012) to cover its centre pixel.
    const int w = 640, h = 400;
    const float A = float(w) / h, aa = 2.0f / h;
    const Image rest = renderScene(46, w, h, 8.0f, frozen());
    ASSERT_FALSE(rest.empty());
    const float cx = 0.44f * std::cos(1.0f), cy = 0.44f * std::sin(1.0f);
    int compared = 0;
    for (int py = 0; py < h; py += 2)
        for (int px = 0; px < w; px += 2) {
            const auto p = qOf(px, py, w, h);
            if (std::hypot(p[0] - cx, p[1] - cy) < 0.02f) continue;
            expectPixel(rest, px, py, ground, "Eclipse at rest");
            ++compared;
        }
    EXPECT_GT(compared, 60000);
    const int dpx = int(std::floor((cx / A + 0.5f) * w)), dpy = int(std::floor((0.5f - cy) * h));
    const auto dq = qOf(dpx, dpy, w, h);
    const float cover = sstep(0.012f, 0.012f - 2 * aa, std::hypot(dq[0] - cx, dq[1] - cy));
    EXPECT_GT(cover, 0.9f);
    expectPixel(rest, dpx, dpy, mixRgb(ground, dot, cover), "Eclipse companion");

    // At t = 5 s the occluder stands at (0.34, 0.03): the left of the disc is warm, the right is covered.
    Controls moving;
    moving.grain = 0;
    const int sw = 160, sh = 100;
    const Image crescent = renderScene(46, sw, sh, 5.0f, moving);
    ASSERT_FALSE(crescent.empty());
    expectPixel(crescent, int(sw / 2 - 0.2f * sh), sh / 2, warm, "Eclipse crescent");
    expectPixel(crescent, int(sw / 2 + 0.2f * sh), sh / 2, ground, "Eclipse occluded side");
}

// Pendulum Wave at motion 0: all thirteen bobs hang straight down in one row at y 0.33, red, blue, near-black.
TEST(KineticRegions, PendulumBobsHangInARow) {
    const int w = 320, h = 200;
    const float A = float(w) / h;
    const float aa = 2.0f / h;
    const Image image = renderScene(40, w, h, 17.0f, frozen());
    ASSERT_FALSE(image.empty());
    const Rgb paper{0.94f, 0.90f, 0.83f}, string{0.55f, 0.52f, 0.47f};
    const Rgb bobs[3] = {{0.80f, 0.25f, 0.20f}, {0.15f, 0.32f, 0.55f}, {0.13f, 0.12f, 0.12f}};
    const int py = int(std::floor((1 - 0.33f) * h));
    for (int i = 0; i < 13; ++i) {
        const float bx = (i + 0.5f) / 13 * A;
        const int px = int(std::floor(bx / A * w));
        const auto [x, y] = uvOf(px, py, w, h);
        const float dx = A * x - bx, dy = y - 0.33f;
        // The pixel lies beside the string's lower end (which hangs straight down), inside the bob.
        const float dseg = dy >= 0 ? std::fabs(dx) : std::hypot(dx, dy);
        Rgb c = mixRgb(paper, string, sstep(0.0025f, 0.0025f - 2 * aa, dseg) * 0.35f);
        c = mixRgb(c, bobs[i % 3], sstep(0.022f, 0.022f - 2 * aa, std::hypot(dx, dy)));
        expectPixel(image, px, py, c, "Pendulum bob");
    }
    // Above and below the row, away from the strings: paper.
    expectPixel(image, w / 26 + w / 52, h - 10, paper, "Pendulum paper below");
}

// Pendulum Wave places its arms once a frame (the frame stage); the picture is what placing them at every pixel
// draws, within one 8-bit level, at any moment, motion and shape of the drawable.
const char* kPendulumPerPixel = R"(
vec4 f_test_pendulum_per_pixel(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec3 col = vec3(0.94, 0.90, 0.83);
    for (int i = 0; i < 13; ++i)
        col = pdPendulum(col, vec2(A * uv.x, uv.y), pdArmAt(i, A, u.time * u.motion), i, 2.0 / u.res.y);
    return vec4(nbPost(col, u), u.alpha);
}
)";

TEST(KineticRegions, PendulumFrameStageDrawsThePerPixelFormula) {
    SceneLibraryOptions reference;
    reference.extraSource = kPendulumPerPixel;
    struct Case {
        int w, h;
        float time, motion;
    };
    const Case cases[] = {{320, 200, 0.0f, 1.0f}, {320, 200, 7.3f, 1.0f}, {320, 200, 95.0f, 2.5f},
                          {200, 320, 31.0f, 0.4f}, {256, 64, 1234.5f, 1.0f}};
    for (const Case& c : cases) {
        const Image staged = renderScene(40, c.w, c.h, c.time, withMotion(c.motion));
        const Image perPixel =
            renderEntry(QStringLiteral("f_test_pendulum_per_pixel"), reference, c.w, c.h, c.time, withMotion(c.motion));
        ASSERT_FALSE(staged.empty());
        ASSERT_FALSE(perPixel.empty());
        EXPECT_LE(maxAbsDiff(staged, perPixel), 1.0f / 255.0f)
            << c.w << "x" << c.h << " at t = " << c.time << ", motion " << c.motion;
    }
    // The bobs do move between the moments compared.
    EXPECT_GT(maxAbsDiff(renderScene(40, 320, 200, 0.0f), renderScene(40, 320, 200, 7.3f)), 0.3f);
}

}  // namespace
}  // namespace nb::test
