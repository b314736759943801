// The Tartaria II scene pack (60..69): the shared per-scene checks (static grain: the grain control changes
// nothing), every animation on the motion time, developed plates checked against the scenes' own formulas
// worked out on the CPU, the etching's inks, and the pack helpers that Arcanum reuses.
#include "PackSceneChecks.h"
#include "SceneHarness.h"
#include "SceneTestMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace nb::test {
namespace {

using Still = PackSceneRow::Still;

// Everything, the plate mottle included, runs on time x motion; the grain is static and of fixed strength.
const PackSceneRow kTartaria2Rows[] = {
    {60, "The Colossus", Still::Whole, false, false},
    {61, "Marble Ascent", Still::Whole, false, false},
    {62, "Piazza from Above", Still::Whole, false, false},
    {63, "The Deep City", Still::Whole, false, false},
    {64, "The Iron Pavilion", Still::Whole, false, false},
    {65, "Tower of Jewels", Still::Whole, false, false},
    {66, "Festival Cascades", Still::Whole, false, false},
    {67, "The Foggy Span", Still::Whole, false, false},
    {68, "Engraver's Dream", Still::Whole, false, false},
    {69, "Onion Domes", Still::Whole, false, false},
};

INSTANTIATE_TEST_SUITE_P(Tartaria2, PackScene, ::testing::ValuesIn(kTartaria2Rows), rowName);
// The grain too runs on the motion time, not on plain time.
INSTANTIATE_TEST_SUITE_P(Tartaria2, MotionTimeScene, ::testing::ValuesIn(kTartaria2Rows), rowName);

// ---- The plate toning, written from its definitions -----------------------------------------------------------

// The plate mottle at motion time 0.
float mottle(V2 uv, float amount) { return (fbm(uv * 3.0f) - 0.5f) * amount; }

// A developed plate is base x (1 + g + mottle) x vignette, where g is the static grain, unknown here
// (a hash of the pixel's place) but the same on all three channels and within +-grainAmt/2.
void expectDeveloped(const Image& image, int px, int py, Rgb base, float mottleAmt, float vignetteK,
                     float grainAmt, const char* what) {
    const V2 uv = uvOf(px, py, image.width, image.height);
    const float vignette = 1 - vignetteK * centreDist2(uv);
    const float* got = image.at(px, py);
    float grain[3];
    for (int c = 0; c < 3; ++c) {
        grain[c] = got[c] / (base[c] * vignette) - 1 - mottle(uv, mottleAmt);
        EXPECT_LE(std::fabs(grain[c]), grainAmt / 2 + 2e-3f)
            << what << " channel " << c << " at pixel " << px << ", " << py << ": got " << got[c] << ", base "
            << base[c];
    }
    EXPECT_NEAR(grain[0], grain[2], 2e-3f) << what << ": red and blue developed differently at " << px << ", " << py;
    EXPECT_NEAR(grain[1], grain[2], 2e-3f) << what << ": green and blue developed differently at " << px << ", " << py;
}

// tt2Plate before its grain, mottle and vignette.
Rgb plateBase(float v, V2 uv, Rgb shadow, Rgb paper) {
    Rgb toned = mixRgb(shadow, paper, std::clamp(v, 0.0f, 1.0f));
    toned = mixRgb(toned, paper, 0.16f * sstep(0.10f, 0.95f, uv.y));
    return toned + (paper - shadow) * (0.5f * 0.05f * centreDist2(uv));
}

// tt2Tinted before its grain, mottle and vignette.
Rgb tintedBase(Rgb col, V2 uv, float desat) {
    const float depth = sstep(0.10f, 0.90f, uv.y);
    const float grey = 0.333f * (col.r + col.g + col.b);
    const Rgb c1 = mixRgb(col, {grey, grey, grey}, 0.30f * depth);
    const Rgb c2 = mixRgb(c1, c1 * Rgb{0.92f, 0.97f, 1.06f}, 0.35f * depth);
    const float l = luma(c2);
    const Rgb toned = mixRgb(c2, {l, l, l}, desat) * Rgb{1.04f, 1.0f, 0.90f};
    const float fringe = 0.4f * 0.05f * centreDist2(uv);
    return toned + Rgb{fringe, fringe, fringe};
}

// ---- Developed plates against the scenes' formulas ------------------------------------------------------------

// The Colossus: the top rows are the overcast sky toned sepia (paper warm, blue lowest); at the bottom the
// pedestal of the colossus stands dark in front of the wet street, which carries the arch light.
TEST(Tartaria2Regions, ColossusSkyAndPedestalInFrontOfTheStreet) {
    constexpr int w = 64, h = 48;  // rows that keep the pedestal's courses clear of their edges
    const Image image = renderScene(60, w, h, 7.0f, withMotion(0));
    ASSERT_FALSE(image.empty());
    const Rgb shadow{0.10f, 0.075f, 0.050f}, paper{0.94f, 0.87f, 0.74f};
    for (int py = 0; py < 3; ++py)
        for (int px = 0; px < w; px += 3) {
            const V2 uv = uvOf(px, py, w, h);
            const float v = mixf(0.88f, 0.62f, sstep(0.45f, 1.0f, uv.y));
            expectDeveloped(image, px, py, plateBase(v, uv, shadow, paper), 0.07f, 0.55f, 0.055f, "sky");
        }
    for (int py = 43; py <= 46; ++py)  // y from 0.094 down to 0.031
        for (int px = 0; px < w; ++px) {
            const V2 uv = uvOf(px, py, w, h);
            const bool pedestal = std::fabs(uv.x - 0.66f) <= 0.125f;
            float v;
            if (pedestal) {
                v = 0.22f + (fractf(40 * uv.y) >= 0.5f ? 0.06f : 0.0f);
                const float bell = 6 * (uv.y - 0.34f);
                const float mist = fbm6({2.6f * uv.x, 7 * uv.y}) * std::exp(-bell * bell);
                v = mixf(v, 0.80f, 0.55f * std::clamp(mist, 0.0f, 1.0f));
            } else {
                v = 0.20f + 0.55f * std::exp(-5 * std::fabs(uv.x - 0.44f)) *
                                (0.7f + 0.3f * fbm({30 * uv.x, 60 * uv.y}));
            }
            expectDeveloped(image, px, py, plateBase(v, uv, shadow, paper), 0.07f, 0.55f, 0.055f,
                            pedestal ? "pedestal" : "street");
        }
    // The street under the arch (x 0.44) is far brighter than the pedestal.
    EXPECT_GT(image.meanRGB(26, 43, 30, 47)[0], image.meanRGB(38, 43, 46, 47)[0] + 0.15f);
}

// Tower of Jewels: the aged teal sky above the flock, hand-tinted with the warm paper cast.
TEST(Tartaria2Regions, JewelsTealSky) {
    const Image image = renderScene(65, kW, kH, 7.0f, withMotion(0));
    ASSERT_FALSE(image.empty());
    for (int py = 0; py < 2; ++py)
        for (int px = 0; px < kW; px += 2) {
            const V2 uv = uvOf(px, py, kW, kH);
            Rgb sky = mixRgb({0.55f, 0.78f, 0.82f}, {0.42f, 0.68f, 0.78f}, sstep(0.2f, 1.0f, uv.y));
            const V2 p = uv * 2.4f;
            const float d = fbm6(p) - 0.48f + 0.22f * (fbm(p * 2.7f + V2{7, 7}) - 0.5f);
            const float cl = sstep(0.03f, 0.42f, d) * sstep(0.35f, 0.75f, uv.y);
            sky = mixRgb(sky, {0.92f, 0.92f, 0.86f}, 0.7f * cl);
            expectDeveloped(image, px, py, tintedBase(sky, uv, 0.30f), 0.05f, 0.42f, 0.035f, "sky");
        }
    const auto mean = image.meanRGB(0, 0, kW, 2);
    EXPECT_GT(mean[1], mean[0]) << "teal: green above red";
    EXPECT_GT(mean[2], mean[0]) << "teal: blue above red";
}

// Engraver's Dream: the coffered vault printed as an etching, warm ink on yellowed paper and nothing else:
// every pixel lies between the two (red over green over blue, never brighter than the paper), the crown light
// in the middle of the top rows is bare paper while the coffers at the shoulders are inked; no grain.
TEST(Tartaria2Regions, EngravingVaultInkAndPaper) {
    const Image image = renderScene(68, kW, kH, 7.0f, withMotion(0));
    ASSERT_FALSE(image.empty());
    int bare = 0, inked = 0;
    for (int py = 0; py < 14; ++py)  // y above 0.64: the vault only, clear of the smoke
        for (int px = 0; px < kW; ++px) {
            const float* got = image.at(px, py);
            EXPECT_GE(got[0] + 2e-3f, got[1]) << "red below green at " << px << ", " << py;
            EXPECT_GE(got[1] + 2e-3f, got[2]) << "green below blue at " << px << ", " << py;
            EXPECT_LE(got[0], 0.94f) << "brighter than the paper at " << px << ", " << py;
            EXPECT_GE(got[2], 0.04f) << "darker than the ink at " << px << ", " << py;
            const float l = luma({got[0], got[1], got[2]});
            if (l >= 0.75f) ++bare;
            if (l <= 0.35f) ++inked;
        }
    EXPECT_GT(bare, 0) << "the crown light leaves bare paper";
    EXPECT_GT(inked, 0) << "the coffers are inked";
    const auto crown = image.meanRGB(28, 0, 36, 3);
    const auto shoulders = image.meanRGB(0, 6, 6, 14);
    EXPECT_GT(crown[1], 0.75f) << "the crown is bare paper";
    EXPECT_GT(crown[1], shoulders[1] + 0.2f) << "the coffers at the shoulders are darker than the crown";
}

// The Iron Pavilion: the stained glass of the crown keeps its fire after the silver toning.
TEST(Tartaria2Regions, PavilionCrownKeepsItsFire) {
    const Image image = renderScene(64, kW, kH, 7.0f, withMotion(0));
    ASSERT_FALSE(image.empty());
    // Crown: x 0.53..0.70, y 0.47..0.56 (rows 18..21); open sky above the fair: x 0.05..0.30, y 0.8..0.95.
    const auto crown = image.meanRGB(34, 18, 45, 22);
    const auto sky = image.meanRGB(3, 2, 19, 8);
    EXPECT_GT(crown[0] - crown[2], sky[0] - sky[2] + 0.03f) << "the crown glows warm";
    EXPECT_LT(sky[0] - sky[2], 0.05f) << "the silver sky stays neutral";
}

// ---- The pack helpers -----------------------------------------------------------------------------------------

SceneLibraryOptions helperEntries() {
    SceneLibraryOptions options;
    options.extraSource = R"(
vec4 t_tt2Crowd(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    vec2 id = floor(vec2(6.0 * uv.x, 2.6 * 6.0 * uv.y));
    return vec4(tt2Crowd(uv, 0.0, 6.0, 0.5), hash21(id), 0.0, u.alpha);
}
vec4 t_tt2Shapes(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    return vec4(tt2Comb(uv.x, 4.0, 0.5), tt2Arches(vec2(2.0 * uv.x, uv.y), 0.3, 0.4),
                aoCrease(uv.y - 0.5, 0.2, 0.6), u.alpha);
}
)";
    return options;
}

