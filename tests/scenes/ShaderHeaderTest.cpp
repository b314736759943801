// The library header's helpers, drawn through test-only entries and compared with references written
// from their definitions.
#include "SceneHarness.h"
#include "SceneTestMath.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace nb::test {
namespace {

constexpr int kPalette = 8;
const std::array<std::array<float, 3>, kPalette> kColours = {{
    {0.2f, 0.5f, 0.8f},
    {1.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f},
    {0.9f, 0.9f, 0.1f},
    {-0.2f, 0.3f, 0.5f},
    {1.5f, 0.2f, 0.1f},
    {0.0f, 0.0f, 0.0f},
    {0.5f, 0.5f, 0.5f},
}};

// Test-only entries, appended to the library.
const char* kTestEntries = R"(
const vec3 kTestPalette[8] = vec3[8](vec3(0.2, 0.5, 0.8), vec3(1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0),
    vec3(0.9, 0.9, 0.1), vec3(-0.2, 0.3, 0.5), vec3(1.5, 0.2, 0.1), vec3(0.0), vec3(0.5));
vec4 f_test_post(vec2 pos) { return vec4(nbPost(kTestPalette[int(pos.x) % 8], u), u.alpha); }
vec4 f_test_uv(vec2 pos) { return vec4(baseUV(pos, u), pos.y, 1.0); }
// Row r of the picture holds one edge pair, column c the input x = c / 10 - 0.25.
const vec2 kTestEdges[4] = vec2[4](vec2(0.0, 1.0), vec2(1.0, 0.0), vec2(0.5, 0.5), vec2(0.8, 0.2));
vec4 f_test_smooth(vec2 pos) {
    vec2 e = kTestEdges[int(pos.y)];
    return vec4(nbSmooth(e.x, e.y, floor(pos.x) / 10.0 - 0.25), 0.0, 0.0, 1.0);
}
// Column c of the picture holds nbSinApprox at x = (c - 1000) / 7 + 400 r for row r, so the rows reach the
// arguments the scenes pass (the grain clock's 1000 s, a scan line's 1.6 per pixel).
vec4 f_test_sine(vec2 pos) {
    return vec4(nbSinApprox((floor(pos.x) - 1000.0) / 7.0 + 400.0 * floor(pos.y)), 0.0, 0.0, 1.0);
}
vec4 f_test_octaves(vec2 pos) { return vec4(float(LP_FBM_OCT) / 10.0, 0.0, 0.0, 1.0); }
vec4 f_test_helpers(vec2 pos) {
    float h = hash21(vec2(3.0, 4.0));
    float n = vnoise(vec2(2.5, 7.25));
    vec2 r = rot2(vec2(1.0, 0.0), 1.5707963);
    if (pos.x < 1.0) return vec4(h, n, r.x, 1.0);
    return vec4(r.y, sdBox2(vec2(3.0, 0.5), vec2(1.0, 1.0)), easeInOut(0.25), 1.0);
}
)";

SceneLibraryOptions testLibrary() {
    SceneLibraryOptions options;
    options.extraSource = kTestEntries;
    return options;
}

// nbPost written from its definition, in double precision.
std::array<float, 3> referencePost(std::array<float, 3> in, const Controls& c) {
    auto clamp = [](double v, double lo, double hi) { return std::min(std::max(v, lo), hi); };
    double col[3] = {in[0], in[1], in[2]};
    const double bright = clamp(c.bright, 0, 2), contrast = clamp(c.contrast, 0, 2), sat = clamp(c.sat, 0, 2);
    for (double& v : col) v *= bright;
    for (double& v : col) v = 0.5 + (v - 0.5) * contrast;
    const double g = 0.299 * col[0] + 0.587 * col[1] + 0.114 * col[2];
    for (double& v : col) v = g + (v - g) * sat;
    const double h = (clamp(c.hue, 0, 2) - 1) * 3.14159265;
    if (std::fabs(h) > 0.0001) {
        const double k = 0.57735027, ch = std::cos(h), sh = std::sin(h);
        const double kdot = k * (col[0] + col[1] + col[2]);
        const double cross[3] = {k * (col[2] - col[1]), k * (col[0] - col[2]), k * (col[1] - col[0])};
        for (int i = 0; i < 3; ++i) col[i] = col[i] * ch + cross[i] * sh + k * kdot * (1 - ch);
    }
    const double ag = clamp(c.aGlow, 0, 0.5);
    if (ag > 0.00001) {
        for (double& v : col) v *= 1 + ag;
        const double g2 = 0.299 * col[0] + 0.587 * col[1] + 0.114 * col[2];
        for (double& v : col) v = g2 + (v - g2) * (1 + 0.6 * ag);
    }
    return {float(std::max(col[0], 0.0)), float(std::max(col[1], 0.0)), float(std::max(col[2], 0.0))};
}

