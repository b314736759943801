// Slow layers: the layer entry draws into a texture reaching the margin past the drawable, the layered form
// reads it back at drifted places, and Lofi Dusk read from its layer is the picture it shades itself.
#include "SceneHarness.h"

#include "scenes/SceneRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nb::test {
namespace {

// The probe's layer holds a smooth wave of the drawable's pixel positions, plus its clock in x; the layered
// probe reads it at pos + (u.tod, u.hue) and shows how far that is from the wave there (0 where it agrees).
SceneLibraryOptions probeLibrary() {
    SceneLibraryOptions options;
    options.extraSource = R"(
vec2 testWave(vec2 p) { return vec2(sin(0.05 * p.x + 0.02 * p.y), cos(0.07 * p.y - 0.01 * p.x)); }
vec4 f_test_wave_layer(vec2 pos) { return vec4(testWave(nbLayerPos(pos)) + vec2(u.time, 0.0), 0.0, 1.0); }
vec4 f_test_wave_layered(vec2 pos) {
    vec2 at = pos + vec2(u.tod, u.hue);
    return vec4(nbLayerAt(at) - vec2(nbLayerFrame.x, 0.0) - testWave(at), 0.0, 1.0);
}
)";
    return options;
}

TEST(SlowLayer, TheLayeredFormReadsTheLayerAtAnyDriftWithinTheMargin) {
    constexpr int W = 96, H = 60, margin = 6;
    struct Case {
        float dx, dy;  // where the probe reads, from its pixel
    };
    const Case cases[] = {{0, 0}, {0.25f, -0.75f}, {margin - 1.0f, -(margin - 1.0f)}, {-(margin - 1.0f), margin - 1.0f},
                          {2.6f, 4.1f}};
    for (const Case& c : cases) {
        Uniforms u = uniformsFor(W, H, 7.25f, {});
        u.tod = c.dx;
        u.hue = c.dy;
        Uniforms drawnWith = u;
        drawnWith.time = 7.5f;
        const Image image = renderWithLayer("f_test_wave_layered", "f_test_wave_layer", probeLibrary(), u,
                                            {{PipelineRef::Kind::SceneLayer, 0}, drawnWith, margin});
        ASSERT_FALSE(image.empty());
        float worst = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            worst = std::max({worst, std::fabs(image.rgba[i]), std::fabs(image.rgba[i + 1])});
        EXPECT_LT(worst, 2e-3f) << "reading " << c.dx << ", " << c.dy << " from each pixel";
    }
}

// Lofi Dusk drawn as the renderer plans it (its layered form and its slow layer) against the scene's own
// program, which shades the clouds at every pixel.
TEST(SlowLayer, LofiDuskFromItsLayerIsThePictureItShadesItself) {
    struct Case {
        float time;
        float motion;
        int width, height;
    };
    // The layer's clock is the middle of its span: these read it from up to half a span before and after.
    const Case cases[] = {
        {0, 1, 480, 270},       {4.99f, 1, 480, 270},  {17.7f, 1, 480, 270}, {250, 1, 480, 270},
        {3000, 1, 480, 270},    {21000.4f, 1, 480, 270}, {1000.5f, 3, 480, 270}, {62.3f, -2, 480, 270},
        {3004.9f, 1, 1440, 810},
    };
    for (const Case& c : cases) {
        Controls controls;
        controls.motion = c.motion;
        PlannedPass pass{{PipelineRef::Kind::Scene, 0}, uniformsFor(c.width, c.height, c.time, controls)};
        SceneRenderer::planSlowLayer(pass);
        ASSERT_TRUE(pass.layer && pass.pipeline.layered);
        const Image own = renderScene(0, c.width, c.height, c.time, controls);
        const Image layered = renderWithLayer("f_dusk_layered", "f_dusk_layer", {}, *pass.uniforms, *pass.layer);
        ASSERT_FALSE(own.empty() || layered.empty());
        EXPECT_LT(maxAbsDiff(own, layered), 0.25f / 255) << "t = " << c.time << ", motion " << c.motion;

        // The clouds do come from the layer: one drawn without motion shows others.
        SlowLayer still = *pass.layer;
        still.uniforms.motion = 0;
        const Image stale = renderWithLayer("f_dusk_layered", "f_dusk_layer", {}, *pass.uniforms, still);
        if (c.time > 100) {
            EXPECT_GT(maxAbsDiff(own, stale), 4.0f / 255) << "t = " << c.time;
        }
    }
}

