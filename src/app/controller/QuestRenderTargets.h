#pragma once
// The wallpaper's scene renderers as the quest director's render targets: the adapter and the
// `renderers` hook the application hands the director.

#include "realm/QuestDirectorHooks.h"

#include <functional>
#include <limits>
#include <vector>

namespace nb {

class SceneRenderer;

// A scene renderer as a render target. The renderer does not report its journey motion, so the
// adapter remembers the last value it wrote; until then it reports NaN, which differs from every
// value, so the first value is always written.
class SceneRendererTarget : public QuestRenderTarget {
public:
    explicit SceneRendererTarget(SceneRenderer& renderer) : renderer_(&renderer) {}
    void setQuestBuffer(const QuestBuffer& words) override;
    float journeyMotion() const override { return motion_; }
    void setJourneyMotion(float factor) override;
    int displayedSceneIndex() const override;

private:
    SceneRenderer* renderer_;
    float motion_ = std::numeric_limits<float>::quiet_NaN();
};

// A `renderers` hook over a list of scene renderers: one adapter per renderer, kept while that
// renderer is listed and dropped once it is not.
RenderTargetList sceneRendererHook(std::function<std::vector<SceneRenderer*>()> renderers);

}  // namespace nb
