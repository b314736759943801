#pragma once
// The status menu as data: rows with titles, check marks, enabled states and actions, built
// from the controller's state. StatusMenu.h turns the rows into a Qt menu; tests read them.

#include <QString>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace nb {

class SceneSettingsStore;
struct SceneChoice;

// A scene or pack row with a box at its right end: a click on the row performs its primary
// action, a click on the box leaves the scene or pack out (or hides the pack).
struct ExcludableRow {
    QString rowTitle;
    int width = 250;
    int indent = 0;
    bool showArrow = false;
    bool boxAlwaysMinus = false;
    bool excluded = false;
    bool current = false;
    std::function<void()> onPrimary;  // empty: clicks outside the box do nothing
    std::function<void()> onToggleExclude;
};

struct MenuRow {
    enum class Kind { Header, Separator, Action, Submenu, Excludable };

    Kind kind = Kind::Action;
    QString id;        // stable across rebuilds: "scene:3", "cycle:-1", "pause", …
    QString title;     // the menu item's title
    QString shortcut;  // "Ctrl+P"; empty for none
    QString toolTip;
    bool checkable = false;
    bool checked = false;
    bool enabled = true;
    std::optional<int> tag;  // cycle mode rows: −2 "Off", −1 "All Scenes", else the pack
    std::function<void()> action;
    std::vector<MenuRow> children;  // a submenu (also of an excludable pack row)
    std::optional<ExcludableRow> row;

    static MenuRow separator(QString id);
    // Depth-first search by id; null when absent.
    const MenuRow* find(const QString& id) const;
};

const MenuRow* findRow(const std::vector<MenuRow>& rows, const QString& id);

struct StatusMenuState {
    int sceneIndex = 0;
    bool autoCycle = true;
    std::optional<int> cyclePackIndex;
    bool userPaused = false;
    bool pauseWhenAppActive = true;
    std::set<int> excludedScenes;
    std::set<int> hiddenPacks;
    QString nowShowingTitle = QStringLiteral("Now Showing");
    bool edgeHUDEnabled = false;
};

struct StatusMenuActions {
    std::function<void()> openBinaural, openVideoExport, openQuestPanel, openWizardGate, openPlanner, openSettings;
    std::function<void()> leaveRealm;
    std::function<void()> toggleEdgeHUD, quit;
    std::function<void(int tag)> selectCycleMode;
    std::function<void(int pack)> cyclePack;  // primary click of a pack cycle row
    std::function<void(int pack)> togglePackExcluded;
    std::function<void(int pack)> togglePackHidden;
    std::function<void(int scene)> selectScene;
    std::function<void(int scene)> toggleSceneExcluded;
    std::function<void()> showHiddenPacks, toggleFocusPause, togglePause;
};

namespace menuId {
inline const QString wallpaper = QStringLiteral("wallpaper");
inline const QString autoCycle = QStringLiteral("autocycle");
inline const QString nowShowing = QStringLiteral("nowShowing");
inline const QString pause = QStringLiteral("pause");
inline const QString focusPause = QStringLiteral("focusPause");
inline const QString showHidden = QStringLiteral("showHidden");
inline const QString quit = QStringLiteral("quit");
inline const QString leaveRealm = QStringLiteral("leaveRealm");
QString cycleMode(int tag);   // "cycle:<tag>": Off, All Scenes, ▶ Cycle This Pack
QString cyclePackRow(int pack);  // "cyclePack:<pack>" in the Auto-Cycle submenu
QString packRow(int pack);    // "pack:<pack>" in the Scene section
QString sceneRow(int scene);  // "scene:<scene>"
}  // namespace menuId

std::vector<MenuRow> buildStatusMenuModel(const StatusMenuState& state, const StatusMenuActions& actions);

// The menu's state from what is stored: the wallpaper choice and the store's left-out scenes and
// hidden packs. What only the controller knows (pausing, the title, the edge tab's switch) keeps the
// state's defaults for the caller to set.
StatusMenuState statusMenuState(const SceneChoice& choice, const SceneSettingsStore& store);

// The "Now Showing" title for the scene shown now; nothing (leave the title) outside the catalogue.
std::optional<QString> nowShowingTitle(int displayedScene, bool userPaused, bool autoCycle);

// The status item's title: the moon, with a bell while reminders are due.
QString statusTitle(int dueReminders);

}  // namespace nb
