#pragma once
// Draws a frame plan into a framebuffer with the shared scene pipelines (GL, current context).

#include "platform/GpuTarget.h"
#include "scenes/FramePlan.h"
#include "scenes/SceneShaders.h"

#include <array>

namespace nb {

class SceneExecutor {
public:
    explicit SceneExecutor(const ScenePipelines& pipelines) : pipelines_(pipelines) {}

    // Clears the target (opaque black for a wallpaper view), then draws every pass with the blending of
    // every pipeline.
    void draw(const FramePlan& plan, const gpu::FramebufferRef& target,
              const std::array<float, 4>& clearColour = {0, 0, 0, 1}) const;

    // Whether a frame may show a still picture: only scene passes (no overlay, no crossfade),
    // each at motion 0 and grain 0. Whether it does depends on the scene (twinkles and flicker
    // run at full speed in some scenes), which only drawing it tells.
    static bool mayStandStill(const FramePlan& plan);
    // Whether `next` differs from `earlier` only in the clock, and both may stand still.
    static bool onlyClockDiffers(const FramePlan& earlier, const FramePlan& next);

private:
    const EntryProgram& programFor(const PipelineRef& ref) const;
    const ScenePipelines& pipelines_;
};

}  // namespace nb
