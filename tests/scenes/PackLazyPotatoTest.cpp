// The Lazy Potato scene pack (85..94): the shared per-scene checks, every animation on the motion time, the
// pack grade against its formula, a few regions that would catch a flipped picture, the LP_FBM_OCT switch
// (it changes the Lazy Potato ink and nothing else in the library), and the cost gates (pictures with the
// gates on are bit for bit those with LP_NO_GATES).
#include "PackSceneChecks.h"
#include "SceneHarness.h"

#include "scenes/SceneShaderText.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nb::test {
namespace {

using Still = PackSceneRow::Still;

// Every animation runs on time x motion, so each scene is a still drawing at motion 0. The pack grade reads
// tod (the tint) and grain (the paper tooth, which does not move).
const PackSceneRow kLazyPotatoRows[] = {
    {85, "Poolside Spud", Still::Whole, true, true},
    {86, "Hammock Avocado", Still::Whole, true, true},
    {87, "Beach Day Berry", Still::Whole, true, true},
    {88, "Float Trip Orange", Still::Whole, true, true},
    {89, "Golden Hour Banana", Still::Whole, true, true},
    {90, "Picnic Pear", Still::Whole, true, true},
    {91, "Hot Spring Tomato", Still::Whole, true, true},
    {92, "Campfire Carrot", Still::Whole, true, true},
    {93, "Surfside Melon", Still::Whole, true, true},
    {94, "Lakeside Lemon", Still::Whole, true, true},
};

INSTANTIATE_TEST_SUITE_P(LazyPotato, PackScene, ::testing::ValuesIn(kLazyPotatoRows), rowName);

constexpr int kW = 64;
constexpr int kH = 40;

Controls with(float Controls::*field, float value, Controls c = {}) {
    c.*field = value;
    return c;
}

bool bitIdentical(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.rgba.size() == b.rgba.size() &&
           std::memcmp(a.rgba.data(), b.rgba.data(), a.rgba.size() * sizeof(float)) == 0;
}

// Where two pictures of one size first differ in any bit, and how many pixels do.
std::string firstDifference(const Image& a, const Image& b) {
    int count = 0, fx = -1, fy = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (std::memcmp(a.at(x, y), b.at(x, y), 4 * sizeof(float)) != 0) {
                if (count++ == 0) fx = x, fy = y;
            }
    if (count == 0) return "no difference";
    return std::to_string(count) + " pixels differ, first at (" + std::to_string(fx) + ", " + std::to_string(fy) +
           "): " + std::to_string(a.at(fx, fy)[0]) + " vs " + std::to_string(b.at(fx, fy)[0]);
}

// ---- Motion time ----------------------------------------------------------------------------------------------

class LazyPotatoMotion : public ::testing::TestWithParam<PackSceneRow> {};

// Each scene moves at motion 1, and only time x motion matters: t = 20 at motion 1 is t = 10 at motion 2.
TEST_P(LazyPotatoMotion, EverythingRunsOnMotionTime) {
    const PackSceneRow& row = GetParam();
    const Image early = renderScene(row.index, kW, kH, 3.0f, with(&Controls::motion, 1));
    const Image late = renderScene(row.index, kW, kH, 20.0f, with(&Controls::motion, 1));
    const Image doubled = renderScene(row.index, kW, kH, 10.0f, with(&Controls::motion, 2));
    ASSERT_FALSE(early.empty());
    ASSERT_FALSE(late.empty());
    ASSERT_FALSE(doubled.empty());
    EXPECT_GT(maxAbsDiff(early, late), 1e-3f) << row.name << " stands still at motion 1";
    EXPECT_LT(maxAbsDiff(late, doubled), 1e-5f) << row.name << ": some term runs on plain time";
}

INSTANTIATE_TEST_SUITE_P(LazyPotato, LazyPotatoMotion, ::testing::ValuesIn(kLazyPotatoRows), rowName);

// ---- The pack grade and regions against the scenes' formulas --------------------------------------------------

float sstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The uv of a pixel centre (y up), as the scenes see it.
std::array<float, 2> uvOf(int px, int py, int width = kW, int height = kH) {
    return {(px + 0.5f) / width, 1.0f - (py + 0.5f) / height};
}

// Poolside Spud at grain 0: the top-left sky (left of the clouds, far from the sun) is the sky gradient times
// the neutral time-of-day tint (1, 0.985, 0.985) and the soft vignette 1 - 0.26 |uv - 0.5|^2.
TEST(LazyPotatoRegions, PoolsideSkyIsTheGradientUnderTheGrade) {
    const Image image = renderScene(85, kW, kH, 4.0f, with(&Controls::grain, 0));
    ASSERT_FALSE(image.empty());
    const float top[3] = {0.74f, 0.89f, 0.96f}, zenith[3] = {0.56f, 0.79f, 0.94f}, tint[3] = {1.0f, 0.985f, 0.985f};
    for (int py = 0; py < 2; ++py)
        for (int px = 0; px <= 30; px += 3) {  // P.x <= 0.79, left of the first cloud's top
            const auto [x, y] = uvOf(px, py);
            const float vignette = 1 - 0.26f * ((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f));
            const float k = sstep(0.55f, 1.0f, y);
            const float* got = image.at(px, py);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(got[c], (top[c] + (zenith[c] - top[c]) * k) * tint[c] * vignette, 2e-3f)
                    << "channel " << c << " at pixel " << px << ", " << py;
        }
}

// The time-of-day tint multiplies the colour: tod 0 is (0.93, 0.97, 1.07), tod 2 is (1.07, 1.00, 0.90), and
// values outside 0..2 act as the nearest bound.
TEST(LazyPotatoRegions, TimeOfDayTintsCoolToWarm) {
    const Controls still = with(&Controls::grain, 0, with(&Controls::motion, 0));
    const Image cool = renderScene(85, kW, kH, 4.0f, with(&Controls::tod, 0, still));
    const Image warm = renderScene(85, kW, kH, 4.0f, with(&Controls::tod, 2, still));
    const Image colder = renderScene(85, kW, kH, 4.0f, with(&Controls::tod, -1, still));
    const Image warmer = renderScene(85, kW, kH, 4.0f, with(&Controls::tod, 3.5f, still));
    ASSERT_FALSE(cool.empty());
    ASSERT_FALSE(warm.empty());
    const float ratio[3] = {0.93f / 1.07f, 0.97f / 1.00f, 1.07f / 0.90f};
    for (int py = 0; py < kH; py += 5)
        for (int px = 0; px < kW; px += 5) {
            const float* c = cool.at(px, py);
            const float* w = warm.at(px, py);
            for (int ch = 0; ch < 3; ++ch) {
                if (w[ch] > 0.05f) {
                    EXPECT_NEAR(c[ch] / w[ch], ratio[ch], 2e-3f) << "pixel " << px << ", " << py;
                }
            }
        }
    EXPECT_LT(maxAbsDiff(cool, colder), 1e-6f);
    EXPECT_LT(maxAbsDiff(warm, warmer), 1e-6f);
}

// Grain 0 takes the paper tooth away entirely; grain 1 gives a fine texture of a few per cent around it.
TEST(LazyPotatoRegions, GrainIsPaperToothOnly) {
    const Controls still = with(&Controls::motion, 0);
    const Image smooth = renderScene(85, kW, kH, 4.0f, with(&Controls::grain, 0, still));
    const Image tooth = renderScene(85, kW, kH, 4.0f, still);
    ASSERT_FALSE(smooth.empty());
    ASSERT_FALSE(tooth.empty());
    float worstRatio = 0;
    for (size_t i = 0; i < smooth.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (smooth.rgba[i + c] > 0.05f)
                worstRatio = std::max(worstRatio, std::fabs(tooth.rgba[i + c] / smooth.rgba[i + c] - 1));
    EXPECT_GT(worstRatio, 0.005f);
    EXPECT_LT(worstRatio, 0.07f);  // at most 4.5 % from the fibres and 2 % from the speckle
}

// Float Trip Orange: the far deck is warm beige across the top, the pool water blue at the bottom.
TEST(LazyPotatoRegions, FloatTripDeckAboveWater) {
    const Image image = renderScene(88, kW, kH, 2.0f, with(&Controls::grain, 0));
    ASSERT_FALSE(image.empty());
    const auto deck = image.meanRGB(0, 0, 20, 3);    // uv.y above 0.92, left of the laptop
    const auto water = image.meanRGB(0, 36, 16, 40);  // bottom-left corner, away from the tube
    EXPECT_GT(deck[0], deck[2] + 0.15f);
    EXPECT_GT(water[2], water[0] + 0.3f);
    // Water at the bottom: mix((0.16, 0.55, 0.70), (0.45, 0.85, 0.90), smoothstep(0, 0.84, y)) plus at most
    // a few scallop highlights, under the grade.
    EXPECT_NEAR(water[0], 0.16f + 0.29f * sstep(0, 0.84f, 0.05f) * 0.985f, 0.06f);
}

// Campfire Carrot: a dark blue night above, the warm flames at the fire near the bottom left of centre.
TEST(LazyPotatoRegions, CampfireNightAboveTheFlames) {
    constexpr int w = 320, h = 180;
    const Image image = renderScene(92, w, h, 1.0f, with(&Controls::grain, 0));
    ASSERT_FALSE(image.empty());
    const auto sky = image.meanRGB(0, 0, w / 4, h / 8);
    EXPECT_GT(sky[2], sky[0] + 0.05f);
    EXPECT_LT(sky[0], 0.12f);
    // The flames' core ellipse stands at fire + (0, 0.005 + 0.25 x 0.13) in P, fire = (cx - 0.22, 0.205).
    const float ax = float(w) / h;
    const int px = int((0.5f * ax - 0.22f) / ax * w);
    const int py = int((1.0f - (0.205f + 0.005f + 0.0325f)) * h);
    const float* flame = image.at(px, py);
    EXPECT_GT(flame[0], 0.8f);
    EXPECT_GT(flame[0], flame[2] + 0.2f);
}

// ---- LP_FBM_OCT ------------------------------------------------------------------------------------------------

SceneLibraryOptions fourOctaves() {
    SceneLibraryOptions options;
    options.lpFbmOctaves = 4;
    return options;
}

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Occurrences of an identifier (not as part of a longer one) in a text.
int countToken(std::string_view text, std::string_view token) {
    int n = 0;
    for (size_t at = text.find(token); at != std::string_view::npos; at = text.find(token, at + 1)) {
        const size_t after = at + token.size();
        if ((at == 0 || !identChar(text[at - 1])) && (after == text.size() || !identChar(text[after]))) ++n;
    }
    return n;
}

// Only the header (its default) and this pack name the macro, and only this pack uses its noise, so no
// other entry of the library can depend on the octave count.
TEST(LazyPotatoOctaves, OnlyThePackReadsTheMacro) {
    for (const auto& file : scene_text::libraryFiles()) {
        const std::string_view name = file.name;
        const int macro = countToken(file.text, "LP_FBM_OCT");
        const int noise = countToken(file.text, "lpFbm");
        if (name == "18_lazy_potato.glsl") {
            EXPECT_GT(macro, 0);
            EXPECT_GT(noise, 1);
        } else if (name == "00_header.glsl") {
            EXPECT_GT(macro, 0) << "the header defines the default";
            EXPECT_EQ(noise, 0);
        } else {
            EXPECT_EQ(macro, 0) << name;
            EXPECT_EQ(noise, 0) << name;
        }
    }
}

// The library compiles with the macro at 4 and the Lazy Potato scenes change a little (their pencil lines);
// the first scene of every other pack is bit for bit what the default library draws.
TEST(LazyPotatoOctaves, FourOctavesChangeOnlyLazyPotato) {
    constexpr int w = 96, h = 54;
    const SceneRange lazyPotato = catalogue::packs[8].range;
    std::vector<int> scenes;
    for (int s = lazyPotato.lower; s < lazyPotato.upper; ++s) scenes.push_back(s);
    for (const auto& pack : catalogue::packs)
        if (pack.range.lower != lazyPotato.lower) scenes.push_back(pack.range.lower);
    for (int s : scenes) {
        const QString fragment = SceneLibrary::scenes()[s].fragment;
        const Image five = renderEntry(fragment, {}, w, h, 2.5f);
        const Image four = renderEntry(fragment, fourOctaves(), w, h, 2.5f);
        ASSERT_FALSE(five.empty()) << fragment.toStdString();
        ASSERT_FALSE(four.empty()) << fragment.toStdString();
        if (lazyPotato.contains(s)) {
            EXPECT_FALSE(bitIdentical(five, four)) << fragment.toStdString() << " ignores LP_FBM_OCT";
            EXPECT_LT(maxAbsDiff(five, four), 0.5f) << fragment.toStdString() << ": more than the ink changed";
        } else {
            EXPECT_TRUE(bitIdentical(five, four)) << fragment.toStdString() << " changes with LP_FBM_OCT";
        }
    }
}

// ---- Cost gates ---------------------------------------------------------------------------------------------

// The pack's own names: the lp helpers and entries, the LP shape functions and the pack's macros. The
// header's octave macro and the gate switch keep their names.
bool packName(std::string_view t) {
    if (t == "LP_FBM_OCT" || t == "LP_NO_GATES") return false;
    return t.substr(0, 2) == "lp" || t.substr(0, 3) == "LP_" || t.substr(0, 5) == "f_lp_" ||
           (t.size() > 2 && t.substr(t.size() - 2) == "LP");
}

// A second copy of the pack with LP_NO_GATES defined and every pack name suffixed with "_ng", appended to the
// library so that both versions of each entry link from one text.
SceneLibraryOptions ungatedCopy(std::optional<int> octaves = {}) {
    std::string_view pack;
    for (const auto& file : scene_text::libraryFiles())
        if (std::string_view(file.name) == "18_lazy_potato.glsl") pack = file.text;
    std::string out = "#define LP_NO_GATES\n";
    for (size_t i = 0; i < pack.size();) {
        if (identStart(pack[i]) && (i == 0 || !identChar(pack[i - 1]))) {
            size_t j = i;
            while (j < pack.size() && identChar(pack[j])) ++j;
            const std::string_view token = pack.substr(i, j - i);
            out += token;
            if (packName(token)) out += "_ng";
            i = j;
        } else {
            out += pack[i++];
        }
    }
    SceneLibraryOptions options;
    options.lpFbmOctaves = octaves;
    options.extraSource = std::move(out);
    return options;
}

TEST(LazyPotatoGates, UngatedCopyIsTheWholePack) {
    const std::string& copy = ungatedCopy().extraSource;
    ASSERT_GT(copy.size(), 1000u) << "the pack file was not found among the library files";
    EXPECT_NE(copy.find("#define LP_GATE_ng(needed) ((needed) || u.res.x > 0.0)"), std::string::npos);
    EXPECT_NE(copy.find("float lpInk_ng(float d"), std::string::npos);
    EXPECT_NE(copy.find("vec4 f_lp_lake_ng(vec2 pos)"), std::string::npos);
    EXPECT_NE(copy.find("LP_FBM_OCT; ++i"), std::string::npos);
}

class LazyPotatoGates : public ::testing::TestWithParam<PackSceneRow> {};

// Skipping work whose result is exactly zero changes no bit: at three times, with the paper tooth on and
// off, on a wide and a tall screen, and with the ink at four octaves as on a low-power GPU.
TEST_P(LazyPotatoGates, GatedEqualsUngatedBitForBit) {
    const PackSceneRow& row = GetParam();
    const QString gated = SceneLibrary::scenes()[row.index].fragment;
    const QString ungated = gated + QStringLiteral("_ng");
    const SceneLibraryOptions five = ungatedCopy();
    const SceneLibraryOptions four = ungatedCopy(4);
    struct Case {
        const SceneLibraryOptions* options;
        int w, h;
        float t;
        Controls c;
    };
    const Case cases[] = {{&five, 384, 216, 0.0f, {}},
                          {&five, 384, 216, 7.3f, with(&Controls::grain, 0)},
                          {&five, 160, 200, 13.9f, with(&Controls::tod, 1.6f)},
                          {&four, 320, 180, 4.1f, {}}};
    for (const Case& k : cases) {
        const Image a = renderEntry(gated, *k.options, k.w, k.h, k.t, k.c);
        const Image b = renderEntry(ungated, *k.options, k.w, k.h, k.t, k.c);
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        EXPECT_TRUE(bitIdentical(a, b)) << row.name << " at " << k.w << " x " << k.h << ", t = " << k.t
                                        << (k.options == &four ? ", 4 octaves" : "") << ": largest difference "
                                        << maxAbsDiff(a, b) << ", " << firstDifference(a, b);
    }
}

INSTANTIATE_TEST_SUITE_P(LazyPotato, LazyPotatoGates, ::testing::ValuesIn(kLazyPotatoRows), rowName);

}  // namespace
}  // namespace nb::test
