// The Wizard Realm quest scenes (110..124): the shared per-scene checks in the poster view, the quest layer
// that every scene ends with (traveller on the path, the antagonist chosen by word 68, the poster view that
// hides them), stillness at motion 0 under a moving quest layer, and regions worked out on the CPU from the
// scenes' own formulas: the dragon's stage windows, the braziers and the threshold brazier of the manna
// share, the mines' machine row, and Palisade Valley's rain clock, harvest sweep and camera pan.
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

// In the poster view (the shared table's buffer) nothing of the quest layer shows, so every scene is a still
// picture at motion 0; no quest scene reads grain or tod.
const PackSceneRow kWizardRows[] = {
    {110, "Saltmeet Crossing", Still::Whole, false, false},
    {111, "The Fogwood", Still::Whole, false, false},
    {112, "Granite Stair", Still::Whole, false, false},
    {113, "Longgrass Plains", Still::Whole, false, false},
    {114, "The Cinder Desert", Still::Whole, false, false},
    {115, "Mesa Country", Still::Whole, false, false},
    {116, "Terrace Fields", Still::Whole, false, false},
    {117, "The Riverlands", Still::Whole, false, false},
    {118, "The Hidden Valley", Still::Whole, false, false},
    {119, "Foothill Shrines", Still::Whole, false, false},
    {120, "Temple Approach", Still::Whole, false, false},
    {121, "The Temple Steps", Still::Whole, false, false},
    {122, "The Stormcourt Castle", Still::Whole, false, false},
    {123, "Tolliver's Mines", Still::Whole, false, false},
    {124, "Palisade Valley", Still::Whole, false, false},
};

INSTANTIATE_TEST_SUITE_P(WizardRealm, PackScene, ::testing::ValuesIn(kWizardRows), rowName);

// Scenes 110..123, where word 68 brings the dragon or the troll (the valley rains instead).
const PackSceneRow* const kStagesBegin = std::begin(kWizardRows);
const PackSceneRow* const kStagesEnd = std::end(kWizardRows) - 1;

// The quest layer's figures need more pixels than the shared checks.
constexpr int kQuestW = 320;
constexpr int kQuestH = 200;

using Quest = std::array<float, 96>;

// ---- Buffers and regions ----------------------------------------------------------------------------------------

// A shown quest: the path climbs evenly from (0.05, 0.22) to (0.95, 0.34); perch, smoke source and dragon band
// are placed apart; nobody on the path and no antagonist until a test sets words 69 and 6.
Quest shownQuest() {
    Quest w = SceneLibrary::posterQuestBuffer();
    w[3] = 1;
    for (int j = 0; j < 15; ++j) {
        const float t = j / 14.0f;
        w[31 + 2 * j] = 0.05f + 0.9f * t;
        w[32 + 2 * j] = 0.22f + 0.12f * t;
    }
    w[63] = 0.75f, w[64] = 0.45f;  // perch
    w[65] = 0.30f, w[66] = 0.40f;  // smoke source
    w[67] = 0.70f;                 // dragon band
    return w;
}

// The point of that path at parameter t (even anchors, so it is a straight line).
std::array<float, 2> pathAt(float t) { return {0.05f + 0.9f * t, 0.22f + 0.12f * t}; }

Quest with(Quest w, std::initializer_list<std::pair<int, float>> words) {
    for (auto [i, v] : words) w[i] = v;
    return w;
}

Image render(int scene, const Quest& w, float time = 0.0f, const Controls& c = {}) {
    return renderScene(scene, kQuestW, kQuestH, time, c, &w);
}

// The pixel whose centre lies nearest a uv point (y up).
int pixelX(const Image& im, float x) { return std::clamp(int(std::lround(x * im.width - 0.5f)), 0, im.width - 1); }
int pixelY(const Image& im, float y) { return std::clamp(int(std::lround((1 - y) * im.height - 0.5f)), 0, im.height - 1); }

