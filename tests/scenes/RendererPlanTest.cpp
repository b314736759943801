// The scene renderer's frames as plans: which passes, with which constants and buffers, over time.
#include "scenes/SceneExecutor.h"
#include "scenes/SceneRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace nb {
namespace {

using Kind = PipelineRef::Kind;

// A renderer on a hand-driven clock: `at(t)` plans the frame t seconds after creation.
struct PlanRig {
    // Declared before the renderer so that it already holds a value if the renderer reads the
    // clock while being built.
    double now = 1000.0;  // any origin
    double origin = 1000.0;
    // The callback holds this rig's address. A copied or moved rig would go on reading the old
    // rig's clock, so rigs are built in place.
    SceneRenderer renderer{[this] { return now; }};
    int width = 1440, height = 810;

    // Planning a frame changes the renderer: the quest clock advances, old portals go and the
    // clock may be rebased. The order of calls therefore matters. Tests that need a setter to run
    // at a given moment set `now` directly, which moves the clock without planning a frame.
    FramePlan at(double t) {
        now = origin + t;
        return renderer.planFrame(width, height);
    }
};

// Keeps the order of the passes, so comparing the whole vector checks which scenes are drawn,
// which lies underneath, and that no further scene pass exists.
std::vector<int> sceneIndices(const FramePlan& plan) {
    std::vector<int> out;
    for (const auto& p : plan.passes)
        if (p.pipeline.kind == Kind::Scene) out.push_back(p.pipeline.index);
    return out;
}

int countKind(const FramePlan& plan, Kind kind) {
    int n = 0;
    for (const auto& p : plan.passes) n += p.pipeline.kind == kind;
    return n;
}

TEST(RendererPlan, StartsWithTheWholeCatalogueAsPoolAndNeutralControls) {
    PlanRig rig;
    FramePlan plan = rig.at(0);
    ASSERT_EQ(plan.passes.size(), 1u);
    const PlannedPass& pass = plan.passes[0];
    // The braces give kind, index, poster form, layered form and, in later tests, dry form. Fields
    // left out keep their defaults.
    EXPECT_EQ(pass.pipeline, (PipelineRef{Kind::Scene, 0, false, true})) << "Lofi Dusk reads its slow layer";
    // An assertion rather than an expectation, because the lines below dereference the optional.
    ASSERT_TRUE(pass.uniforms);
    EXPECT_EQ(pass.uniforms->res[0], 1440.0f);
    EXPECT_EQ(pass.uniforms->res[1], 810.0f);
    EXPECT_EQ(pass.uniforms->alpha, 1.0f);
    EXPECT_EQ(pass.uniforms->motion, 1.0f);
    EXPECT_EQ(pass.uniforms->aGlow, 0.0f);
    EXPECT_TRUE(pass.buffer.empty()) << "scene 0 reads no quest buffer";
    // Slots last 15 s, so 16 s is 1 s into slot 1. With no pool set that is catalogue scene 1, and
    // the crossfade from scene 0 is over.
    EXPECT_EQ(sceneIndices(rig.at(16)), std::vector<int>{1});
    EXPECT_EQ(rig.renderer.displayedSceneIndex(), 1);
}

struct TimelineCase {
    double t;
    std::vector<int> scenes;  // outgoing first
    float fade;               // alpha of the second pass, when there is one
};

TEST(RendererPlan, PoolOfTwoHoldsFifteenSecondsAndCrossfadesTheLastThree) {
    const int a = 7, b = 42;
    const TimelineCase cases[] = {
        {0.0, {a}, 0},       {11.9, {a}, 0},         {12.0, {a}, 0},       {12.002, {a}, 0},
        {12.3, {a, b}, 0.1f}, {13.5, {a, b}, 0.5f},  {14.97, {a, b}, 0.99f}, {15.0, {b}, 0},
        {26.9, {b}, 0},      {28.5, {b, a}, 0.5f},   {30.0, {a}, 0},       {43.5, {a, b}, 0.5f},
    };
    PlanRig rig;
    rig.renderer.setCycleScenes({a, b});
    for (const auto& c : cases) {
        const FramePlan plan = rig.at(c.t);
        EXPECT_EQ(sceneIndices(plan), c.scenes) << "t = " << c.t;
        // The outgoing scene counts as displayed until its slot ends, even at 14.97 s when the
        // incoming one almost covers it.
        EXPECT_EQ(rig.renderer.displayedSceneIndex(), c.scenes.front()) << "t = " << c.t;
        if (c.scenes.size() == 2) {
            // The outgoing scene stays opaque throughout; the mix comes from the alpha of the
            // second pass alone.
            EXPECT_NEAR(plan.passes[0].uniforms->alpha, 1.0f, 1e-6f);
            EXPECT_NEAR(plan.passes[1].uniforms->alpha, c.fade, 1e-4f) << "t = " << c.t;
        }
    }
}

// Lofi Dusk's clouds come from its slow layer, drawn for the middle of each 10 s span of the clock with the
// pass's constants (opaque, without the audio glow), so one drawing serves every frame of the span.
TEST(RendererPlan, LofiDuskReadsASlowLayerDrawnOnceASpan) {
    PlanRig rig;
    rig.renderer.setAutoCycle(false);
    // A glow other than zero is needed here, or the check that the layer leaves it out would pass
    // without proving anything.
    rig.renderer.setAudioTap([] { return 0.3f; });
    struct Case {
        double t;
        float clock;
    };
    // The expected clock is the middle of the span, floor(t / 10) * 10 + 5: 9.99 s still gives 5,
    // 10.0 s gives 15 and 3000.2 s gives 3005.
    const Case cases[] = {{0.0, 5}, {4.9, 5}, {9.99, 5}, {10.0, 15}, {17.0, 15}, {3000.2, 3005}};
    for (const Case& c : cases) {
        const FramePlan plan = rig.at(c.t);
        ASSERT_EQ(plan.passes.size(), 1u);
        const PlannedPass& pass = plan.passes[0];
        EXPECT_TRUE(pass.pipeline.layered);
        ASSERT_TRUE(pass.layer) << "t = " << c.t;
        EXPECT_EQ(pass.layer->pipeline, (PipelineRef{Kind::SceneLayer, 0}));
        // 3 % of 810 is 24.3, which becomes 25 whole pixels.
        EXPECT_EQ(pass.layer->margin, 25) << "3 % of the height";
        // Starting from the pass's own constants makes the comparison cover every other field too,
        // so a control that fails to reach the layer is caught.
        Uniforms expected = *pass.uniforms;
        expected.time = c.clock;
        expected.aGlow = 0;
        EXPECT_EQ(pass.layer->uniforms, expected) << "t = " << c.t;
    }
    rig.renderer.setSceneIndex(1);
    const FramePlan rain = rig.at(20);
    EXPECT_FALSE(rain.passes[0].layer) << "Rainy Window has no slow layer";
    EXPECT_FALSE(rain.passes[0].pipeline.layered);
}

// Faster motion shortens the span, so the clouds never drift past the margin from the layer's clock.
TEST(RendererPlan, FastMotionRedrawsTheSlowLayerSooner) {
    // The negative motion checks that the span depends on speed and not on direction. The largest
    // value moves the clouds about 178 pixels a second at this height, leaving some 0.13 s on
    // either side of the layer's clock.
    for (double motion : {-2.0, 3.0, 40.0}) {
        PlanRig rig;
        rig.renderer.setAutoCycle(false);
        SceneParams fast;
        fast.motion = motion;
        rig.renderer.setSceneParams({{0, fast}});
        std::set<float> clocks;
        for (double t = 100; t < 110; t += 1.0 / 15) {
            // Copied out, because the plan is a temporary that is gone after this line.
            const PlannedPass pass = rig.at(t).passes[0];
            ASSERT_TRUE(pass.layer);
            // Pixels the clouds have moved between the layer's clock and the frame. At motion 3
            // that is about 13.4 a second, so the 24 pixels allowed below are used up after 1.8 s.
            const double drift = std::fabs(t - pass.layer->uniforms.time) * 0.0055 * 810 * std::fabs(motion);
            EXPECT_LE(drift, pass.layer->margin - 1 + 1e-3) << "motion " << motion << " at t = " << t;
            clocks.insert(pass.layer->uniforms.time);
        }
        // Guards against a layer that never changes its clock. Even the slowest case, motion -2,
        // needs a new drawing within these ten seconds, since it may be at most about 2.7 s away
        // from its clock.
        EXPECT_GT(clocks.size(), 1u) << "motion " << motion;
    }
}

// While the next scene fades in, its layer is the same from frame to frame: drawn once, not at every alpha.
TEST(RendererPlan, ACrossfadeIntoLofiDuskKeepsItsLayer) {
    PlanRig rig;
    // Scene 1 holds the first slot, so Lofi Dusk is the incoming second pass from 12 s to 15 s.
    // Both frames below lie in the same 10 s span, whose middle is 15.
    rig.renderer.setCycleScenes({1, 0});
    const FramePlan early = rig.at(12.5);
    const FramePlan late = rig.at(13.5);
    ASSERT_EQ(early.passes.size(), 2u);
    ASSERT_EQ(late.passes.size(), 2u);
    ASSERT_TRUE(early.passes[1].layer && late.passes[1].layer);
    EXPECT_LT(early.passes[1].uniforms->alpha, late.passes[1].uniforms->alpha);
    EXPECT_EQ(*early.passes[1].layer, *late.passes[1].layer);
    // The pass is at alpha 1/6 here, while its layer is drawn opaque. A layer that took over the
    // fading alpha would differ in every frame.
    EXPECT_EQ(early.passes[1].layer->uniforms.alpha, 1.0f);
}

// At motion 0 without grain frames of a scene with a slow layer differ only in the clock, in other spans too.
TEST(RendererPlan, StillLofiDuskFramesDifferOnlyInTheClock) {
    PlanRig rig;
    rig.renderer.setAutoCycle(false);
    SceneParams still;
    still.motion = 0;
    still.grain = 0;
    rig.renderer.setSceneParams({{0, still}});
    const FramePlan first = rig.at(3);
    EXPECT_TRUE(SceneExecutor::onlyClockDiffers(first, rig.at(4)));
    // 13 s lies in the next 10 s span, so this fails if a still scene's layer moves on with the
    // spans in a way that counts as more than the clock.
    EXPECT_TRUE(SceneExecutor::onlyClockDiffers(first, rig.at(13)));
}

// When the pool has no valid entry, or cycling is off, the chosen index is shown, clamped to the
// catalogue: 500 becomes the last scene and -3 becomes 0. With exactly one valid entry the pool
// wins over the chosen index.
TEST(RendererPlan, PoolsThatShowOneSceneSteadily) {
    struct Case {
        const char* what;
        bool autoCycle;
        std::vector<int> pool;
        int sceneIndex;
        int shown;
    };
    const Case cases[] = {
        {"empty pool", true, {}, 12, 12},
        {"only invalid entries", true, {-1, catalogue::sceneCount, 900}, 30, 30},
        {"one scene", true, {55}, 3, 55},
        {"one valid among invalid", true, {-4, 55, 300}, 3, 55},
        {"auto-cycle off", false, {1, 2, 3}, 64, 64},
        {"index above the catalogue", false, {}, 500, catalogue::sceneCount - 1},
        {"negative index", false, {}, -3, 0},
    };
    for (const auto& c : cases) {
        PlanRig rig;
        rig.renderer.setAutoCycle(c.autoCycle);
        rig.renderer.setCycleScenes(c.pool);
        rig.renderer.setSceneIndex(c.sceneIndex);
        // All of these except 0.0 fall in the last three seconds of a slot, where a pool of two
        // scenes would draw a second pass.
        for (double t : {0.0, 13.5, 14.9, 28.5, 44.0}) {
            EXPECT_EQ(sceneIndices(rig.at(t)), std::vector<int>{c.shown}) << c.what << " at t = " << t;
            EXPECT_EQ(rig.renderer.displayedSceneIndex(), c.shown) << c.what;
        }
    }
}

// Slots 0 and 1 both show scene 4, so 13.5 s has nothing to fade to. At 28.5 s slot 1 fades into
// 9, and at 43.5 s the pool wraps from 9 back to its first entry.
TEST(RendererPlan, RepeatedSceneBackToBackDrawsNoCrossfade) {
    PlanRig rig;
    rig.renderer.setCycleScenes({4, 4, 9});
    EXPECT_EQ(sceneIndices(rig.at(13.5)), std::vector<int>{4});
    EXPECT_EQ(sceneIndices(rig.at(28.5)), (std::vector<int>{4, 9}));
    EXPECT_EQ(sceneIndices(rig.at(43.5)), (std::vector<int>{9, 4}));
}

TEST(RendererPlan, EachScenePassCarriesItsOwnControls) {
    PlanRig rig;
    rig.renderer.setCycleScenes({2, 3});
    SceneParams two;
    two.motion = 0.5;
    two.grain = 0.25;
    two.hue = 1.5;
    SceneParams three;
    three.bright = 1.75;
    // Zero is a real setting and must reach the pass as it is, not be taken for a missing value
    // and replaced by the neutral one.
    three.tod = 0.0;
    three.sat = std::nan("");  // a stored value that is not a number acts as neutral
    // The controls are keyed by catalogue index, not by position in the pool, and fields left
    // alone stay neutral. Each pass of the crossfade has to look up its own entry.
    rig.renderer.setSceneParams({{2, two}, {3, three}});
    const FramePlan plan = rig.at(13.5);
    ASSERT_EQ(plan.passes.size(), 2u);
    const Uniforms& first = *plan.passes[0].uniforms;
    const Uniforms& second = *plan.passes[1].uniforms;
    EXPECT_EQ(first.motion, 0.5f);
    EXPECT_EQ(first.grain, 0.25f);
    EXPECT_EQ(first.hue, 1.5f);
    EXPECT_EQ(first.bright, 1.0f);
    EXPECT_EQ(second.motion, 1.0f);
    EXPECT_EQ(second.bright, 1.75f);
    EXPECT_EQ(second.tod, 0.0f);
    EXPECT_EQ(second.sat, 1.0f);
    // Both passes share one clock; only the controls and the alpha belong to the single scene.
    EXPECT_EQ(first.time, second.time);
    EXPECT_EQ(second.alpha, 0.5f);
}

TEST(RendererPlan, JourneyMotionScalesOnlyTheJourneyScenes) {
    struct Case {
        int scene;
        bool journey;
    };
    // The cases sit on both sides of each edge: 94/95, 107/108, 109/110 and 122/123. Scenes 108,
    // 109, 123 and 124 take a quest buffer, as the next test shows, yet keep their own motion.
    const Case cases[] = {{94, false}, {95, true}, {107, true}, {108, false}, {109, false}, {110, true},
                          {122, true}, {123, false}, {124, false}, {0, false}};
    for (const auto& c : cases) {
        PlanRig rig;
        rig.renderer.setAutoCycle(false);
        rig.renderer.setSceneIndex(c.scene);
        SceneParams p;
        p.motion = 0.5;
        rig.renderer.setSceneParams({{c.scene, p}});
        rig.renderer.setJourneyMotion(0.18f);
        const FramePlan plan = rig.at(1);
        // For a journey scene the two factors multiply: 0.5 * 0.18 = 0.09.
        EXPECT_FLOAT_EQ(plan.passes[0].uniforms->motion, c.journey ? 0.5f * 0.18f : 0.5f) << "scene " << c.scene;
    }
}

TEST(RendererPlan, QuestScenesGetTheQuestBufferWithSizeAndQuestClock) {
    for (int scene : {95, 108, 109, 110, 123, 124}) {
        PlanRig rig;
        rig.width = 800;
        rig.height = 450;
        rig.renderer.setAutoCycle(false);
        rig.renderer.setSceneIndex(scene);
        QuestBuffer words{};
        // Every word gets a different value, so a shifted or swapped word shows up. The first
        // three differ from the size and clock expected below, which proves that the renderer
        // overwrites them.
        for (int i = 0; i < 96; ++i) words[i] = float(i) + 0.5f;
        rig.renderer.setQuestBuffer(words);
        // The quest clock adds up the time between frames, so these two steps of 0.1 s make the
        // 0.2 expected in word 2.
        rig.at(0.1);
        const FramePlan plan = rig.at(0.2);
        const std::vector<float>& bound = plan.passes[0].buffer;
        ASSERT_EQ(bound.size(), 96u) << scene;
        EXPECT_EQ(bound[0], 800.0f);
        EXPECT_EQ(bound[1], 450.0f);
        EXPECT_FLOAT_EQ(bound[2], float(rig.renderer.questClock()));
        EXPECT_NEAR(bound[2], 0.2f, 1e-5f);
        for (int i = 3; i < 96; ++i) EXPECT_EQ(bound[i], float(i) + 0.5f) << "word " << i;
    }
    PlanRig rig;
    rig.renderer.setAutoCycle(false);
    // 94 is the last index before the quest scenes begin, so a range that starts one too early
    // fails here.
    rig.renderer.setSceneIndex(94);
    EXPECT_TRUE(rig.at(1).passes[0].buffer.empty());
}

TEST(RendererPlan, CrossfadeToAQuestSceneBindsItsBufferOnlyOnThatPass) {
    PlanRig rig;
    rig.renderer.setCycleScenes({90, 100});
    const FramePlan plan = rig.at(13.5);
    ASSERT_EQ(plan.passes.size(), 2u);
    EXPECT_TRUE(plan.passes[0].buffer.empty());
    EXPECT_EQ(plan.passes[1].buffer.size(), 96u);
}

// The pipeline of the first frame drawn, one second in, by a renderer held on `scene` with the quest words.
PipelineRef pipelineShowing(int scene, const QuestBuffer& words) {
    PlanRig rig;
    rig.renderer.setAutoCycle(false);
    rig.renderer.setSceneIndex(scene);
    rig.renderer.setQuestBuffer(words);
    return rig.at(1).passes[0].pipeline;
}

// A quest scene takes its poster form while word 3 is below 0.5: 0.49 does and 0.5 does not. Scene
// 94 has word 3 at 0 too, but is no quest scene and so has no such form.
TEST(RendererPlan, QuestScenesDrawTheirPosterFormWhileTheBufferShowsNoQuest) {
    struct Case {
        int scene;
        float word3;
        bool poster;
    };
    const Case cases[] = {{95, 0, true},    {124, 0, true},   {110, 0.49f, true}, {110, 0.5f, false},
                          {110, 1, false},  {124, 1, false},  {94, 0, false},     {1, 1, false}};
    for (const Case& c : cases) {
        QuestBuffer words = SceneLibrary::posterQuestBuffer();
        words[3] = c.word3;
        // The layered and dry flags are taken from the library, so this table states the poster
        // flag alone and stays right if a scene gains a slow layer.
        const bool layered = SceneLibrary::scenes()[size_t(c.scene)].slowLayer.has_value();
        const bool dry = SceneLibrary::isDryView(c.scene, words);
        EXPECT_EQ(pipelineShowing(c.scene, words), (PipelineRef{Kind::Scene, c.scene, c.poster, layered, dry}))
            << "scene " << c.scene << ", word 3 = " << c.word3;
    }
    // A renderer that no quest has reached yet draws the poster form, on the crossfade's pass as well.
    PlanRig rig;
    rig.renderer.setCycleScenes({90, 100});
    const FramePlan plan = rig.at(13.5);
    ASSERT_EQ(plan.passes.size(), 2u);
    EXPECT_EQ(plan.passes[0].pipeline, (PipelineRef{Kind::Scene, 90, false}));
    EXPECT_EQ(plan.passes[1].pipeline, (PipelineRef{Kind::Scene, 100, true}));
}

// Palisade Valley draws its dry form while its rain-cloud clock (word 75) shows no cloud, poster view or not;
// no other scene has one.
TEST(RendererPlan, PalisadeValleyDrawsItsDryFormWhileNoCloudShows) {
    struct Case {
        int scene;
        float word3, word75;
        bool dry;
    };
    // The limit lies between 0.001, still dry, and 0.002, not dry; a negative clock counts as no
    // cloud. Both values of word 3 appear, so the dry form is shown not to depend on the poster
    // form.
    const Case cases[] = {{124, 0, 0, true},     {124, 0, 0.001f, true}, {124, 0, 0.002f, false},
                          {124, 1, 0, true},     {124, 1, 3.5f, false},  {124, 0, -1, true},
                          {123, 0, 0, false},    {110, 1, 0, false},     {1, 0, 0, false}};
    for (const Case& c : cases) {
        QuestBuffer words = SceneLibrary::posterQuestBuffer();
        words[3] = c.word3;
        words[75] = c.word75;
        EXPECT_EQ(pipelineShowing(c.scene, words).dry, c.dry) << "scene " << c.scene << ", word 75 = " << c.word75;
    }
}

TEST(RendererPlan, QuestClockAdvancesByTheChosenScenesMotionAndStallsSafely) {
    PlanRig rig;
    // Scene 100 must be a journey scene for the factor of 0.5 set below to apply. Cycling stays
    // on, so scene 0 is the one displayed in these frames.
    rig.renderer.setSceneIndex(100);  // the chosen scene rules the quest clock even while others cycle
    SceneParams p;
    p.motion = 2.0;
    rig.renderer.setSceneParams({{100, p}});
    rig.renderer.setJourneyMotion(0.5f);
    rig.at(0.1);
    // The first step counts from the renderer's creation: 0.1 s at motion 2 and journey motion 0.5
    // gives 0.1.
    EXPECT_NEAR(rig.renderer.questClock(), 0.1 * 2.0 * 0.5, 1e-9);
    rig.at(10.1);  // a 10 s stall counts as 0.25 s
    EXPECT_NEAR(rig.renderer.questClock(), (0.1 + 0.25) * 1.0, 1e-9);
    rig.at(5.0);  // a clock that runs backwards advances nothing
    EXPECT_NEAR(rig.renderer.questClock(), 0.35, 1e-9);
    // The step is measured from the frame at 5.0, not from the latest time seen. If the backward
    // frame were ignored as a reference, the quest clock would stand still until 10.1 s.
    rig.at(5.05);
    EXPECT_NEAR(rig.renderer.questClock(), 0.35 + 0.05, 1e-9);
}

TEST(RendererPlan, AudioGlowComesFromTheTap) {
    PlanRig rig;
    rig.renderer.setAutoCycle(false);
    float glow = 0.3f;
    // Captured by reference, so changing `glow` below changes what the next frame reads without
    // setting the tap again.
    rig.renderer.setAudioTap([&] { return glow; });
    EXPECT_EQ(rig.at(1).passes[0].uniforms->aGlow, 0.3f);
    glow = std::nanf("");
    EXPECT_EQ(rig.at(2).passes[0].uniforms->aGlow, 0.0f);
    // An empty function removes the tap. The renderer must check for that, because calling an
    // empty std::function throws.
    rig.renderer.setAudioTap({});
    EXPECT_EQ(rig.at(3).passes[0].uniforms->aGlow, 0.0f);
}

// ---- Light network ------------------------------------------------------------------------------------

std::vector<std::pair<double, double>> nodes(int n) {
    std::vector<std::pair<double, double>> list;
    for (int i = 0; i < n; ++i) list.push_back({0.01 * i, 1.0 - 0.01 * i});
    return list;
}

struct LookPass {
    int design;
    float opacity;
};

// Word 261, the last of the look's buffer, is its opacity. `at` throws on a shorter buffer, so a
// wrong size ends the test instead of reading past the end.
std::vector<LookPass> looks(const FramePlan& plan) {
    std::vector<LookPass> out;
    for (const auto& p : plan.passes)
        if (p.pipeline.kind == Kind::LightNetworkLook) out.push_back({p.pipeline.index, p.buffer.at(261)});
    return out;
}

TEST(RendererPlan, LightNetworkPassNeedsTheSwitchAndNodes) {
    PlanRig rig;
    rig.renderer.setAutoCycle(false);
    rig.renderer.setLightNetworkEnabled(true);
    EXPECT_EQ(countKind(rig.at(1), Kind::LightNetworkLook), 0) << "no nodes yet";
    rig.renderer.setNetworkNodes(nodes(3));
    rig.renderer.setNetworkEdges({{0, 1}, {1, 2}});
    const FramePlan plan = rig.at(2);
    ASSERT_EQ(plan.passes.size(), 2u);
    EXPECT_EQ(plan.passes[1].pipeline, (PipelineRef{Kind::LightNetworkLook, 1}));
    // The look gets everything through its buffer: size, time, node count and edge count in words
    // 0 to 4, then the nodes and edges, then the opacity.
    EXPECT_FALSE(plan.passes[1].uniforms);
    const std::vector<float>& b = plan.passes[1].buffer;
    ASSERT_EQ(b.size(), 262u);
    EXPECT_EQ(b[0], 1440.0f);
    EXPECT_EQ(b[1], 810.0f);
    EXPECT_FLOAT_EQ(b[2], 2.0f);
    EXPECT_EQ(b[3], 3.0f);
    EXPECT_EQ(b[4], 2.0f);
    EXPECT_EQ(b[261], 1.0f);
    rig.renderer.setLightNetworkEnabled(false);
    EXPECT_EQ(countKind(rig.at(3), Kind::LightNetworkLook), 0);
}

// The new look's opacity is the time since the change divided by 0.45 s, and the old look has the
// rest. After 0.09 s that is 0.2 against 0.8; after 0.46 s the old pass is gone.
TEST(RendererPlan, LookChangeCrossfadesForAFewTenthsOfASecond) {
    PlanRig rig;
    rig.renderer.setAutoCycle(false);
    rig.renderer.setLightNetworkEnabled(true);
    rig.renderer.setNetworkNodes(nodes(2));
    {
        const auto l = looks(rig.at(0.2));  // no change yet: designFadeStart −99, no crossfade
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].design, 1);
    }
    rig.now = rig.origin + 10.0;
    // The setter reads the clock for the start of the fade, so `now` has to be set before the
    // call.
    rig.renderer.setLightNetworkDesign(1);  // the same look changes nothing
    EXPECT_EQ(looks(rig.at(10.1)).size(), 1u);
    rig.now = rig.origin + 10.0;
    rig.renderer.setLightNetworkDesign(3);
    {
        const auto l = looks(rig.at(10.09));
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].design, 1);
        EXPECT_NEAR(l[0].opacity, 0.8f, 1e-3f);
        EXPECT_EQ(l[1].design, 3);
        EXPECT_NEAR(l[1].opacity, 0.2f, 1e-3f);
    }
    {
        const auto l = looks(rig.at(10.46));
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].design, 3);
        EXPECT_EQ(l[0].opacity, 1.0f);
    }
    // Twice within 0.45 s: the crossfade restarts from the look set in between; the first vanishes at once.
    rig.now = rig.origin + 20.0;
    rig.renderer.setLightNetworkDesign(5);
    rig.now = rig.origin + 20.2;
    rig.renderer.setLightNetworkDesign(6);
    {
        const auto l = looks(rig.at(20.2));
        // No time has passed since the second change, so look 6 would have opacity 0 and gets no
        // pass. Look 5 is drawn at full opacity although its own fade had only run for 0.2 s.
        ASSERT_EQ(l.size(), 1u) << "at the change only the look in between is drawn";
        EXPECT_EQ(l[0].design, 5);
        EXPECT_EQ(l[0].opacity, 1.0f);
        const auto m = looks(rig.at(20.3));
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[0].design, 5);
        EXPECT_EQ(m[1].design, 6);
    }
}

