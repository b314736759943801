// The status menu's rows, their checks and tags, and the Qt menu made from them.
#include "app/AppFakes.h"
#include "app/controller/SceneChoice.h"
#include "app/controller/StatusMenuModel.h"
#include "app/windows/ExcludableMenuRow.h"
#include "app/windows/StatusMenu.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace nb {
namespace {

// Every action records "<name> <value>".
struct Recorded {
    std::vector<std::string> calls;
    // The callbacks write into this object, so it must outlive every model or menu built with
    // them. A test that needs a callback not set here, such as leaveRealm or openPlanner, assigns
    // it on the returned copy.
    StatusMenuActions actions() {
        StatusMenuActions a;
        // The inner lambda copies the name, since the parameter is gone by the time the action
        // runs.
        auto plain = [this](std::string name) { return [this, name] { calls.push_back(name); }; };
        auto arg = [this](std::string name) {
            return [this, name](int v) { calls.push_back(name + " " + std::to_string(v)); };
        };
        a.quit = plain("quit");
        a.selectCycleMode = arg("cycleMode");
        a.cyclePack = arg("cyclePack");
        a.togglePackExcluded = arg("excludePack");
        a.togglePackHidden = arg("hidePack");
        a.selectScene = arg("scene");
        a.toggleSceneExcluded = arg("excludeScene");
        a.showHiddenPacks = plain("showHidden");
        a.toggleFocusPause = plain("focusPause");
        a.togglePause = plain("pause");
        return a;
    }
};

// Separators become a dash, so comparing the list checks where the groups divide as well as the
// order of the titles.
std::vector<QString> titles(const std::vector<MenuRow>& rows) {
    std::vector<QString> out;
    for (const MenuRow& r : rows) out.push_back(r.kind == MenuRow::Kind::Separator ? QStringLiteral("—") : r.title);
    return out;
}

// The result refers into the rows passed in, so they must outlive it. There is no null check: the
// rows must hold the wallpaper row.
const MenuRow& wallpaper(const std::vector<MenuRow>& rows) { return *findRow(rows, menuId::wallpaper); }

TEST(MenuModel, TopLevelInOrder) {
    Recorded rec;
    const auto rows = buildStatusMenuModel({}, rec.actions());
    EXPECT_EQ(titles(rows),
              (std::vector<QString>{"Nimbrelune", "—", "Binaural Generator…", "Export Video…", "Quest Ledger…",
                                    "Wizard Realm…", "—", "Wallpaper", "—", "Brain Dump & Schedule…", "—",
                                    "Settings…", "Edge Controls", "Quit Nimbrelune"}));
    EXPECT_FALSE(rows[0].enabled);
    for (const char* id : {"binaural", "videoExport", "questLedger", "wizardRealm", "planner", "settings"})
        EXPECT_TRUE(findRow(rows, id)->enabled) << id;
    EXPECT_EQ(findRow(rows, "wizardRealm")->shortcut, "Ctrl+R");
    EXPECT_EQ(findRow(rows, "questLedger")->shortcut, "Ctrl+W");
    EXPECT_EQ(findRow(rows, menuId::quit)->shortcut, "Ctrl+Q");
}

TEST(MenuModel, TheRealmOnTheDesktopAddsTheWayOut) {
    Recorded rec;
    StatusMenuActions a = rec.actions();
    // The extra row needs a callback of its own, which the recorder does not set.
    a.leaveRealm = [&rec] { rec.calls.push_back("leaveRealm"); };
    StatusMenuState s;
    s.sceneIndex = realmScenes::places.lower;
    const auto rows = buildStatusMenuModel(s, a);
    const std::vector<QString> top = titles(rows);
    // Positions 5 to 7 are compared. In the default menu the realm row is at 5 and a separator at
    // 6; the added row takes 6 and pushes the separator to 7.
    EXPECT_EQ(std::vector<QString>(top.begin() + 5, top.begin() + 8),
              (std::vector<QString>{"Wizard Realm…", "Leave the realm", "—"}));
    findRow(rows, menuId::leaveRealm)->action();
    EXPECT_EQ(rec.calls, std::vector<std::string>{"leaveRealm"});
}

TEST(MenuModel, WallpaperSubmenuInOrder) {
    Recorded rec;
    const auto rows = buildStatusMenuModel({}, rec.actions());
    std::vector<QString> expected = {"Now Showing", "—", "Auto-Cycle (every 15s)", "—", "Scene"};
    // Packs from wakelandsPack on are not listed. The default state hides no pack either, so no
    // row for showing hidden packs is expected after the loop.
    for (int p = 0; p < catalogue::wakelandsPack; ++p)
        expected.push_back(QStringLiteral("  ") + catalogue::packs[size_t(p)].name);
    expected.insert(expected.end(), {"—", "Animate Only on Desktop (saves CPU)", "Pause Animation"});
    EXPECT_EQ(titles(wallpaper(rows).children), expected);
    EXPECT_EQ(findRow(rows, menuId::pause)->shortcut, "Ctrl+P");
    EXPECT_EQ(findRow(rows, menuId::cycleMode(-1))->shortcut, "Ctrl+C");
}

TEST(MenuModel, HiddenAndRealmPacksAreLeftOut) {
    Recorded rec;
    StatusMenuState s;
    s.hiddenPacks = {2, 5};
    const auto rows = buildStatusMenuModel(s, rec.actions());
    // Packs 2 and 5 are missing because the state hides them, 9 and 10 although no state names
    // them. A pack's cycle row goes with it, so both ids are looked up.
    for (int p : {2, 5, 9, 10}) {
        EXPECT_EQ(findRow(rows, menuId::packRow(p)), nullptr) << p;
        EXPECT_EQ(findRow(rows, menuId::cyclePackRow(p)), nullptr) << p;
    }
    for (int p : {0, 1, 3, 4, 6, 7, 8}) EXPECT_NE(findRow(rows, menuId::packRow(p)), nullptr) << p;
    // The upper bound is exclusive, so the loop stops one short of it.
    for (int scene = realmScenes::all.lower; scene < realmScenes::all.upper; ++scene)
        EXPECT_EQ(findRow(rows, menuId::sceneRow(scene)), nullptr);
    ASSERT_NE(findRow(rows, menuId::showHidden), nullptr);
    // The title counts only the packs hidden by the state, 2 and 5; the realm packs that are left
    // out as well do not add to it.
    EXPECT_EQ(findRow(rows, menuId::showHidden)->title, "Show Hidden Packs (2)");
    EXPECT_EQ(findRow(buildStatusMenuModel({}, rec.actions()), menuId::showHidden), nullptr);
}

struct CheckCase {
    const char* name;
    bool autoCycle;
    std::optional<int> pack;
    int scene;
    std::vector<QString> checked;  // ids expected checked among the choice rows
};

// One of two kinds of row is checked. While cycling it is the mode, so scene 3 has no check in the
// first two cases although it is the current scene. With cycling off it is the off row and the
// scene, and a remembered pack 3 gets no check.
TEST(MenuModel, ChecksFollowTheChoice) {
    const CheckCase cases[] = {
        {"all scenes cycling", true, std::nullopt, 3, {"cycle:-1"}},
        {"pack 3 cycling", true, 3, 3, {"cycle:3", "cyclePack:3"}},
        {"off keeps the pack", false, 3, 12, {"cycle:-2", "scene:12"}},
        {"off, scene 0", false, std::nullopt, 0, {"cycle:-2", "scene:0"}},
    };
    // Checked ids are gathered in the order of this list: the two general modes, then each pack's
    // mode row and cycle row, then the scenes. The expected lists must follow the same order, so
    // "cycle:3" comes before "cyclePack:3". An unexpected check on any listed id fails the
    // comparison too.
    std::vector<QString> choiceIds = {"cycle:-2", "cycle:-1"};
    for (int p = 0; p < 9; ++p) choiceIds.insert(choiceIds.end(), {menuId::cycleMode(p), menuId::cyclePackRow(p)});
    for (int scene = 0; scene < realmScenes::all.lower; ++scene) choiceIds.push_back(menuId::sceneRow(scene));
    Recorded rec;
    for (const CheckCase& c : cases) {
        StatusMenuState s;
        s.autoCycle = c.autoCycle;
        s.cyclePackIndex = c.pack;
        s.sceneIndex = c.scene;
        const auto rows = buildStatusMenuModel(s, rec.actions());
        std::vector<QString> checked;
        for (const QString& id : choiceIds)
            if (const MenuRow* r = findRow(rows, id); r && r->checked) checked.push_back(id);
        EXPECT_EQ(checked, c.checked) << c.name;
    }
}

TEST(MenuModel, TagsAndRowShapes) {
    Recorded rec;
    StatusMenuState s;
    s.excludedScenes = {3};
    // Pack 1 holds scenes 10 to 19, so its cycle row must read as left out. Pack 0 loses only
    // scene 3, which must not mark its cycle row.
    for (int scene = 10; scene < 20; ++scene) s.excludedScenes.insert(scene);  // all of pack 1
    const auto rows = buildStatusMenuModel(s, rec.actions());
    EXPECT_EQ(findRow(rows, menuId::cycleMode(-2))->tag, -2);
    EXPECT_EQ(findRow(rows, menuId::cycleMode(-1))->tag, -1);
    EXPECT_EQ(findRow(rows, menuId::cycleMode(4))->tag, 4);
    EXPECT_EQ(findRow(rows, menuId::cycleMode(4))->title, "▶ Cycle This Pack");

    const MenuRow& cycleRow = *findRow(rows, menuId::cyclePackRow(1));
    EXPECT_EQ(cycleRow.row->width, 250);
    EXPECT_EQ(cycleRow.row->indent, 0);
    EXPECT_TRUE(cycleRow.row->excluded);  // every scene of the pack is left out
    EXPECT_FALSE(findRow(rows, menuId::cyclePackRow(0))->row->excluded);  // only some

    const MenuRow& pack = *findRow(rows, menuId::packRow(0));
    EXPECT_EQ(pack.row->indent, 8);
    EXPECT_TRUE(pack.row->showArrow);
    EXPECT_TRUE(pack.row->boxAlwaysMinus);
    EXPECT_FALSE(pack.row->excluded);
    // A pack row has nothing to run when picked, only a submenu to open; its box is the one part
    // that acts.
    EXPECT_FALSE(pack.row->onPrimary);
    // One cycle row, one separator and ten scenes make 12, which puts the pack's first scene at
    // index 2. The assertion keeps that index in range.
    ASSERT_EQ(pack.children.size(), 12u);  // cycle row, separator, ten scenes
    EXPECT_EQ(pack.children[2].title, "Lofi Dusk");

    const MenuRow& scene3 = *findRow(rows, menuId::sceneRow(3));
    EXPECT_EQ(scene3.row->width, 240);
    EXPECT_TRUE(scene3.row->excluded);
    EXPECT_FALSE(findRow(rows, menuId::sceneRow(4))->row->excluded);
}

// Rows with a box act through two callbacks in their row data, one for the row and one for the
// box, while plain rows use action. The box means different things by row: on a cycle row it
// leaves the pack out, on a pack row it hides the pack.
TEST(MenuModel, ActionsCarryTheirRow) {
    Recorded rec;
    const auto rows = buildStatusMenuModel({}, rec.actions());
    findRow(rows, menuId::sceneRow(12))->row->onPrimary();
    findRow(rows, menuId::sceneRow(12))->row->onToggleExclude();
    findRow(rows, menuId::cyclePackRow(2))->row->onPrimary();
    findRow(rows, menuId::cyclePackRow(2))->row->onToggleExclude();
    findRow(rows, menuId::packRow(4))->row->onToggleExclude();
    findRow(rows, menuId::cycleMode(4))->action();
    findRow(rows, menuId::cycleMode(-2))->action();
    findRow(rows, menuId::pause)->action();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"scene 12", "excludeScene 12", "cyclePack 2", "excludePack 2",
                                                   "hidePack 4", "cycleMode 4", "cycleMode -2", "pause"}));
}

