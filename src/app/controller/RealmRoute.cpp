/*
 * Connects the realm's windows, the quest director and the wallpaper. A focus request from a realm
 * window passes through focusScene to the scene selection and then to the director for fresh
 * buffers; the director in turn reaches wallpaper, notes and banner through directorHooks. The
 * director, realm and gate pointers may be null, and the steps that need them are then skipped.
 * The scenes and wallpapers are references and must outlive their use here.
 */
#include "app/controller/RealmRoute.h"

#include "app/controller/QuestRenderTargets.h"
#include "app/controller/RealmRoutes.h"
#include "app/controller/SceneChoice.h"
#include "app/controller/SceneSelection.h"
#include "app/controller/WallpaperSet.h"
#include "scenes/SceneRenderer.h"

#include <QPointer>

namespace nb {

RealmRoute::RealmRoute(Services services, QObject* parent) : QObject(parent), s_(std::move(services)) {}

void RealmRoute::start() {
    // The handlers hold a QPointer instead of this, so one called after the route is destroyed
    // does nothing.
    QPointer<RealmRoute> self(this);
    if (s_.director) {
        // The hooks go in before start, so the director has them from its first step.
        s_.director->setHooks(directorHooks());
        s_.director->start();
    }
    if (s_.realm)
        s_.realm->setFocusHandlers(
            [self](int scene) {
                if (self) self->focusScene(scene, false);
            },
            [self](int scene) {
                if (self) self->focusScene(scene, true);
            });
}

void RealmRoute::focusScene(int scene, bool fromGate) {
    s_.scenes.selectFromRealm(scene);
    // Comes after the selection, so the director refreshes its buffers with the new scene already
    // chosen.
    if (s_.director) s_.director->refreshBuffers();
    if (fromGate) updateBallVisibility();
}

void RealmRoute::leaveRealm() {
    if (s_.realm) s_.realm->dismissBall();
    s_.scenes.returnFromRealm();
    updateBallVisibility();
}

void RealmRoute::updateBallVisibility() {
    if (!s_.realm) return;
    // The tab is the realm's way back to its menu: it stays whenever a realm scene shows, whichever
    // window has the focus (the window managers differ in what they report as active after a panel).
    s_.realm->setBallVisible(s_.wallpapers.showsRealmScene());
}

void RealmRoute::openWizardGate() {
    if (!s_.gate) return;
    // A realm scene already selected is kept; otherwise the entry scene is chosen from the stores
    // before the gate shows.
    if (!isRealmScene(s_.scenes.sceneIndex())) s_.scenes.selectFromRealm(realmEntryScene(s_.campaigns, s_.quests));
    if (!s_.gate->guideOffered()) s_.gate->showGuideOffer();
    else s_.gate->show();
}

QuestDirectorHooks RealmRoute::directorHooks() {
    QPointer<RealmRoute> self(this);
    QuestDirectorHooks h;
    h.renderers =
        sceneRendererHook([self] { return self ? self->s_.wallpapers.renderers() : std::vector<SceneRenderer*>{}; });
    h.displayedScene = [self] { return self ? self->s_.wallpapers.firstRendererScene() : -1; };
    h.showScene = [self](int scene) {
        if (self) self->s_.scenes.showOnWallpaper(scene);
    };
    h.restoreScene = [self](int scene) {
        if (self) self->s_.scenes.restoreOnWallpaper(scene);
    };
    h.showBanner = [self](const QString& text, const BannerActions& actions) {
        if (self && self->s_.speak) self->s_.speak(zizadoruvSpeaker, text, actions);
    };
    h.showBannerAs = [self](const QString& speaker, const QString& text, const BannerActions& actions) {
        if (self && self->s_.speak) self->s_.speak(speaker, text, actions);
    };
    h.reloadNotes = [self] {
        if (!self) return;
        for (WallpaperSurface* s : self->s_.wallpapers.surfaces()) s->reloadNotes();
    };
    // The order of the tests matters: without a realm scene the answer is no even under noPause,
    // while noPause in turn overrides the foreground check, the user's pause and sleeping
    // displays.
    h.desktopVisible = [self] {
        if (!self) return false;
        WallpaperSet& w = self->s_.wallpapers;
        if (!w.showsRealmScene()) return false;
        if (w.noPause()) return true;
        return w.desktopIsForeground() && !w.userPaused() && !w.displaysAsleep();
    };
    return h;
}

}  // namespace nb