// A crowd figure stands only in cells whose hash reaches the threshold, and never fills its cell.
TEST(Tartaria2Helpers, CrowdOnlyInCellsAboveTheThreshold) {
    const Image image = renderEntry("t_tt2Crowd", helperEntries(), 240, 240, 0.0f);
    ASSERT_FALSE(image.empty());
    int lit = 0;
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
            const float* p = image.at(px, py);
            if (p[1] < 0.5f) {
                EXPECT_EQ(p[0], 0.0f) << "a figure in a cell below the threshold at " << px << ", " << py;
            }
            if (p[0] > 0) ++lit;
        }
    EXPECT_GT(lit, 0);
    EXPECT_LT(lit, image.width * image.height / 4);
}

// The comb of pinnacles, the arcade openings and the contact shadow, against their formulas.
TEST(Tartaria2Helpers, CombArchesAndCrease) {
    constexpr int w = 80, h = 50;
    const Image image = renderEntry("t_tt2Shapes", helperEntries(), w, h, 0.0f);
    ASSERT_FALSE(image.empty());
    for (int py = 0; py < h; py += 3)
        for (int px = 0; px < w; ++px) {
            const V2 uv = uvOf(px, py, w, h);
            const float s = 1 - 2 * std::fabs(fractf(uv.x * 4) - 0.5f);
            const float comb = 0.5f * s * s * s;
            const float fx = (fractf(2 * uv.x) - 0.5f) / 0.3f;
            const float top = 0.6f + 0.4f * std::sqrt(std::max(0.0f, 1 - fx * fx));
            const bool open = std::fabs(fx) <= 1 && uv.y <= top;
            const float crease = 1 - 0.6f * (1 - sstep(0, 0.2f, std::fabs(uv.y - 0.5f)));
            const float* got = image.at(px, py);
            EXPECT_NEAR(got[0], comb, 1e-4f) << "comb at " << px << ", " << py;
            // Skip the pixels that sit right on an opening's outline.
            if (std::fabs(std::fabs(fx) - 1) > 0.02f && std::fabs(uv.y - top) > 0.01f) {
                EXPECT_EQ(got[1], open ? 1.0f : 0.0f) << "arches at " << px << ", " << py;
            }
            EXPECT_NEAR(got[2], crease, 1e-4f) << "crease at " << px << ", " << py;
        }
}

}  // namespace
}  // namespace nb::test
