#include "scenes/SceneExecutor.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace nb {
namespace {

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

}  // namespace

bool SceneExecutor::mayStandStill(const FramePlan& plan) {
    return !plan.passes.empty() && std::all_of(plan.passes.begin(), plan.passes.end(), [](const PlannedPass& pass) {
        return pass.pipeline.kind == PipelineRef::Kind::Scene && pass.uniforms && pass.uniforms->motion == 0 &&
               pass.uniforms->grain == 0;
    });
}

bool SceneExecutor::onlyClockDiffers(const FramePlan& earlier, const FramePlan& next) {
    if (earlier.passes.size() != next.passes.size() || !mayStandStill(earlier) || !mayStandStill(next)) return false;
    for (std::size_t i = 0; i < next.passes.size(); ++i) {
        const PlannedPass& a = earlier.passes[i];
        const PlannedPass& b = next.passes[i];
        Uniforms clockless = *b.uniforms;
        clockless.time = a.uniforms->time;
        if (!(a.pipeline == b.pipeline) || !(clockless == *a.uniforms) || a.buffer != b.buffer) return false;
    }
    return true;
}

void SceneExecutor::draw(const FramePlan& plan, const gpu::FramebufferRef& target,
                         const std::array<float, 4>& clearColour) const {
    gpu::beginPass(target);
    gpu::clear(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    for (const PlannedPass& pass : plan.passes) {
        const EntryProgram& p = programFor_(pass.pipeline);
        if (!p.program) continue;
        glUseProgram(p.program);
        if (pass.uniforms) setUniforms(p, *pass.uniforms);
        if (!pass.buffer.empty()) {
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
