// The Habits tab as the user drives it offscreen: "+" puts the keyboard in the new row, a name
// typed while the store saves every keystroke keeps its field, the row's menu and buttons, the
// header switch to the progress view, its chips and the day squares' tooltips.

#include "planner_screens/PlannerScreensRig.h"

#include "planner_screens/views/HabitProgressView.h"
#include "planner_screens/views/HabitsTab.h"
#include "planner_screens/views/PlannerScreen.h"
#include "support/ScreenRig.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <gtest/gtest.h>

namespace nb::test {
namespace {

// Clicks and types into the real tab offscreen and compares the widgets with what the stores then
// hold. open() has to run before any helper that searches the tab, since the pointer is null until
// then; the stores may be filled before or after it. Focus moves wait in the rig's queue until
// runPending(), and tests call settle() after changing the store directly, before they look up the
// rows. The rig is declared first so that the tab is destroyed before the stores it works on.
struct HabitsTabViewFixture : ::testing::Test {
    PlannerScreensRig rig;
    std::unique_ptr<HabitsTab> tab;

    // The window is activated because a Qt widget reports keyboard focus only in the active
    // window; without it the hasFocus checks would fail.
    HabitsTab& open() {
        tab = std::make_unique<HabitsTab>(rig.habits, rig.planner, rig.queue);
        showAt(*tab, {820, 640});
        tab->activateWindow();
        settle();
        return *tab;
    }
    // Looks among all chips of the tab and returns null when no title matches, so callers assert
    // before they click where the title is in question.
    ui::Chip* chipTitled(const QString& title) const {
        for (ui::Chip* chip : tab->findChildren<ui::Chip*>())
            if (chip->title() == title) return chip;
        return nullptr;
    }
    // The "+" chips are told apart by position alone: 0 is Build and 1 is Quit, in the order
    // findChildren meets them. at() throws if a section has no such chip.
    ui::Chip* plus(int section) const {
        std::vector<ui::Chip*> pluses;
        for (ui::Chip* chip : tab->findChildren<ui::Chip*>())
            if (chip->property(ui::symbolProperty).toString() == QStringLiteral("plus")) pluses.push_back(chip);
        return pluses.at(std::size_t(section));
    }
    // Matches the exact text, with the suffix "(any days)" where the menu has one; null when there
    // is no such entry.
    static QAction* entry(QMenu* menu, const QString& text) {
        for (QAction* a : menu->actions())
            if (a->text() == text) return a;
        return nullptr;
    }
    // A widget without the property gives an empty string, which equals none of the names compared
    // here.
    static QString symbolOf(QWidget* w) { return w->property(ui::symbolProperty).toString(); }
};

TEST_F(HabitsTabViewFixture, PlusAddsAnEmptyRowWhoseNameTakesTheKeyboard) {
    open();
    // The second round runs with the first section already filled, so a "+" must add to its own
    // section whatever the other holds.
    for (int section : {0, 1}) {
        click(plus(section));
        const HabitKind kind = section == 0 ? HabitKind::Build : HabitKind::Quit;
        ASSERT_EQ(rig.habits.habits(kind).size(), 1u);
        const QUuid id = rig.habits.habits(kind)[0].id;
        HabitRowView* row = tab->rowView(id);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->field()->hasFocus());  // the focus moves on the next turn
        // Runs the queued focus move; before this the row exists without the keyboard.
        rig.queue.runPending();
        EXPECT_TRUE(row->field()->hasFocus());
        EXPECT_EQ(row->field()->text(), QString());
        EXPECT_EQ(row->field()->placeholderText(), habitKindTexts(kind).placeholder);
    }
}

TEST_F(HabitsTabViewFixture, ANameTypedIntoAnEmptySectionsExampleBecomesItsHabitOnReturn) {
    open();
    for (HabitKind kind : {HabitKind::Build, HabitKind::Quit}) {
        QLineEdit* example = nullptr;
        // Filled-in sections hide their example line, so only a visible field with this kind's
        // example text counts.
        for (QLineEdit* field : tab->findChildren<QLineEdit*>())
            if (field->isVisible() && field->placeholderText() == habitKindTexts(kind).example) example = field;
        ASSERT_NE(example, nullptr) << "the example line takes typing";
        click(example);
        typeText(example, QStringLiteral("read 10 pages"));
        EXPECT_TRUE(rig.habits.habits(kind).empty()) << "nothing before Return";
        pressKey(example, Qt::Key_Return);
        ASSERT_EQ(rig.habits.habits(kind).size(), 1u);
        EXPECT_EQ(rig.habits.habits(kind)[0].name, QStringLiteral("read 10 pages"));
        // The pointer is read again after the commit, so this relies on the example line being
        // hidden and kept, not deleted.
        EXPECT_FALSE(example->isVisible()) << "the section has a habit now";
        EXPECT_TRUE(example->text().isEmpty());
        rig.queue.runPending();
        HabitRowView* row = tab->rowView(rig.habits.habits(kind)[0].id);
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->field()->hasFocus()) << "typing goes on in the habit's own row";
        // The words land behind "read 10 pages", which shows that the cursor was put at the end of
        // the name and that no text was selected.
        typeText(row->field(), QStringLiteral(" a day"));
        EXPECT_EQ(rig.habits.habits(kind)[0].name, QStringLiteral("read 10 pages a day"));
    }
    // QLineEdit ends editing on Return and again when focus leaves, so a commit tied to both could
    // add a second habit.
    EXPECT_EQ(rig.habits.habits().size(), 2u) << "the example's focus leaving it added nothing more";
}

