/*
 * Connects the tray item to the menu model. Each model() call gathers the current state and a
 * fresh set of actions and builds the whole row tree from them. rebuild() replaces the item's
 * rows, while refresh() and menuWillOpen() send the new tree as an update to the existing ones.
 * Rows reach the controller through a QPointer, so one that outlives it does nothing when clicked.
 */
#include "app/controller/StatusMenuController.h"

#include "app/controller/RealmRoute.h"
#include "app/controller/SceneSelection.h"
#include "app/controller/WallpaperSet.h"
#include "notes/NoteStore.h"
#include "notes/SceneSettingsStore.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"

#include <QPointer>

namespace nb {

StatusMenuController::StatusMenuController(Services services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {}

void StatusMenuController::build() {
    // A tray that starts later (a panel still starting with the session) still docks the item.
    if (!s_.item.create(statusTitle(0)))
        logLine(QStringLiteral("Nimbrelune: no system tray is running yet; the status menu shows once one starts"));
    // The item holds on to this handler and may outlast the controller; the pointer turns null
    // when the controller is destroyed.
    QPointer<StatusMenuController> self(this);
    s_.item.setMenuWillOpen([self](const QString& id) {
        if (self) self->menuWillOpen(id);
    });
    rebuild();
}

StatusMenuState StatusMenuController::state() const {
    StatusMenuState st = statusMenuState(s_.scenes.choice(), s_.sceneSettings);
    st.userPaused = s_.wallpapers.userPaused();
    st.pauseWhenAppActive = s_.wallpapers.pauseWhenAppActive();
    st.nowShowingTitle = nowShowingTitle_;
    // Calling an empty std::function throws, so a missing callback is tested first and reads as
    // switched off.
    st.edgeHUDEnabled = s_.edgeHUDEnabled && s_.edgeHUDEnabled();
    return st;
}

StatusMenuActions StatusMenuController::actions() {
    QPointer<StatusMenuController> self(this);
    // Passes the controller in at click time, so the row's function looks up services such as the
    // studio then and can skip one that is null.
    auto call = [self](auto fn) {
        return [self, fn] {
            if (self) fn(*self);
        };
    };
    auto callWith = [self](auto fn) {
        return [self, fn](int v) {
            if (self) fn(*self, v);
        };
    };
    auto studio = [call](StudioScreen screen) {
        return call([screen](StatusMenuController& m) {
            if (m.s_.studio) m.s_.studio->show(screen);
        });
    };
    StatusMenuActions a;
    a.openBinaural = studio(StudioScreen::binaural);
    a.openVideoExport = studio(StudioScreen::videoExport);
    a.openPlanner = studio(StudioScreen::planner);
    a.openSettings = studio(StudioScreen::settings);
    a.openQuestPanel = call([](StatusMenuController& m) {
        if (m.s_.realm) m.s_.realm->showQuestLedger();
    });
    a.openWizardGate = call([](StatusMenuController& m) { m.s_.realmRoute.openWizardGate(); });
    a.leaveRealm = call([](StatusMenuController& m) { m.s_.realmRoute.leaveRealm(); });
    a.toggleEdgeHUD = call([](StatusMenuController& m) {
        if (m.s_.toggleEdgeHUD) m.s_.toggleEdgeHUD();
    });
    a.quit = call([](StatusMenuController& m) {
        if (m.s_.quit) m.s_.quit();
    });
    a.selectCycleMode = callWith([](StatusMenuController& m, int tag) { m.s_.scenes.selectCycleMode(tag); });
    a.cyclePack = callWith([](StatusMenuController& m, int pack) { m.s_.scenes.cyclePack(pack); });
    // The exclusion is changed first, because pushCycleScenes() computes the pool from it. That
    // call does not report a menu change, so the marks are refreshed here; selectCycleMode(),
    // cyclePack() and select() report one themselves.
    a.togglePackExcluded = callWith([](StatusMenuController& m, int pack) {
        m.s_.sceneSettings.togglePackExcluded(pack);
        m.s_.scenes.pushCycleScenes();
        m.refresh();
    });
    // Hiding a pack takes rows out of the menu, which needs a rebuild and not just new marks.
    a.togglePackHidden = callWith([](StatusMenuController& m, int pack) {
        m.s_.sceneSettings.togglePackHidden(pack);
        m.rebuildSoon();
    });
    a.selectScene = callWith([](StatusMenuController& m, int scene) { m.s_.scenes.select(scene); });
    a.toggleSceneExcluded = callWith([](StatusMenuController& m, int scene) {
        m.s_.sceneSettings.toggleSceneExcluded(scene);
        m.s_.scenes.pushCycleScenes();
        m.refresh();
    });
    a.showHiddenPacks = call([](StatusMenuController& m) { m.showHiddenPacks(); });
    a.toggleFocusPause = call([](StatusMenuController& m) { m.s_.wallpapers.toggleFocusPause(); });
    a.togglePause = call([](StatusMenuController& m) { m.s_.wallpapers.togglePause(); });
    return a;
}

std::vector<MenuRow> StatusMenuController::model() { return buildStatusMenuModel(state(), actions()); }

void StatusMenuController::rebuild() {
    // Back to the plain heading; the scene's name is filled in when the wallpaper submenu is about
    // to open.
    nowShowingTitle_ = QStringLiteral("Now Showing");
    s_.item.setMenu(model());
}

void StatusMenuController::rebuildSoon() {
    // The open menu is closed first and given 0.15 seconds before its rows are replaced.
    s_.item.closeMenu();
    QPointer<StatusMenuController> self(this);
    s_.queue.after(0.15, this, [self] {
        if (self) self->rebuild();
    });
}

// Opening the wallpaper submenu looks up the scene on show, which auto-cycle may have moved on
// since the last update. With no title for that scene the previous heading stays. The rows are
// updated whichever submenu opens.
void StatusMenuController::menuWillOpen(const QString& id) {
    if (id == menuId::wallpaper)
        if (auto title = nowShowingTitle(s_.scenes.displayedScene(), s_.wallpapers.userPaused(), s_.scenes.autoCycle()))
            nowShowingTitle_ = *title;
    s_.item.updateMenu(model());
}

void StatusMenuController::refresh() {
    if (s_.item.hasMenu()) s_.item.updateMenu(model());
}

void StatusMenuController::refreshTitle() { s_.item.setTitle(statusTitle(s_.notes.dueReminderCount())); }

void StatusMenuController::showHiddenPacks() {
    // The pack rows come back and the row that was clicked goes, hence the rebuild.
    s_.sceneSettings.setHiddenPacks({});  // saves
    rebuild();
}

}  // namespace nb
