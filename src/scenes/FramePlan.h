#pragma once
// One frame of a scene renderer as data: which passes, in order, each with a copy of the constants and the
// buffer it binds. The renderer plans frames without any GPU; SceneExecutor draws a plan.

#include "scenes/SceneUniforms.h"

#include <optional>
#include <vector>

namespace nb {

struct PipelineRef {
    enum class Kind { Scene, LightNetworkLook, PortalBlip, CornerLightning };
    Kind kind = Kind::Scene;
    int index = 0;  // the scene index (Scene) or the look 1..6 (LightNetworkLook)
    bool poster = false;  // Scene: the quest scene's poster form, for a quest buffer that shows no quest
    bool operator==(const PipelineRef&) const = default;
};

struct PlannedPass {
    PipelineRef pipeline;
    std::optional<Uniforms> uniforms;  // bound at index 0: scenes and the corner lightning
    std::vector<float> buffer;         // bound at index 1: quest (96), light network (262) or portal (28) words
};

struct FramePlan {
    std::vector<PlannedPass> passes;
};

}  // namespace nb