TEST_F(HabitsTabViewFixture, ATypedNameKeepsItsFieldWhileTheStoreSaves) {
    open();
    click(plus(0));
    rig.queue.runPending();
    const QUuid id = rig.habits.habits()[0].id;
    // A second row, changed below through the store, makes the tab update while the first field is
    // being edited.
    const QUuid other = rig.habits.addHabit(HabitKind::Build, QStringLiteral("other"));
    settle();
    HabitRowView* row = tab->rowView(id);
    QLineEdit* field = row->field();
    typeText(field, QStringLiteral(" read "));
    EXPECT_EQ(rig.habits.habits()[0].name, QStringLiteral(" read "));  // saved as typed, blanks kept
    // Places the cursor between "e" and "a" of " read ", so the next key shows whether the
    // position survived the updates.
    field->setCursorPosition(3);
    rig.habits.setName(other, QStringLiteral("other, edited"));
    rig.habits.toggleCheck(other, rig.clock.now());
    typeText(field, QStringLiteral("!"));
    settle();
    // Compares pointers: a rebuilt row with the same text would lose the focus and the cursor.
    EXPECT_EQ(tab->rowView(id), row);
    EXPECT_EQ(row->field(), field);
    EXPECT_TRUE(field->hasFocus());
    // One character after position 3 gives 4. Setting the field's text anew would have moved the
    // cursor to the end, position 7.
    EXPECT_EQ(field->cursorPosition(), 4);
    EXPECT_EQ(rig.habits.habits()[0].name, QStringLiteral(" re!ad "));
    EXPECT_EQ(tab->rowView(other)->field()->cursorPosition(), 0);  // a name from the store reads from its start
}

