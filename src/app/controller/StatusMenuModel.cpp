/*
 * Builds the status menu as a plain tree of rows from a state snapshot and a set of callbacks,
 * without touching the tray. buildStatusMenuModel() lays out the top level and wallpaperMenu() the
 * nested part, where packs appear twice: once as cycling choices and once as submenus with their
 * scenes. Each row gets an id derived from its role and number, by which findRow() finds it and
 * the tray updates it. Check marks are worked out anew from the state on each build.
 */
#include "app/controller/StatusMenuModel.h"

#include "app/controller/SceneChoice.h"
#include "notes/SceneSettingsStore.h"
#include "scenes/catalogue/SceneLibrary.h"

namespace nb {
namespace {

// An empty function is allowed and is stored as it is, so whoever runs a row's action has to test
// it first.
MenuRow action(QString id, QString title, std::function<void()> fn, QString shortcut = {}) {
    MenuRow r;
    r.kind = MenuRow::Kind::Action;
    r.id = std::move(id);
    r.title = std::move(title);
    r.action = std::move(fn);
    r.shortcut = std::move(shortcut);
    return r;
}

MenuRow header(QString id, QString title) {
    MenuRow r;
    r.kind = MenuRow::Kind::Header;
    r.id = std::move(id);
    r.title = std::move(title);
    // Headers are text only: disabled and without an action.
    r.enabled = false;
    return r;
}

MenuRow submenu(QString id, QString title, std::vector<MenuRow> children) {
    MenuRow r;
    r.kind = MenuRow::Kind::Submenu;
    r.id = std::move(id);
    r.title = std::move(title);
    r.children = std::move(children);
    return r;
}

// Binds an argument into an action that may be absent.
template <class F>
std::function<void()> bind(const F& fn, int value) {
    // Passing the emptiness on keeps a missing action recognisable. Wrapped in the lambda it would
    // look present and throw when called.
    if (!fn) return {};
    // Holds its own copy of the function, so the row stays usable after the StatusMenuActions it
    // was built from is gone.
    return [fn, value] { fn(value); };
}

// The tag is -2 for off, -1 for all scenes, otherwise a pack index. With auto-cycle on and pack 2
// chosen, the row with tag 2 is checked and those with -1 and -2 are not; with auto-cycle off only
// -2 is checked, even if a pack is still remembered. An absent pack compares unequal to any tag.
MenuRow cycleModeRow(const StatusMenuState& s, const StatusMenuActions& a, int tag, QString title,
                     QString shortcut = {}) {
    MenuRow r = action(menuId::cycleMode(tag), std::move(title), bind(a.selectCycleMode, tag), std::move(shortcut));
    r.tag = tag;
    r.checkable = true;
    if (tag == -2) r.checked = !s.autoCycle;
    else if (tag == -1) r.checked = s.autoCycle && !s.cyclePackIndex;
    else r.checked = s.autoCycle && s.cyclePackIndex == tag;
    return r;
}

bool packFullyExcluded(const ScenePack& pack, const std::set<int>& excluded) {
    // The first scene still in the cycle settles it: for a range of 4 to 7, scenes 4, 5 and 6 are
    // tested, and excluding only 4 and 5 gives false.
    for (int scene = pack.range.lower; scene < pack.range.upper; ++scene)
        if (!excluded.count(scene)) return false;
    return true;  // an empty range counts as excluded
}

// The packs the menu lists: not hidden, not the realm's.
std::vector<int> listedPacks(const StatusMenuState& s) {
    std::vector<int> out;
    // Collects catalogue indices, not menu positions: with pack 1 hidden the list starts 0, 2. Row
    // ids, actions and the lookups in catalogue::packs all rely on that.
    for (int p = 0; p < int(catalogue::packs.size()); ++p)
        if (!s.hiddenPacks.count(p) && !isRealmPack(p)) out.push_back(p);
    return out;
}

MenuRow packCycleRow(const StatusMenuState& s, const StatusMenuActions& a, int p) {
    const ScenePack& pack = catalogue::packs[size_t(p)];
    MenuRow r;
    r.kind = MenuRow::Kind::Excludable;
    // The same pack also has a cycle row inside its own submenu, so this one needs an id of its
    // own.
    r.id = menuId::cyclePackRow(p);
    r.title = pack.name;
    r.checked = s.autoCycle && s.cyclePackIndex == p;
    // The fields are filled by position and must follow ExcludableRow's declaration. The first
    // function starts cycling the pack, the second switches its exclusion. The check mark is held
    // in both the row and this struct, so the two have to agree.
    r.row = ExcludableRow{pack.name, 250, 0, false, false, packFullyExcluded(pack, s.excludedScenes), r.checked,
                          bind(a.cyclePack, p), bind(a.togglePackExcluded, p)};
    return r;
}

MenuRow sceneRow(const StatusMenuState& s, const StatusMenuActions& a, int scene) {
    // Indexed without a check; scene must be a valid catalogue index, as those from a pack's range
    // are.
    const QString& name = SceneLibrary::scenes()[size_t(scene)].name;
    MenuRow r;
    r.kind = MenuRow::Kind::Excludable;
    r.id = menuId::sceneRow(scene);
    r.title = name;
    // No scene is checked while auto-cycle runs, since the mark then belongs to a cycle mode.
    r.checked = !s.autoCycle && s.sceneIndex == scene;
    // Exclusion only affects cycling: an excluded scene keeps its select action and can still be
    // chosen by hand.
    r.row = ExcludableRow{name, 240, 0, false, false, s.excludedScenes.count(scene) > 0, r.checked,
                          bind(a.selectScene, scene), bind(a.toggleSceneExcluded, scene)};
    return r;
}

MenuRow packRow(const StatusMenuState& s, const StatusMenuActions& a, int p) {
    const ScenePack& pack = catalogue::packs[size_t(p)];
    MenuRow r;
    r.kind = MenuRow::Kind::Excludable;
    r.id = menuId::packRow(p);
    r.title = QStringLiteral("  ") + pack.name;
    // Clicking the pack itself has no action, as it opens a submenu; the second function hides the
    // pack instead of excluding it.
    r.row = ExcludableRow{pack.name, 250, 8, true, true, false, false, {}, bind(a.togglePackHidden, p)};
    r.children.push_back(cycleModeRow(s, a, p, QStringLiteral("▶ Cycle This Pack")));
    // Built on the pack's id, for example "pack:3:sep", so that separators in different packs stay
    // distinct.
    r.children.push_back(MenuRow::separator(r.id + QStringLiteral(":sep")));
    for (int scene = pack.range.lower; scene < pack.range.upper; ++scene) r.children.push_back(sceneRow(s, a, scene));
    return r;
}

std::vector<MenuRow> wallpaperMenu(const StatusMenuState& s, const StatusMenuActions& a) {
    std::vector<MenuRow> rows;
    rows.push_back(header(menuId::nowShowing, s.nowShowingTitle));
    rows.push_back(MenuRow::separator(QStringLiteral("wallpaper:sep1")));

    std::vector<MenuRow> cycle;
    cycle.push_back(cycleModeRow(s, a, -2, QStringLiteral("Off")));
    cycle.push_back(cycleModeRow(s, a, -1, QStringLiteral("All Scenes"), QStringLiteral("Ctrl+C")));
    cycle.push_back(MenuRow::separator(QStringLiteral("autocycle:sep")));
    // Worked out once and used for both the cycle list and the scene list, so the two show the
    // same packs in the same order.
    const std::vector<int> packs = listedPacks(s);
    for (int p : packs) cycle.push_back(packCycleRow(s, a, p));
    // Takes over the cycle rows by move, so they must all have been added by now.
    MenuRow cycleMenu = submenu(menuId::autoCycle, QStringLiteral("Auto-Cycle (every 15s)"), std::move(cycle));
    rows.push_back(std::move(cycleMenu));

    rows.push_back(MenuRow::separator(QStringLiteral("wallpaper:sep2")));
    rows.push_back(header(QStringLiteral("sceneHeader"), QStringLiteral("Scene")));
    for (int p : packs) rows.push_back(packRow(s, a, p));
    // Offered only while something is hidden; the number in the title is the size of the hidden
    // set.
    if (!s.hiddenPacks.empty())
        rows.push_back(action(menuId::showHidden,
                              QStringLiteral("Show Hidden Packs (") + QString::number(s.hiddenPacks.size()) +
                                  QStringLiteral(")"),
                              a.showHiddenPacks));
    rows.push_back(MenuRow::separator(QStringLiteral("wallpaper:sep3")));
    MenuRow focus = action(menuId::focusPause, QStringLiteral("Animate Only on Desktop (saves CPU)"), a.toggleFocusPause);
    focus.checkable = true;
    focus.checked = s.pauseWhenAppActive;
    rows.push_back(std::move(focus));
    MenuRow pause = action(menuId::pause, QStringLiteral("Pause Animation"), a.togglePause, QStringLiteral("Ctrl+P"));
    pause.checkable = true;
    pause.checked = s.userPaused;
    rows.push_back(std::move(pause));
    return rows;
}

}  // namespace

MenuRow MenuRow::separator(QString id) {
    MenuRow r;
    r.kind = Kind::Separator;
    // Separators carry ids too, so callers should pass one that no other row uses.
    r.id = std::move(id);
    return r;
}

// Tests the row itself, then its children through findRow(), which calls back here for each of
// them; the recursion ends at rows without children.
const MenuRow* MenuRow::find(const QString& wanted) const {
    if (id == wanted) return this;
    return findRow(children, wanted);
}

// Searches depth first and returns the first match, so a duplicate id would hide the later row.
// The pointer leads into the given rows and is valid only as long as they are neither changed nor
// destroyed.
const MenuRow* findRow(const std::vector<MenuRow>& rows, const QString& id) {
    for (const MenuRow& r : rows)
        if (const MenuRow* hit = r.find(id)) return hit;
    return nullptr;
}

namespace menuId {
// The prefixes keep the numbers apart: pack 3 yields "cycle:3", "cyclePack:3" and "pack:3", and
// scene 3 yields "scene:3". The special modes become "cycle:-1" and "cycle:-2".
QString cycleMode(int tag) { return QStringLiteral("cycle:") + QString::number(tag); }
QString cyclePackRow(int pack) { return QStringLiteral("cyclePack:") + QString::number(pack); }
QString packRow(int pack) { return QStringLiteral("pack:") + QString::number(pack); }
QString sceneRow(int scene) { return QStringLiteral("scene:") + QString::number(scene); }
}  // namespace menuId

std::vector<MenuRow> buildStatusMenuModel(const StatusMenuState& s, const StatusMenuActions& a) {
    std::vector<MenuRow> rows;
    rows.push_back(header(QStringLiteral("title"), QStringLiteral("Nimbrelune")));
    rows.push_back(MenuRow::separator(QStringLiteral("sep1")));
    rows.push_back(action(QStringLiteral("binaural"), QStringLiteral("Binaural Generator…"), a.openBinaural,
                          QStringLiteral("Ctrl+B")));
    rows.push_back(action(QStringLiteral("videoExport"), QStringLiteral("Export Video…"), a.openVideoExport,
                          QStringLiteral("Ctrl+E")));
    rows.push_back(action(QStringLiteral("questLedger"), QStringLiteral("Quest Ledger…"), a.openQuestPanel,
                          QStringLiteral("Ctrl+W")));
    rows.push_back(action(QStringLiteral("wizardRealm"), QStringLiteral("Wizard Realm…"), a.openWizardGate,
                          QStringLiteral("Ctrl+R")));
    // While the realm is on the desktop the menu always offers the way back, as the realm menu does.
    if (isRealmScene(s.sceneIndex)) rows.push_back(action(menuId::leaveRealm, QStringLiteral("Leave the realm"), a.leaveRealm));
    rows.push_back(MenuRow::separator(QStringLiteral("sep2")));
    rows.push_back(submenu(menuId::wallpaper, QStringLiteral("Wallpaper"), wallpaperMenu(s, a)));
    rows.push_back(MenuRow::separator(QStringLiteral("sep3")));
    rows.push_back(action(QStringLiteral("planner"), QStringLiteral("Brain Dump & Schedule…"), a.openPlanner,
                          QStringLiteral("Ctrl+D")));
    rows.push_back(MenuRow::separator(QStringLiteral("sep4")));
    rows.push_back(action(QStringLiteral("settings"), QStringLiteral("Settings…"), a.openSettings,
                          QStringLiteral("Ctrl+,")));
    MenuRow edge = action(QStringLiteral("edgeControls"), QStringLiteral("Edge Controls"), a.toggleEdgeHUD);
    edge.checkable = true;
    edge.checked = s.edgeHUDEnabled;
    edge.toolTip =
        QStringLiteral("A control tab on the right edge of the screen — hover to open it from any app or Space.");
    rows.push_back(std::move(edge));
    rows.push_back(action(menuId::quit, QStringLiteral("Quit Nimbrelune"), a.quit, QStringLiteral("Ctrl+Q")));
    return rows;
}

// Fills in only what the choice and the settings store know. The pause flags, the heading and the
// edge control switch are left for the caller to add, as StatusMenuController::state() does.
StatusMenuState statusMenuState(const SceneChoice& choice, const SceneSettingsStore& store) {
    StatusMenuState st;
    st.sceneIndex = choice.sceneIndex;
    st.autoCycle = choice.autoCycle;
    st.cyclePackIndex = choice.cyclePackIndex;
    st.excludedScenes = store.excludedScenes();
    st.hiddenPacks = store.hiddenPacks();
    return st;
}

std::optional<QString> nowShowingTitle(int s, bool userPaused, bool autoCycle) {
    // Guards the scene lookup below; without a title the caller keeps the heading it has.
    if (s < 0 || s >= catalogue::sceneCount) return std::nullopt;
    // Returns before the suffixes, so a realm scene is never marked as paused or cycling.
    if (isRealmScene(s)) return QStringLiteral("Now Showing: the Wizard Realm  (wallpaper set down)");
    QString title = QStringLiteral("Now Showing: ") + SceneLibrary::scenes()[size_t(s)].name;
    if (const std::optional<int> pack = SceneLibrary::packOf(s))
        title += QStringLiteral(" — ") + catalogue::packs[size_t(*pack)].name;
    // Paused wins over cycling when both hold, so at most one suffix is added.
    if (userPaused) title += QStringLiteral("  (paused)");
    else if (autoCycle) title += QStringLiteral("  (cycling)");
    return title;
}

QString statusTitle(int dueReminders) {
    // The bell shows that something is due, not how much: 1 and 5 look the same, and 0 gives the
    // moon alone.
    return dueReminders >= 1 ? QStringLiteral("🌙🔔") : QStringLiteral("🌙");
}

}  // namespace nb
