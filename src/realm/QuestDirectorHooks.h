#pragma once
// What the quest director is handed by the application controller: the eight hooks through which
// it reaches the wallpaper, the banner and the note overlays, and the small interface through
// which it reaches each scene renderer.

#include "realm/ZizadoruvBannerQueue.h"
#include "scenes/SceneLibrary.h"

#include <QString>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace nb {

class SceneRenderer;

// One wallpaper renderer as the director sees it.
class QuestRenderTarget {
public:
    virtual ~QuestRenderTarget() = default;
    // Replaces the renderer's quest buffer whole.
    virtual void setQuestBuffer(const QuestBuffer& words) = 0;
    virtual float journeyMotion() const = 0;
    virtual void setJourneyMotion(float factor) = 0;
    virtual int displayedSceneIndex() const = 0;
};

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

using RenderTargetList = std::function<std::vector<QuestRenderTarget*>()>;

// A `renderers` hook over a list of scene renderers: one adapter per renderer, kept while that
// renderer is listed and dropped once it is not.
RenderTargetList sceneRendererHook(std::function<std::vector<SceneRenderer*>()> renderers);

struct DirectorHooks {
    // The wallpaper's renderers, one per screen.
    RenderTargetList renderers;
    // The scene now displayed; -1 when there is none.
    std::function<int()> displayedScene;
    // Shows this scene on every screen (a celebration on the quest's own map, the way to the mines);
    // the director refreshes the quest buffers itself.
    std::function<void(int scene)> showScene;
    // Returns the wallpaper to this scene and to the controller's own cycling.
    std::function<void(int scene)> restoreScene;
    // Speaks as "The Zizadoruv".
    std::function<void(const QString& text, const BannerActions& actions)> showBanner;
    // Speaks under another name ("Tolliver").
    std::function<void(const QString& speaker, const QString& text, const BannerActions& actions)> showBannerAs;
    // Redraws every note overlay.
    std::function<void()> reloadNotes;
    // Whether the user can see a realm scene on the desktop now.
    std::function<bool()> desktopVisible;
};

}  // namespace nb
