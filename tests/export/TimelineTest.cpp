// The exporter's timeline, layer alphas and derived figures, as tables of the cases that matter.
#include "export/Exporter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nb;

namespace {

// Checks the arithmetic that turns a moment of an export into what is drawn. The helper builds a
// configuration from its durations and scene list; the timeline maps a time in that configuration
// to a pair of scenes with a blend position, and the layer alphas turn such a point into two
// opacities. The remaining tests cover the numbering of the transition types, the frame count and
// the bit rate. They are pure calculations on tables, so no frame is rendered.
Exporter::Config span(double seconds, double fade, double startFade, double endFade, std::vector<int> scenes) {
    Exporter::Config c;
    c.seconds = seconds;
    c.fade = fade;
    c.startFade = startFade;
    c.endFade = endFade;
    c.scenes = std::move(scenes);
    return c;
}

// The expected point holds the outgoing scene, the incoming scene, the blend position from 0 to 1
// and whether this is an edge fade. A scene of -1 stands for black, and a scene shown alone
// appears in both places with position 0.
struct TimelineCase {
    const char* what;
    Exporter::Config config;
    double t;
    TimelinePoint expected;
};

}  // namespace

TEST(ExportTimeline, ScenesFadesAndTransitions) {
    // The edge fades are taken off before the rest is divided: (20 - 1 - 1) / 2 = 9. The first
    // scene holds from 1 s to 10 s and its transition fills the last 2 s of that, so at 8.5 s the
    // position is 0.5 / 2 = 0.25.
    const auto twoScenes = span(20, 2, 1, 1, {7, 42});  // segments of 9 s
    const auto hardCuts = span(20, 0, 1, 1, {7, 42});
    // The blend must still end on the segment boundary, so it begins already under way: at t = 0
    // there are 8/3 s left of a 4 s fade, which gives 1 - (8/3) / 4 = 1/3.
    const auto longFade = span(8, 4, 0, 0, {3, 4, 5});  // segments of 8/3 s, shorter than the fade
    // The edge fades add up to 6 s in a 5 s video. The fade-in wins until 3 s; the fade-out counts
    // from its own start at 2 s, so it takes over at (3 - 2) / 3 = 1/3 instead of starting from 0.
    const auto fadesMeet = span(5, 0, 3, 3, {3, 4});
    // The edge fades use up the whole 5 s, which leaves segments of zero length. The moment where
    // they touch belongs to neither fade and must still give a scene.
    const auto fadesTouch = span(5, 2, 2.5, 2.5, {3, 4});
    const TimelineCase cases[] = {
        {"fade-in from black", twoScenes, 0.5, {-1, 7, 0.5, true}},
        {"first scene alone after the fade-in", twoScenes, 1.0, {7, 7, 0, false}},
        {"first scene alone before its transition", twoScenes, 7.9, {7, 7, 0, false}},
        {"blend into the second scene", twoScenes, 8.5, {7, 42, 0.25, false}},
        {"second scene alone from its segment", twoScenes, 10.0, {42, 42, 0, false}},
        {"the last scene blends into nothing", twoScenes, 18.9, {42, 42, 0, false}},
        {"fade-out to black", twoScenes, 19.5, {42, -1, 0.5, true}},
        {"hard cut: the first scene up to the boundary", hardCuts, 9.99, {7, 7, 0, false}},
        {"hard cut: the second scene from the boundary", hardCuts, 10.01, {42, 42, 0, false}},
        {"a fade longer than a segment starts partway", longFade, 0, {3, 4, 1.0 / 3, false}},
        {"the last segment of a long fade stands alone", longFade, 6, {5, 5, 0, false}},
        {"fade-in running to 3 s", fadesMeet, 1.5, {-1, 3, 0.5, true}},
        {"fade-out from its 1/3 point after a long fade-in", fadesMeet, 3.0, {4, -1, 1.0 / 3, true}},
        {"edge fades that touch leave the first scene at the boundary", fadesTouch, 2.5, {3, 3, 0, false}},
        {"one scene: no transition", span(10, 2, 1, 1, {9}), 5, {9, 9, 0, false}},
        {"one scene: its fade-out", span(10, 2, 1, 1, {9}), 9.5, {9, -1, 0.5, true}},
        {"no scenes: scene 0 throughout, no edge fades", span(10, 2, 1, 1, {}), 0.2, {0, 0, 0, false}},
    };
    for (const TimelineCase& c : cases) {
        const TimelinePoint got = Exporter::timeline(c.t, c.config);
        EXPECT_EQ(got.a, c.expected.a) << c.what;
        EXPECT_EQ(got.b, c.expected.b) << c.what;
        // Positions such as 1/3 are not exact in binary, while the scene numbers and the edge flag
        // are compared exactly.
        EXPECT_NEAR(got.p, c.expected.p, 1e-9) << c.what;
        EXPECT_EQ(got.edge, c.expected.edge) << c.what;
    }
}

