// The Calendar tab as drawn: quick add, rename and delete through its widgets change the event
// files and the grid; a field being typed in keeps its text, cursor and focus while the stores
// save; a refused line stays in the field with its notice.

#include "CalendarTabTestSupport.h"

#include "planner_screens/views/CalendarTabView.h"
#include "planner_screens/views/CoachPromptCardView.h"
#include "planner_screens/views/DayPanelView.h"
#include "planner_screens/views/MonthGridView.h"
#include "support/ScreenRig.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace nb::test {
namespace {

// Exercises the Calendar tab through its real widgets: keys and clicks go in, and the checks read
// the widgets, the view's state and the event files. open() prepares the rig and shows the window;
// settle() after an action lets the widgets catch up before they are inspected. The view is built
// over the rig's planner and habit store, so a change made directly in either store reaches the
// same widgets. state() asks the view's model, not the one the rig holds.
class CalendarTabViewTest : public ::testing::Test {
protected:
    CalendarTabRig rig;
    // Declared after the rig so that it is destroyed first, while the planner, habit store and
    // clock it was given still exist.
    std::unique_ptr<CalendarTabView> view;

    void open() {
        rig.makeTab();
        view = std::make_unique<CalendarTabView>(*rig.planner, *rig.habits, rig.clock, rig.dates);
        showAt(*view, {900, 600});
        // Qt gives keyboard focus to widgets of the active window, so the hasFocus() checks depend
        // on this.
        view->activateWindow();
    }
    const CalendarTabState& state() const { return view->model().state().current(); }
    QLineEdit* quickAdd() const { return view->dayPanel()->quickAddField(); }
    // The visible texts of the grid cell of the day.
    QStringList cellTexts(Date day) const {
        QStringList texts;
        // Skips hidden cells and hidden labels, so what comes back is what a user could read: the
        // day number, then the chip titles.
        for (MonthDayCell* cell : view->monthColumn()->cells())
            if (cell->isVisible() && cell->cell().day == day)
                for (QLabel* label : cell->findChildren<QLabel*>())
                    if (label->isVisible()) texts << label->text();
        return texts;
    }
    // Finds a button by the symbol name stored as a property on the chip, since these buttons are
    // told apart by symbol. Returns the first match, or null if the row has none.
    static ui::Chip* button(QWidget* row, const QString& symbol) {
        for (ui::Chip* chip : row->findChildren<ui::Chip*>())
            if (chip->property(ui::symbolProperty).toString() == symbol) return chip;
        return nullptr;
    }
    // Types at the cursor and does not empty the field first, so text left by a refused line has
    // to be cleared by the caller.
    void submit(const QString& line) {
        typeText(quickAdd(), line);
        pressKey(quickAdd(), Qt::Key_Return);
        settle();
    }
};

TEST_F(CalendarTabViewTest, QuickAddRenameAndDeleteThroughTheWidgets) {
    open();
    submit(QStringLiteral("dentist 3pm"));
    EXPECT_EQ(quickAdd()->text(), QString());
    ASSERT_EQ(state().events.size(), 1u);
    const QString id = state().events[0].id;
    EXPECT_TRUE(rig.contentsOf(id).contains("SUMMARY:dentist 3pm"));
    EXPECT_EQ(cellTexts(rig.at(2026, 3, 4)), (QStringList{"4", "dentist 3pm"}));

    DayPanelEventRow* row = view->dayPanel()->eventRow(id);
    ASSERT_NE(row, nullptr);
    click(button(row, QStringLiteral("pencil")));
    settle();
    QLineEdit* edit = row->editField();
    ASSERT_TRUE(edit->isVisible());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->text(), QStringLiteral("dentist 3pm"));
    // With the old title selected, typing replaces it instead of adding to it.
    edit->selectAll();
    typeText(edit, QStringLiteral("Dr. <i>Ruiz</i>"));
    pressKey(edit, Qt::Key_Return);
    settle();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(rig.contentsOf(id).contains("SUMMARY:Dr. <i>Ruiz</i>"));
    EXPECT_EQ(cellTexts(rig.at(2026, 3, 4)), (QStringList{"4", "Dr. <i>Ruiz</i>"}));
    // QLabel guesses the format by default and would draw the tags as italics. Its text() returns
    // the raw string either way, so the comparison of cell texts cannot catch that; the format has
    // to be checked on every label showing the name.
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("Ruiz"))) EXPECT_EQ(label->textFormat(), Qt::PlainText);

    click(button(row, QStringLiteral("trash")));
    settle();
    EXPECT_FALSE(QFile::exists(rig.fileOf(id)));
    // The row is looked up again by identifier; the old pointer is not used once the event is
    // deleted.
    EXPECT_EQ(view->dayPanel()->eventRow(id), nullptr);
    EXPECT_EQ(cellTexts(rig.at(2026, 3, 4)), QStringList{"4"});
}

