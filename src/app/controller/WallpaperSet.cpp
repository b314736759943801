/*
 * Keeps one renderer and surface pair for each screen where both could be made, and passes the
 * pause rule's verdict on to them. Building, sleep, wake and the two toggles each change the list
 * or a flag and then run applyPauseState, which gathers the flags, asks decidePause and applies
 * the answer by position in the list. That pass also notices scene changes on paused views, so
 * code that switches a scene has to end in it.
 */
#include "app/controller/WallpaperSet.h"

#include "app/controller/PauseRule.h"
#include "app/controller/SceneChoice.h"
#include "notes/DesktopModes.h"
#include "platform/Log.h"
#include "scenes/SceneRenderer.h"

namespace nb {

WallpaperSet::WallpaperSet(Services services, bool noPause)
    : s_(std::move(services)), noPause_(noPause), pauseWhenAppActive_(!noPause) {}

WallpaperSet::~WallpaperSet() = default;  // here, where SceneRenderer is a complete type

void WallpaperSet::build() {
    // Clearing the old pairs first makes a repeated build replace the wallpapers instead of adding
    // a second set.
    tearDown();
    for (const ScreenInfo& screen : s_.host.screens()) {
        std::unique_ptr<SceneRenderer> renderer = s_.host.makeRenderer();
        if (!renderer) {
            logLine(QStringLiteral("Nimbrelune: renderer init failed"));
            continue;
        }
        if (s_.setUp) s_.setUp(*renderer);
        std::unique_ptr<WallpaperSurface> surface = s_.host.present(screen, *renderer, renderScale);
        if (!surface) {
            logLine(QStringLiteral("Nimbrelune: renderer init failed"));
            continue;
        }
        // Only complete pairs enter the list, so a position in it is not a screen number: if the
        // second of three screens fails, entry 1 belongs to the third.
        wallpapers_.push_back({std::move(renderer), std::move(surface)});
    }
    // The overlays reloaded while they were built did not know the first screen's scene yet.
    for (WallpaperSurface* s : surfaces()) s->reloadNotes();
    // New entries start with drawnScene at −1, so a view that is paused from the start still gets
    // its first redraw here.
    applyPauseState();
}

void WallpaperSet::tearDown() {
    // Surfaces are paused while their renderers still exist; only then are the pairs destroyed.
    for (Wallpaper& w : wallpapers_) w.surface->setPaused(true);
    wallpapers_.clear();
}

std::vector<SceneRenderer*> WallpaperSet::renderers() const {
    std::vector<SceneRenderer*> out;
    for (const Wallpaper& w : wallpapers_) out.push_back(w.renderer.get());
    return out;
}

std::vector<WallpaperSurface*> WallpaperSet::surfaces() const {
    std::vector<WallpaperSurface*> out;
    for (const Wallpaper& w : wallpapers_) out.push_back(w.surface.get());
    return out;
}

std::vector<const WallpaperSurface*> WallpaperSet::constSurfaces() const {
    std::vector<const WallpaperSurface*> out;
    for (const Wallpaper& w : wallpapers_) out.push_back(w.surface.get());
    return out;
}

int WallpaperSet::firstRendererScene() const {
    return wallpapers_.empty() ? -1 : wallpapers_.front().renderer->displayedSceneIndex();
}

bool WallpaperSet::showsRealmScene() const {
    return isRealmScene(firstRendererScene());
}

bool WallpaperSet::desktopIsForeground() { return s_.host.desktopIsForeground(constSurfaces()); }

void WallpaperSet::applyPauseState() {
    PauseInputs in;
    in.noPause = noPause_;
    in.userPaused = userPaused_;
    in.displaysAsleep = displaysAsleep_;
    in.studioShowsSettings = s_.studio && s_.studio->showsSettings();
    in.editModeOn = s_.modes.editModeOn();
    in.realmWindowVisible = s_.realm && s_.realm->anyVisible();
    in.pauseWhenAppActive = pauseWhenAppActive_;
    in.viewCount = int(wallpapers_.size());
    // The two window checks are passed as callables, which leaves it to decidePause whether the
    // host is asked at all.
    const PauseDecision decision = decidePause(
        in, [this] { return desktopIsForeground(); }, [this] { return s_.host.surfacesVisible(constSurfaces()); });
    if (decision.updatesBall && s_.updateBall) s_.updateBall();
    for (size_t i = 0; i < wallpapers_.size() && i < decision.paused.size(); ++i) {
        Wallpaper& w = wallpapers_[i];
        w.surface->setPaused(decision.paused[i]);
        // Every change of scene ends here: a paused view draws the new one once, then keeps it.
        const int scene = w.renderer->displayedSceneIndex();
        // A paused view going from scene 3 to 5 is redrawn once; the next pass finds 5 in
        // drawnScene and leaves it alone. Running views update drawnScene too, so pausing without
        // a scene change needs no redraw.
        if (decision.paused[i] && scene != w.drawnScene) w.surface->redraw();
        w.drawnScene = scene;
    }
}

void WallpaperSet::sleepNow() {
    displaysAsleep_ = true;
    applyPauseState();
}

void WallpaperSet::wakeNow() {
    displaysAsleep_ = false;
    applyPauseState();
}

void WallpaperSet::togglePause() {
    userPaused_ = !userPaused_;
    // The flag is flipped before this call, so a menu rebuilt from it reads the new choice.
    if (s_.menuChanged) s_.menuChanged();
    applyPauseState();
}

void WallpaperSet::toggleFocusPause() {
    pauseWhenAppActive_ = !pauseWhenAppActive_;
    if (s_.menuChanged) s_.menuChanged();
    applyPauseState();
}

}  // namespace nb