// The arguments are the scene, then paused, then cycling. Paused wins when both are set, as the
// third case shows. A realm scene gives one fixed title whatever the flags are, and an index below
// 0 or equal to the scene count gives no title.
TEST(MenuModel, NowShowingTitles) {
    const QString dusk = SceneLibrary::scenes()[0].name;
    const QString scene3 = SceneLibrary::scenes()[3].name;
    const QString pack0 = catalogue::packs[0].name;
    EXPECT_EQ(nowShowingTitle(3, false, false), "Now Showing: " + scene3 + " — " + pack0);
    EXPECT_EQ(nowShowingTitle(0, false, true), "Now Showing: " + dusk + " — " + pack0 + "  (cycling)");
    EXPECT_EQ(nowShowingTitle(0, true, true), "Now Showing: " + dusk + " — " + pack0 + "  (paused)");
    const QString realm = QStringLiteral("Now Showing: the Wizard Realm  (wallpaper set down)");
    EXPECT_EQ(nowShowingTitle(realmScenes::places.lower, false, false), realm);
    EXPECT_EQ(nowShowingTitle(realmScenes::maps.lower, true, true), realm);
    EXPECT_EQ(nowShowingTitle(-1, false, false), std::nullopt);
    EXPECT_EQ(nowShowingTitle(catalogue::sceneCount, false, false), std::nullopt);
    EXPECT_EQ(statusTitle(0), "🌙");
    EXPECT_EQ(statusTitle(2), "🌙🔔");
}

