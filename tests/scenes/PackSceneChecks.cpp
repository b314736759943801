/*
 * Renders scenes off a table row and judges the pixels, so a pack gets the same checks by
 * supplying rows. Each test draws its row's scene through one helper at a fixed size, varying only
 * time and controls, and then compares frames with each other or with a bound. The row's flags
 * choose which way a comparison must go, or skip it. Nothing is kept between tests, so they can
 * run in any order.
 */
#include "PackSceneChecks.h"

#include "SceneHarness.h"
#include "SceneTestMath.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace nb::test {
namespace {

constexpr float kSame = 1e-5f;     // identical up to float noise
constexpr float kChanged = 1e-4f;  // a control that matters moves some pixel at least this much

Image render(const PackSceneRow& row, float time, const Controls& c = {}) {
    return renderScene(row.index, kW, kH, time, c);
}

// The largest RGB difference inside a uv rectangle (y down).
float regionDiff(const Image& a, const Image& b, const std::array<float, 4>& r) {
    // The edges round outward, so partly covered pixels count: at width 64, x from 0.1 to 0.3
    // spans 6.4 to 19.2 and reads columns 6 to 19. The loops clamp this to the image; a rectangle
    // with no pixels yields 0.
    const int x0 = int(std::floor(r[0] * a.width)), y0 = int(std::floor(r[1] * a.height));
    const int x1 = int(std::ceil(r[2] * a.width)), y1 = int(std::ceil(r[3] * a.height));
    float worst = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, a.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, a.width); ++x)
            for (int c = 0; c < 3; ++c) {
                const float d = std::fabs(a.at(x, y)[c] - b.at(x, y)[c]);
                // The negated test is also true for NaN, which is stored as infinity so that it
                // fails an upper bound instead of slipping through.
                if (!(d <= worst)) worst = std::isnan(d) ? INFINITY : d;
            }
    return worst;
}

}  // namespace

// GoogleTest reports a TEST_P suite that nobody instantiates as a failure; a binary may use only
// one of these two.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PackScene);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MotionTimeScene);

// Rows are copied in order and duplicates stay, but the name pointers still refer to the packs'
// strings, which must outlive the result.
std::vector<PackSceneRow> joinRows(std::initializer_list<std::span<const PackSceneRow>> packs) {
    std::vector<PackSceneRow> rows;
    for (const auto& pack : packs) rows.insert(rows.end(), pack.begin(), pack.end());
    return rows;
}

std::string rowName(const ::testing::TestParamInfo<PackSceneRow>& info) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "s%03d_", info.param.index);
    // GoogleTest accepts only letters, digits and underscores here and needs unique names; the
    // index keeps scenes with equal names apart. Row 68, "Engraver's Dream", becomes
    // s068_EngraversDream.
    std::string name = prefix;
    for (const char* p = info.param.name; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

TEST_P(PackScene, Links) {
    const Image image = render(GetParam(), 1.0f);
    ASSERT_FALSE(image.empty()) << GetParam().name;
    EXPECT_EQ(image.width, kW);
    EXPECT_EQ(image.height, kH);
}

TEST_P(PackScene, AlphaPassesThrough) {
    for (float alpha : {1.0f, 0.35f}) {
        Controls c;
        c.alpha = alpha;
        const Image image = render(GetParam(), 2.5f, c);
        ASSERT_FALSE(image.empty());
        float worst = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) worst = std::max(worst, std::fabs(image.at(x, y)[3] - alpha));
        EXPECT_LT(worst, 1e-3f) << GetParam().name << " at alpha " << alpha;
    }
}

TEST_P(PackScene, ColoursFinite) {
    Controls graded;
    graded.bright = 1.7f;
    graded.contrast = 1.6f;
    graded.sat = 2.0f;
    graded.hue = 0.3f;
    graded.aGlow = 0.4f;
    graded.motion = 2.0f;
    graded.tod = 0.0f;
    for (const auto& [time, c] : {std::pair{0.0f, Controls{}}, std::pair{37.25f, Controls{}},
                                  std::pair{913.5f, graded}, std::pair{21600.0f, Controls{}}}) {
        const Image image = render(GetParam(), time, c);
        ASSERT_FALSE(image.empty());
        EXPECT_TRUE(allFinite(image)) << GetParam().name << " at t = " << time;
        // Starting at 0 means only a negative value can lower it, so the slightest one fails.
        // Every fourth float is alpha and is left out.
        float lowest = 0;
        for (size_t i = 0; i < image.rgba.size(); ++i)
            if (i % 4 != 3) lowest = std::min(lowest, image.rgba[i]);
        EXPECT_GE(lowest, 0.0f) << GetParam().name << ": the grade leaves no negative colour";
    }
}

TEST_P(PackScene, StillnessAtMotionZero) {
    const PackSceneRow& row = GetParam();
    if (row.still == PackSceneRow::Still::None) GTEST_SKIP() << row.name << " keeps moving at motion 0";
    Controls still;
    still.motion = 0;
    still.grain = 0;
    const Image a = render(row, 3.0f, still);
    const Image b = render(row, 41.5f, still);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    // A Partly row is held only to its region; whether the rest moves is not checked.
    if (row.still == PackSceneRow::Still::Whole)
        EXPECT_LT(maxAbsDiff(a, b), kSame) << row.name << " moves at motion 0";
    else
        EXPECT_LT(regionDiff(a, b, row.stillRegion), kSame) << row.name << ": the still region moves at motion 0";
}

TEST_P(PackScene, IgnoredControlsChangeNothing) {
    const PackSceneRow& row = GetParam();
    const float t = 5.0f;
    // Changes one control from its default at the same t, so any difference comes from that
    // control alone.
    auto with = [&](float Controls::*field, float value) {
        Controls c;
        c.*field = value;
        return render(row, t, c);
    };
    const Image neutral = render(row, t);
    ASSERT_FALSE(neutral.empty());
    const Image noGrain = with(&Controls::grain, 0.0f);
    const Image night = with(&Controls::tod, 0.0f);
    // The two limits leave a gap: a difference of 5e-5 fails whichever way the flag is set.
    if (row.grainMatters) EXPECT_GT(maxAbsDiff(neutral, noGrain), kChanged) << row.name << " ignores grain";
    else EXPECT_LT(maxAbsDiff(neutral, noGrain), kSame) << row.name << " reacts to grain";
    if (row.todMatters) EXPECT_GT(maxAbsDiff(neutral, night), kChanged) << row.name << " ignores tod";
    else EXPECT_LT(maxAbsDiff(neutral, night), kSame) << row.name << " reacts to tod";
}

TEST_P(MotionTimeScene, EverythingRunsOnMotionTime) {
    const PackSceneRow& row = GetParam();
    const Image early = render(row, 3.0f, withMotion(1));
    const Image late = render(row, 20.0f, withMotion(1));
    const Image doubled = render(row, 10.0f, withMotion(2));
    ASSERT_FALSE(early.empty());
    ASSERT_FALSE(late.empty());
    ASSERT_FALSE(doubled.empty());
    // Without this a frozen scene would pass the next check, where 20 x 1 and 10 x 2 give the same
    // motion time.
    EXPECT_GT(maxAbsDiff(early, late), 1e-3f) << row.name << " stands still at motion 1";
    EXPECT_LT(maxAbsDiff(late, doubled), 1e-5f) << row.name << ": some term runs on plain time";
}

}  // namespace nb::test
