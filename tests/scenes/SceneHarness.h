#pragma once
// Headless rendering of single scene entries for tests.

#include "scenes/FramePlan.h"
#include "scenes/SceneShaders.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace nb::test {

struct Controls {
    float motion = 1, grain = 1, tod = 1, bright = 1, contrast = 1, sat = 1, hue = 1, alpha = 1, aGlow = 0;
};

// The default controls at another motion.
inline Controls withMotion(float motion) {
    Controls c;
    c.motion = motion;
    return c;
}

// Motion 0 and no grain: whatever runs on the motion time stands still, and no grain covers the formulas.
inline Controls frozen() {
    Controls c = withMotion(0);
    c.grain = 0;
    return c;
}

struct Image {  // RGBA floats, row 0 at the TOP of the picture
    int width = 0, height = 0;
    std::vector<float> rgba;
    const float* at(int x, int y) const;                                  // 4 floats
    std::array<float, 3> meanRGB(int x0, int y0, int x1, int y1) const;  // half-open rectangle
    bool empty() const { return rgba.empty(); }
};

// Renders one catalogue entry (index 0..124) headless into a float RGBA target (no clamping to 0..1, so
// NaN/Inf stay visible), quest buffer = posterQuestBuffer unless given (words 0-1 become the size and word 2
// the time, as the renderer writes them). The entry is drawn over transparent black with the scenes'
// blending, so the alpha channel is the entry's output alpha (colours come out multiplied by it).
// Fails the test (ADD_FAILURE) and returns an empty image when the entry does not link. The entry's full
// program unless another form is asked for.
Image renderScene(int sceneIndex, int width, int height, float time, const Controls& c = {},
                  const std::array<float, 96>* quest = nullptr, EntryForm form = EntryForm::Full);

// As renderScene, for any entry of a library built with these options (test-only entries go in
// options.extraSource). The uniforms are filled from the controls as for a scene.
Image renderEntry(const QString& entry, const SceneLibraryOptions& options, int width, int height, float time,
                  const Controls& c = {});

// An entry drawn as the renderer draws a scene with a slow layer: the layer entry into the layer's texture
// (its constants and margin), then the entry with these constants reading it, over transparent black.
// A quest scene's entry gets its quest buffer (questBufferFor).
Image renderWithLayer(const QString& entry, const QString& layerEntry, const SceneLibraryOptions& options,
                      const Uniforms& u, const SlowLayer& layer, std::vector<float> buffer = {});

// The buffer a quest scene is drawn with (posterQuestBuffer unless given; words 0-1 the size, word 2 the time);
// nothing for any other scene.
std::vector<float> questBufferFor(int sceneIndex, const std::array<float, 96>* quest, int width, int height,
                                  float time);

// An overlay entry (light-network look, portal blip, corner lightning) drawn as the renderer draws it: its
// buffer at its own binding, the uniforms only when given, over transparent black.
Image renderOverlay(const QString& entry, PipelineRef::Kind kind, int width, int height, std::vector<float> buffer,
                    std::optional<Uniforms> uniforms = std::nullopt);

bool allFinite(const Image&);
float maxAbsDiff(const Image& a, const Image& b);  // over RGB

// The uniforms renderScene draws with.
Uniforms uniformsFor(int width, int height, float time, const Controls& c);

}  // namespace nb::test
