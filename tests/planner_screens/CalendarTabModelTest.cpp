// The Calendar tab's screen model over a calendar folder: navigation, the grid's cells, the day
// panel's title, quick add, rename and delete of events, and the day's habits.

#include "CalendarTabTestSupport.h"

#include <gtest/gtest.h>

namespace nb::test {
namespace {

// Drives the Calendar tab's model without widgets and compares the state it publishes with what
// the planner holds. A test builds the model through the rig, calls the model or writes to the
// planner, then reads rig.state() afresh. The selected day and the rename in progress are kept in
// the planner, so some checks look there as well as in the state. For events written straight to
// the planner, rig.calendarSaysChanged() is there to deliver the change before the state is
// compared. The expected dates and titles lean on the rig's clock, which starts on Wednesday 4
// March 2026.
class CalendarTabModelTest : public ::testing::Test {
protected:
    CalendarTabRig rig;
    // Returns a reference into the current state, so use it before the next call that changes the
    // model, or look the cell up again. A missing day fails the test but still yields an empty
    // cell; that one is static so the reference outlives the call.
    const CalendarTabState::Cell& cellOf(Date day) {
        for (const CalendarTabState::Cell& cell : rig.state().cells)
            if (cell.day == day) return cell;
        static const CalendarTabState::Cell none{};
        ADD_FAILURE() << "no cell for " << stamp(rig.dates, day).toStdString();
        return none;
    }
    // Takes the last event listed for 2026, which is the one just created only while the calendar
    // holds no other. An empty result means that nothing was added, so callers assert on it before
    // building a file path.
    QString createdId() {
        const std::vector<PlannerEvent> all = rig.planner->events(rig.at(2026, 1, 1), rig.at(2027, 1, 1));
        return all.empty() ? QString() : all.back().id;
    }
};

// The range is closed at both ends: a step back from the current month changes nothing, and 120
// steps of one month, from March 2026 to March 2036, land exactly on the last month allowed.
TEST_F(CalendarTabModelTest, NavigationRunsFromTheCurrentMonthToTenYearsOn) {
    CalendarTabModel& tab = rig.makeTab();
    EXPECT_EQ(rig.state().monthTitle, QStringLiteral("March 2026"));
    EXPECT_FALSE(rig.state().canGoBack);
    EXPECT_TRUE(rig.state().canGoForward);
    tab.step(-1);
    EXPECT_EQ(rig.state().monthTitle, QStringLiteral("March 2026"));

    for (int i = 0; i < 120; ++i) tab.step(1);
    EXPECT_EQ(rig.state().monthTitle, QStringLiteral("March 2036"));
    EXPECT_FALSE(rig.state().canGoForward);
    EXPECT_TRUE(rig.state().canGoBack);

    // Selecting a day keeps the month; "Today" brings back the month, then the selection.
    tab.selectDay(rig.at(2036, 3, 20, 15));
    // The day was picked at 15:00 but is stored as its midnight, so selections compare equal
    // whatever the hour passed in.
    EXPECT_EQ(rig.planner->uiSelectedDay(), rig.at(2036, 3, 20));
    tab.showToday();
    EXPECT_EQ(rig.state().monthTitle, QStringLiteral("March 2026"));
    EXPECT_EQ(rig.planner->uiSelectedDay(), rig.at(2026, 3, 4));
}

// The lower limit follows the clock, not the month the model was built in. Once April begins,
// March stays visible after a refresh but has nothing before it to go back to, and after the step
// April is itself the earliest month.
TEST_F(CalendarTabModelTest, ANewMonthKeepsThePreviousOneOnShowUntilAStep) {
    CalendarTabModel& tab = rig.makeTab();
    rig.clock.set(rig.at(2026, 4, 1, 8));
    tab.refresh();
    EXPECT_EQ(rig.state().monthTitle, QStringLiteral("March 2026"));
    EXPECT_FALSE(rig.state().canGoBack);
    tab.step(1);
    EXPECT_EQ(rig.state().monthTitle, QStringLiteral("April 2026"));
    EXPECT_FALSE(rig.state().canGoBack);
}

TEST_F(CalendarTabModelTest, CellsMarkTodayTheSelectionAndOtherMonths) {
    CalendarTabModel& tab = rig.makeTab();
    EXPECT_EQ(rig.state().weekdays.first(), QStringLiteral("Sun"));
    // The 31 days of March and the first four of April fill five whole weeks, 31 + 4 = 35, which
    // is why 2 April has a cell to select below.
    ASSERT_EQ(rig.state().cells.size(), 35u);  // March 2026 starts on a Sunday

    tab.selectDay(rig.at(2026, 4, 2));  // a trailing day of the next month
    EXPECT_EQ(rig.state().monthTitle, QStringLiteral("March 2026"));
    const CalendarTabState::Cell& selected = cellOf(rig.at(2026, 4, 2));
    EXPECT_TRUE(selected.isSelected);
    EXPECT_FALSE(selected.inMonth);
    EXPECT_EQ(selected.number, 2);
    const CalendarTabState::Cell& today = cellOf(rig.at(2026, 3, 4));
    EXPECT_TRUE(today.isToday);
    EXPECT_FALSE(today.isSelected);
    EXPECT_TRUE(today.inMonth);
    // The selection outside the month survives a step.
    tab.step(1);
    EXPECT_EQ(rig.planner->uiSelectedDay(), rig.at(2026, 4, 2));
}

// Three events give two chips, the earliest ones, and more = 1. The day with exactly two is the
// boundary: both are shown and more stays 0.
TEST_F(CalendarTabModelTest, ADayShowsTwoChipsAndCountsTheRest) {
    rig.makeTab();
    for (int hour : {9, 11, 14}) rig.planner->createEvent(QStringLiteral("at %1").arg(hour), rig.at(2026, 3, 10, hour), false, 30);
    for (int hour : {9, 11}) rig.planner->createEvent(QStringLiteral("at %1").arg(hour), rig.at(2026, 3, 11, hour), false, 30);
    rig.calendarSaysChanged();
    const CalendarTabState::Cell& three = cellOf(rig.at(2026, 3, 10));
    ASSERT_EQ(three.chips.size(), 2u);
    EXPECT_EQ(three.chips[0].title, QStringLiteral("at 9"));
    EXPECT_EQ(three.chips[1].title, QStringLiteral("at 11"));
    EXPECT_EQ(three.more, 1);
    EXPECT_EQ(cellOf(rig.at(2026, 3, 11)).chips.size(), 2u);
    EXPECT_EQ(cellOf(rig.at(2026, 3, 11)).more, 0);
}

TEST_F(CalendarTabModelTest, WithoutAccessTheGridHasNoChipsAndNothingCanBeAdded) {
    rig.makeTab(true);
    rig.planner->createEvent(QStringLiteral("dentist"), rig.at(2026, 3, 4, 15), false, 60);
    // Access is withdrawn after the event exists, so the empty grid and day list come from the
    // missing permission and not from an empty calendar.
    rig.grantAccess(false);
    rig.planner->refreshAuthState();
    CalendarTabModel& tab = *rig.model;
    tab.setDraft(QStringLiteral("pay rent"));
    EXPECT_FALSE(rig.state().authorized);
    EXPECT_FALSE(rig.state().canAdd);
    for (const CalendarTabState::Cell& cell : rig.state().cells) EXPECT_TRUE(cell.chips.empty());
    EXPECT_TRUE(rig.state().events.empty());
    // Without access the add is ignored quietly: the typed line stays and no notice appears,
    // unlike a line the calendar refuses.
    tab.addEvent();
    EXPECT_EQ(rig.state().draft, QStringLiteral("pay rent"));
    EXPECT_TRUE(rig.state().notice.isEmpty());
}

TEST_F(CalendarTabModelTest, TheDayTitleNamesToday) {
    CalendarTabModel& tab = rig.makeTab();
    EXPECT_EQ(rig.state().dayTitle, QStringLiteral("Today · Wednesday, Mar 4"));
    tab.selectDay(rig.at(2026, 3, 6));
    EXPECT_EQ(rig.state().dayTitle, QStringLiteral("Friday, Mar 6"));
}

// The time in the line sets the start, yet the title keeps the whole line, "4pm" included; just
// the spaces and tabs around it are trimmed. A line without a time becomes an all-day event at
// midnight of the selected day.
TEST_F(CalendarTabModelTest, QuickAddPutsTheWholeLineOnTheDayItNames) {
    struct Case {
        const char* line;
        Date selected;
        QString start;  // "yyyy-MM-ddTHH:mm" of the event
        bool allDay;
        double minutes;
    };
    // The cases share one model and planner, so each uses a day of its own; a repeated day would
    // break the check for a single event.
    const Case cases[] = {
        {"pay rent", rig.at(2026, 3, 10), "2026-03-10T00:00", true, 0},
        {"call 4pm", rig.at(2026, 3, 6), "2026-03-06T16:00", false, 60},
        {"  dentist 3pm\t", rig.at(2026, 3, 4), "2026-03-04T15:00", false, 60},
    };
    CalendarTabModel& tab = rig.makeTab();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        tab.selectDay(c.selected);
        tab.setDraft(QString::fromUtf8(c.line));
        EXPECT_TRUE(rig.state().canAdd);
        tab.addEvent();
        EXPECT_EQ(rig.state().draft, QString());
        ASSERT_EQ(rig.state().events.size(), 1u);
        const PlannerEvent e = rig.planner->events(c.selected).front();
        EXPECT_EQ(e.title, trimSpacesAndTabs(QString::fromUtf8(c.line)));
        EXPECT_EQ(stamp(rig.dates, e.start), c.start);
        EXPECT_EQ(e.isAllDay, c.allDay);
        // Dates subtract to seconds, hence the division by 60. A timed line without an end lasts
        // an hour: 16:00 to 17:00 is 3600 seconds, or 60 minutes.
        if (!c.allDay) EXPECT_EQ((e.end - e.start) / 60, c.minutes);
    }
}

// Spaces and tabs count as blank, so canAdd is false, and calling addEvent() regardless neither
// clears the draft nor raises a notice.
TEST_F(CalendarTabModelTest, ABlankLineAddsNothingAndStays) {
    CalendarTabModel& tab = rig.makeTab();
    tab.setDraft(QStringLiteral(" \t "));
    EXPECT_FALSE(rig.state().canAdd);
    tab.addEvent();
    EXPECT_EQ(rig.state().draft, QStringLiteral(" \t "));
    EXPECT_TRUE(rig.state().notice.isEmpty());
    EXPECT_TRUE(rig.planner->events(rig.at(2026, 1, 1), rig.at(2027, 1, 1)).empty());
}

TEST_F(CalendarTabModelTest, ALineTheCalendarRefusesStaysWithANotice) {
    rig.addReadOnlyEvent("20260304", "Company day");  // the only calendar: nowhere to add
    CalendarTabModel& tab = rig.makeTab();
    tab.setDraft(QStringLiteral("lunch 1pm"));
    tab.addEvent();
    // The draft is cleared on success alone; after a refusal the user's words must still be there
    // to correct or submit again.
    EXPECT_EQ(rig.state().draft, QStringLiteral("lunch 1pm"));
    EXPECT_EQ(rig.state().notice, CalendarTabModel::notAddedNotice);
    ASSERT_EQ(rig.state().events.size(), 1u);  // the company day alone
    // Typing on clears the notice; the line is still there to submit again.
    tab.setDraft(QStringLiteral("lunch 1pm!"));
    EXPECT_TRUE(rig.state().notice.isEmpty());
    EXPECT_EQ(rig.state().draft, QStringLiteral("lunch 1pm!"));
}

TEST_F(CalendarTabModelTest, QuickAddRenameAndDeleteChangeTheEventFile) {
    CalendarTabModel& tab = rig.makeTab();
    tab.setDraft(QStringLiteral("dentist 3pm"));
    tab.addEvent();
    const QString id = createdId();
    ASSERT_FALSE(id.isEmpty());
    // Checks the file on disk as well as the state, because the identifier doubles as the file's
    // path below the calendar root.
    EXPECT_TRUE(rig.contentsOf(id).contains("SUMMARY:dentist 3pm"));
    ASSERT_EQ(cellOf(rig.at(2026, 3, 4)).chips.size(), 1u);
    EXPECT_EQ(cellOf(rig.at(2026, 3, 4)).chips[0].title, QStringLiteral("dentist 3pm"));
    ASSERT_EQ(rig.state().events.size(), 1u);
    EXPECT_EQ(rig.state().events[0].timeLabel, QStringLiteral("3:00 pm"));
    EXPECT_TRUE(rig.state().events[0].editable);

    tab.startEditing(id);
    EXPECT_TRUE(rig.state().events[0].editing);
    EXPECT_EQ(rig.state().editText, QStringLiteral("dentist 3pm"));
    // A rename is stored exactly as typed, outer spaces and angle brackets included, whereas quick
    // add trims its line.
    tab.setEditText(QStringLiteral(" Dentist <b>Dr. Ruiz</b> "));
    tab.commitEdit();
    EXPECT_FALSE(rig.state().events[0].editing);
    EXPECT_EQ(rig.state().events[0].title, QStringLiteral(" Dentist <b>Dr. Ruiz</b> "));  // as typed
    EXPECT_EQ(cellOf(rig.at(2026, 3, 4)).chips[0].title, QStringLiteral(" Dentist <b>Dr. Ruiz</b> "));
    // Renaming touches the title alone: "3pm" is gone from the text, but the event still starts at
    // 15:00.
    EXPECT_EQ(stamp(rig.dates, rig.planner->events(rig.at(2026, 3, 4)).front().start), "2026-03-04T15:00");

    tab.startEditing(id);
    // An emptied title is replaced by "Untitled" in the file too, not just on screen.
    tab.setEditText(QString());
    tab.commitEdit();
    EXPECT_EQ(rig.state().events[0].title, QStringLiteral("Untitled"));
    EXPECT_TRUE(rig.contentsOf(id).contains("SUMMARY:Untitled"));

    tab.deleteEvent(id);
    EXPECT_FALSE(QFile::exists(rig.fileOf(id)));
    EXPECT_TRUE(rig.state().events.empty());
    EXPECT_TRUE(cellOf(rig.at(2026, 3, 4)).chips.empty());
}

// One event is edited at a time. Starting on the second loads its own title into the edit text, so
// the commit that follows writes "second" back and the uncommitted "changed" reaches neither
// event.
TEST_F(CalendarTabModelTest, EditingMovesToAnotherEventAndDropsTheTypedText) {
    CalendarTabModel& tab = rig.makeTab();
    rig.planner->createEvent(QStringLiteral("first"), rig.at(2026, 3, 4, 9), false, 60);
    rig.planner->createEvent(QStringLiteral("second"), rig.at(2026, 3, 4, 10), false, 60);
    rig.calendarSaysChanged();
    // The identifiers are copied out because the state they come from is replaced as editing goes
    // on.
    const QString first = rig.state().events[0].id, second = rig.state().events[1].id;
    tab.startEditing(first);
    tab.setEditText(QStringLiteral("changed"));
    tab.startEditing(second);
    EXPECT_FALSE(rig.state().events[0].editing);
    EXPECT_TRUE(rig.state().events[1].editing);
    EXPECT_EQ(rig.state().editText, QStringLiteral("second"));
    tab.commitEdit();
    EXPECT_EQ(rig.state().events[0].title, QStringLiteral("first"));
    EXPECT_EQ(rig.state().events[1].title, QStringLiteral("second"));
}

// Uses the fake backend for its rangeReads counter. Reading the calendar once per cell would show
// up here as dozens of reads for a single step.
TEST_F(CalendarTabModelTest, AMonthIsOneReadOfTheCalendar) {
    CalendarTabModel& tab = rig.makeTab(true, Backend::Fake);
    // An event over three days, and one at the very end of a grid day.
    rig.planner->createEvent(QStringLiteral("trip"), rig.at(2026, 4, 9, 12), false, 2 * 24 * 60);
    rig.planner->createEvent(QStringLiteral("late"), rig.at(2026, 4, 30, 23, 59), false, 0);
    (void)rig.state();
    // The state was read once just before this, so that work left over from creating the events is
    // not charged to the step.
    const int before = rig.fake->rangeReads;
    tab.step(1);
    ASSERT_EQ(rig.state().monthTitle, QStringLiteral("April 2026"));
    // The grid in one read, the selected day in another.
    EXPECT_EQ(rig.fake->rangeReads - before, 2);
    // The trip runs 2 * 24 * 60 = 2880 minutes from noon on the 9th to noon on the 11th, so it
    // touches three days and not the 12th.
    for (int day : {9, 10, 11}) EXPECT_EQ(cellOf(rig.at(2026, 4, day)).chips.size(), 1u) << day;
    EXPECT_TRUE(cellOf(rig.at(2026, 4, 12)).chips.empty());
    ASSERT_EQ(cellOf(rig.at(2026, 4, 30)).chips.size(), 1u);
    EXPECT_EQ(cellOf(rig.at(2026, 4, 30)).chips[0].title, QStringLiteral("late"));
    // 1 May is a trailing cell of April's grid. The event of no length at 23:59 must stay on the
    // 30th and not spill over into it.
    EXPECT_TRUE(cellOf(rig.at(2026, 5, 1)).chips.empty());
}

TEST_F(CalendarTabModelTest, ReadOnlyEventsCannotBeRenamed) {
    // A second calendar, not marked read-only, is present, so the refusal below comes from the
    // event's own calendar and not from a lack of others.
    rig.addCalendar(QStringLiteral("personal"));
    rig.addReadOnlyEvent("20260304", "Company day");
    CalendarTabModel& tab = rig.makeTab();
    ASSERT_EQ(rig.state().events.size(), 1u);
    EXPECT_FALSE(rig.state().events[0].editable);
    EXPECT_EQ(rig.state().events[0].timeLabel, QStringLiteral("all-day"));
    tab.startEditing(rig.state().events[0].id);
    EXPECT_FALSE(rig.planner->uiEditingEvent().has_value());
    EXPECT_FALSE(rig.state().events[0].editing);
}

// Lists habits of both kinds in store order and leaves out the one with showOnCalendar off.
TEST_F(CalendarTabModelTest, TheDayShowsTheHabitsDueAndTicksThem) {
    CalendarTabModel& tab = rig.makeTab();
    Habit stretch;
    stretch.name = QStringLiteral("Stretch");
    stretch.createdAt = rig.at(2026, 3, 1);
    Habit sugar;
    sugar.name = QStringLiteral("Late sugar");
    sugar.kind = HabitKind::Quit;
    sugar.createdAt = rig.at(2026, 3, 1);
    Habit hidden;
    hidden.name = QStringLiteral("Hidden");
    hidden.showOnCalendar = false;
    hidden.createdAt = rig.at(2026, 3, 1);
    rig.habits->setHabits({stretch, sugar, hidden});

    ASSERT_EQ(rig.state().habits.size(), 2u);
    EXPECT_EQ(rig.state().habits[0].name, QStringLiteral("Stretch"));
    EXPECT_FALSE(rig.state().habits[0].quit);
    EXPECT_TRUE(rig.state().habits[1].quit);

    tab.selectDay(rig.at(2026, 3, 2));  // a past day is ticked on that day
    tab.toggleHabit(sugar.id);
    EXPECT_TRUE(rig.state().habits[1].checked);
    EXPECT_TRUE(rig.habits->isChecked(sugar.id, rig.at(2026, 3, 2)));
    // The tick belongs to the selected day; today, 4 March, must stay unticked.
    EXPECT_FALSE(rig.habits->isChecked(sugar.id, rig.at(2026, 3, 4)));

    tab.selectDay(rig.at(2026, 3, 5));  // tomorrow
    EXPECT_TRUE(rig.state().habits.empty());
}

}  // namespace
}  // namespace nb::test
