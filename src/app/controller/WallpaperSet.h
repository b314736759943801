#pragma once
// The wallpapers: one scene renderer and its surface per screen, and the pause rule's glue that
// decides which of them animate (PauseRule.h) from the user's pause, the displays' sleep, what is in
// front and whether the windows can be seen. Main thread only.

#include "app/controller/ShellServices.h"

#include <functional>
#include <memory>
#include <vector>

namespace nb {

class DesktopModes;
class SceneRenderer;

class WallpaperSet {
public:
    static constexpr double renderScale = 0.75;  // drawable size relative to the screen

    struct Services {
        WallpaperHost& host;
        DesktopModes& modes;
        StudioService* studio = nullptr;  // none: the studio never shows its settings
        RealmWindows* realm = nullptr;    // none: no realm window is ever up
        std::function<void(SceneRenderer&)> setUp;  // a new renderer's scene, cycle and looks
        std::function<void()> updateBall;           // the pause rule's ordinary case refreshes the realm's ball
        std::function<void()> menuChanged;          // the status menu shows the pause choices
    };

    // `noPause` (NB_NO_PAUSE being "1") keeps every wallpaper animating and starts with the focus
    // pause off.
    WallpaperSet(Services services, bool noPause);
    ~WallpaperSet();

    // One wallpaper per screen of the host, anew (a screen whose renderer or window fails gets none).
    void build();
    void tearDown();
    void applyPauseState();
    bool desktopIsForeground();
    void sleepNow();
    void wakeNow();
    void togglePause();
    void toggleFocusPause();

    bool noPause() const { return noPause_; }
    bool userPaused() const { return userPaused_; }
    bool displaysAsleep() const { return displaysAsleep_; }
    bool pauseWhenAppActive() const { return pauseWhenAppActive_; }
    std::vector<SceneRenderer*> renderers() const;
    std::vector<WallpaperSurface*> surfaces() const;
    // The scene the first wallpaper shows, −1 without one.
    int firstRendererScene() const;
    // The first wallpaper shows a realm scene.
    bool showsRealmScene() const;

private:
    struct Wallpaper {
        std::unique_ptr<SceneRenderer> renderer;  // destroyed after the surface that draws it
        std::unique_ptr<WallpaperSurface> surface;
        int drawnScene = -1;  // the scene shown when the pause rule last looked
    };

    std::vector<const WallpaperSurface*> constSurfaces() const;

    Services s_;
    bool noPause_ = false;
    bool userPaused_ = false;
    bool displaysAsleep_ = false;
    bool pauseWhenAppActive_ = true;
    std::vector<Wallpaper> wallpapers_;
};

}  // namespace nb