TEST(RendererPlan, LookWithoutAPipelineDrawsNothing) {
    for (int design : {0, 7, -2}) {
        PlanRig rig;
        rig.renderer.setAutoCycle(false);
        rig.renderer.setLightNetworkEnabled(true);
        rig.renderer.setNetworkNodes(nodes(2));
        rig.now = rig.origin + 5;
        rig.renderer.setLightNetworkDesign(design);
        // 0.2 s into the 0.45 s fade two passes would be due. The one without a pipeline is left
        // out, and look 1 still fades as usual.
        const auto during = looks(rig.at(5.2));  // look 1 fades out; the new one has no pipeline
        ASSERT_EQ(during.size(), 1u) << design;
        EXPECT_EQ(during[0].design, 1);
        EXPECT_TRUE(looks(rig.at(6)).empty()) << design;
    }
}

TEST(RendererPlan, NetworkPackingKeepsSixtyFourNodesAndEdges) {
    PlanRig rig;
    rig.renderer.setNetworkNodes(nodes(70));
    // Of these four only the last can be kept, since packed nodes have indices 0 to 63. An edge
    // from a node to itself is accepted.
    std::vector<std::pair<int, int>> edges = {{0, 64}, {69, 1}, {-1, 2}, {3, 3}};
    // Indices wrap at 64, so (0, 1) comes up twice, at i = 0 and i = 64. The count of edges after
    // the nodes shrink relies on that.
    for (int i = 0; i < 80; ++i) edges.push_back({i % 64, (i + 1) % 64});
    rig.renderer.setNetworkEdges(edges);
    // A reference to the renderer's own buffer, so the checks at the end see it as repacked by the
    // second `setNetworkNodes`.
    const auto& b = rig.renderer.networkBuffer();
    EXPECT_EQ(b[3], 64.0f);
    EXPECT_EQ(b[4], 64.0f);
    // The arrays have 64 words each: x from 5, y from 69, the first node of each edge from 133 and
    // the second from 197.
    EXPECT_FLOAT_EQ(b[5 + 63], float(0.01 * 63));
    EXPECT_FLOAT_EQ(b[69 + 63], float(1.0 - 0.01 * 63));
    // Edges touching nodes 64..69 and negative indices are dropped; the first kept one is (3, 3).
    EXPECT_EQ(b[133], 3.0f);
    EXPECT_EQ(b[197], 3.0f);
    EXPECT_EQ(b[134], 0.0f);
    EXPECT_EQ(b[198], 1.0f);
    // The kept (3, 3) takes one place, so i = 0 to 62 fill the other 63.
    EXPECT_EQ(b[196], 62.0f) << "the 64th kept edge is (62, 63)";
    EXPECT_EQ(b[260], 63.0f);
    EXPECT_EQ(b[261], 1.0f);
    EXPECT_EQ(b[0], 0.0f) << "resolution and time wait for a frame";

    rig.renderer.setNetworkNodes(nodes(2));  // fewer nodes: edges are re-checked, words beyond cleared
    EXPECT_EQ(b[3], 2.0f);
    // The second (0, 1) did not fit among the 64 packed before. Counting it now shows that the
    // renderer keeps the full edge list and filters it anew.
    EXPECT_EQ(b[4], 2.0f) << "only the two (0, 1) edges of the list join packed nodes";
    EXPECT_EQ(b[5 + 2], 0.0f);
}

