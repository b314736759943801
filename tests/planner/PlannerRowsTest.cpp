// The planner stores' row announcements: brain dump entries, journal days and goals, habits.
// Each change names exactly the rows it added, changed or removed; unchanged rows are not named.
#include "PlannerTestSupport.h"

#include "planner/HabitStore.h"
#include "planner/JournalStore.h"
#include "support/RowRecorder.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using Rows = RowChanges<QUuid>;
using Announced = std::vector<Rows>;

// Puts each store through a series of edits while a recorder listens to its row signal, then
// compares the collected announcements with an exact, ordered list. The three helpers build an
// announcement that names a single id as added, changed or removed. Since take() hands over only
// what came in since the previous take(), each block of edits is judged on its own.
Rows added(QUuid id) { return {{id}, {}, {}, false}; }
Rows changed(QUuid id) { return {{}, {id}, {}, false}; }
Rows removed(QUuid id) { return {{}, {}, {id}, false}; }
// A pure change of order names no id; the flag alone carries it.
const Rows reordered{{}, {}, {}, true};

TEST(PlannerRowsTest, BrainDumpEntries) {
    test::PlannerRig rig;
    PlannerStore& planner = rig.make(true, test::Backend::Fake);
    test::RowRecorder<QUuid> rows{&planner, &PlannerStore::itemRowsChanged};

    // Text of nothing but spaces is accepted and announced like other text, which gives
    // pruneEmpty() something to remove below.
    const QUuid a = planner.addItem(DumpHorizon::Week, QStringLiteral("call the bank"));
    const QUuid b = planner.addItem(DumpHorizon::Week, QStringLiteral("water plants"));
    const QUuid blank = planner.addItem(DumpHorizon::Month, QStringLiteral("  "));
    EXPECT_EQ(rows.take(), (Announced{added(a), added(b), added(blank)}));

    planner.setText(b, QStringLiteral("water the plants"));
    planner.toggleDone(a);
    planner.pruneEmpty();
    EXPECT_EQ(rows.take(), (Announced{changed(b), changed(a), removed(blank)}));

    // The blank entry is gone, so the list is a, b. Swapping the two leaves both rows unchanged,
    // and from here on a sits at index 1.
    planner.setItems({planner.items()[1], planner.items()[0]});
    EXPECT_EQ(rows.take(), Announced{reordered});

    // Scheduling links the event, then its start; deleting the event clears both.
    planner.schedule(a, rig.today(15), false);
    // Asserted rather than expected, because the next line dereferences the optional.
    ASSERT_TRUE(planner.items()[1].scheduledEventID);
    planner.deleteEvent(*planner.items()[1].scheduledEventID);
    EXPECT_EQ(rows.take(), (Announced{changed(a), changed(a), changed(a), changed(a)}));

    // The same text again: saved and posted as before, no row named.
    rig.posts.clear();
    planner.setText(b, QStringLiteral("water the plants"));
    // An id that belongs to no item names no row either. This call and the one above make up the
    // two posts expected below.
    planner.remove(QUuid::createUuid());
    EXPECT_TRUE(rows.take().empty());
    EXPECT_EQ(rig.posts.names(), (QStringList{notify::plannerChanged.name, notify::plannerChanged.name}));

    planner.remove(b);
    EXPECT_EQ(rows.take(), Announced{removed(b)});
}

TEST(PlannerRowsTest, JournalDaysByTheirKeyAndGoalsById) {
    test::PlannerRig rig;
    rig.make(true, test::Backend::Fake);
    rig.planner->setAutoPinToday(false);
    JournalStore journal(*rig.defaults, rig.clock, rig.dates, *rig.planner);
    test::RowRecorder<QString> days{&journal, &JournalStore::dayRowsChanged};
    test::RowRecorder<QUuid> goals{&journal, &JournalStore::goalRowsChanged};

    const Date monday = rig.at(2026, 3, 2, 9);
    const Date tuesday = rig.at(2026, 3, 3, 9);
    const QString mon = rig.dates.dayKey(monday), tue = rig.dates.dayKey(tuesday);
    // Four writes give three announcements. The first text of a day adds its row, and Monday's
    // night text changes the row its morning text made, since one row holds both periods of a day.
    journal.setText(JournalPeriod::Morning, QStringLiteral("slept well"), monday);
    journal.setText(JournalPeriod::Night, QStringLiteral("long day"), tuesday);
    journal.setText(JournalPeriod::Night, QStringLiteral("long day"), tuesday);  // unchanged
    journal.setText(JournalPeriod::Night, QStringLiteral("a good day"), monday);
    using DayRows = RowChanges<QString>;
    EXPECT_EQ(days.take(),
              (std::vector<DayRows>{{{mon}, {}, {}, false}, {{tue}, {}, {}, false}, {{}, {mon}, {}, false}}));
    // Works on a copy of the map, so the store sees the loss of Monday only through setDays().
    // Tuesday is handed back as it was and is not named.
    std::map<QString, JournalDay> kept = journal.days();
    kept.erase(mon);
    journal.setDays(kept);
    EXPECT_EQ(days.take(), (std::vector<DayRows>{{{}, {}, {mon}, false}}));

    const QUuid a = journal.addGoal(GoalHorizon::Short, QStringLiteral("run 5k"));
    const QUuid b = journal.addGoal(GoalHorizon::Long, QStringLiteral("learn piano"));
    journal.toggleGoalDone(b);
    journal.setGoalText(a, QStringLiteral("run 5k"));  // unchanged
    // The goals stand as a, b here, so this is a swap with no change of content.
    journal.setGoals({journal.goals()[1], journal.goals()[0]});
    journal.removeGoal(a);
    EXPECT_EQ(goals.take(), (Announced{added(a), added(b), changed(b), reordered, removed(a)}));
    // Goal edits must not leak into the signal for days.
    EXPECT_TRUE(days.take().empty());
}

TEST(PlannerRowsTest, HabitsButNotTheirCheckMarks) {
    test::PlannerServices s;
    HabitStore habits(*s.defaults, s.clock, s.dates);
    test::RowRecorder<QUuid> rows{&habits, &HabitStore::habitRowsChanged};

    const QUuid a = habits.addHabit(HabitKind::Build, QStringLiteral("stretch"));
    const QUuid b = habits.addHabit(HabitKind::Quit, QStringLiteral("snacks"));
    habits.setName(a, QStringLiteral("stretch daily"));
    // Two steps: the quota, then the pinned days, which were empty already.
    habits.setDaysPerWeek(b, 3);
    // A check mark is not part of the habit's row, so this call has no counterpart among the six
    // announcements expected below.
    habits.toggleCheck(a, s.clock.now());
    habits.setHabits({habits.habits()[1], habits.habits()[0]});
    habits.removeHabit(a);
    EXPECT_EQ(rows.take(), (Announced{added(a), added(b), changed(a), changed(b), reordered, removed(a)}));
}

}  // namespace
}  // namespace nb
