#pragma once
// Draws a frame plan into a framebuffer with the shared scene pipelines, or with programs the caller linked
// itself (GL, current context).

#include "platform/GpuTarget.h"
#include "scenes/FramePlan.h"
#include "scenes/SceneShaders.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace nb {

class SceneExecutor {
public:
    // The program of each pass; one with program 0 draws nothing.
    using ProgramLookup = std::function<const EntryProgram&(const PipelineRef&)>;

    explicit SceneExecutor(ProgramLookup lookup);
    explicit SceneExecutor(const ScenePipelines& pipelines);
    // Deletes the slow layers' textures (making the share group's context current when none is).
    ~SceneExecutor();

    // Draws the slow layers of the plan that changed since the last plan (a layer's texture is kept from
    // one plan to the next while a pass asks for it), clears the target (opaque black for a wallpaper
    // view), then draws every pass with the blending of every pipeline (but for a first scene pass at
    // alpha 1, which blending would leave as it is). A pass whose layer could not be drawn is drawn by the
    // scene's own program.
    void draw(const FramePlan& plan, const gpu::FramebufferRef& target,
              const std::array<float, 4>& clearColour = {0, 0, 0, 1}) const;

    // Whether a frame may show a still picture: only scene passes (no overlay, no crossfade),
    // each at motion 0 and grain 0. Whether it does depends on the scene (twinkles and flicker
    // run at full speed in some scenes), which only drawing it tells.
    static bool mayStandStill(const FramePlan& plan);
    // Whether `next` differs from `earlier` only in the clock, and both may stand still.
    static bool onlyClockDiffers(const FramePlan& earlier, const FramePlan& next);

private:
    struct LayerTexture {
        SlowLayer drawn;
        std::unique_ptr<gpu::FloatTexture> texture;
    };
    void refreshLayers(const FramePlan& plan) const;
    const LayerTexture* layerFor(const PlannedPass& pass) const;

    ProgramLookup programFor_;
    mutable std::vector<LayerTexture> layers_;  // those the last plan asked for
};

}  // namespace nb