float luma(const float* p) { return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]; }

// Mean luma difference b - a inside a box.
float meanLumaDiff(const Image& a, const Image& b, const Box& box) {
    double sum = 0;
    int n = 0;
    for (int py = 0; py < a.height; ++py)
        for (int px = 0; px < a.width; ++px) {
            const auto [x, y] = uvOf(px, py, a.width, a.height);
            if (box.contains(x, y)) sum += luma(b.at(px, py)) - luma(a.at(px, py)), ++n;
        }
    return n ? float(sum / n) : 0.0f;
}

// Centroid (uv, y up) of the luma change between two pictures inside a box.
std::array<float, 2> changeCentroid(const Image& a, const Image& b, const Box& box = {0, 0, 1, 1}) {
    double sx = 0, sy = 0, sw = 0;
    for (int py = 0; py < a.height; ++py)
        for (int px = 0; px < a.width; ++px) {
            const auto [x, y] = uvOf(px, py, a.width, a.height);
            if (!box.contains(x, y)) continue;
            const double d = std::fabs(luma(b.at(px, py)) - luma(a.at(px, py)));
            sx += d * x, sy += d * y, sw += d;
        }
    return sw > 0 ? std::array<float, 2>{float(sx / sw), float(sy / sw)} : std::array<float, 2>{-1, -1};
}

// ---- The poster view and the quest layer ------------------------------------------------------------------------

class WizardQuestLayer : public ::testing::TestWithParam<PackSceneRow> {};

// Below 0.5 in word 3 the scene is its plain landscape whatever the other quest words say: no traveller, no
// dragon, no troll; the mines keep all six machines lit.
TEST_P(WizardQuestLayer, PosterViewHidesTheQuest) {
    const int scene = GetParam().index;
    const Image poster = render(scene, SceneLibrary::posterQuestBuffer(), 4.0f);
    const Image hidden = render(scene, with(shownQuest(), {{3, 0.49f}, {69, 0.5f}, {6, 3.0f}, {11, 1}, {7, 1}, {5, 0.7f}}), 4.0f);
    ASSERT_FALSE(poster.empty());
    ASSERT_FALSE(hidden.empty());
    EXPECT_LT(maxAbsDiff(poster, hidden), 1e-6f) << GetParam().name << " draws quest figures in the poster view";
}

// Word 69 puts the traveller on the path: the picture changes around that path point and nowhere else, and
// the figure darkens the land it stands on. Palisade Valley is panned (words 73, 74): the traveller does not
// move with the camera.
TEST_P(WizardQuestLayer, TravellerStandsAtThePathPoint) {
    const int scene = GetParam().index;
    Quest base = shownQuest();
    if (scene == realmScenes::valley) base = with(base, {{68, 4}, {73, 1}, {74, 0.25f}});
    const Image empty = render(scene, base);
    ASSERT_FALSE(empty.empty());
    for (float t : {0.25f, 0.75f}) {
        const Image drawn = render(scene, with(base, {{69, t}}));
        ASSERT_FALSE(drawn.empty());
        const auto [x, y] = pathAt(t);
        const Box figure{x - 0.10f, y - 0.06f, x + 0.10f, y + 0.20f};
        EXPECT_LT(diffWhere(empty, drawn, figure, false), 2e-3f) << GetParam().name << ": change far from t = " << t;
        const auto c = changeCentroid(empty, drawn, figure);
        EXPECT_NEAR(c[0], x + 0.005f, 0.012f) << GetParam().name << " at t = " << t;
        EXPECT_GT(c[1], y + 0.02f) << GetParam().name << " at t = " << t;
        EXPECT_LT(c[1], y + 0.08f) << GetParam().name << " at t = " << t;
        EXPECT_LT(meanLumaDiff(empty, drawn, {x - 0.008f, y + 0.02f, x + 0.008f, y + 0.07f}), -0.03f)
            << GetParam().name << ": the figure does not darken the land at t = " << t;
    }
}

