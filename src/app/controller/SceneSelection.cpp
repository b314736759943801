/*
 * Holds the one scene choice that the wallpapers follow and hands it to their renderers. A change
 * edits choice_ first and then pushes it: pushScene() sends the scene index and the auto-cycle
 * flag, pushCycleScenes() the flag and the pool. The menu and the ball are told through optional
 * callbacks. wallpaperReturn_ remembers the choice from before the realm and lives only in memory.
 */
#include "app/controller/SceneSelection.h"

#include "app/controller/ShellServices.h"
#include "app/controller/WallpaperSet.h"
#include "notes/SceneSettingsStore.h"
#include "scenes/SceneRenderer.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <algorithm>

namespace nb {
namespace {

int clampScene(int scene) { return std::clamp(scene, 0, catalogue::sceneCount - 1); }

}  // namespace

// choice_ reads through s_.defaults, so s_ must stay declared before it; members are initialised
// in declaration order.
SceneSelection::SceneSelection(Services services)
    : s_(std::move(services)), choice_(SceneChoice::read(s_.defaults)) {}

void SceneSelection::setUp(SceneRenderer& r) {
    r.setSceneIndex(choice_.sceneIndex);
    r.setAutoCycle(choice_.autoCycle);
    r.setCycleScenes(cycleScenes());
    r.setSceneParams(s_.sceneSettings.sceneParams());
    r.setCornerLightningEnabled(s_.sceneSettings.cornerLightningEnabled());
    r.setLightNetworkDesign(s_.sceneSettings.lightNetworkDesign());
    // The renderer goes with the wallpapers, before the stores and the sound it reads.
    r.setAudioTap([&store = s_.sceneSettings, sound = s_.sound]() -> float {
        // The switch and the depth are read at each call, so a changed setting needs no new
        // setUp(). With pulse 0.5, transient 0.5 and depth 1 the result is 0.05 + 0.07 = 0.12.
        if (!store.audioReactEnabled()) return 0;
        const auto [pulse, transient] = sound ? sound->visualSignal() : std::pair<double, double>{0, 0};
        return float((pulse * 0.1 + transient * 0.14) * store.audioReactDepth());
    });
}

void SceneSelection::select(int scene) {
    const bool wasRealm = isRealmScene(choice_.sceneIndex);
    const bool toRealm = isRealmScene(scene);
    if (wasRealm && !toRealm) {
        wallpaperReturn_.reset();
        if (s_.realm) s_.realm->setBallVisible(false);
    } else if (!wasRealm && toRealm && !wallpaperReturn_) {
        // Has to be saved before the fields below are overwritten. A return choice that is already
        // there is kept, as selectFromRealm() may have just set it.
        wallpaperReturn_ = choice_;
    }
    choice_.sceneIndex = scene;
    choice_.autoCycle = false;
    persist();
    pushScene();
    if (s_.menuChanged) s_.menuChanged();
    s_.wallpapers.applyPauseState();
    if (s_.updateBall) s_.updateBall();
}

void SceneSelection::selectCycleMode(int tag) {
    if (tag == -1) {
        choice_.autoCycle = true;
        choice_.cyclePackIndex.reset();
    } else if (tag == -2) {
        // The cycle pack stays as it was, so toggleAutoCycle() later resumes the same pack.
        choice_.autoCycle = false;
    } else {
        choice_.autoCycle = true;
        choice_.cyclePackIndex = tag;
    }
    pushCycleScenes();
    if (s_.menuChanged) s_.menuChanged();
}

void SceneSelection::cyclePack(int pack) {
    choice_.autoCycle = true;
    choice_.cyclePackIndex = pack;
    persist();
    pushCycleScenes();
    if (s_.menuChanged) s_.menuChanged();
}

void SceneSelection::next() {
    choice_.autoCycle = false;
    choice_.sceneIndex = nextSceneIndex(choice_.sceneIndex);
    pushScene();
    if (s_.menuChanged) s_.menuChanged();
    s_.wallpapers.applyPauseState();
}

void SceneSelection::toggleAutoCycle() {
    choice_.autoCycle = !choice_.autoCycle;
    pushCycleScenes();
    if (s_.menuChanged) s_.menuChanged();
}

void SceneSelection::persist() { choice_.write(s_.defaults); }

void SceneSelection::pushScene() {
    for (SceneRenderer* r : s_.wallpapers.renderers()) {
        r->setSceneIndex(choice_.sceneIndex);
        r->setAutoCycle(choice_.autoCycle);
    }
}

std::vector<int> SceneSelection::cycleScenes() const {
    // The nb:: is needed because this member hides the free function of the same name.
    return nb::cycleScenes(choice_.cyclePackIndex, s_.sceneSettings.excludedScenes());
}

void SceneSelection::pushCycleScenes() {
    const std::vector<int> pool = cycleScenes();
    for (SceneRenderer* r : s_.wallpapers.renderers()) {
        r->setAutoCycle(choice_.autoCycle);
        r->setCycleScenes(pool);
    }
    s_.wallpapers.applyPauseState();
}

void SceneSelection::selectFromRealm(int scene) {
    scene = clampScene(scene);
    // Moving between realm scenes keeps the first saved choice. Coming from scene 3 cycling pack
    // 2, two realm scenes in a row still lead back to scene 3 and pack 2.
    if (!isRealmScene(choice_.sceneIndex)) wallpaperReturn_ = choice_;
    choice_.autoCycle = false;
    select(scene);
}

void SceneSelection::returnFromRealm() {
    // None is saved when, for example, the program started with a realm scene as its stored
    // choice.
    const SceneChoice back = wallpaperReturn_.value_or(SceneChoice{0, true, std::nullopt});
    wallpaperReturn_.reset();
    choice_.sceneIndex = isRealmScene(back.sceneIndex) ? 0 : clampScene(back.sceneIndex);
    choice_.autoCycle = back.autoCycle;
    choice_.cyclePackIndex = back.cyclePackIndex;
    persist();
    pushScene();
    pushCycleScenes();
    if (s_.menuChanged) s_.menuChanged();
}

void SceneSelection::showOnWallpaper(int scene) {
    scene = clampScene(scene);
    choice_.sceneIndex = scene;
    // Only the renderers stop cycling; choice_.autoCycle is left alone so that
    // restoreOnWallpaper() can resume it through pushCycleScenes().
    for (SceneRenderer* r : s_.wallpapers.renderers()) {
        r->setSceneIndex(scene);
        r->setAutoCycle(false);
    }
    s_.wallpapers.applyPauseState();
}

void SceneSelection::restoreOnWallpaper(int scene) {
    scene = clampScene(scene);
    choice_.sceneIndex = scene;
    for (SceneRenderer* r : s_.wallpapers.renderers()) r->setSceneIndex(scene);
    pushCycleScenes();
}

int SceneSelection::displayedScene() const {
    const std::vector<SceneRenderer*> shown = s_.wallpapers.renderers();
    return shown.empty() ? choice_.sceneIndex : shown.front()->displayedSceneIndex();
}

}  // namespace nb