// ---- The Qt menu made from the rows, as a tray host reads it over D-Bus ----

constexpr auto exported = StatusMenu::Style::Exported;

// In this style a row's box becomes a checkable action of its own, found under the row's id with a
// prefix: "leaveOut:" for scene and cycle rows, "hide:" for pack rows. A pack row therefore has no
// "leaveOut:" action.
TEST(StatusMenuWidget, EveryBoxIsReachableAsAnAction) {
    Recorded rec;
    StatusMenuState s;
    s.excludedScenes = {5};
    s.sceneIndex = 7;
    s.autoCycle = false;
    StatusMenu menu(exported);
    menu.setRows(buildStatusMenuModel(s, rec.actions()));
    ASSERT_NE(menu.menu(), nullptr);

    QAction* scene7 = menu.action(menuId::sceneRow(7));
    ASSERT_NE(scene7, nullptr);
    EXPECT_TRUE(scene7->isCheckable());
    EXPECT_TRUE(scene7->isChecked());
    QAction* leave5 = menu.action(QStringLiteral("leaveOut:") + menuId::sceneRow(5));
    ASSERT_NE(leave5, nullptr);
    EXPECT_TRUE(leave5->isChecked());
    EXPECT_EQ(leave5->text(), SceneLibrary::scenes()[5].name);
    ASSERT_NE(menu.action(QStringLiteral("leaveOut:") + menuId::cyclePackRow(3)), nullptr);
    ASSERT_NE(menu.action(QStringLiteral("hide:") + menuId::packRow(3)), nullptr);
    EXPECT_EQ(menu.action(QStringLiteral("leaveOut:") + menuId::packRow(3)), nullptr);

    // The recorder only notes each call and does not change the state or the rows, so the menu is
    // not rebuilt between these triggers and the action pointers taken above stay valid.
    leave5->trigger();
    menu.action(QStringLiteral("hide:") + menuId::packRow(3))->trigger();
    scene7->trigger();
    menu.action(menuId::quit)->trigger();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"excludeScene 5", "hidePack 3", "scene 7", "quit"}));
    EXPECT_EQ(menu.action(menuId::quit)->shortcut().toString(), "Ctrl+Q");
}