// ---- Portals and corner lightning ---------------------------------------------------------------------

TEST(RendererPlan, PortalsLiveEightFiveTenthsAndTheNewestEightStay) {
    PlanRig rig;
    rig.renderer.setAutoCycle(false);
    for (int i = 0; i < 9; ++i) {
        rig.now = rig.origin + 1.0 + 0.01 * i;
        rig.renderer.addPortal(0.1 * i, 0.5);
    }
    // Checked before a frame is planned: the ninth `addPortal` itself drops the oldest.
    EXPECT_EQ(rig.renderer.portalCount(), 8u);
    FramePlan plan = rig.at(1.2);
    ASSERT_EQ(countKind(plan, Kind::PortalBlip), 1);
    // Portals are the last pass here because corner lightning is off. The reference points into
    // `plan` and must not be read once `plan` is assigned again below.
    const std::vector<float>& b = plan.passes.back().buffer;
    // Four header words, the last being the portal count, then x, y and start time for each of
    // eight portals: 4 + 3 * 8 = 28.
    ASSERT_EQ(b.size(), 28u);
    EXPECT_EQ(b[3], 8.0f);
    EXPECT_FLOAT_EQ(b[4], 0.1f) << "the first portal was evicted";
    EXPECT_FLOAT_EQ(b[5], 0.5f);
    EXPECT_FLOAT_EQ(b[6], 1.01f);
    EXPECT_FLOAT_EQ(b[4 + 3 * 7], 0.8f);
    plan = rig.at(1.855);
    EXPECT_EQ(countKind(plan, Kind::PortalBlip), 1);
    EXPECT_EQ(plan.passes.back().buffer[3], 8.0f);
    // At 1.87 s the oldest (t0 1.01) is 0.86 old: removed before the frame, the rest move up.
    plan = rig.at(1.87);
    ASSERT_EQ(countKind(plan, Kind::PortalBlip), 1);
    EXPECT_EQ(plan.passes.back().buffer[3], 7.0f);
    EXPECT_FLOAT_EQ(plan.passes.back().buffer[4], 0.2f);
    plan = rig.at(1.95);  // every one older than 0.86 s: removed before the frame, no pass
    EXPECT_EQ(countKind(plan, Kind::PortalBlip), 0);
    EXPECT_EQ(rig.renderer.portalCount(), 0u);
}