TEST_F(HabitsTabViewFixture, TheFrequencyMenuSetsAQuotaOrPinsWeekdays) {
    open();
    const QUuid id = rig.habits.addHabit(HabitKind::Build, QStringLiteral("read"));
    settle();
    HabitRowView* row = tab->rowView(id);
    // The same menu is used to the end of the test, so its check marks have to follow the store
    // without a new menu being made.
    QMenu* menu = row->frequencyMenu();
    QStringList titles;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) titles << a->text();
    EXPECT_EQ(titles, (QStringList{"Every day", "1\u00d7/week (any days)", "2\u00d7/week (any days)",
                                   "3\u00d7/week (any days)", "4\u00d7/week (any days)", "5\u00d7/week (any days)",
                                   "6\u00d7/week (any days)", "Sunday", "Monday", "Tuesday", "Wednesday",
                                   "Thursday", "Friday", "Saturday"}));

    entry(menu, QStringLiteral("3\u00d7/week (any days)"))->trigger();
    EXPECT_EQ(rig.habits.habits()[0].daysPerWeek, 3);
    // The button drops the menu's "(any days)".
    EXPECT_EQ(row->frequencyButton()->title(), QStringLiteral("3\u00d7/week"));
    EXPECT_EQ(row->tallyText()->text(), QStringLiteral("0/3"));

    entry(menu, QStringLiteral("Monday"))->trigger();
    EXPECT_EQ(rig.habits.habits()[0].pinnedDays, std::vector<int>{2});
    // Pinning leaves the quota of 3 in the store; only the label and the tally change to the
    // pinned days.
    EXPECT_EQ(rig.habits.habits()[0].daysPerWeek, 3);
    EXPECT_TRUE(entry(menu, QStringLiteral("Monday"))->isChecked());
    EXPECT_FALSE(entry(menu, QStringLiteral("Friday"))->isChecked());
    EXPECT_EQ(row->frequencyButton()->title(), QStringLiteral("Mon"));
    EXPECT_FALSE(row->tally()->isVisible());  // a streak of nothing yet shows nothing

    // Chooses the quota the habit already has, which must still take the pin away.
    entry(menu, QStringLiteral("3\u00d7/week (any days)"))->trigger();
    EXPECT_TRUE(rig.habits.habits()[0].pinnedDays.empty());
    EXPECT_FALSE(entry(menu, QStringLiteral("Monday"))->isChecked());
    // A week count is shown even at 0/3, unlike an empty streak.
    EXPECT_TRUE(row->tally()->isVisible());
}

TEST_F(HabitsTabViewFixture, TheRowsButtonsFollowTheirState) {
    open();
    Habit caffeine;
    caffeine.name = QStringLiteral("late caffeine");
    caffeine.kind = HabitKind::Quit;
    caffeine.createdAt = rig.dates.addingDays(rig.clock.now(), -3);
    rig.habits.setHabits({caffeine});
    const QUuid id = caffeine.id;
    // Yesterday's check gives the row a streak of 1 while today's box is still open; the click
    // below makes it 2.
    rig.habits.toggleCheck(id, rig.dates.addingDays(rig.clock.now(), -1));
    settle();
    HabitRowView* row = tab->rowView(id);
    // A Quit habit is checked for a day without the habit, so the tooltip says so.
    EXPECT_EQ(row->checkBox()->toolTip(), QStringLiteral("Check = you stayed clear today"));
    EXPECT_EQ(symbolOf(row->checkBox()), QStringLiteral("square"));
    EXPECT_EQ(row->tallyText()->text(), QStringLiteral("1"));
    EXPECT_EQ(row->tally()->toolTip(), QStringLiteral("1-day streak on scheduled days"));

    click(row->checkBox());
    EXPECT_TRUE(rig.habits.isChecked(id, rig.clock.now()));
    EXPECT_EQ(symbolOf(row->checkBox()), QStringLiteral("checkmark.square.fill"));
    EXPECT_EQ(row->tallyText()->text(), QStringLiteral("2"));

    EXPECT_EQ(symbolOf(row->calendarButton()), QStringLiteral("calendar.badge.checkmark"));
    click(row->calendarButton());
    EXPECT_FALSE(rig.habits.habits()[0].showOnCalendar);
    EXPECT_EQ(symbolOf(row->calendarButton()), QStringLiteral("calendar.badge.minus"));
    EXPECT_EQ(row->calendarButton()->toolTip(), QStringLiteral("Hidden from the calendar \u2014 click to show"));

    click(row->deleteButton());
    EXPECT_TRUE(rig.habits.habits().empty());
    // The habit leaves the store with the click, but its row is looked up only after the tab has
    // had its turn.
    settle();
    EXPECT_EQ(tab->rowView(id), nullptr);
}