// Refreshes arrive from both stores in the middle of typing. Writing the state back into the field
// carelessly would move the cursor or lose a key, so the test checks the text, the position and
// the focus together.
TEST_F(CalendarTabViewTest, TheRenameFieldKeepsItsTextCursorAndFocusWhileTheStoresSave) {
    Habit stretch;
    stretch.name = QStringLiteral("Stretch");
    stretch.createdAt = rig.at(2026, 3, 1);
    open();
    rig.habits->setHabits({stretch});
    rig.planner->createEvent(QStringLiteral("standup"), rig.at(2026, 3, 4, 9), false, 15);
    rig.calendarSaysChanged();
    settle();
    const QString id = state().events[0].id;
    DayPanelEventRow* row = view->dayPanel()->eventRow(id);
    click(button(row, QStringLiteral("pencil")));
    settle();
    QLineEdit* edit = row->editField();
    edit->setCursorPosition(5);  // "stand|up"
    typeText(edit, QStringLiteral("-"));

    // The habit store saves a tick, the calendar gains an event before this one, the day is re-read.
    click(view->dayPanel()->habitRow(stretch.id));
    // At 7:00 this event sorts before the 9:00 one and pushes it from first to second place, so
    // rows have to be matched by identifier and not by position.
    rig.planner->createEvent(QStringLiteral("early"), rig.at(2026, 3, 4, 7), false, 15);
    rig.calendarSaysChanged();
    // Typed before settle(), while updates from the changes above may still be waiting.
    typeText(edit, QStringLiteral("!"));
    settle();

    EXPECT_TRUE(state().habits[0].checked);
    ASSERT_EQ(state().events.size(), 2u);
    // The grid still shows "standup", because the new text has not been committed.
    EXPECT_EQ(cellTexts(rig.at(2026, 3, 4)), (QStringList{"4", "early", "standup"}));
    EXPECT_EQ(view->dayPanel()->eventRow(id), row) << "the row is kept, not rebuilt";
    EXPECT_EQ(row->editField(), edit);
    EXPECT_EQ(edit->text(), QStringLiteral("stand-!up"));
    // The cursor starts at 5; "-" moves it to 6 and "!" to 7, giving "stand-!up". A field refilled
    // along the way would have put it elsewhere.
    EXPECT_EQ(edit->cursorPosition(), 7);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(rig.planner->uiEditText(), QStringLiteral("stand-!up"));
}

// The one calendar here is read-only, so the add is refused. The notice label is found by its text
// and the pointer kept, to see it hidden again by the next key.
TEST_F(CalendarTabViewTest, ARefusedLineStaysInTheFieldWithItsNotice) {
    rig.addReadOnlyEvent("20260304", "Company day");
    open();
    submit(QStringLiteral("lunch 1pm"));
    EXPECT_EQ(quickAdd()->text(), QStringLiteral("lunch 1pm"));
    QLabel* notice = nullptr;
    for (QLabel* label : view->dayPanel()->findChildren<QLabel*>())
        if (label->text() == CalendarTabModel::notAddedNotice) notice = label;
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    typeText(quickAdd(), QStringLiteral("!"));
    settle();
    EXPECT_FALSE(notice->isVisible());

    // A blank line leaves the field as it is and shows no notice.
    quickAdd()->clear();
    submit(QStringLiteral("   "));
    EXPECT_EQ(quickAdd()->text(), QStringLiteral("   "));
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(CalendarTabViewTest, AClickOnADaySelectsItAndTheButtonsStep) {
    open();
    MonthDayCell* leading = nullptr;
    // March's grid ends on 4 April, so 1 April is visible without a step. Clicking it moves the
    // selection and the day title but leaves March on show.
    for (MonthDayCell* cell : view->monthColumn()->cells())
        if (cell->isVisible() && cell->cell().day == rig.at(2026, 4, 1)) leading = cell;
    ASSERT_NE(leading, nullptr);
    click(leading);
    settle();
    EXPECT_EQ(rig.planner->uiSelectedDay(), rig.at(2026, 4, 1));
    EXPECT_EQ(state().monthTitle, QStringLiteral("March 2026"));
    EXPECT_EQ(state().dayTitle, QStringLiteral("Wednesday, Apr 1"));

    ui::Chip* back = button(view->monthColumn(), QStringLiteral("chevron.left"));
    ui::Chip* forward = button(view->monthColumn(), QStringLiteral("chevron.right"));
    // March is the current month, so there is nothing earlier to go to; one step forward enables
    // the same button.
    EXPECT_FALSE(back->isEnabled());
    click(forward);
    settle();
    EXPECT_EQ(state().monthTitle, QStringLiteral("April 2026"));
    EXPECT_TRUE(back->isEnabled());
}

TEST_F(CalendarTabViewTest, TheCoachCardsAskAboutTheSelectedDay) {
    // Calls makeTab() instead of open(), because the cards must be handed to the view's
    // constructor.
    rig.makeTab();
    PromptEngine prompts(*rig.defaults, rig.clock, rig.dates);
    auto coach = [&](const QString& location, const std::vector<CoachPrompt>& pool) {
        return new CoachPromptCardView(new CoachCard(location, pool, prompts, *rig.planner, rig.queue));
    };
    CalendarTabCards cards;
    cards.gridCoach = coach(coachLocation::calGrid, PromptPools::calendarGrid());
    cards.dayCoach = coach(coachLocation::calDay, PromptPools::calendarDay());
    view = std::make_unique<CalendarTabView>(*rig.planner, *rig.habits, rig.clock, rig.dates, cards);
    EXPECT_EQ(cards.gridCoach->card().contextDay(), rig.at(2026, 3, 4));
    // The cards are created with new and no parent. Being adopted by the month column and the day
    // panel also gives them an owner, as Qt deletes children with their parent.
    EXPECT_EQ(cards.gridCoach->parentWidget(), view->monthColumn());
    EXPECT_EQ(cards.dayCoach->parentWidget(), view->dayPanel());

    // The day is changed on the view's model alone, and both cards must follow without being told
    // by the test.
    view->model().selectDay(rig.at(2026, 3, 20));
    for (CoachPromptCardView* card : {cards.gridCoach, cards.dayCoach})
        EXPECT_EQ(card->card().contextDay(), rig.at(2026, 3, 20));
}

}  // namespace
}  // namespace nb::test
