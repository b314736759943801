/*
 * Draws a frame plan pass by pass into a framebuffer, keeping the textures of slow layers from one
 * plan to the next. draw first has refreshLayers bring the kept textures in line with the plan,
 * then clears the target and draws the passes in order, with layerFor finding the texture a pass
 * samples. A layer that cannot be made is missing from the list, and its pass falls back to the
 * unlayered program. The static functions compare plans without drawing and need no GL context.
 */
#include "scenes/SceneExecutor.h"

#include "platform/GpuContext.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace nb {
namespace {

// glUniform calls write to the program in use, so `p` must have been made current with
// glUseProgram first.
void setUniforms(const EntryProgram& p, const Uniforms& u) {
    glUniform2f(p.res, u.res[0], u.res[1]);
    glUniform1f(p.time, u.time);
    glUniform1f(p.motion, u.motion);
    glUniform1f(p.grain, u.grain);
    glUniform1f(p.tod, u.tod);
    glUniform1f(p.alpha, u.alpha);
    glUniform1i(p.transitionType, u.transitionType);
    glUniform1f(p.transitionProg, u.transitionProg);
    glUniform1f(p.bright, u.bright);
    glUniform1f(p.contrast, u.contrast);
    glUniform1f(p.sat, u.sat);
    glUniform1f(p.hue, u.hue);
    glUniform1f(p.aGlow, u.aGlow);
}

// Ignores the clock and the other controls. Equal resolution and margin mean equal texture size,
// so a match can be drawn over without a new allocation.
bool sameLayerPlace(const SlowLayer& a, const SlowLayer& b) {
    return a.pipeline == b.pipeline && a.margin == b.margin && a.uniforms.res[0] == b.uniforms.res[0] &&
           a.uniforms.res[1] == b.uniforms.res[1];
}

}  // namespace

SceneExecutor::SceneExecutor(ProgramLookup lookup) : programFor_(std::move(lookup)) {}

// The lookup holds a reference, so `pipelines` must outlive the executor.
SceneExecutor::SceneExecutor(const ScenePipelines& pipelines)
    : programFor_([&pipelines](const PipelineRef& ref) -> const EntryProgram& { return pipelines.program(ref); }) {}

SceneExecutor::~SceneExecutor() {
    // With a context current, or no layers, there is nothing to prepare: the members' own
    // destruction frees the textures after this body.
    if (layers_.empty() || gpu::currentContextKey()) return;
    // The textures belong to the share group, so any of its contexts deletes them; with none left (the
    // process is ending) they are left to go with it.
    gpu::ShareGroup* group = gpu::ShareGroup::instance();
    // release() gives up each pointer without running the texture's destructor, which would have
    // no context to delete in.
    if (!group || !group->makeCurrent())
        for (LayerTexture& layer : layers_) (void)layer.texture.release();
}

bool SceneExecutor::mayStandStill(const FramePlan& plan) {
    // The explicit test makes an empty plan false; all_of alone would give true.
    return !plan.passes.empty() && std::all_of(plan.passes.begin(), plan.passes.end(), [](const PlannedPass& pass) {
        return pass.pipeline.kind == PipelineRef::Kind::Scene && pass.uniforms && pass.uniforms->motion == 0 &&
               pass.uniforms->grain == 0;
    });
}

bool SceneExecutor::onlyClockDiffers(const FramePlan& earlier, const FramePlan& next) {
    // mayStandStill also guarantees that each pass has uniforms, which the loop dereferences
    // unchecked.
    if (earlier.passes.size() != next.passes.size() || !mayStandStill(earlier) || !mayStandStill(next)) return false;
    for (std::size_t i = 0; i < next.passes.size(); ++i) {
        const PlannedPass& a = earlier.passes[i];
        const PlannedPass& b = next.passes[i];
        // Copies the uniforms, levels the clock and compares the whole, so a difference in another
        // compared field counts. Times 3.0 and 3.5 with the rest equal pass; a different `bright`
        // as well does not.
        Uniforms clockless = *b.uniforms;
        clockless.time = a.uniforms->time;
        std::optional<SlowLayer> layer = b.layer;
        // The layer runs on its own clock, which is levelled too. If just one side has a layer,
        // the comparison below fails.
        if (layer && a.layer) layer->uniforms.time = a.layer->uniforms.time;
        if (!(a.pipeline == b.pipeline) || !(clockless == *a.uniforms) || a.buffer != b.buffer || layer != a.layer)
            return false;
    }
    return true;
}

