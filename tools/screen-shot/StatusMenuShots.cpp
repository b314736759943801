// The status menu's popup as Qt draws it, built as the agent builds it: the state read from the
// run's settings (seeded for each state on top of --config) through the scene settings store and
// the stored wallpaper choice, then the menu model.

#include "app/controller/SceneChoice.h"
#include "app/controller/StatusMenuModel.h"
#include "app/windows/StatusMenu.h"
#include "notes/SceneSettingsStore.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QMenu>

namespace {

using nb::DefaultsValue;

// The pack states show the first pack's submenu: three of its scenes left out, one of them hovered.
const QString packState = QStringLiteral("pack");
const QString packHoveredState = QStringLiteral("packHovered");
constexpr int shownPack = 0;
constexpr int hoveredScene = 3;

bool isPackState(const QString& state) { return state == packState || state == packHoveredState; }

// What the user's own choices would have stored for the state.
void seed(const QString& state, nb::Defaults& defaults) {
    if (state != QLatin1String("wallpaperPaused") && !isPackState(state)) return;
    nb::SceneChoice{isPackState(state) ? 4 : 12, false, std::nullopt}.write(defaults);
    defaults.set(nb::CustomizationWriter::excludedScenesKey,
                 DefaultsValue::Array{DefaultsValue(1), DefaultsValue(2), DefaultsValue(hoveredScene)});
    if (!isPackState(state))
        defaults.set(nb::CustomizationWriter::hiddenPacksKey, DefaultsValue::Array{DefaultsValue(1)});
}

// The submenu the state shows, as it opens beside the popup; the top menu for the others.
QMenu* shownMenu(const QString& state, const nb::StatusMenu& menu) {
    QString id;
    if (state.startsWith(QLatin1String("wallpaper"))) id = nb::menuId::wallpaper;
    else if (isPackState(state)) id = nb::menuId::packRow(shownPack);
    else return menu.menu();
    QAction* opening = menu.action(id);
    QMenu* shown = opening ? opening->menu() : nullptr;
    // The pointer on a left-out row (the arrow keys highlight it the same way).
    if (shown && state == packHoveredState) shown->setActiveAction(menu.action(nb::menuId::sceneRow(hoveredScene)));
    return shown;
}

nb::StatusMenuState stateFor(const QString& state, nb::ui::ShotContext& context) {
    seed(state, context.defaults);
    nb::CustomizationWriter writer(context.defaults, context.hub);
    const nb::SceneSettingsStore store(writer);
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
    shot.widget = shownMenu(state, *menu);
    if (shot.widget) shot.widget->adjustSize();
    shot.naturalSize = true;
    return shot;
}

const nb::ui::ScreenRegistration registration{
    {QStringLiteral("statusMenu"), {QStringLiteral("default"), QStringLiteral("edgeControls"), QStringLiteral("wallpaper"),
      QStringLiteral("wallpaperPaused"), packState, packHoveredState}, build}};

}  // namespace