// At motion 0 the landscape stands still while the quest layer keeps moving on the quest clock (word 2).
TEST_P(WizardQuestLayer, LandscapeStillUnderAMovingQuestLayer) {
    const int scene = GetParam().index;
    // The traveller at (0.5, 0.28); the perched dragon at (0.75, 0.45); the valley rains (landscape time).
    const Quest w = scene == realmScenes::valley ? with(shownQuest(), {{69, 0.5f}, {68, 4}, {75, 3.5f}})
                                 : with(shownQuest(), {{69, 0.5f}, {6, 3.0f}});
    const Image a = render(scene, w, 3.0f, withMotion(0));
    const Image b = render(scene, w, 41.5f, withMotion(0));
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    const Box figures{0.36f, 0.14f, 0.92f, 0.72f};
    EXPECT_LT(diffWhere(a, b, figures, false), 1e-5f) << GetParam().name << ": the landscape moves at motion 0";
    EXPECT_GT(diffWhere(a, b, figures, true), 1e-3f) << GetParam().name << ": the quest layer stands still";
}

INSTANTIATE_TEST_SUITE_P(WizardRealm, WizardQuestLayer, ::testing::ValuesIn(kWizardRows), rowName);

// ---- The antagonist ---------------------------------------------------------------------------------------------

class WizardAntagonist : public ::testing::TestWithParam<PackSceneRow> {};

// Word 68 picks the antagonist on every stage: 3 draws Tolliver at the perch point and no dragon, 4 draws
// nothing; 0 at the same stage draws the flying dragon on its band.
TEST_P(WizardAntagonist, KindPicksTheFigure) {
    const int scene = GetParam().index;
    const Quest base = shownQuest();
    const Image none = render(scene, base);
    const Image dragon = render(scene, with(base, {{6, 1.5f}}));
    const Image troll = render(scene, with(base, {{6, 1.5f}, {68, 3}}));
    const Image rain = render(scene, with(base, {{6, 1.5f}, {68, 4}}));
    ASSERT_FALSE(none.empty());
    ASSERT_FALSE(dragon.empty());
    ASSERT_FALSE(troll.empty());
    ASSERT_FALSE(rain.empty());
    // The flyer at t = 0 centres on (0.5, band + 0.03); the troll stands on the perch (0.75, 0.45).
    const Box flyer{0.40f, 0.66f, 0.60f, 0.80f};
    const Box perch{0.70f, 0.43f, 0.80f, 0.57f};
    EXPECT_GT(diffWhere(none, dragon, flyer, true), 0.05f) << GetParam().name << ": no flyer for kind 0";
    EXPECT_LT(diffWhere(none, troll, flyer, true), 1e-6f) << GetParam().name << ": a dragon flies with the troll";
    EXPECT_GT(diffWhere(none, troll, perch, true), 0.05f) << GetParam().name << ": no troll for kind 3";
    EXPECT_LT(diffWhere(none, troll, perch, false), 1e-6f) << GetParam().name << ": the troll strays";
    EXPECT_LT(maxAbsDiff(none, rain), 1e-6f) << GetParam().name << ": kind 4 draws an antagonist";
}

INSTANTIATE_TEST_SUITE_P(WizardRealm, WizardAntagonist, ::testing::ValuesIn(kStagesBegin, kStagesEnd), rowName);

