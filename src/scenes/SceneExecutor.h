#pragma once
// Draws a frame plan into a framebuffer with the shared scene pipelines, or with programs the caller linked
// itself (GL, current context).

#include "platform/GpuTarget.h"
#include "scenes/FramePlan.h"
#include "scenes/SceneShaders.h"

#include <array>
#include <functional>

namespace nb {

class SceneExecutor {
public:
    // The program of each pass; one with program 0 draws nothing.
    using ProgramLookup = std::function<const EntryProgram&(const PipelineRef&)>;

    explicit SceneExecutor(ProgramLookup lookup) : programFor_(std::move(lookup)) {}
    explicit SceneExecutor(const ScenePipelines& pipelines)
        : programFor_([&pipelines](const PipelineRef& ref) -> const EntryProgram& { return pipelines.program(ref); }) {}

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
    ProgramLookup programFor_;
};

}  // namespace nb
