/*
 * Renders one catalogue scene off screen and hands it back as a QImage. Control runs straight
 * down: check the index, make the share group's context current, create the target, link the
 * programs, build a plan of one pass, draw it, read the pixels back, delete the programs. The
 * context has to be current before the target and the programs are made, and a step that fails
 * ends the call with nothing.
 */
#include "scenes/SceneStill.h"

#include "platform/GpuContext.h"
#include "platform/GpuProgram.h"
#include "platform/GpuTarget.h"
#include "scenes/SceneExecutor.h"
#include "scenes/SceneRenderer.h"
#include "scenes/SceneShaders.h"

namespace nb {

std::optional<QImage> renderSceneStill(const SceneStillRequest& request, QString* error) {
    if (request.sceneIndex < 0 || request.sceneIndex >= catalogue::sceneCount) {
        if (error) *error = QStringLiteral("no scene %1 (0 to %2)").arg(request.sceneIndex).arg(catalogue::sceneCount - 1);
        return std::nullopt;
    }
    gpu::ShareGroup* group = gpu::ShareGroup::instance(error);
    if (!group) return std::nullopt;
    if (!group->makeCurrent()) {
        if (error) *error = QStringLiteral("the GPU context cannot be made current");
        return std::nullopt;
    }
    auto target = gpu::RenderTarget::create(request.width, request.height, gpu::RenderTarget::Format::RGBA8, error);
    if (!target) return std::nullopt;
    SceneShaderLibrary* library = SceneShaderLibrary::shared({}, error);
    if (!library) return std::nullopt;
    const bool quest = SceneLibrary::isQuestScene(request.sceneIndex);
    const QuestBuffer& words = request.quest ? *request.quest : SceneLibrary::posterQuestBuffer();
    const EntryForm form =
        SceneLibrary::isPosterView(request.sceneIndex, words) ? EntryForm::Poster : EntryForm::Full;
    // The scene, drawn as a wallpaper draws it: with its slow layer when it has one (its form reading the
    // layer, the layer; the scene's own program draws it should the layer fail).
    const SceneInfo& scene = SceneLibrary::scenes()[request.sceneIndex];
    // The order here fixes the indices the draw callback uses below: 0 is the scene's own program,
    // 1 the form that reads the layer, 2 the layer itself. Without a slow layer only 0 exists.
    std::vector<QString> entries = {scene.fragment};
    if (scene.slowLayer) entries.insert(entries.end(), {scene.slowLayer->layered, scene.slowLayer->entry});
    std::vector<EntryProgram> programs = library->link(entries, error, form);
    if (programs.empty()) return std::nullopt;

    Uniforms u = request.uniforms;
    u.res[0] = float(request.width);
    u.res[1] = float(request.height);
    std::vector<float> buffer;
    // Words 0 to 2 are overwritten with the size and time of the uniforms, so the two inputs agree
    // whatever the request carried. Other scenes pass an empty buffer.
    if (quest) {
        buffer.assign(words.begin(), words.end());
        buffer[0] = u.res[0];
        buffer[1] = u.res[1];
        buffer[2] = u.time;
    }
    FramePlan plan;
    plan.passes.push_back({{PipelineRef::Kind::Scene, request.sceneIndex}, u, std::move(buffer)});
    SceneRenderer::planSlowLayer(plan.passes.back());
    SceneExecutor([&](const PipelineRef& ref) -> const EntryProgram& {
        if (ref.kind == PipelineRef::Kind::SceneLayer) return programs[2];
        return ref.layered ? programs[1] : programs[0];
    }).draw(plan, target->ref());
    QImage image = target->readImage();
    // Deleted before the null check, so a failed readback frees them too.
    for (const EntryProgram& p : programs) gpu::deleteProgram(p.program);
    if (image.isNull()) {
        if (error) *error = QStringLiteral("out of memory for a %1x%2 picture").arg(request.width).arg(request.height);
        return std::nullopt;
    }
    return image;
}

}  // namespace nb