struct GradeCase {
    const char* what;
    Controls c;
};

Controls with(float Controls::*field, float value, Controls base = {}) {
    base.*field = value;
    return base;
}

TEST(ShaderHeader, NbPostMatchesItsDefinition) {
    Controls mixed;
    mixed.bright = 1.3f;
    mixed.contrast = 0.7f;
    mixed.sat = 1.8f;
    mixed.hue = 0.6f;
    mixed.aGlow = 0.25f;
    const GradeCase cases[] = {
        {"neutral", {}},
        {"bright 1.5", with(&Controls::bright, 1.5f)},
        {"bright above 2 acts as 2", with(&Controls::bright, 3.0f)},
        {"bright below 0 acts as 0", with(&Controls::bright, -1.0f)},
        {"contrast 0.5", with(&Controls::contrast, 0.5f)},
        {"contrast above 2", with(&Controls::contrast, 2.5f)},
        {"sat 0", with(&Controls::sat, 0.0f)},
        {"sat 2 can go negative, clamped", with(&Controls::sat, 2.0f)},
        {"hue 0", with(&Controls::hue, 0.0f)},
        {"hue 2", with(&Controls::hue, 2.0f)},
        {"hue 0.3", with(&Controls::hue, 0.3f)},
        {"hue below 0 acts as 0", with(&Controls::hue, -4.0f)},
        {"aGlow 0.3", with(&Controls::aGlow, 0.3f)},
        {"aGlow above 0.5 acts as 0.5", with(&Controls::aGlow, 0.8f)},
        {"aGlow at the threshold is a no-op", with(&Controls::aGlow, 0.00001f)},
        {"all together", mixed},
    };
    for (const auto& gc : cases) {
        const Image image = renderEntry("f_test_post", testLibrary(), kPalette, 1, 0, gc.c);
        ASSERT_FALSE(image.empty());
        for (int i = 0; i < kPalette; ++i) {
            const auto expected = referencePost(kColours[i], gc.c);
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(image.at(i, 0)[ch], expected[ch], 2e-5f) << gc.what << ", colour " << i << ", channel " << ch;
        }
    }
}

TEST(ShaderHeader, NbPostEdgeCases) {
    const Image neutral = renderEntry("f_test_post", testLibrary(), kPalette, 1, 0);
    ASSERT_FALSE(neutral.empty());
    for (int i = 0; i < kPalette; ++i)
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(neutral.at(i, 0)[ch], std::max(kColours[i][ch], 0.0f)) << "neutral keeps colour " << i;
    EXPECT_EQ(neutral.at(4, 0)[0], 0.0f) << "a negative component comes out as 0";

    const Image hue0 = renderEntry("f_test_post", testLibrary(), kPalette, 1, 0, with(&Controls::hue, 0.0f));
    const Image hue2 = renderEntry("f_test_post", testLibrary(), kPalette, 1, 0, with(&Controls::hue, 2.0f));
    EXPECT_LT(maxAbsDiff(hue0, hue2), 1e-5f) << "half a turn either way";
    EXPECT_GT(maxAbsDiff(hue0, neutral), 0.1f);
    const Image nearlyNeutral =
        renderEntry("f_test_post", testLibrary(), kPalette, 1, 0, with(&Controls::hue, 1.00003f));
    EXPECT_EQ(maxAbsDiff(nearlyNeutral, neutral), 0.0f) << "a hue within 0.0001/pi of 1 counts as neutral";
    const Image tinyGlow = renderEntry("f_test_post", testLibrary(), kPalette, 1, 0, with(&Controls::aGlow, 0.000009f));
    EXPECT_EQ(maxAbsDiff(tinyGlow, neutral), 0.0f);

    Controls saturated = with(&Controls::sat, 2.0f);
    const Image sat2 = renderEntry("f_test_post", testLibrary(), kPalette, 1, 0, saturated);
    // Pure red with sat 2: g = 0.299, green = 0.299 - 0.299 < 0 → 0 exactly... and blue likewise.
    EXPECT_EQ(sat2.at(1, 0)[1], 0.0f);
    EXPECT_NEAR(sat2.at(1, 0)[0], 1.701f, 1e-5f);
}