// The stage windows of word 6 hand over without overlap: smoke over its source up to about 1, the flyer on
// its band from 1 to 2.5, nothing at exactly 2.5, the perched dragon from 2.5. The flyer is a shadow of
// exactly 0.38 over its body at full strength.
TEST(WizardDragon, StageWindows) {
    constexpr int kScene = 113;  // Longgrass Plains: a light, even sky
    const Quest base = shownQuest();
    const Image none = render(kScene, base);
    ASSERT_FALSE(none.empty());
    const Box smokeBand{0.0f, 0.40f, 1.0f, 0.74f};  // rise 0..0.34 over the source at y = 0.40
    const Box flyer{0.44f, 0.69f, 0.56f, 0.77f};
    const Box perched{0.742f, 0.465f, 0.758f, 0.485f};  // haunch and chest

    const Image smoke = render(kScene, with(base, {{6, 0.5f}}));
    EXPECT_LT(diffWhere(none, smoke, smokeBand, false), 1e-6f) << "smoke outside its rise";
    EXPECT_LT(meanLumaDiff(none, smoke, {0.27f, 0.42f, 0.36f, 0.55f}), -0.005f) << "no smoke over the source";
    EXPECT_LT(diffWhere(none, smoke, flyer, true), 1e-4f) << "a flyer at stage 0.5";  // only the smoke's tail

    const Image flying = render(kScene, with(base, {{6, 2.0f}}));
    EXPECT_LT(diffWhere(none, flying, {0.38f, 0.62f, 0.62f, 0.84f}, false), 1e-6f) << "stage 2 draws off its band";
    EXPECT_LT(diffWhere(none, flying, perched, true), 1e-6f) << "a perched dragon at stage 2";
    // Next to the body centre (0.5, 0.73) the summed field is clamped at 1: the land darkens by 0.38.
    for (int px : {pixelX(none, 0.5f) - 1, pixelX(none, 0.5f)}) {
        const int py = pixelY(none, 0.73f);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(flying.at(px, py)[c] - none.at(px, py)[c], -0.38f, 2e-3f) << "flyer shadow, channel " << c;
    }

    const Image between = render(kScene, with(base, {{6, 2.5f}}));
    EXPECT_LT(maxAbsDiff(none, between), 1e-6f) << "a form shows at exactly 2.5";

    const Image perch = render(kScene, with(base, {{6, 3.0f}}));
    EXPECT_LT(diffWhere(none, perch, flyer, true), 1e-6f) << "a flyer at stage 3";
    EXPECT_LT(meanLumaDiff(none, perch, perched), -0.15f) << "no perched dragon over the perch";
}

// ---- The manna share and the machine row ------------------------------------------------------------------------

// Temple Approach: word 77 = 0.5 lights bowls 0 to 5; each lit bowl adds (1.0, 0.60, 0.22) x exp(-40000 r^2) x
// (0.86 + 0.14 sin(time + i)) over its dim base, the rest stay exactly as they were; 1.5 lights all twelve.
TEST(WizardManna, BraziersCountTheShare) {
    const Quest poster = SceneLibrary::posterQuestBuffer();
    const Image dim = render(120, poster);
    const Image half = render(120, with(poster, {{77, 0.5f}}));
    const Image full = render(120, with(poster, {{77, 1.5f}}));
    ASSERT_FALSE(dim.empty());
    ASSERT_FALSE(half.empty());
    ASSERT_FALSE(full.empty());
    for (int i = 0; i < 12; ++i) {
        const float bx = 0.10f + 0.068f * i, by = 0.335f;
        const int px = pixelX(dim, bx), py = pixelY(dim, by);
        const V2 uv = uvOf(px, py, dim.width, dim.height);
        const float dx = uv.x - bx, dy = uv.y - by;
        const float lit = std::exp(-40000.0f * (dx * dx + dy * dy)) * (0.86f + 0.14f * std::sin(float(i)));
        const float* d = dim.at(px, py);
        const float* h = half.at(px, py);
        const float want = i <= 5 ? lit : 0.0f;
        EXPECT_NEAR(h[0] - d[0], 1.00f * want, 2e-3f) << "bowl " << i << " red";
        EXPECT_NEAR(h[1] - d[1], 0.60f * want, 2e-3f) << "bowl " << i << " green";
        EXPECT_NEAR(h[2] - d[2], 0.22f * want, 2e-3f) << "bowl " << i << " blue";
        EXPECT_NEAR(full.at(px, py)[0] - d[0], lit, 2e-3f) << "bowl " << i << " at 1.5";
    }
}

