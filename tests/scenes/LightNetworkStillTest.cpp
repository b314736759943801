// The offline light-network still: its synthetic desktop, its passes and the PNG it writes.
#include "scenes/LightNetworkStill.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace nb::Thumbnailer {
namespace {

using Kind = PipelineRef::Kind;

// The generator fills column by column, so icon i stands in column i / 3 and row i % 3. Icon 4,
// for example, is in column 1 and row 1, with x in [0.31, 0.34) and y in [0.46, 0.50). The two
// hand-worked values pin the seed and the order of draws, x before y. An extra draw or a swapped
// order would still satisfy the ranges below but move the whole layout.
TEST(SyntheticDesktop, FifteenSeededIconsInFiveColumnsOfThree) {
    const std::vector<LightNetwork::Node> icons = syntheticIcons();
    ASSERT_EQ(icons.size(), 15u);
    EXPECT_EQ(icons, syntheticIcons()) << "the same layout on every run";
    // The first two draws from seed 42, by hand.
    EXPECT_DOUBLE_EQ(icons[0].first, 0.1370469097925925);
    EXPECT_DOUBLE_EQ(icons[0].second, 0.1890185371434825);
    const double bases[] = {0.18, 0.46, 0.74};
    for (int i = 0; i < 15; ++i) {
        const int column = i / 3, row = i % 3;
        const double left = 0.12 + 0.19 * column;
        EXPECT_GE(icons[i].first, left) << i;
        EXPECT_LT(icons[i].first, left + 0.03) << i;  // each draw is below 0.5
        EXPECT_GE(icons[i].second, bases[row]) << i;
        EXPECT_LT(icons[i].second, bases[row] + 0.04) << i;
    }
}

TEST(LightNetworkPlan, DusksSceneThenTheLookOverFifteenNodesAndFourteenEdges) {
    struct Case {
        std::int64_t design;
        int look;
    };
    // Designs 1 to 6 pick their own look, and the others listed here fall back to look 1. The
    // value 7 rules out clamping, which would give 6, and -3 rules out wrapping round, which would
    // give 3.
    const Case cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 1}, {-3, 1}};
    for (const Case& c : cases) {
        const FramePlan plan = lightNetworkPlan(c.design, 8.0f, false);
        ASSERT_EQ(plan.passes.size(), 2u) << c.design;
        const PlannedPass& scene = plan.passes[0];
        EXPECT_EQ(scene.pipeline, (PipelineRef{Kind::Scene, 0}));
        ASSERT_TRUE(scene.uniforms);
        // Just the size and the clock are set, so the comparison also requires the other fields to
        // equal their defaults.
        Uniforms expected;
        expected.res[0] = 1120;
        expected.res[1] = 700;
        expected.time = 8;
        EXPECT_EQ(*scene.uniforms, expected) << "every control neutral";
        const PlannedPass& look = plan.passes[1];
        EXPECT_EQ(look.pipeline, (PipelineRef{Kind::LightNetworkLook, c.look})) << c.design;
        // 262 words are 5 of header, four arrays of 64 (node x, node y, edge start, edge end) and
        // the opacity word at 261. The assertion is fatal because the checks below index up to
        // that last word.
        ASSERT_EQ(look.buffer.size(), 262u);
        const float header[] = {1120, 700, 8, 15, 14};
        for (int w = 0; w < 5; ++w) EXPECT_EQ(look.buffer[w], header[w]) << "word " << w;
        EXPECT_EQ(look.buffer[261], 1.0f);
        EXPECT_FLOAT_EQ(look.buffer[5 + 14], float(syntheticIcons()[14].first));
    }
}

