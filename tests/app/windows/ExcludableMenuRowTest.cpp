// The scene and pack rows of the menu Qt draws: a click on a row's box toggles it and leaves the
// menu open, any other click picks the row and closes it; the keyboard does the same.
#include "app/controller/StatusMenuModel.h"
#include "app/windows/ExcludableMenuRow.h"
#include "app/windows/StatusMenu.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace nb {
namespace {

// The controller's part: every toggle changes the state and hands the menu its new rows at once.
struct MenuOwner {
    StatusMenuState state;
    StatusMenu menu{StatusMenu::Style::Drawn};
    std::vector<std::string> calls;

    MenuOwner() {
        state.autoCycle = false;
        refresh();
    }
    void refresh() { menu.setRows(buildStatusMenuModel(state, actions())); }
    StatusMenuActions actions() {
        StatusMenuActions a;
        a.selectScene = [this](int scene) {
            calls.push_back("scene " + std::to_string(scene));
            state.sceneIndex = scene;
            refresh();
        };
        a.toggleSceneExcluded = [this](int scene) {
            if (!state.excludedScenes.erase(scene)) state.excludedScenes.insert(scene);
            refresh();
        };
        a.togglePackHidden = [this](int pack) { calls.push_back("hidePack " + std::to_string(pack)); };
        return a;
    }

    QAction* action(const QString& id) const { return menu.action(id); }
    ExcludableMenuAction* row(const QString& id) const {
        return qobject_cast<ExcludableMenuAction*>(menu.action(id));
    }
    QMenu* submenu(const QString& id) const { return menu.action(id)->menu(); }
    // The pack's submenu on its own, shown.
    QMenu* showPack(int pack) const {
        QMenu* shown = submenu(menuId::packRow(pack));
        shown->popup(QPoint(0, 0));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown));
        return shown;
    }
};

// A point of a row, in its menu, from the row's right edge.
QPoint fromRightEdge(const QMenu& menu, QAction* row, double left) {
    const QRect r = menu.actionGeometry(row);
    return QPointF(r.right() + 1 - left, r.center().y()).toPoint();
}

// A click as the window system delivers it: to the widget under the pointer (a row's view), from
// where it goes on.
void click(QMenu* menu, QPoint at, bool pressToo = true) {
    QWidget* target = menu->childAt(at) ? menu->childAt(at) : menu;
    const QPoint local = target->mapFrom(menu, at);
    QTest::mouseMove(target, local);
    if (pressToo) QTest::mouseClick(target, Qt::LeftButton, {}, local);
    else QTest::mouseRelease(target, Qt::LeftButton, {}, local);
}

// The box's middle, measured from the row's right edge: the box is 15 wide and 12 from the edge.
constexpr double boxMiddle = 12 + 7.5;
constexpr double boxLeftEdge = 12 + 15;