// The Temple Steps: the threshold brazier at (0.5, 0.54) burns gold from word 77 = 1 and blue below; the
// difference is (gold - blue) x flame x 1.1 with flame = exp(-6000 |(uv - c) (1, 1.6)|^2) x 0.88 at t = 0.
TEST(WizardManna, ThresholdBrazierVerdict) {
    const Quest poster = SceneLibrary::posterQuestBuffer();
    const Image shortOf = render(121, with(poster, {{77, 0.99f}}));
    const Image cleared = render(121, with(poster, {{77, 1.5f}}));
    ASSERT_FALSE(shortOf.empty());
    ASSERT_FALSE(cleared.empty());
    const int px = pixelX(cleared, 0.5f), py = pixelY(cleared, 0.54f);
    const V2 uv = uvOf(px, py, cleared.width, cleared.height);
    const float dx = uv.x - 0.5f, dy = 1.6f * (uv.y - 0.54f);
    const float flame = std::exp(-6000.0f * (dx * dx + dy * dy)) * 0.88f * 1.1f;
    const float gold[3] = {1.0f, 0.72f, 0.25f}, blue[3] = {0.35f, 0.55f, 1.0f};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(cleared.at(px, py)[c] - shortOf.at(px, py)[c], (gold[c] - blue[c]) * flame, 2e-3f) << "channel " << c;
}

// Tolliver's Mines: the poster view lights all six machines; a shown quest lights machine i once word 5
// reaches i / 6 (only the first at 0, the first four at 0.5).
TEST(WizardMines, MachineRowFollowsProgress) {
    const Image poster = render(123, SceneLibrary::posterQuestBuffer());
    const Image start = render(123, shownQuest());
    const Image half = render(123, with(shownQuest(), {{5, 0.5f}}));
    ASSERT_FALSE(poster.empty());
    ASSERT_FALSE(start.empty());
    ASSERT_FALSE(half.empty());
    for (int i = 0; i < 6; ++i) {
        const float cx = 0.10f + 0.148f * i;
        // A machine's place is jittered by at most 0.0225; its neighbours' wheels stay clear of this box.
        const Box machine{cx - 0.06f, 0.15f, cx + 0.06f, 0.30f};
        if (i == 0) {
            EXPECT_LT(diffWhere(poster, start, machine, true), 1e-6f) << "machine 0 not lit at progress 0";
        } else {
            EXPECT_LT(meanLumaDiff(poster, start, machine), -0.002f) << "machine " << i << " lit at progress 0";
        }
        if (i <= 3) {
            EXPECT_LT(diffWhere(poster, half, machine, true), 1e-6f) << "machine " << i << " not lit at 0.5";
        } else {
            EXPECT_LT(meanLumaDiff(poster, half, machine), -0.002f) << "machine " << i << " lit at progress 0.5";
        }
    }
}

// ---- Palisade Valley --------------------------------------------------------------------------------------------

constexpr int kValley = realmScenes::valley;

