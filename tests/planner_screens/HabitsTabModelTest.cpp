// The Habits tab's model without widgets: its sections and intro, each row's streak or week
// count from fixture habits, and every control's store operation as it shows in the rows.
// The rig's clock stands on Wednesday 4 March 2026, 11:00 in Berlin (weeks start on Sunday).

#include "planner_screens/PlannerScreensRig.h"

#include "planner_screens/HabitsTabModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace nb::test {
namespace {

// Builds the Habits model over the rig's stores and reads back what it publishes. Tests fill the
// habit store through seed() or act on the model, then look at the rows in its current state, so a
// store change, the recomputed state and the row text are checked as one path. The rig is declared
// before the model because the model is built from its stores and has to be destroyed before them.
// A plain struct lets the table tests make a fresh world for each case, while the fixture below
// gives the same helpers to TEST_F.
struct HabitsWorld {
    PlannerScreensRig rig;
    HabitsTabModel model{rig.habits, rig.planner};

    // Counts back from the clock as it stands at the call: with the clock on 4 March, 3 gives 1
    // March.
    Date daysAgo(int n) const { return rig.dates.addingDays(rig.clock.now(), -n); }
    // A habit created some days ago at the given quota and pins, checked that many days ago.
    QUuid seed(int createdDaysAgo, int daysPerWeek, std::vector<int> pinned, std::vector<int> checkedDaysAgo,
               HabitKind kind = HabitKind::Build) {
        // The id is not set here: the one a new Habit carries is what the store, the checks and
        // the caller use.
        Habit h;
        h.name = QStringLiteral("stretch");
        h.kind = kind;
        h.daysPerWeek = daysPerWeek;
        h.pinnedDays = std::move(pinned);
        h.createdAt = daysAgo(createdDaysAgo);
        // The list is handed back whole with the new habit last, so a second seed keeps the first
        // habit and its place.
        std::vector<Habit> all = rig.habits.habits();
        all.push_back(h);
        rig.habits.setHabits(all);
        // Checks are toggles, so a day listed twice would end unchecked. They come after setHabits
        // so that the store already holds the habit.
        for (int n : checkedDaysAgo) rig.habits.toggleCheck(h.id, daysAgo(n));
        return h.id;
    }
    // Refers to the live state, so a comparison of before and after has to take a copy first.
    const HabitsTabState& state() const { return model.state().current(); }
    // Relies on Build being section 0 and Quit section 1, which the first test asserts.
    const std::vector<HabitRow>& rows(HabitKind kind) const {
        return state().sections[kind == HabitKind::Build ? 0 : 1].rows;
    }
    // Reads the Build section alone. at() throws when it is empty, so a missing row fails the test
    // instead of reading past the end.
    const HabitRow& only() const { return rows(HabitKind::Build).at(0); }
};

struct HabitsTabFixture : ::testing::Test, HabitsWorld {};

TEST_F(HabitsTabFixture, TheIntroShowsOnlyWhileThereIsNoHabitAtAll) {
    ASSERT_EQ(state().sections.size(), 2u);
    EXPECT_EQ(state().sections[0].kind, HabitKind::Build);
    EXPECT_EQ(state().sections[1].kind, HabitKind::Quit);
    EXPECT_TRUE(rows(HabitKind::Build).empty());
    EXPECT_TRUE(rows(HabitKind::Quit).empty());
    EXPECT_TRUE(state().showIntro);

    // A Quit habit makes the intro depend on both sections: Build is still empty when the intro
    // goes.
    const QUuid quit = model.addHabit(HabitKind::Quit);
    EXPECT_FALSE(state().showIntro);
    EXPECT_TRUE(rows(HabitKind::Build).empty());
    ASSERT_EQ(rows(HabitKind::Quit).size(), 1u);
    const HabitRow& row = rows(HabitKind::Quit)[0];
    EXPECT_EQ(row.id, quit);
    EXPECT_EQ(row.name, QString());
    EXPECT_EQ(row.frequency, QStringLiteral("Every day"));
    EXPECT_TRUE(row.onCalendar);

    model.remove(quit);
    EXPECT_TRUE(state().showIntro);
}

TEST_F(HabitsTabFixture, SectionsKeepTheStoresOrderWithinEachKind) {
    // The kinds interleave, so a and c must become neighbours in their section although b stands
    // between them in the store.
    const QUuid a = model.addHabit(HabitKind::Build);
    const QUuid b = model.addHabit(HabitKind::Quit);
    const QUuid c = model.addHabit(HabitKind::Build);
    ASSERT_EQ(rows(HabitKind::Build).size(), 2u);
    EXPECT_EQ(rows(HabitKind::Build)[0].id, a);
    EXPECT_EQ(rows(HabitKind::Build)[1].id, c);
    EXPECT_EQ(rows(HabitKind::Quit)[0].id, b);
}

// A tally is a streak for habits without a free weekly quota and a count such as 2/3 for the
// others. Pins win over the quota: 3 a week with Monday pinned counts Mondays as a streak.
TEST(HabitsTab, StreakOrWeekCount) {
    using K = HabitTally::Kind;
    const QString week = QStringLiteral("This week");
    auto streak = [](int n) { return QString::number(n) + QStringLiteral("-day streak on scheduled days"); };
    struct Case {
        const char* what;
        // Created is in days ago, like the checks. A check older than the habit does not count:
        // created 1 day ago and checked 1, 2 and 3 days ago gives a streak of 1.
        int created, perWeek;
        // Pins are weekday numbers with Sunday as 1, so {2, 4} is Monday and Wednesday. Checks 0,
        // 2 and 7 days ago then fall on 4 March, 2 March and 25 February, three scheduled days in
        // a row, and the days between them do not break the streak.
        std::vector<int> pinned, checked;  // days ago
        // An expected {} is the default tally, which a streak of zero yields. A week count has no
        // such blank form and shows 0/3; its last field turns true once the quota is reached, also
        // at 4/3.
        HabitTally expected;
    };
    // 1 March (Sunday, 3 days ago) starts this week; 2 March is a Monday.
    const Case cases[] = {
        {"every day, yesterday checked", 2, 7, {}, {1}, {K::Streak, QStringLiteral("1"), streak(1), false}},
        {"every day, nothing checked", 2, 7, {}, {}, {}},
        {"every day, three days running", 5, 7, {}, {0, 1, 2}, {K::Streak, QStringLiteral("3"), streak(3), false}},
        {"every day, a gap yesterday", 5, 7, {}, {0, 2, 3}, {K::Streak, QStringLiteral("1"), streak(1), false}},
        {"every day, checks before creation", 1, 7, {}, {1, 2, 3}, {K::Streak, QStringLiteral("1"), streak(1), false}},
        {"3 a week, two this week", 20, 3, {}, {0, 2}, {K::Week, QStringLiteral("2/3"), week, false}},
        {"3 a week, three this week", 20, 3, {}, {0, 1, 3}, {K::Week, QStringLiteral("3/3"), week, true}},
        {"3 a week, four this week", 20, 3, {}, {0, 1, 2, 3}, {K::Week, QStringLiteral("4/3"), week, true}},
        {"3 a week, only last week", 20, 3, {}, {4, 5, 6}, {K::Week, QStringLiteral("0/3"), week, false}},
        {"3 a week, Monday pinned", 20, 3, {2}, {2}, {K::Streak, QStringLiteral("1"), streak(1), false}},
        {"Monday pinned, unchecked", 20, 3, {2}, {0, 1}, {}},
        {"Mon and Wed pinned, both", 20, 3, {2, 4}, {0, 2, 7}, {K::Streak, QStringLiteral("3"), streak(3), false}},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps earlier habits and checks out of the store, so only()
        // finds this case's habit.
        HabitsWorld f;
        f.seed(c.created, c.perWeek, c.pinned, c.checked);
        EXPECT_EQ(f.only().tally, c.expected) << c.what << ": " << f.only().tally.text.toStdString();
    }
}

TEST(HabitsTab, EveryControlIsOneStoreOperation) {
    struct Case {
        const char* what;
        // Acts on a fresh Build habit with the default quota; check then sees the row as the model
        // published it, with no refresh in between.
        std::function<void(HabitsTabModel&, QUuid)> act;
        std::function<void(const HabitRow&)> check;
    };
    const Case cases[] = {
        {"check box", [](HabitsTabModel& m, QUuid id) { m.toggleToday(id); },
         [](const HabitRow& r) { EXPECT_TRUE(r.checkedToday); }},
        {"check box twice",
         [](HabitsTabModel& m, QUuid id) {
             m.toggleToday(id);
             m.toggleToday(id);
         },
         [](const HabitRow& r) { EXPECT_FALSE(r.checkedToday); }},
        {"name as typed", [](HabitsTabModel& m, QUuid id) { m.setName(id, QStringLiteral("  read\t")); },
         [](const HabitRow& r) { EXPECT_EQ(r.name, QStringLiteral("  read\t")); }},
        {"3 a week", [](HabitsTabModel& m, QUuid id) { m.setDaysPerWeek(id, 3); },
         [](const HabitRow& r) {
             EXPECT_EQ(r.frequency, QStringLiteral("3\u00d7/week"));
             // A new quota changes the kind of tally too, and an unchecked week still shows its
             // count.
             EXPECT_EQ(r.tally.text, QStringLiteral("0/3"));
         }},
        {"weekdays pinned in any order",
         [](HabitsTabModel& m, QUuid id) {
             // Pinned against the week's order on purpose: the label sorts the days, while the
             // stored list keeps the order of the clicks.
             m.togglePinnedDay(id, 4);
             m.togglePinnedDay(id, 2);
         },
         [](const HabitRow& r) {
             EXPECT_EQ(r.frequency, QStringLiteral("Mon\u00b7Wed"));
             EXPECT_EQ(r.pinnedDays, (std::vector<int>{4, 2}));
         }},
        {"a pin taken back", [](HabitsTabModel& m, QUuid id) {
             m.togglePinnedDay(id, 2);
             m.togglePinnedDay(id, 2);
         },
         [](const HabitRow& r) { EXPECT_EQ(r.frequency, QStringLiteral("Every day")); }},
        {"a quota clears the pins",
         [](HabitsTabModel& m, QUuid id) {
             // The quota after the pin is the same 3 as before it, so setting an unchanged number
             // must still clear the pins.
             m.setDaysPerWeek(id, 3);
             m.togglePinnedDay(id, 2);
             m.setDaysPerWeek(id, 3);
         },
         [](const HabitRow& r) {
             EXPECT_TRUE(r.pinnedDays.empty());
             EXPECT_EQ(r.tally.kind, HabitTally::Kind::Week);
         }},
        {"every day", [](HabitsTabModel& m, QUuid id) {
             // Goes through 2 first, because a new habit already reads "Every day" and 7 alone
             // would prove nothing.
             m.setDaysPerWeek(id, 2);
             m.setDaysPerWeek(id, 7);
         },
         [](const HabitRow& r) { EXPECT_EQ(r.frequency, QStringLiteral("Every day")); }},
        {"calendar button", [](HabitsTabModel& m, QUuid id) { m.toggleCalendar(id); },
         [](const HabitRow& r) { EXPECT_FALSE(r.onCalendar); }},
    };
    for (const Case& c : cases) {
        HabitsWorld f;
        const QUuid id = f.model.addHabit(HabitKind::Build);
        c.act(f.model, id);
        ASSERT_EQ(f.rows(HabitKind::Build).size(), 1u) << c.what;
        // The expectations sit in lambdas shared by no loop variable, so the trace is what names
        // the case in a failure.
        SCOPED_TRACE(c.what);
        c.check(f.only());
    }
}

TEST_F(HabitsTabFixture, TheTrashRemovesAtOnceAndAGoneIdChangesNothing) {
    const QUuid keep = seed(3, 7, {}, {1});
    const QUuid gone = model.addHabit(HabitKind::Build);
    // Gives the habit a check, so that its removal has something to take along.
    model.toggleToday(gone);
    model.remove(gone);
    ASSERT_EQ(rows(HabitKind::Build).size(), 1u);
    EXPECT_EQ(only().id, keep);
    EXPECT_FALSE(rig.habits.isChecked(gone, rig.clock.now()));  // its checks went with it

    // A copy, since state() refers to the live state and would otherwise be compared with itself.
    const HabitsTabState before = state();
    model.remove(gone);
    model.toggleCalendar(gone);
    model.setName(gone, QStringLiteral("ghost"));
    model.setDaysPerWeek(gone, 3);
    EXPECT_EQ(state(), before);
}

TEST_F(HabitsTabFixture, TheHeaderButtonSwitchesTheFaceThroughThePlannerStore) {
    EXPECT_FALSE(state().showingProgress);
    model.toggleView();
    EXPECT_TRUE(rig.planner.uiShowHabitProgress());
    EXPECT_TRUE(state().showingProgress);
    HabitsTabModel rebuilt(rig.habits, rig.planner);  // the choice outlives the tab
    EXPECT_TRUE(rebuilt.state().current().showingProgress);
    model.toggleView();
    EXPECT_FALSE(state().showingProgress);
}

TEST_F(HabitsTabFixture, TheCheckBoxUsesTheMomentOfTheClick) {
    const QUuid id = seed(3, 7, {}, {});
    model.toggleToday(id);
    EXPECT_TRUE(only().checkedToday);
    rig.clock.set(rig.at(2026, 3, 5, 0, 5));  // past midnight
    // The row keeps the day it was computed for until a refresh reads the clock again.
    model.refresh();                          // the next redraw
    EXPECT_FALSE(only().checkedToday);
    EXPECT_EQ(only().tally.text, QStringLiteral("1"));  // yesterday's check carries the streak
    model.toggleToday(id);
    // Asked at noon for a check made at 00:05: checks belong to the calendar day, not to the
    // moment.
    EXPECT_TRUE(rig.habits.isChecked(id, rig.at(2026, 3, 5, 12)));
    EXPECT_TRUE(rig.habits.isChecked(id, rig.at(2026, 3, 4, 12)));
    // 4 and 5 March are both checked now, so the second click added a day and did not take back
    // the first.
    EXPECT_EQ(only().tally.text, QStringLiteral("2"));
}

TEST(HabitWeekdays, FullNamesSundayFirstInTheLocalesLanguage) {
    EXPECT_EQ(fullWeekdayNames(DateContext(berlin, english)),
              (QStringList{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}));
    // A week that starts on Monday still numbers Sunday 1.
    const QStringList german = fullWeekdayNames(DateContext(berlin, QStringLiteral("de_DE"), 2));
    // ASSERT, because the indexing below needs the seven names.
    ASSERT_EQ(german.size(), 7);
    EXPECT_EQ(german[0], QStringLiteral("Sonntag"));
    EXPECT_EQ(german[1], QStringLiteral("Montag"));
}

}  // namespace
}  // namespace nb::test