// At 13.5 s the last scene pass is scene 11, with motion 0.2 and alpha 0.5. Corner lightning
// starts from those constants but sets motion and alpha to 1, so it neither slows down with a calm
// scene nor fades with the incoming one.
TEST(RendererPlan, OverlaysComeInFixedOrderAndCornerLightningRunsAtFullMotion) {
    PlanRig rig;
    rig.renderer.setCycleScenes({10, 11});
    SceneParams calm;
    calm.motion = 0.2;
    calm.bright = 1.3;
    rig.renderer.setSceneParams({{11, calm}});
    rig.renderer.setLightNetworkEnabled(true);
    rig.renderer.setNetworkNodes(nodes(4));
    rig.renderer.setCornerLightningEnabled(true);
    rig.now = rig.origin + 13.4;
    // Added 0.1 s before the frame, so the portal is still alive and its place in the order can be
    // checked.
    rig.renderer.addPortal(0.5, 0.5);
    const FramePlan plan = rig.at(13.5);
    std::vector<Kind> kinds;
    for (const auto& p : plan.passes) kinds.push_back(p.pipeline.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Scene, Kind::Scene, Kind::LightNetworkLook, Kind::PortalBlip,
                                        Kind::CornerLightning}));
    const Uniforms& corner = *plan.passes.back().uniforms;
    EXPECT_EQ(corner.alpha, 1.0f);
    EXPECT_EQ(corner.motion, 1.0f);
    EXPECT_FLOAT_EQ(corner.bright, 1.3f) << "other fields keep the last scene pass's values";
    EXPECT_TRUE(plan.passes.back().buffer.empty());
}

