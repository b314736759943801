// The status menu's popup, built as the agent builds it: the state read from the run's settings
// (seeded for each state on top of --config) through the customization store and the stored
// wallpaper choice, then the menu model.

#include "app/SceneChoice.h"
#include "app/StatusMenu.h"
#include "app/StatusMenuModel.h"
#include "notes/CustomizationStore.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QMenu>

namespace {

using nb::DefaultsValue;

// What the user's own choices would have stored for the state.
void seed(const QString& state, nb::Defaults& defaults) {
    if (state != QLatin1String("wallpaperPaused")) return;
    nb::SceneChoice{12, false, std::nullopt}.write(defaults);
    defaults.set(nb::CustomizationStore::excludedScenesKey,
                 DefaultsValue::Array{DefaultsValue(1), DefaultsValue(2), DefaultsValue(3)});
    defaults.set(nb::CustomizationStore::hiddenPacksKey, DefaultsValue::Array{DefaultsValue(1)});
}

nb::StatusMenuState stateFor(const QString& state, nb::ui::ShotContext& context) {
    seed(state, context.defaults);
    nb::FixedClock clock(context.clock.now());
    const nb::CustomizationStore store(context.defaults, clock, context.hub);
    nb::StatusMenuState s = statusMenuState(nb::SceneChoice::read(context.defaults), store);

    // What only the controller knows: per state the edge controls and the user's pause.
    s.edgeHUDEnabled = state == QLatin1String("edgeControls");
    s.userPaused = state == QLatin1String("wallpaperPaused");
    // The controller names the scene as the Wallpaper submenu opens.
    if (auto title = nb::nowShowingTitle(s.sceneIndex, s.userPaused, s.autoCycle)) s.nowShowingTitle = *title;
    return s;
}

nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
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
    menu->setRows(nb::buildStatusMenuModel(stateFor(state, context), actions));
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
