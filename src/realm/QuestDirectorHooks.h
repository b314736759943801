#pragma once
// What the quest director is handed by the application controller: the eight hooks through which
// it reaches the wallpaper, the banner and the note overlays, and the small interface through
// which it reaches each scene renderer (the application adapts its renderers to it).

#include "realm/ZizadoruvBannerQueue.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace nb {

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

using RenderTargetList = std::function<std::vector<QuestRenderTarget*>()>;

struct QuestDirectorHooks {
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