// ---- Long runs ----------------------------------------------------------------------------------------

TEST(RendererPlan, ClockIsRebasedAfterSixHoursAtASlotBoundaryKeepingTheSlotOrder) {
    PlanRig rig;
    rig.renderer.setCycleScenes({20, 21, 22, 23, 24, 25, 26});  // a 105 s cycle
    const double sixHours = 6 * 3600;
    // 21600 s = slot 1440, pool position 1440 mod 7 = 5; the boundary after it is 21615.
    rig.at(sixHours - 0.05);
    // This is still slot 1439, and 1439 mod 7 = 4, which gives scene 24.
    EXPECT_EQ(rig.renderer.displayedSceneIndex(), 24);
    const FramePlan mid = rig.at(sixHours + 1);  // crossed a boundary: rebased here
    // 21601 holds 205 whole cycles of 105 s, which leaves 76. Taking off whole cycles keeps the
    // pool position: 76 s is slot 5, scene 25, just as slot 1440 was.
    const double kept = sixHours + 1 - std::floor((sixHours + 1) / 105) * 105;
    EXPECT_NEAR(rig.renderer.clockSeconds(), kept, 1e-9);
    // Near 21600 a float moves in steps of about 0.002 s, so the tolerance used here can be met by
    // the rebased time but not by the old one.
    EXPECT_NEAR(mid.passes[0].uniforms->time, float(kept), 1e-4f);
    EXPECT_EQ(sceneIndices(mid), std::vector<int>{25});
    // The slot order goes on as before: the pass at 21613.5 fades 25 into 26.
    EXPECT_EQ(sceneIndices(rig.at(sixHours + 13.5)), (std::vector<int>{25, 26}));
    EXPECT_EQ(sceneIndices(rig.at(sixHours + 15.5)), std::vector<int>{26});
    EXPECT_EQ(rig.renderer.displayedSceneIndex(), 26);
}