TEST(ExportTimeline, LayerAlphas) {
    struct Case {
        TransitionType type;
        bool edge;
        double p;
        LayerAlphas expected;
    };
    // A dip runs in two halves: A falls as 1 - 2p until p = 0.5, then B rises as 2p - 1, so p =
    // 0.25 gives 0.5 and 0. In the first row the edge flag overrides this: p = 0.3 gives 0.7 and
    // 0.3, where a dip would give 0.4 and 0.
    const Case cases[] = {
        {TransitionType::dipToBlack, true, 0.3, {0.7f, 0.3f}},  // edge fades blend whatever the transition
        {TransitionType::crossfade, false, 0.3, {0.7f, 0.3f}},
        {TransitionType::zoomBlur, false, 0.3, {0.7f, 0.3f}},
        {TransitionType::slide, false, 0.3, {0.7f, 0.3f}},
        {TransitionType::crossfade, false, 0, {1, 0}},  // outside a transition: A alone
        {TransitionType::dipToBlack, false, 0.25, {0.5f, 0}},
        {TransitionType::dipToBlack, false, 0.5, {0, 0}},  // pure black
        {TransitionType::dipToBlack, false, 0.75, {0, 0.5f}},
    };
    for (const Case& c : cases) {
        // The scene numbers 1 and 2 are arbitrary; the cases differ in position, edge flag and
        // type.
        const LayerAlphas got = layerAlphas({1, 2, c.p, c.edge}, c.type);
        EXPECT_NEAR(got.a, c.expected.a, 1e-6) << transitionLabel(c.type).toStdString() << " p=" << c.p;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6) << transitionLabel(c.type).toStdString() << " p=" << c.p;
    }
}

TEST(ExportTimeline, TransitionTypesByRawValue) {
    const char* labels[] = {"Crossfade", "Dip to Black", "Zoom Blur", "Slide"};
    for (int raw = 0; raw < 4; ++raw) {
        // Must hold before the next line dereferences the optional.
        ASSERT_TRUE(transitionTypeFromRaw(raw));
        EXPECT_EQ(int(*transitionTypeFromRaw(raw)), raw);
        // Ties the list's order to the raw values, so inserting or reordering a type breaks this
        // test.
        EXPECT_EQ(transitionLabel(allTransitionTypes[raw]), labels[raw]);
    }
    // The values just outside either end of the range give no type.
    EXPECT_FALSE(transitionTypeFromRaw(-1));
    EXPECT_FALSE(transitionTypeFromRaw(4));
}

TEST(ExportTimeline, FrameCountAndBitRate) {
    struct Case {
        double seconds;
        int fps, width, height;
        std::int64_t frames, bitRate;
    };
    // The bit rate is width * height * fps * 0.15: 1920 * 1080 * 30 * 0.15 = 9,331,200. It does
    // not depend on the duration. In the second row 0.01 s at 24 fps is 0.24 of a frame, which is
    // raised to 1.
    const Case cases[] = {
        {20, 30, 1920, 1080, 600, 9'331'200},
        {0.01, 24, 3840, 2160, 1, 29'859'840},  // never fewer than one frame
        {1, 60, 3840, 2160, 60, 74'649'600},
        {6, 30, 1280, 720, 180, 4'147'200},
    };
    for (const Case& c : cases) {
        Exporter::Config config;
        config.seconds = c.seconds;
        config.fps = c.fps;
        config.width = c.width;
        config.height = c.height;
        EXPECT_EQ(Exporter::totalFrames(config), c.frames) << c.seconds << " s @ " << c.fps;
        EXPECT_EQ(Exporter::bitRate(config), c.bitRate) << c.width << "x" << c.height << " @ " << c.fps;
    }
}