TEST(ExcludableMenuRow, BoxClicksLeaveScenesOutWithoutClosingTheMenu) {
    MenuOwner owner;
    QMenu* pack = owner.showPack(0);
    for (int scene : {1, 2, 3}) {
        ExcludableMenuAction* row = owner.row(menuId::sceneRow(scene));
        click(pack, fromRightEdge(*pack, row, boxMiddle));
        EXPECT_TRUE(pack->isVisible()) << scene;
        EXPECT_TRUE(row->row().excluded) << scene;  // the row now draws as left out
    }
    EXPECT_EQ(owner.state.excludedScenes, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(owner.calls, std::vector<std::string>{});

    // A second click brings a scene back.
    ExcludableMenuAction* two = owner.row(menuId::sceneRow(2));
    click(pack, fromRightEdge(*pack, two, boxMiddle));
    EXPECT_FALSE(two->row().excluded);
    EXPECT_EQ(owner.state.excludedScenes, (std::set<int>{1, 3}));
}

// The box takes clicks up to 5 points left of it; further left the click picks the scene.
TEST(ExcludableMenuRow, TheBoxReachesJustBeyondItsEdge) {
    struct Case {
        double fromRight;
        bool toggles;
    };
    for (const Case c : {Case{boxLeftEdge + 4, true}, Case{boxLeftEdge + 6, false}, Case{150, false}}) {
        SCOPED_TRACE(c.fromRight);
        MenuOwner owner;
        QMenu* pack = owner.showPack(0);
        QAction* row = owner.action(menuId::sceneRow(5));
        click(pack, fromRightEdge(*pack, row, c.fromRight));
        EXPECT_EQ(owner.state.excludedScenes.count(5), c.toggles ? 1u : 0u);
        EXPECT_EQ(pack->isVisible(), c.toggles);
        EXPECT_EQ(owner.calls, c.toggles ? std::vector<std::string>{} : std::vector<std::string>{"scene 5"});
    }
}

// Only a press on the box counts: the release that ends the click opening the menu does not.
TEST(ExcludableMenuRow, AReleaseWithoutItsPressDoesNotToggle) {
    MenuOwner owner;
    QMenu* pack = owner.showPack(0);
    QAction* row = owner.action(menuId::sceneRow(4));
    click(pack, fromRightEdge(*pack, row, boxMiddle), false);
    EXPECT_TRUE(owner.state.excludedScenes.empty());
    EXPECT_TRUE(pack->isVisible());
}

// The row under the pointer is the menu's active item, and draws as hovered.
TEST(ExcludableMenuRow, ThePointerHighlightsTheRowUnderIt) {
    MenuOwner owner;
    QMenu* pack = owner.showPack(0);
    QAction* row = owner.action(menuId::sceneRow(3));
    const QPoint title = fromRightEdge(*pack, row, 150);
    auto* view = qobject_cast<ExcludableMenuRow*>(pack->childAt(title));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->highlighted());
    QTest::mouseMove(view, view->mapFrom(pack, title));
    EXPECT_EQ(pack->activeAction(), row);
    EXPECT_TRUE(view->highlighted());
}

TEST(ExcludableMenuRow, TheKeyboardMovesTogglesAndPicks) {
    MenuOwner owner;
    owner.state.excludedScenes = {1};
    owner.refresh();
    QMenu* pack = owner.showPack(0);
    ExcludableMenuAction* first = owner.row(menuId::sceneRow(0));
    ExcludableMenuAction* second = owner.row(menuId::sceneRow(1));
    QTest::keyClick(pack, Qt::Key_Down);  // "▶ Cycle This Pack"
    QTest::keyClick(pack, Qt::Key_Down);
    ASSERT_EQ(pack->activeAction(), first);
    auto view = [pack](QAction* a) {
        for (auto* v : pack->findChildren<ExcludableMenuRow*>())
            if (v->geometry() == pack->actionGeometry(a)) return v;
        return static_cast<ExcludableMenuRow*>(nullptr);
    };
    EXPECT_TRUE(view(first)->highlighted());
    EXPECT_FALSE(view(second)->highlighted());

    QTest::keyClick(pack, Qt::Key_Space);
    EXPECT_TRUE(pack->isVisible());
    EXPECT_EQ(owner.state.excludedScenes, (std::set<int>{0, 1}));

    QTest::keyClick(pack, Qt::Key_Down);
    EXPECT_TRUE(view(second)->highlighted());
    QTest::keyClick(pack, Qt::Key_Space);
    EXPECT_EQ(owner.state.excludedScenes, (std::set<int>{0}));

    QTest::keyClick(pack, Qt::Key_Return);
    EXPECT_FALSE(pack->isVisible());
    EXPECT_EQ(owner.calls, std::vector<std::string>{"scene 1"});
}

// A pack row's submenu opens under the pointer; a click on the row's box then comes through that
// submenu, and still hides the pack.
TEST(ExcludableMenuRow, APackBoxTakesClicksWhileItsSubmenuIsOpen) {
    MenuOwner owner;
    QMenu* wallpaper = owner.submenu(menuId::wallpaper);
    wallpaper->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wallpaper));
    QAction* packRow = owner.action(menuId::packRow(2));
    wallpaper->setActiveAction(packRow);
    QTest::keyClick(wallpaper, Qt::Key_Right);  // opens the pack's submenu
    QMenu* pack = packRow->menu();
    ASSERT_TRUE(pack->isVisible());

    const QPoint box = wallpaper->mapToGlobal(fromRightEdge(*wallpaper, packRow, boxMiddle));
    ASSERT_FALSE(pack->geometry().contains(box));
    QTest::mouseClick(pack, Qt::LeftButton, {}, pack->mapFromGlobal(box));
    EXPECT_EQ(owner.calls, std::vector<std::string>{"hidePack 2"});
}

}  // namespace
}  // namespace nb