void SceneExecutor::refreshLayers(const FramePlan& plan) const {
    std::vector<LayerTexture> kept;
    for (const PlannedPass& pass : plan.passes) {
        if (!pass.layer) continue;
        const SlowLayer& layer = *pass.layer;
        LayerTexture entry;
        // The texture test skips entries already moved out in this loop, so two passes with layers
        // in the same place don't claim one texture; the second gets its own.
        const auto same = std::find_if(layers_.begin(), layers_.end(), [&](const LayerTexture& l) {
            return l.texture && sameLayerPlace(l.drawn, layer);
        });
        if (same != layers_.end()) entry = std::move(*same);
        // Full equality, clock included, means that the texture already holds this picture and
        // needs no draw.
        if (entry.texture && entry.drawn == layer) {
            kept.push_back(std::move(entry));
            continue;
        }
        const EntryProgram& p = programFor_(layer.pipeline);
        // Dropping the entry here frees its texture and leaves the layer off the list, so layerFor
        // finds none and the pass is drawn unlayered.
        if (!p.program) continue;
        // The margin is added on both sides: 1920 x 1080 with a margin of 16 gives 1952 x 1112. A
        // reused texture has this size already.
        if (!entry.texture)
            entry.texture = gpu::FloatTexture::create(int(layer.uniforms.res[0]) + 2 * layer.margin,
                                                      int(layer.uniforms.res[1]) + 2 * layer.margin, nullptr);
        const bool drawn = entry.texture && entry.texture->drawInto([&](const gpu::FramebufferRef& into) {
            gpu::beginPass(into);
            gpu::setOpaque(true);  // the channels as the layer returns them
            glUseProgram(p.program);
            setUniforms(p, layer.uniforms);
            glUniform2f(p.layerFrame, layer.uniforms.time, float(layer.margin));
            gpu::drawFullScreenTriangle();
        });
        // After a failed draw the texture's contents can't be relied on, so it is not kept.
        if (!drawn) continue;
        // Set after the draw succeeded, so that `drawn` describes what the texture holds; both
        // reuse and layerFor depend on that.
        entry.drawn = layer;
        kept.push_back(std::move(entry));
    }
    // Textures that this plan did not ask for are destroyed with the old list, so the context must
    // still be current.
    layers_ = std::move(kept);
}

const SceneExecutor::LayerTexture* SceneExecutor::layerFor(const PlannedPass& pass) const {
    if (!pass.layer) return nullptr;
    // The pointer refers into layers_ and holds until the next refreshLayers replaces the list.
    for (const LayerTexture& l : layers_)
        if (l.drawn == *pass.layer) return &l;
    return nullptr;
}

void SceneExecutor::draw(const FramePlan& plan, const gpu::FramebufferRef& target,
                         const std::array<float, 4>& clearColour) const {
    // Comes before beginPass(target), because drawing a layer begins a pass on a framebuffer of
    // its own.
    refreshLayers(plan);
    gpu::beginPass(target);
    gpu::clear(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    for (const PlannedPass& pass : plan.passes) {
        // A layered form reads nothing but its layer: without one the scene's own program draws it all.
        const LayerTexture* layer = layerFor(pass);
        PipelineRef ref = pass.pipeline;
        if (!layer) ref.layered = false;
        const EntryProgram& p = programFor_(ref);
        if (!p.program) continue;
        glUseProgram(p.program);
        // A first scene pass at alpha 1 covers the clear colour whole, so blending would give its own
        // colours: it is drawn without (a software rasteriser would read the target back at every pixel).
        const bool opaque = &pass == &plan.passes.front() && pass.pipeline.kind == PipelineRef::Kind::Scene &&
                            pass.uniforms && pass.uniforms->alpha == 1;
        // Set for each pass, since the state carries over: a layer draw or an opaque first pass
        // would otherwise leave blending off for the passes above it.
        gpu::setOpaque(opaque);
        if (pass.uniforms) setUniforms(p, *pass.uniforms);
        if (layer) {
            layer->texture->bindForSampling(0);
            // The same clock and margin as when the layer was drawn, as layerFor matched on both.
            glUniform2f(p.layerFrame, layer->drawn.uniforms.time, float(layer->drawn.margin));
        }
        if (!pass.buffer.empty()) {
            // Scene passes keep this default; the two overlay kinds read their words from other
            // uniforms.
            int location = p.questBuf;
            if (pass.pipeline.kind == PipelineRef::Kind::LightNetworkLook) location = p.lnBuf;
            else if (pass.pipeline.kind == PipelineRef::Kind::PortalBlip) location = p.portalBuf;
            glUniform1fv(location, GLsizei(pass.buffer.size()), pass.buffer.data());
        }
        gpu::drawFullScreenTriangle();
    }
    glUseProgram(0);
}

}  // namespace nb
