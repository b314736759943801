#pragma once
// The scene choice as the wallpapers follow it: the chosen scene, auto-cycle and cycle pack
// (SceneChoice.h, stored whenever the user chooses), handed to every wallpaper's renderer; the cycle
// pool; the next scene; and the choice the wallpaper goes back to when it leaves the realm. Main
// thread only.

#include "app/controller/SceneChoice.h"

#include <functional>
#include <optional>
#include <vector>

namespace nb {

class Defaults;
class RealmWindows;
class SceneRenderer;
class SceneSettingsStore;
class SoundSignal;
class WallpaperSet;

class SceneSelection {
public:
    struct Services {
        Defaults& defaults;
        SceneSettingsStore& sceneSettings;
        WallpaperSet& wallpapers;
        RealmWindows* realm = nullptr;  // whose ball goes when the choice leaves the realm
        SoundSignal* sound = nullptr;   // what the scenes react to (nothing without)
        std::function<void()> updateBall;   // the realm's ball follows the scene shown
        std::function<void()> menuChanged;  // the status menu shows the choice
    };

    // Reads the stored choice.
    explicit SceneSelection(Services services);

    // A new renderer on the choice, the cycle pool and the scene settings.
    void setUp(SceneRenderer& renderer);

    // The user's choices, stored: one scene (auto-cycle off), or a cycle mode (the menu's tag: −1
    // every scene, −2 off, else a pack), or cycling through one pack.
    void select(int scene);
    void selectCycleMode(int tag);
    void cyclePack(int pack);
    // The next scene in catalogue order with auto-cycle off, and auto-cycle turned over (not stored).
    void next();
    void toggleAutoCycle();
    // The cycle pool anew on every renderer (after a scene or pack was excluded).
    void pushCycleScenes();
    std::vector<int> cycleScenes() const;

    // The realm's side: a scene selected from it keeps the choice before the realm to go back to;
    // going back restores that choice (every scene cycling without one), stored.
    void selectFromRealm(int scene);
    void returnFromRealm();
    // The quest director's scene on every wallpaper (auto-cycle off), and the scene put back as the
    // wallpaper cycles on; neither is stored.
    void showOnWallpaper(int scene);
    void restoreOnWallpaper(int scene);

    const SceneChoice& choice() const { return choice_; }
    int sceneIndex() const { return choice_.sceneIndex; }
    bool autoCycle() const { return choice_.autoCycle; }
    std::optional<int> cyclePackIndex() const { return choice_.cyclePackIndex; }
    std::optional<SceneChoice> wallpaperReturn() const { return wallpaperReturn_; }
    // The scene the first wallpaper shows, else the chosen one.
    int displayedScene() const;

private:
    void persist();
    // Every renderer on the chosen scene, cycling as chosen.
    void pushScene();

    Services s_;
    SceneChoice choice_;
    std::optional<SceneChoice> wallpaperReturn_;
};

}  // namespace nb