TEST(StatusMenuWidget, TitlesShowAsWrittenWithoutMnemonics) {
    Recorded rec;
    StatusMenu menu(exported);
    menu.setRows(buildStatusMenuModel({}, rec.actions()));
    QAction* planner = menu.action(QStringLiteral("planner"));
    ASSERT_NE(planner, nullptr);
    // Qt reads a single ampersand in an action's text as marking the next character as a mnemonic.
    // The menu must double it; folding the pairs back has to give the title as written.
    EXPECT_TRUE(QKeySequence::mnemonic(planner->text()).isEmpty()) << planner->text().toStdString();
    EXPECT_EQ(QString(planner->text()).replace(QStringLiteral("&&"), QStringLiteral("&")),
              QStringLiteral("Brain Dump & Schedule…"));
}

TEST(StatusMenuWidget, UpdatesInPlaceById) {
    Recorded rec;
    StatusMenu menu(exported);
    menu.setRows(buildStatusMenuModel({}, rec.actions()));
    // Kept to show that the second setRows changes this same menu object instead of making
    // another.
    QMenu* built = menu.menu();
    StatusMenuState s;
    s.userPaused = true;
    s.autoCycle = false;
    s.excludedScenes = {2};
    s.nowShowingTitle = QStringLiteral("Now Showing: x");
    menu.setRows(buildStatusMenuModel(s, rec.actions()));
    EXPECT_EQ(menu.menu(), built);
    EXPECT_TRUE(menu.action(menuId::pause)->isChecked());
    EXPECT_TRUE(menu.action(menuId::cycleMode(-2))->isChecked());
    EXPECT_FALSE(menu.action(menuId::cycleMode(-1))->isChecked());
    EXPECT_TRUE(menu.action(QStringLiteral("leaveOut:") + menuId::sceneRow(2))->isChecked());
    EXPECT_EQ(menu.action(menuId::nowShowing)->text(), "Now Showing: x");
}