TEST(ShaderHeader, BaseUVRunsYUpFromPixelCentres) {
    for (auto [w, h] : {std::pair{7, 5}, std::pair{1, 1}, std::pair{64, 40}, std::pair{3, 17}}) {
        const Image image = renderEntry("f_test_uv", testLibrary(), w, h, 0);
        ASSERT_FALSE(image.empty());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float* px = image.at(x, y);
                EXPECT_NEAR(px[0], (x + 0.5f) / w, 1e-6f);
                EXPECT_NEAR(px[1], 1.0f - (y + 0.5f) / h, 1e-6f);
                EXPECT_NEAR(px[2], y + 0.5f, 1e-5f) << "pos has its origin at the top-left";
                EXPECT_EQ(px[3], 1.0f) << "the triangle covers every pixel of " << w << "x" << h;
            }
    }
    const Image image = renderEntry("f_test_uv", testLibrary(), 64, 40, 0);
    EXPECT_NEAR(image.at(0, 0)[0], 0.5f / 64, 1e-7f);
    EXPECT_NEAR(image.at(0, 0)[1], 1.0f - 0.5f / 40, 1e-7f);
}

TEST(ShaderHeader, NbSmoothIsHermiteAlsoWithAFallingEdge) {
    const std::array<std::pair<float, float>, 4> edges = {{{0, 1}, {1, 0}, {0.5f, 0.5f}, {0.8f, 0.2f}}};
    const Image image = renderEntry("f_test_smooth", testLibrary(), 16, 4, 0);
    ASSERT_FALSE(image.empty());
    for (int row = 0; row < 4; ++row) {
        const auto [e0, e1] = edges[row];
        for (int col = 0; col < 16; ++col) {
            const double x = col / 10.0 - 0.25;
            double expected;
            if (e0 == e1) {
                expected = x < e0 ? 0 : 1;
            } else {
                const double t = std::min(std::max((x - e0) / (e1 - e0), 0.0), 1.0);
                expected = t * t * (3 - 2 * t);
            }
            EXPECT_NEAR(image.at(col, row)[0], expected, 1e-5) << "nbSmooth(" << e0 << ", " << e1 << ", " << x << ")";
        }
    }
    // The falling edge mirrors the rising one: nbSmooth(1, 0, x) = 1 - nbSmooth(0, 1, x).
    for (int col = 0; col < 16; ++col) EXPECT_NEAR(image.at(col, 1)[0], 1 - image.at(col, 0)[0], 1e-5);
}

TEST(ShaderHeader, NbSinApproxStaysWithinItsBoundOfTheSine) {
    const Image image = renderEntry("f_test_sine", testLibrary(), 2000, 6, 0);
    ASSERT_FALSE(image.empty());
    double worst = 0;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 2000; ++col) {
            const double x = (float(col) - 1000.0f) / 7.0f + 400.0f * float(row);
            worst = std::max(worst, std::fabs(image.at(col, row)[0] - std::sin(x)));
        }
    // 0.0011 from the approximation, and the wrap of x / 2 pi in float arithmetic at |x| up to 2150.
    EXPECT_LT(worst, 0.0013);
}

TEST(ShaderHeader, LpFbmOctMacroDefaultsToFive) {
    const Image plain = renderEntry("f_test_octaves", testLibrary(), 2, 2, 0);
    ASSERT_FALSE(plain.empty());
    EXPECT_NEAR(plain.at(0, 0)[0], 0.5f, 1e-6f);
    SceneLibraryOptions lowPower = testLibrary();
    lowPower.lpFbmOctaves = 4;
    const Image four = renderEntry("f_test_octaves", lowPower, 2, 2, 0);
    ASSERT_FALSE(four.empty());
    EXPECT_NEAR(four.at(0, 0)[0], 0.4f, 1e-6f);
}

// hash21 and vnoise against their CPU copies; rot2, sdBox2 and easeInOut against values worked out by hand.
TEST(ShaderHeader, NoiseAndGeometryHelpersMatchTheirDefinitions) {
    const Image image = renderEntry("f_test_helpers", testLibrary(), 2, 1, 0);
    ASSERT_FALSE(image.empty());
    EXPECT_NEAR(image.at(0, 0)[0], hash21({3, 4}), 1e-3f);
    EXPECT_NEAR(image.at(0, 0)[1], vnoise({2.5f, 7.25f}), 1e-3f);
    EXPECT_NEAR(image.at(0, 0)[2], 0.0f, 1e-6f);  // rot2 of (1, 0) by 90°: (0, 1)
    EXPECT_NEAR(image.at(1, 0)[0], 1.0f, 1e-6f);
    EXPECT_NEAR(image.at(1, 0)[1], 2.0f, 1e-6f);      // sdBox2 outside the box
    EXPECT_NEAR(image.at(1, 0)[2], 0.15625f, 1e-6f);  // easeInOut(0.25)
}

}  // namespace
}  // namespace nb::test