// The rain-cloud clock: no cloud at word 75 = 0; the cloud's centre x = mix(0.95, 0.45, rs / 3) at t = 0, so it
// comes in from near the right edge (0.87 at 0.5) to overhead (0.45 at 3); the rain begins at 3.
TEST(WizardValley, RainCloudClock) {
    const Quest poster = SceneLibrary::posterQuestBuffer();
    const Image clear = render(kValley, poster);
    ASSERT_FALSE(clear.empty());
    EXPECT_LT(maxAbsDiff(clear, render(kValley, with(poster, {{75, 0.001f}}))), 1e-6f) << "a cloud at 0.001";
    for (float rs : {0.5f, 1.5f, 3.0f}) {
        const Image cloudy = render(kValley, with(poster, {{75, rs}}));
        ASSERT_FALSE(cloudy.empty());
        const float k = std::min(rs / 3, 1.0f);
        const float cx = 0.95f + (0.45f - 0.95f) * k, cy = 0.58f + (0.76f - 0.58f) * k;
        const auto c = changeCentroid(clear, cloudy, {0.0f, cy - 0.01f, 1.0f, cy + 0.09f});
        EXPECT_NEAR(c[0], cx, 0.03f) << "cloud at rs = " << rs;
        EXPECT_GT(diffWhere(clear, cloudy, {cx - 0.04f, cy, cx + 0.04f, cy + 0.05f}, true), 0.05f) << "rs = " << rs;
        // Far to the left of a small cloud the sky stays clear.
        if (rs < 1) {
            EXPECT_LT(diffWhere(clear, cloudy, {0.0f, 0.40f, 0.55f, 1.0f}, true), 1e-6f) << "rs = " << rs;
        }
    }
    // Rain: under the overhead cloud, between the cloud's base and the land, only from stage 3 on.
    const Image dry = render(kValley, with(poster, {{75, 2.999f}}));
    const Image wet = render(kValley, with(poster, {{75, 3.0f}}));
    const Box underCloud{0.38f, 0.36f, 0.52f, 0.62f};
    EXPECT_GT(diffWhere(dry, wet, underCloud, true), 0.02f) << "no rain at stage 3";
    EXPECT_LT(diffWhere(dry, render(kValley, with(poster, {{75, 2.998f}})), underCloud, true), 1e-6f) << "rain below 3";
}

// The harvest sweep: word 76 = 0 starts a bloom at the left edge of the home field; at 3 s the front stands at
// x = 0.495; at 6 s (and in the poster's -1) nothing glows.
TEST(WizardValley, HarvestSweep) {
    const Quest poster = SceneLibrary::posterQuestBuffer();
    const Image plain = render(kValley, poster);
    ASSERT_FALSE(plain.empty());
    EXPECT_LT(maxAbsDiff(plain, render(kValley, with(poster, {{76, 6.0f}}))), 1e-6f) << "a glow at 6 s";
    const Box field{0.0f, 0.0f, 1.0f, 0.25f};
    const Image begun = render(kValley, with(poster, {{76, 0.0f}}));
    EXPECT_GT(meanLumaDiff(plain, begun, {0.0f, 0.05f, 0.06f, 0.20f}), 0.01f) << "no bloom at the left edge";
    EXPECT_LT(diffWhere(plain, begun, {0.3f, 0.0f, 1.0f, 1.0f}, true), 1e-6f) << "the bloom starts far from x = 0";
    const Image mid = render(kValley, with(poster, {{76, 3.0f}}));
    const float front = 0.165f * 3;
    EXPECT_GT(meanLumaDiff(plain, mid, {front - 0.03f, 0.05f, front + 0.03f, 0.20f}), 0.01f) << "no bloom at the front";
    EXPECT_LT(diffWhere(plain, mid, {front + 0.30f, 0.0f, 1.0f, 1.0f}, true), 1e-6f) << "bloom ahead of the front";
    EXPECT_LT(diffWhere(plain, mid, field, false), 1e-6f) << "bloom outside the home field";
    const Image late = render(kValley, with(poster, {{76, 5.99f}}));
    EXPECT_LT(diffWhere(plain, late, field, true), 0.01f) << "the bloom has not faded at 5.99 s";
}

