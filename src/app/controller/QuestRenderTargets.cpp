/*
 * Lets the quest director drive scene renderers through its own target interface. Each call of the
 * hook lists the renderers afresh, drops the adapters of those gone and returns the others in
 * listed order. The returned pointers belong to the adapter map, so a later call may invalidate
 * them.
 */
#include "app/controller/QuestRenderTargets.h"

#include "scenes/SceneRenderer.h"

#include <set>

namespace nb {

void SceneRendererTarget::setQuestBuffer(const QuestBuffer& words) { renderer_->setQuestBuffer(words); }

void SceneRendererTarget::setJourneyMotion(float factor) {
    motion_ = factor;
    renderer_->setJourneyMotion(factor);
}

int SceneRendererTarget::displayedSceneIndex() const { return renderer_->displayedSceneIndex(); }

RenderTargetList sceneRendererHook(std::function<std::vector<SceneRenderer*>()> renderers) {
    // Shared because std::function needs a copyable target, which a map of unique_ptr is not;
    // copies of the hook then use the same adapters.
    auto adapters = std::make_shared<std::map<SceneRenderer*, std::unique_ptr<SceneRendererTarget>>>();
    return [renderers = std::move(renderers), adapters]() {
        std::vector<QuestRenderTarget*> out;
        if (!renderers) return out;
        const std::vector<SceneRenderer*> listed = renderers();
        const std::set<SceneRenderer*> live(listed.begin(), listed.end());
        std::erase_if(*adapters, [&](const auto& entry) { return !live.count(entry.first); });
        for (SceneRenderer* r : listed) {
            if (!r) continue;
            auto& adapter = (*adapters)[r];
            if (!adapter) adapter = std::make_unique<SceneRendererTarget>(*r);
            out.push_back(adapter.get());
        }
        return out;
    };
}

}  // namespace nb