// Palisade Valley drawn as the renderer plans it (its layered form reading the ridges' crests from the table
// in its slow layer) against the scene's own program, which shades the ridges at every pixel: at the layer's
// span's ends, panned, in the rain, with a quest shown, and at sizes from a test's to a wide screen's.
TEST(SlowLayer, PalisadeValleyFromItsLayerIsThePictureItShadesItself) {
    struct Case {
        float time;
        float motion;
        int width, height;
        std::vector<std::pair<int, float>> words;
    };
    const Case cases[] = {
        {0, 1, 480, 270, {}},
        {4.99f, 1, 480, 270, {{73, 1}, {74, 0.25f}}},
        {17.7f, 1, 480, 270, {{75, 3.5f}}},
        {250, 2.5f, 480, 270, {{3, 1}, {69, 0.5f}, {75, 1.5f}}},
        {3004.9f, 1, 1440, 810, {}},
        {21000.4f, 1, 64, 40, {{73, 1}, {74, 0.75f}}},
        {62.3f, -2, 1280, 400, {{75, 0.06f}}},
    };
    constexpr int valley = realmScenes::valley;
    for (const Case& c : cases) {
        Controls controls;
        controls.motion = c.motion;
        QuestBuffer words = SceneLibrary::posterQuestBuffer();
        for (const auto& [word, value] : c.words) words[size_t(word)] = value;
        PlannedPass pass{{PipelineRef::Kind::Scene, valley}, uniformsFor(c.width, c.height, c.time, controls)};
        SceneRenderer::planSlowLayer(pass);
        ASSERT_TRUE(pass.layer && pass.pipeline.layered);
        const Image own = renderScene(valley, c.width, c.height, c.time, controls, &words);
        const std::vector<float> buffer = questBufferFor(valley, &words, c.width, c.height, c.time);
        const Image layered =
            renderWithLayer("f_wz_valley_layered", "f_wz_valley_layer", {}, *pass.uniforms, *pass.layer, buffer);
        ASSERT_FALSE(own.empty() || layered.empty());
        EXPECT_LT(maxAbsDiff(own, layered), 0.5f / 255) << "t = " << c.time << ", motion " << c.motion;

        // The ridges do come from the layer: one drawn without motion shows others.
        SlowLayer still = *pass.layer;
        still.uniforms.motion = 0;
        const Image stale =
            renderWithLayer("f_wz_valley_layered", "f_wz_valley_layer", {}, *pass.uniforms, still, buffer);
        if (c.time > 100) {
            EXPECT_GT(maxAbsDiff(own, stale), 4.0f / 255) << "t = " << c.time;
        }
    }
}

// Hanging Gardens drawn as the renderer plans it (its layered form reading the terraces' stone, kept in 8 bits,
// and the curtain hems from its slow layer) against the scene's own program, which shades them at every
// pixel: at the layer's span's ends, fast, backwards and at sizes from a test's to a wide screen's.
TEST(SlowLayer, HangingGardensFromItsLayerIsThePictureItShadesItself) {
    struct Case {
        float time;
        float motion;
        int width, height;
    };
    const Case cases[] = {
        {0, 1, 480, 270},    {1.84f, 1, 480, 270},    {2.0f, 1, 480, 270},  {250, 3, 480, 270},
        {62.3f, -2, 1280, 400}, {3004.9f, 1, 1440, 810}, {21000.4f, 1, 64, 40},
    };
    constexpr int gardens = 54;
    for (const Case& c : cases) {
        Controls controls;
        controls.motion = c.motion;
        PlannedPass pass{{PipelineRef::Kind::Scene, gardens}, uniformsFor(c.width, c.height, c.time, controls)};
        SceneRenderer::planSlowLayer(pass);
        ASSERT_TRUE(pass.layer && pass.pipeline.layered);
        const Image own = renderScene(gardens, c.width, c.height, c.time, controls);
        const Image layered = renderWithLayer("f_tt_gardens_layered", "f_tt_gardens_layer", {}, *pass.uniforms,
                                              *pass.layer);
        ASSERT_FALSE(own.empty() || layered.empty());
        EXPECT_LT(maxAbsDiff(own, layered), 1.0f / 255) << "t = " << c.time << ", motion " << c.motion;

    }
}

}  // namespace
}  // namespace nb::test
