#pragma once
// One frame of a scene renderer as data: which passes, in order, each with a copy of the constants and the
// buffer it binds. The renderer plans frames without any GPU; SceneExecutor draws a plan.

#include "scenes/SceneUniforms.h"

#include <optional>
#include <vector>

namespace nb {

struct PipelineRef {
    enum class Kind { Scene, SceneLayer, LightNetworkLook, PortalBlip, CornerLightning };
    Kind kind = Kind::Scene;
    int index = 0;  // the scene index (Scene, SceneLayer) or the look 1..6 (LightNetworkLook)
    bool poster = false;  // Scene: the quest scene's poster form, for a quest buffer that shows no quest
    bool layered = false;  // Scene: the scene's form that reads its slow layer
    bool dry = false;  // Scene: Palisade Valley's dry form, for a quest buffer that holds no rain cloud
    bool operator==(const PipelineRef&) const = default;
};

// A scene's slow layer (see the scene library header): drawn into a float texture that reaches `margin`
// pixels past every edge of the target, with the scene's constants at the layer's own clock. The texture is
// drawn again only when this changes, so a layer that stays the same for a while costs one draw.
struct SlowLayer {
    PipelineRef pipeline;  // Kind::SceneLayer
    Uniforms uniforms;     // time = the layer's clock, alpha 1, no audio glow
    int margin = 0;
    bool operator==(const SlowLayer&) const = default;
};

struct PlannedPass {
    PipelineRef pipeline;
    std::optional<Uniforms> uniforms;  // bound at index 0: scenes and the corner lightning
    std::vector<float> buffer;         // bound at index 1: quest (96), light network (262) or portal (28) words
    std::optional<SlowLayer> layer;    // a scene's slow layer, which its pass samples
};

struct FramePlan {
    std::vector<PlannedPass> passes;
};

}  // namespace nb