TEST_F(HabitsTabViewFixture, TheHeaderSwitchesToTheProgressViewAndBack) {
    open();
    ASSERT_NE(chipTitled(QStringLiteral("Show Habit Progress")), nullptr);
    EXPECT_FALSE(tab->progressView()->isVisible());
    click(chipTitled(QStringLiteral("Show Habit Progress")));
    EXPECT_TRUE(rig.planner.uiShowHabitProgress());
    EXPECT_TRUE(tab->progressView()->isVisible());
    EXPECT_TRUE(tab->progressView()->emptyText()->isVisible());
    // One button carries both titles, so it is found by the new one after the switch.
    EXPECT_EQ(symbolOf(chipTitled(QStringLiteral("Back to Habits"))), QStringLiteral("list.bullet"));
    click(chipTitled(QStringLiteral("Back to Habits")));
    EXPECT_FALSE(tab->progressView()->isVisible());
}

TEST_F(HabitsTabViewFixture, AChipHidesItsCardAndASquareTellsItsDay) {
    Habit h;
    h.name = QStringLiteral("read");
    // 99 days back plus today makes 100 tracked days, more than the 84 squares the card shows. The
    // completion counts against all 100, so one check is 1%.
    h.createdAt = rig.dates.addingDays(rig.clock.now(), -99);
    rig.habits.setHabits({h});
    rig.habits.toggleCheck(h.id, rig.clock.now());
    // Set before open(), so the tab has to start on the progress view from the stored choice.
    rig.planner.setUiShowHabitProgress(true);
    open();
    HabitProgressView* progress = tab->progressView();
    HabitCardView* card = progress->card(h.id);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->span()->text(), QStringLiteral("last 84 days (tracking for 100)"));
    EXPECT_EQ(card->completion()->text(), QStringLiteral("1/100 \u00b7 1%"));

    // The squares wrap at the card's width; the last one is today's.
    HabitDayGrid* grid = card->grid();
    // Taken from the grid, because the number of columns depends on the width the card was given.
    const int columns = grid->columns();
    ASSERT_GT(columns, 1);
    // Rounds up: with 20 columns, (84 + 19) / 20 is 5 rows, the last holding 4 squares.
    const int rows = (84 + columns - 1) / columns;
    EXPECT_EQ(grid->height(), rows * HabitDayGrid::side + (rows - 1) * HabitDayGrid::gap);
    const int last = 83;
    // Index to position, row by row: with 20 columns, square 83 is at column 3 of row 4, both
    // counted from 0. The 6 pixels step from the square's corner into it.
    const QPoint centre((last % columns) * (HabitDayGrid::side + HabitDayGrid::gap) + 6,
                        (last / columns) * (HabitDayGrid::side + HabitDayGrid::gap) + 6);
    EXPECT_EQ(grid->squareAt(centre), last);
    // The first square covers x from 0 to side - 1, so side + 1 lies past it and before the next
    // one.
    EXPECT_EQ(grid->squareAt(QPoint(HabitDayGrid::side + 1, 1)), -1);  // the gap between squares

    HabitChipButton* chip = progress->chip(h.id);
    EXPECT_EQ(symbolOf(chip), QStringLiteral("checkmark.square.fill"));
    click(chip);
    // The chip clears a flag on the habit and keeps the habit itself. Its card goes, while the
    // chip stays and changes its symbol.
    EXPECT_FALSE(rig.habits.habits()[0].showInProgress);
    EXPECT_EQ(symbolOf(chip), QStringLiteral("square"));
    settle();
    EXPECT_EQ(progress->card(h.id), nullptr);
    EXPECT_TRUE(progress->showing()->isVisible());
}

TEST_F(HabitsTabViewFixture, ThePlannerScreenShowsTheTabAsItsThird) {
    PlannerScreen screen(rig.stores(), {}, [](const CalendarTabCards&) { return new QWidget; });
    // The cast gives null for a missing tab as well as for one of another class.
    EXPECT_NE(qobject_cast<HabitsTab*>(screen.tab(PlannerTab::Habits)), nullptr);
}

}  // namespace
}  // namespace nb::test