// The menu as a host sees it: every action's text, marks and state, submenus indented.
std::string describe(const QMenu* menu, int depth = 0) {
    // Two menus with equal text here look the same to a host, so a rebuilt menu can be compared
    // with a fresh one in a single step. Each submenu follows its own action, two spaces deeper.
    std::string out;
    for (const QAction* a : menu->actions()) {
        out += std::string(size_t(depth) * 2, ' ');
        if (a->isSeparator()) {
            out += "---\n";
            continue;
        }
        out += a->text().toStdString();
        if (a->isCheckable()) out += a->isChecked() ? " [x]" : " [ ]";
        if (!a->isEnabled()) out += " (disabled)";
        if (!a->shortcut().isEmpty()) out += " " + a->shortcut().toString().toStdString();
        // Rows of this class keep their current and left-out marks in their row data, not in the
        // action's check, so these are read separately. For other actions the cast gives null and
        // nothing is added.
        if (const auto* row = qobject_cast<const ExcludableMenuAction*>(a)) {
            if (row->row().current) out += " (current)";
            if (row->row().excluded) out += " (left out)";
        }
        out += "\n";
        if (a->menu()) out += describe(a->menu(), depth + 1);
    }
    return out;
}

struct MenuChange {
    const char* name;
    StatusMenuState before;
    StatusMenuState after;
};

// Starts from the default state and sets only the hidden packs, the left-out scenes and the pause,
// so a before and after pair differs in just what a case names.
StatusMenuState stateWith(std::set<int> hidden, std::set<int> excluded = {}, bool paused = false) {
    StatusMenuState s;
    s.hiddenPacks = std::move(hidden);
    s.excludedScenes = std::move(excluded);
    s.userPaused = paused;
    return s;
}