// Portal start times are worked back from the frame's own time, so a still shows the same stages
// whatever its clock. At time 8 the first portal has age 0.06 of a 0.85 s life and starts at
// 7.949. At time 0.5 the last one starts at about -0.163, so a negative start must be accepted.
TEST(LightNetworkPlan, PortalsStandAtTheSameStagesAtEveryTime) {
    for (float time : {0.5f, 8.0f, 1000.0f}) {
        const FramePlan plan = lightNetworkPlan(2, time, true);
        ASSERT_EQ(plan.passes.size(), 3u);
        const PlannedPass& portals = plan.passes[2];
        EXPECT_EQ(portals.pipeline.kind, Kind::PortalBlip);
        ASSERT_EQ(portals.buffer.size(), 28u);
        EXPECT_EQ(portals.buffer[2], time);
        EXPECT_EQ(portals.buffer[3], 4);
        const int icons[] = {1, 5, 8, 12};
        const float ages[] = {0.06f, 0.30f, 0.55f, 0.78f};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(portals.buffer[4 + 3 * i], float(syntheticIcons()[icons[i]].first));
            EXPECT_FLOAT_EQ(portals.buffer[5 + 3 * i], float(syntheticIcons()[icons[i]].second));
            // Subtracting two large floats loses digits, so the tolerance grows with the time. It
            // reaches 0.1 at time 1000, still less than the 0.23 between the closest two ages, so
            // the stages can't be confused.
            EXPECT_NEAR((time - portals.buffer[6 + 3 * i]) / 0.85f, ages[i], 1e-4f * std::max(1.0f, time));
        }
    }
}

struct StillRun {
    int code;
    std::string err;
};

// The capture is closed before returning, so each result holds the text of its own run. GoogleTest
// allows one stderr capture at a time, so calls to this helper can't be nested.
StillRun render(std::int64_t design, const QString& to) {
    ::testing::internal::CaptureStderr();
    const int code = renderLightNetwork(design, 8.0f, to, true);
    return {code, ::testing::internal::GetCapturedStderr()};
}

// Design 7 is drawn with look 1, yet the message keeps the number the caller passed.
TEST(LightNetworkStill, WritesTheStillAndNamesTheDesignAsGiven) {
    TempDir tmp;
    const QString path = tmp.file("still.png");
    const StillRun run = render(7, path);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "ln-preview design 7 → " + path.toStdString() + "\n");
    const QImage image(path);
    ASSERT_EQ(image.size(), QSize(1120, 700));
    EXPECT_FALSE(image.hasAlphaChannel());
    // The brightest pixel of the first icon's neighbourhood is the node's white core.
    const auto [x, y] = syntheticIcons()[0];
    // Icon y counts from the bottom and image rows from the top, hence 1 - y. The first icon lands
    // on column 153, row 567, and the 7 by 7 search absorbs rounding of the node's centre.
    int brightest = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            brightest = std::max(brightest, qGray(image.pixel(int(x * 1120) + dx, int((1 - y) * 700) + dy)));
    // qGray weighs green most, and even pure green gives just 127, so a single saturated primary
    // can't pass for the white core.
    EXPECT_GT(brightest, 200);
}

// Two kinds of failure are covered: the target is an existing folder, and the target's parent
// folder doesn't exist. Both must return 1, and the success line must not appear for a picture
// that was never written.
TEST(LightNetworkStill, AStillThatCannotBeWrittenFailsWithTheReason) {
    TempDir tmp;
    const StillRun folder = render(1, tmp.dir.path());
    EXPECT_EQ(folder.code, 1);
    EXPECT_TRUE(folder.err.starts_with("PNG write failed: ")) << folder.err;
    EXPECT_EQ(folder.err.find("ln-preview design"), std::string::npos);

    const QString missing = tmp.file("no/such/folder/still.png");
    const StillRun nowhere = render(1, missing);
    EXPECT_EQ(nowhere.code, 1);
    EXPECT_TRUE(nowhere.err.starts_with("PNG write failed: ")) << nowhere.err;
    EXPECT_FALSE(QFile::exists(missing));
}

}  // namespace
}  // namespace nb::Thumbnailer
