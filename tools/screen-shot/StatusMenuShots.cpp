// The status menu's popup, built from the menu model as the tray shows it.

#include "app/StatusMenu.h"
#include "app/StatusMenuModel.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QMenu>

namespace {

nb::StatusMenuState stateFor(const QString& state) {
    nb::StatusMenuState s;
    s.hasStudio = s.hasQuestLedger = s.hasWizardRealm = s.hasEdgeControls = true;
    s.nowShowingTitle = QStringLiteral("Now Showing: Rain on the Lanterns");
    if (state == QLatin1String("edgeControls")) {
        s.edgeHUDEnabled = true;
        s.hasWizardRealm = false;
    } else if (state == QLatin1String("wallpaperPaused")) {
        s.userPaused = true;
        s.autoCycle = false;
        s.sceneIndex = 12;
        s.excludedScenes = {1, 2, 3};
        s.hiddenPacks = {1};
    }
    return s;
}

nb::ui::Shot build(const QString& state, nb::ui::ShotContext&) {
    auto menu = std::make_shared<nb::StatusMenu>();
    // Every action present, so every row is enabled as in the running program; none does anything here.
    nb::StatusMenuActions actions;
    auto nothing = [] {};
    auto nothingFor = [](int) {};
    actions.openBinaural = actions.openVideoExport = actions.openQuestPanel = actions.openWizardGate = nothing;
    actions.openPlanner = actions.openSettings = actions.toggleEdgeHUD = actions.quit = nothing;
    actions.showHiddenPacks = actions.toggleFocusPause = actions.togglePause = nothing;
    actions.selectCycleMode = actions.cyclePack = actions.togglePackExcluded = actions.togglePackHidden = nothingFor;
    actions.selectScene = actions.toggleSceneExcluded = nothingFor;
    menu->setRows(nb::buildStatusMenuModel(stateFor(state), actions));
    nb::ui::Shot shot;
    shot.owner = menu;
    // The wallpaper states show the Wallpaper submenu, as it opens beside the popup.
    QMenu* shown = menu->menu();
    if (shown && state.startsWith(QLatin1String("wallpaper"))) {
        QAction* wallpaper = menu->action(nb::menuId::wallpaper);
        shown = wallpaper ? wallpaper->menu() : nullptr;
    }
    shot.widget = shown;
    if (shot.widget) shot.widget->adjustSize();
    shot.naturalSize = true;
    return shot;
}

const nb::ui::ScreenRegistration registration{
    {QStringLiteral("statusMenu"), {QStringLiteral("default"), QStringLiteral("edgeControls"), QStringLiteral("wallpaper"),
      QStringLiteral("wallpaperPaused")}, build}};

}  // namespace