// The camera: word 74 = 0.25 holds the shift at its largest, 0.02 of the width, and word 73 = 1 adds 0.06;
// the land moves left by the shift (the panned picture at x shows the unpanned one at x + shift).
TEST(WizardValley, CameraPan) {
    constexpr int kPanW = 400, kPanH = 250, kShift = 32;  // 0.08 of 400 px
    const Quest poster = SceneLibrary::posterQuestBuffer();
    const Quest framed = with(poster, {{73, 1}, {74, 0.25f}});
    const Image centred = renderScene(kValley, kPanW, kPanH, 0.0f, {}, &poster);
    const Image panned = renderScene(kValley, kPanW, kPanH, 0.0f, {}, &framed);
    ASSERT_FALSE(centred.empty());
    ASSERT_FALSE(panned.empty());
    float worst = 0, moved = 0;
    for (int py = 0; py < kPanH; ++py)
        for (int px = 0; px + kShift < kPanW; ++px)
            for (int c = 0; c < 3; ++c) {
                worst = std::max(worst, std::fabs(panned.at(px, py)[c] - centred.at(px + kShift, py)[c]));
                moved = std::max(moved, std::fabs(panned.at(px, py)[c] - centred.at(px, py)[c]));
            }
    EXPECT_LT(worst, 2e-3f) << "the panned land is not the centred land shifted by 0.08";
    EXPECT_GT(moved, 0.02f) << "the camera did not pan";
}

// Each column draws only the trees (at most three) and fence posts (five) that can reach it; the picture is what
// all eight trees and all ten posts draw, over every framing of the camera (its own pan over time, framings 0
// to 3 side by side).
const char* kValleyWindowEntries = R"(
#ifdef NB_VERTEX_STAGE
void f_test_trees_window_frame() { f_wz_valley_frame(); }
void f_test_trees_all_frame() { f_wz_valley_frame(); }
void f_test_fence_window_frame() { f_wz_valley_frame(); }
void f_test_fence_all_frame() { f_wz_valley_frame(); }
#endif
vec2 testFramed(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    return vec2(uv.x + wzvView.x + 0.06 * floor(pos.x / 160.0), uv.y);
}
vec4 f_test_trees_window(vec2 pos) { return vec4(wzvTrees(baseUV(pos, u), testFramed(pos), vec3(0.5)), 1.0); }
vec4 f_test_trees_all(vec2 pos) {
    vec3 col = vec3(0.5);
    for (int k = 0; k < 8; ++k) col = wzvTreeAt(baseUV(pos, u), testFramed(pos), k, col);
    return vec4(col, 1.0);
}
vec4 f_test_fence_window(vec2 pos) {
    return vec4(wzvFence(baseUV(pos, u), testFramed(pos), 1.6 / u.res.y, vec3(0.5)), 1.0);
}
vec4 f_test_fence_all(vec2 pos) {
    vec3 col = vec3(0.5);
    for (int j = 0; j < 10; ++j) col = wzvPostAt(baseUV(pos, u), testFramed(pos), 1.6 / u.res.y, j, col);
    return vec4(wzvRails(baseUV(pos, u), testFramed(pos), 1.6 / u.res.y, col), 1.0);
}
)";

TEST(WizardValley, TreesAndPostsDrawnPerColumnAreAllOfThem) {
    SceneLibraryOptions windows;
    windows.extraSource = kValleyWindowEntries;
    auto draw = [&](const char* entry, float time) {
        return renderEntry(QString::fromLatin1(entry), windows, 640, 360, time);
    };
    for (const char* layer : {"trees", "fence"}) {
        const std::string window = std::string("f_test_") + layer + "_window", all = std::string("f_test_") + layer + "_all";
        for (float time : {0.0f, 60.0f, 125.0f, 190.0f}) {
            const Image drawn = draw(window.c_str(), time);
            const Image reference = draw(all.c_str(), time);
            ASSERT_FALSE(drawn.empty());
            ASSERT_FALSE(reference.empty());
            EXPECT_LE(maxAbsDiff(drawn, reference), 1e-5f) << layer << ", t = " << time;  // rounding only
            EXPECT_GT(maxAbsDiff(reference, draw(all.c_str(), time + 30.0f)), 0.02f) << layer << ": the camera pans";
        }
    }
}

}  // namespace
}  // namespace nb::test
