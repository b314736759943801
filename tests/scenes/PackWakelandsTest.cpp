// The Wakelands quest maps (scenes 95..109): the shared per-scene checks in the poster view, the quest layer
// that the buffer drives (the traveller on its path point, the dragon's stage windows, the still landscape
// under a moving quest layer), and a few regions worked out on the CPU from the scenes' own formulas.
#include "PackSceneChecks.h"
#include "SceneHarness.h"
#include "SceneTestMath.h"

#include "scenes/catalogue/SceneLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace nb::test {
namespace {

using Still = PackSceneRow::Still;
using Words = std::array<float, 96>;

// In the poster view every landscape runs on time x motion; no scene reads grain or tod.
const PackSceneRow kWakelandsRows[] = {
    {95, "The Waymeet", Still::Whole, false, false},
    {96, "Paper Meridian", Still::Whole, false, false},
    {97, "Kilnworks Ascent", Still::Whole, false, false},
    {98, "Saltglass Causeway", Still::Whole, false, false},
    {99, "Orchard of Hours", Still::Whole, false, false},
    {100, "Thrum Hollow", Still::Whole, false, false},
    {101, "The Standing Rain", Still::Whole, false, false},
    {102, "Ledgerfall Terraces", Still::Whole, false, false},
    {103, "The Unsent City", Still::Whole, false, false},
    {104, "Mosslight Undercroft", Still::Whole, false, false},
    {105, "Cartographer's Spine", Still::Whole, false, false},
    {106, "Vesper Shoals", Still::Whole, false, false},
    {107, "Gloamway Bridges", Still::Whole, false, false},
    {108, "The Almanac Gate", Still::Whole, false, false},
    {109, "The Long Meantime", Still::Whole, false, false},
};

INSTANTIATE_TEST_SUITE_P(Wakelands, PackScene, ::testing::ValuesIn(kWakelandsRows), rowName);

// ---- CPU copies of the frame's formulas ---------------------------------------------------------------------

float wzJit(float i, float seed) { return hash21({1.37f * i + seed, 3.1f * seed}) - 0.5f; }

V2 anchor(const Words& w, int j) { return {w[31 + 2 * j], w[32 + 2 * j]}; }

V2 pathPos(const Words& w, float t) {
    const float ft = 14 * std::clamp(t, 0.0f, 1.0f);
    const float i = std::min(std::floor(ft), 13.0f);
    const V2 a = anchor(w, int(i)), b = anchor(w, int(i) + 1);
    const float f = ft - i;
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

// The pixel that holds a uv point (y up).
int pixelX(float x, int width) { return std::clamp(int(x * width), 0, width - 1); }
int pixelY(float y, int height) { return std::clamp(int((1.0f - y) * height), 0, height - 1); }

// ---- Quest buffers ------------------------------------------------------------------------------------------

constexpr V2 kPerch{0.78f, 0.42f};
constexpr V2 kSource{0.30f, 0.38f};
constexpr float kBand = 0.72f;

// A shown quest with a winding path, nobody on it and no dragon: the quest layer is on but draws nothing.
Words shownBuffer() {
    Words w = SceneLibrary::posterQuestBuffer();
    w[3] = 1;
    for (int i = 0; i < 15; ++i) {
        w[31 + 2 * i] = 0.08f + 0.84f * float(i) / 14.0f;
        w[32 + 2 * i] = 0.18f + 0.08f * std::sin(0.9f * float(i));
    }
    w[61] = 0.1f;
    w[62] = 0.2f;
    w[63] = kPerch.x;
    w[64] = kPerch.y;
    w[65] = kSource.x;
    w[66] = kSource.y;
    w[67] = kBand;
    return w;
}

Words withWord(Words w, int i, float v) {
    w[i] = v;
    return w;
}

std::array<float, 3> diffAt(const Image& a, const Image& b, int px, int py) {
    return {a.at(px, py)[0] - b.at(px, py)[0], a.at(px, py)[1] - b.at(px, py)[1], a.at(px, py)[2] - b.at(px, py)[2]};
}

// ---- Every map draws the Wakelands quest layer ----------------------------------------------------------------

class WakelandsQuest : public ::testing::TestWithParam<PackSceneRow> {};
INSTANTIATE_TEST_SUITE_P(Wakelands, WakelandsQuest, ::testing::ValuesIn(kWakelandsRows), rowName);

// Word 3 below 0.5 is the poster view: a buffer that places a walking traveller and a perched dragon draws the
// same picture as the poster buffer as long as the map is not active.
TEST_P(WakelandsQuest, PosterViewIgnoresTheFigures) {
    const int scene = GetParam().index;
    Words figures = shownBuffer();
    figures[6] = 3.0f;
    figures[69] = 0.5f;
    figures[11] = 1.0f;
    figures[7] = 1.0f;
    const Words hidden = withWord(figures, 3, 0.0f);
    const Image poster = renderScene(scene, kW, kH, 6.0f);
    const Image inactive = renderScene(scene, kW, kH, 6.0f, {}, &hidden);
    const Image shown = renderScene(scene, kW, kH, 6.0f, {}, &figures);
    ASSERT_FALSE(poster.empty());
    ASSERT_FALSE(inactive.empty());
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(maxAbsDiff(poster, inactive), 1e-5f) << GetParam().name << " draws figures in the poster view";
    EXPECT_GT(maxAbsDiff(poster, shown), 0.05f) << GetParam().name << " draws no quest layer";
    EXPECT_TRUE(allFinite(shown));
}

// The traveller at path parameter 0.3 stands on the polyline point the anchors give (segment 4, a fifth of the
// way to anchor 5): all it changes lies in its own box above that point, and its cloak darkens the land.
TEST_P(WakelandsQuest, TravellerStandsAtItsPathPoint) {
    const int scene = GetParam().index;
    constexpr int W = 320, H = 200;
    const float t = 0.3f;
    const Words away = shownBuffer();
    const Words here = withWord(away, 69, t);
    const Image without = renderScene(scene, W, H, 4.0f, withMotion(0), &away);
    const Image with = renderScene(scene, W, H, 4.0f, withMotion(0), &here);
    ASSERT_FALSE(without.empty());
    ASSERT_FALSE(with.empty());
    const V2 pos = pathPos(here, t);
    int changed = 0;
    float x0 = 1, x1 = 0, y0 = 1, y1 = 0;
    for (int py = 0; py < H; ++py)
        for (int px = 0; px < W; ++px) {
            const auto d = diffAt(with, without, px, py);
            if (std::max({std::fabs(d[0]), std::fabs(d[1]), std::fabs(d[2])}) < 0.02f) continue;
            const V2 p = uvOf(px, py, W, H);
            ++changed;
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
    ASSERT_GT(changed, 40) << GetParam().name << ": no traveller drawn";
    EXPECT_GT(x0, pos.x - 0.05f) << GetParam().name;
    EXPECT_LT(x1, pos.x + 0.06f) << GetParam().name;
    EXPECT_GT(y0, pos.y - 0.02f) << GetParam().name << ": drawn below its path point";
    EXPECT_LT(y1, pos.y + 0.14f) << GetParam().name << ": drawn above its own height";
    // The cloak at mid-height: darker than the land it stands on.
    const int cx = pixelX(pos.x, W), cy = pixelY(pos.y + 0.035f, H);
    const auto cloak = with.meanRGB(cx - 1, cy - 1, cx + 2, cy + 2);
    const auto land = without.meanRGB(cx - 1, cy - 1, cx + 2, cy + 2);
    EXPECT_LT(cloak[0] + cloak[1] + cloak[2], land[0] + land[1] + land[2] - 0.05f) << GetParam().name;
}

// At motion 0 the landscape stands still while the quest layer keeps moving on the quest clock.
TEST_P(WakelandsQuest, LandscapeStillUnderAMovingQuestLayer) {
    const int scene = GetParam().index;
    Words w = shownBuffer();
    w[6] = 3.0f;   // perched at (0.78, 0.42)
    w[69] = 0.5f;  // traveller near x 0.5
    w[11] = 1.0f;  // walking
    const Image a = renderScene(scene, kW, kH, 3.0f, withMotion(0), &w);
    const Image b = renderScene(scene, kW, kH, 41.5f, withMotion(0), &w);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_GT(maxAbsDiff(a, b), 1e-3f) << GetParam().name << ": the quest layer stands still";
    const Box topLeft{0.0f, 0.6f, 0.3f, 1.0f};  // away from both figures
    EXPECT_LT(diffWhere(a, b, topLeft, true), 1e-5f) << GetParam().name << ": the landscape moves at motion 0";
}

// ---- The traveller ----------------------------------------------------------------------------------------------

// Word 69 = 0 hides the traveller even while a task timer runs; a celebration of 2.99 s still strides and 3.0 s
// stands (the strides swing the legs, so the two pictures differ only there).
TEST(WakelandsTraveller, HiddenAtZeroAndStridesWhileCelebrating) {
    constexpr int W = 320, H = 200;
    const Words none = shownBuffer();
    const Image empty = renderScene(95, W, H, 5.0f, withMotion(0), &none);
    const Words timerOnly = withWord(none, 11, 1.0f);
    const Image stillEmpty = renderScene(95, W, H, 5.0f, withMotion(0), &timerOnly);
    ASSERT_FALSE(empty.empty());
    ASSERT_FALSE(stillEmpty.empty());
    EXPECT_LT(maxAbsDiff(empty, stillEmpty), 1e-5f);

    const Words standing = withWord(withWord(none, 69, 0.6f), 7, 3.0f);
    const Words striding = withWord(standing, 7, 2.99f);
    const Words idle = withWord(standing, 7, -1.0f);
    const Image stand = renderScene(95, W, H, 5.0f, withMotion(0), &standing);
    const Image stride = renderScene(95, W, H, 5.0f, withMotion(0), &striding);
    const Image rest = renderScene(95, W, H, 5.0f, withMotion(0), &idle);
    EXPECT_LT(maxAbsDiff(stand, rest), 1e-5f) << "a celebration over at 3 s still strides";
    EXPECT_GT(maxAbsDiff(stand, stride), 0.02f) << "a celebration at 2.99 s stands";
}

// The young wizard (word 70 = 1) wears a midnight robe (0.13, 0.12, 0.27) where the traveller wears leather
// (0.30, 0.22, 0.15); inside both bodies the base tone enters as tone x 0.85, so the two pictures differ there
// by 0.85 x (robe - leather).
TEST(WakelandsTraveller, CharacterChoosesTheCostume) {
    constexpr int W = 640, H = 400;
    const Words fen = withWord(shownBuffer(), 69, 0.5f);
    const Words corva = withWord(fen, 70, 1.0f);
    const Image a = renderScene(96, W, H, 5.0f, withMotion(0), &fen);
    const Image b = renderScene(96, W, H, 5.0f, withMotion(0), &corva);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    const V2 pos = pathPos(fen, 0.5f);
    const auto d = diffAt(b, a, pixelX(pos.x - 0.004f, W), pixelY(pos.y + 0.03f, H));  // the lower cloak or robe
    EXPECT_NEAR(d[0], 0.85f * (0.13f - 0.30f), 0.02f);
    EXPECT_NEAR(d[1], 0.85f * (0.12f - 0.22f), 0.02f);
    EXPECT_NEAR(d[2], 0.85f * (0.27f - 0.15f), 0.02f);
}

// ---- The dragon's stage windows ---------------------------------------------------------------------------------

// Stage-1 smoke at word 6 = 0.85 (strength 0.85): three leaning columns from the source, darkening by
// (0.30, 0.30, 0.26) x smoke, smoke = sum of exp(-d sharpness) exp(-5 rise) 0.20 s1.
TEST(WakelandsDragon, SmokeColumnsRiseFromTheSource) {
    constexpr int W = 320, H = 200;
    const float clock = 4.0f;
    const Words calm = shownBuffer();
    const Words smoky = withWord(calm, 6, 0.85f);
    const Image a = renderScene(95, W, H, clock, withMotion(0), &calm);
    const Image b = renderScene(95, W, H, clock, withMotion(0), &smoky);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    const float s1 = 0.85f;
    int checked = 0;
    for (int py = 0; py < H; py += 3)
        for (int px = pixelX(kSource.x - 0.06f, W); px <= pixelX(kSource.x + 0.12f, W); px += 2) {
            const V2 p = uvOf(px, py, W, H);
            const float rise = p.y - kSource.y;
            float smoke = 0;
            if (rise > 0 && rise < 0.34f) {
                const float sharp = std::max(260.0f - 520.0f * rise, 60.0f);
                for (int i = 0; i < 3; ++i) {
                    const float lean = 0.10f + 0.14f * wzJit(float(i), 4.2f);
                    const float x = kSource.x + 0.016f * float(i - 1) + rise * lean;
                    const float d = std::fabs(p.x - x - 0.010f * std::sin(7 * rise + 0.25f * clock + float(i)));
                    smoke += std::exp(-d * sharp) * std::exp(-5 * rise) * 0.20f * s1;
                }
            }
            const auto d = diffAt(b, a, px, py);
            EXPECT_NEAR(d[0], -0.30f * smoke, 2e-3f) << "red at uv " << p.x << ", " << p.y;
            EXPECT_NEAR(d[2], -0.26f * smoke, 2e-3f) << "blue at uv " << p.x << ", " << p.y;
            if (smoke > 0.02f) ++checked;
        }
    EXPECT_GT(checked, 20) << "the columns never show";
}

// The flyer circles at c = (0.5 + 0.16 sin 0.07T, band + 0.03 cos 0.14T), a shadow of 0.38 x s2 on its body:
// full at stage 2.0, half at 1.5, 0.4 at 2.4, gone at 2.5 where the perched window opens.
TEST(WakelandsDragon, FlyerWindow) {
    constexpr int W = 640, H = 400;
    const float clock = 10.0f;
    const Words calm = shownBuffer();
    const Image base = renderScene(95, W, H, clock, withMotion(0), &calm);
    ASSERT_FALSE(base.empty());
    const V2 c{0.5f + 0.16f * std::sin(0.07f * clock), kBand + 0.03f * std::cos(0.14f * clock)};
    const int px = pixelX(c.x, W), py = pixelY(c.y, H);
    for (const auto& [stage, s2] : {std::pair{2.0f, 1.0f}, std::pair{1.5f, 0.5f}, std::pair{2.4f, 0.4f},
                                   std::pair{2.5f, 0.0f}}) {
        const Words w = withWord(calm, 6, stage);
        const Image img = renderScene(95, W, H, clock, withMotion(0), &w);
        ASSERT_FALSE(img.empty());
        const auto d = diffAt(img, base, px, py);
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(d[ch], -0.38f * s2, 0.02f) << "stage " << stage << " channel " << ch;
    }
    const Words between = withWord(calm, 6, 2.5f);
    const Image none = renderScene(95, W, H, clock, withMotion(0), &between);
    EXPECT_LT(maxAbsDiff(none, base), 1e-5f) << "at stage 2.5 neither form shows";
}

// Through the turn the flyer narrows to edge-on: it never smears into a band across the sky.
TEST(WakelandsDragon, FlyerNarrowsThroughTheTurn) {
    constexpr int W = 320, H = 200;
    const float clock = 22.32f;  // cos(0.07 T) = 0.008: facing 0.05
    const Words calm = shownBuffer();
    const Words flying = withWord(calm, 6, 2.0f);
    const Image a = renderScene(95, W, H, clock, withMotion(0), &calm);
    const Image b = renderScene(95, W, H, clock, withMotion(0), &flying);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    const float cx = 0.5f + 0.16f * std::sin(0.07f * clock);
    EXPECT_LT(diffWhere(a, b, {cx - 0.03f, 0.0f, cx + 0.03f, 1.0f}, false), 1e-4f);
}

// The perched dragon at stage 2.75 (s3 = 1): its haunch, a solid interior, darkens by (0.40, 0.38, 0.36) and
// glows back (0.17, 0.07, 0.055); at 2.6 it is 0.4 of that; at 2.5 nothing.
TEST(WakelandsDragon, PerchedWindow) {
    constexpr int W = 640, H = 400;
    const Words calm = shownBuffer();
    const Image base = renderScene(95, W, H, 7.0f, withMotion(0), &calm);
    ASSERT_FALSE(base.empty());
    const int px = pixelX(kPerch.x - 0.0096f / 1.6f, W), py = pixelY(kPerch.y + 0.018f, H);
    const std::array<float, 3> full = {-0.40f + 0.17f, -0.38f + 0.070f, -0.36f + 0.055f};
    for (const auto& [stage, s3] : {std::pair{2.75f, 1.0f}, std::pair{3.0f, 1.0f}, std::pair{2.6f, 0.4f},
                                   std::pair{2.5f, 0.0f}}) {
        const Words w = withWord(calm, 6, stage);
        const Image img = renderScene(95, W, H, 7.0f, withMotion(0), &w);
        ASSERT_FALSE(img.empty());
        const auto d = diffAt(img, base, px, py);
        for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(d[ch], full[ch] * s3, 0.01f) << "stage " << stage << " channel " << ch;
    }
}

// ---- Scene regions ----------------------------------------------------------------------------------------------

// Kilnworks Ascent: the poster view lights all six kilns in full; a shown quest at progress 0 lights only the
// kilns behind the first anchor and leaves the others at 15 %. With every later anchor at x = 1 the reveal
// haze is off, so the two pictures differ by the kilns' glow alone:
// (1.0, 0.42, 0.10) x exp(-130 d) x 0.85 (1 - lit) x (0.88 + 0.12 sin i) at time 0.
TEST(WakelandsRegions, KilnsLitBehindProgress) {
    constexpr int W = 320, H = 200;
    Words shown = shownBuffer();
    shown[31] = 0.10f;
    for (int i = 1; i < 15; ++i) shown[31 + 2 * i] = 1.0f;
    const Image poster = renderScene(97, W, H, 0.0f, withMotion(0));
    const Image cold = renderScene(97, W, H, 0.0f, withMotion(0), &shown);
    ASSERT_FALSE(poster.empty());
    ASSERT_FALSE(cold.empty());
    for (int i = 0; i < 6; ++i) {
        const V2 k{0.12f + 0.15f * float(i), 0.20f + 0.075f * float(i)};
        const int px = pixelX(k.x, W), py = pixelY(k.y, H);
        float want = 0;  // red difference, summed over all kilns at this pixel
        const V2 p = uvOf(px, py, W, H);
        for (int j = 0; j < 6; ++j) {
            const V2 kj{0.12f + 0.15f * float(j), 0.20f + 0.075f * float(j)};
            const float lit = sstep(kj.x - 0.04f, kj.x + 0.10f, 0.10f + 0.06f);
            const float dx = p.x - kj.x, dy = 1.6f * (p.y - kj.y);
            want += std::exp(-130 * std::sqrt(dx * dx + dy * dy)) * 0.85f * (1 - lit) *
                    (0.88f + 0.12f * std::sin(float(j)));
        }
        const auto d = diffAt(poster, cold, px, py);
        EXPECT_NEAR(d[0], want, 5e-3f) << "kiln " << i << " red";
        EXPECT_NEAR(d[1], 0.42f * want, 5e-3f) << "kiln " << i << " green";
        EXPECT_NEAR(d[2], 0.10f * want, 5e-3f) << "kiln " << i << " blue";
        if (i >= 1) {
            EXPECT_GT(d[0], 0.3f) << "kiln " << i << " ahead of progress should be cold";
        }
    }
}

// The Almanac Gate: one engraved line per finished quest (word 12), at most 10, in the door leaf only, in the
// poster view too.
TEST(WakelandsRegions, AlmanacTrophyLines) {
    constexpr int W = 640, H = 400;
    auto render = [&](float finished) {
        const Words w = withWord(SceneLibrary::posterQuestBuffer(), 12, finished);
        return renderScene(108, W, H, 2.0f, withMotion(0), &w);
    };
    const Image bare = render(0), three = render(3), ten = render(10), many = render(25);
    ASSERT_FALSE(bare.empty());
    ASSERT_FALSE(many.empty());
    const Box leaf{0.735f - 0.03f, 0.415f, 0.735f + 0.03f, 0.47f};
    EXPECT_GT(diffWhere(bare, three, leaf, true), 0.01f) << "three lines engraved";
    EXPECT_LT(diffWhere(bare, three, leaf, false), 1e-5f) << "the lines stay in the door leaf";
    EXPECT_LT(maxAbsDiff(ten, many), 1e-5f) << "at most 10 lines";
    EXPECT_GT(maxAbsDiff(three, ten), 0.01f);
}

// Saltglass Causeway at motion 0: between the standing stones and above the sea the sky is the plain
// gradient mix((0.72, 0.62, 0.42), (0.40, 0.52, 0.56), clamp(1.6 y, 0, 1)), warm low and cool high.
TEST(WakelandsRegions, SaltglassSky) {
    constexpr int W = 640, H = 400;
    const Image img = renderScene(98, W, H, 3.0f, withMotion(0));
    ASSERT_FALSE(img.empty());
    for (float x : {0.05f, 0.23f, 0.41f, 0.59f, 0.77f, 0.95f})
        for (float y : {0.46f, 0.50f, 0.55f, 0.60f}) {
            const int px = pixelX(x, W), py = pixelY(y, H);
            const V2 p = uvOf(px, py, W, H);
            const float k = std::clamp(1.6f * p.y, 0.0f, 1.0f);
            const float* got = img.at(px, py);
            EXPECT_NEAR(got[0], 0.72f + (0.40f - 0.72f) * k, 2e-3f) << "at uv " << p.x << ", " << p.y;
            EXPECT_NEAR(got[1], 0.62f + (0.52f - 0.62f) * k, 2e-3f) << "at uv " << p.x << ", " << p.y;
            EXPECT_NEAR(got[2], 0.42f + (0.56f - 0.42f) * k, 2e-3f) << "at uv " << p.x << ", " << p.y;
        }
}

}  // namespace
}  // namespace nb::test