TEST(RendererPlan, RebaseHappensAtTheFirstFrameAfterTheBoundaryAndKeepsAges) {
    PlanRig rig;
    rig.renderer.setAutoCycle(false);  // without a pool a cycle is one 15 s slot
    rig.renderer.setLightNetworkEnabled(true);
    rig.renderer.setNetworkNodes(nodes(2));
    const double sixHours = 6 * 3600;
    rig.at(sixHours - 30.5);
    rig.now = rig.origin + sixHours - 30.2;
    rig.renderer.setLightNetworkDesign(2);
    // The change to look 2 has long finished fading by now, so the change to look 4 below starts
    // from a settled look.
    rig.at(sixHours - 0.5);  // slot 1439: before six hours, no rebase
    EXPECT_GT(rig.renderer.clockSeconds(), sixHours - 1);
    rig.now = rig.origin + sixHours - 0.2;
    rig.renderer.addPortal(0.3, 0.4);
    rig.now = rig.origin + sixHours - 0.1;
    rig.renderer.setLightNetworkDesign(4);
    // The view was paused over the boundary: the first frame after it rebases, 3 s into the slot.
    FramePlan plan = rig.at(sixHours + 0.2);
    EXPECT_NEAR(rig.renderer.clockSeconds(), 0.2, 1e-6);
    // Must hold before the last pass is read as the portal buffer; otherwise the words below would
    // belong to another pass.
    ASSERT_EQ(countKind(plan, Kind::PortalBlip), 1) << "the portal is 0.4 s old, still alive";
    const auto& b = plan.passes.back().buffer;
    // Frame time less the portal's start time. The rebase has to move both by the same amount, or
    // the portal would seem hours old or not yet born.
    EXPECT_NEAR(b[2] - b[6], 0.4f, 1e-3f);
    const auto l = looks(plan);
    ASSERT_EQ(l.size(), 2u) << "the look change 0.3 s ago is still fading";
    // The start of the look's fade is moved along as well: 0.3 s of 0.45 s gives about 0.67.
    EXPECT_NEAR(l[1].opacity, 0.3f / 0.45f, 1e-3f);
    plan = rig.at(sixHours + 3.0);
    EXPECT_NEAR(plan.passes[0].uniforms->time, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace nb