// Every kind of rebuild the controller makes, in either style: the menu stays one object and ends
// up as a menu built from scratch would be, with the new rows' actions behind the actions that stayed.
TEST(StatusMenuWidget, EveryRebuildChangesTheOneMenuInPlace) {
    // This state hides no packs, so the last case, which starts with pack 2 hidden, brings that
    // pack back in the same rebuild that switches the edge tab on.
    StatusMenuState edgeTab;
    edgeTab.edgeHUDEnabled = true;
    StatusMenuState cycling = stateWith({});
    cycling.cyclePackIndex = 3;
    // Going from this state to the cycling one moves the checks from the off row and scene 12 to
    // the rows of pack 3, without adding or removing a pack.
    StatusMenuState oneScene = stateWith({});
    oneScene.autoCycle = false;
    oneScene.sceneIndex = 12;
    const MenuChange changes[] = {
        {"hide a pack", stateWith({}), stateWith({0})},
        {"hide another pack", stateWith({0}), stateWith({0, 4})},
        {"show hidden packs", stateWith({0, 4}), stateWith({})},
        {"hide every listed pack", stateWith({}), stateWith({0, 1, 2, 3, 4, 5, 6, 7, 8})},
        {"show them again", stateWith({0, 1, 2, 3, 4, 5, 6, 7, 8}), stateWith({})},
        {"leave out scenes and pause", stateWith({}), stateWith({}, {1, 2, 3}, true)},
        {"cycle a pack", oneScene, cycling},
        {"the edge tab switched on", stateWith({2}), edgeTab},
    };
    for (const auto style : {exported, StatusMenu::Style::Drawn}) {
        for (const MenuChange& c : changes) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(style == exported ? "exported" : "drawn");
            // Two recorders tell the old callbacks from the new. If an action that stayed still
            // ran its first callback, the call would land in the first list, which must end up
            // empty.
            Recorded before, after;
            StatusMenu menu(style);
            menu.setRows(buildStatusMenuModel(c.before, before.actions()));
            // These pointers are taken before the second setRows, so comparing them afterwards
            // shows that the menu and the actions present on both sides were kept, not made anew.
            QMenu* shown = menu.menu();
            QAction* quit = menu.action(menuId::quit);
            QAction* wallpaperMenu = menu.action(menuId::wallpaper);

            menu.setRows(buildStatusMenuModel(c.after, after.actions()));
            // The fresh menu shares the second recorder but is never triggered, so the calls found
            // there come from the rebuilt menu alone.
            StatusMenu fresh(style);
            fresh.setRows(buildStatusMenuModel(c.after, after.actions()));
            EXPECT_EQ(menu.menu(), shown);
            EXPECT_EQ(describe(menu.menu()), describe(fresh.menu()));
            EXPECT_EQ(menu.action(menuId::quit), quit);
            EXPECT_EQ(menu.action(menuId::wallpaper), wallpaperMenu);

            menu.action(menuId::quit)->trigger();
            menu.action(menuId::pause)->trigger();
            EXPECT_EQ(before.calls, std::vector<std::string>{});
            EXPECT_EQ(after.calls, (std::vector<std::string>{"quit", "pause"}));
        }
    }
}

TEST(StatusMenuWidget, AnActionMayRebuildTheMenuThatHoldsIt) {
    Recorded rec;
    StatusMenu menu(exported);
    StatusMenuActions actions = rec.actions();
    // This callback runs inside the click of the very action that its setRows removes, since no
    // pack is hidden any more. The menu therefore must not delete that action on the spot: Qt is
    // still working with it when the callback returns.
    actions.showHiddenPacks = [&] { menu.setRows(buildStatusMenuModel(stateWith({}), rec.actions())); };
    menu.setRows(buildStatusMenuModel(stateWith({0, 4}), actions));
    // A QPointer turns null when its object is deleted, so the test can ask later whether the
    // removed action is gone without touching freed memory.
    QPointer<QAction> showHidden = menu.action(menuId::showHidden);
    ASSERT_NE(showHidden, nullptr);
    EXPECT_EQ(showHidden->text(), "Show Hidden Packs (2)");

    showHidden->trigger();
    EXPECT_EQ(menu.action(menuId::showHidden), nullptr);
    ASSERT_NE(menu.action(menuId::packRow(0)), nullptr);
    EXPECT_EQ(menu.action(menuId::packRow(0))->text(), catalogue::packs[0].name);
    // No event loop runs in this test, so the pending deferred deletions are delivered by hand.
    // Before this the action is already off the menu but may still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(showHidden.isNull());  // removed from the menu, then deleted once its click was done

    // Pack 0 was hidden until the rebuild, so its box action is new and must already carry a
    // working callback.
    menu.action(QStringLiteral("hide:") + menuId::packRow(0))->trigger();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"hidePack 0"}));
}

// The keys the menu shows act while a window of the program is active and while the menu is open.
TEST(StatusMenuWidget, ShownShortcutsActInAnyWindowAndInTheOpenMenu) {
    Recorded rec;
    StatusMenuActions actions = rec.actions();
    actions.openPlanner = [&rec] { rec.calls.push_back("planner"); };
    actions.openBinaural = [&rec] { rec.calls.push_back("binaural"); };
    StatusMenu menu;
    menu.setRows(buildStatusMenuModel({}, actions));
    ASSERT_EQ(menu.action(QStringLiteral("planner"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));

    QWidget studio;
    studio.show();
    studio.activateWindow();
    // Qt matches shortcuts against the active window, so keys sent before the studio window is
    // active could go unanswered.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&studio));
    QTest::keyClick(&studio, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&studio, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"planner", "pause"}));

    rec.calls.clear();
    menu.menu()->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.menu()));
    QTest::keyClick(menu.menu(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"quit"});
    // The popup is closed so that it does not take the keys meant for the text field.
    menu.menu()->hide();

    rec.calls.clear();
    // The field is a child of the studio window but lives on the stack. Being declared later it is
    // destroyed first and leaves its parent, so the window does not delete it as well.
    QLineEdit field(&studio);
    field.setText(QStringLiteral("copy me"));
    field.selectAll();
    field.show();
    field.setFocus();
    // Ctrl+C is also the menu's shortcut for cycling all scenes, yet a focused line edit claims it
    // for copying. Ctrl+B means nothing to the field, so it still reaches the menu, and "binaural"
    // is the only call recorded.
    QTest::keyClick(&field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"binaural"}) << "Ctrl+C copies in a text field";
}

TEST(StatusMenuWidget, TrayIconIsPaintedWhollyInsideItsSquareAtEveryTitle) {
    for (const int due : {0, 1}) {
        const QString title = statusTitle(due);
        const QImage icon = iconForTitle(title).pixmap(64, 64).toImage();
        // Grows to the smallest rectangle around every pixel that is not fully transparent;
        // joining a null rectangle with the first pixel gives just that pixel.
        QRect painted;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                if (qAlpha(icon.pixel(x, y)) > 0) painted |= QRect(x, y, 1, 1);
        // An area over 400, more than a 20 by 20 square, rules out an icon that is blank or nearly
        // so. The next check wants the outermost ring of pixels empty: in a 64 by 64 image, paint
        // may cover 1 to 62 each way.
        EXPECT_GT(painted.width() * painted.height(), 400) << title.toStdString();
        // Off the border: a glyph touching it was cut by the square.
        EXPECT_TRUE(icon.rect().adjusted(1, 1, -1, -1).contains(painted))
            << title.toStdString() << " painted " << painted.x() << "," << painted.y() << " " << painted.width() << "x"
            << painted.height();
    }
}

}  // namespace
}  // namespace nb
