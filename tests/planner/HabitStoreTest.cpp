// The habit store: due rules, week counts, streaks, completion, edits and stored records.
// "Now" is Wednesday 4 March 2026, 11:00; weeks start on Sunday (US English).
#include "PlannerTestSupport.h"

#include "planner/HabitStore.h"
#include "realm/MannaStore.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

// Drives a HabitStore through its public calls and checks what it reports and what it writes to
// the settings. The rig ties one store to a settable clock and to defaults that outlive it, so a
// test can add a habit in the past, move today, or rebuild the store from saved data. Habits are
// edited by id, and checks are kept apart from them, listed under day keys. Due days, streaks and
// completion are then asked for relative to the clock, so the clock must be set before the
// question is put.
struct HabitRig : test::PlannerServices {
    std::unique_ptr<HabitStore> store = std::make_unique<HabitStore>(*defaults, clock, dates);

    Date day(int d, int h = 12) const { return at(2026, 3, d, h); }
    // A habit added on the given day of March 2026.
    QUuid addOn(int d, HabitKind kind = HabitKind::Build, const QString& name = QStringLiteral("stretch")) {
        // A habit starts on the day it is added, so the clock goes back to 08:00 on day d for the
        // call and is then restored. Without the restore, later streak and completion checks would
        // use d as today.
        Date now = clock.now();
        clock.set(day(d, 8));
        QUuid id = store->addHabit(kind, name);
        clock.set(now);
        return id;
    }
    const Habit& habit(const QUuid& id) const {
        for (const Habit& h : store->habits())
            if (h.id == id) return h;
        // The list can't supply a reference for an unknown id, so a wrong id stops the test here
        // instead of running off the end of the function.
        throw std::logic_error("no habit");
    }
    // The new store is built before the old one is destroyed, so it sees just what the old one had
    // already saved. References obtained through habit() must not be used after this.
    void reload() { store = std::make_unique<HabitStore>(*defaults, clock, dates); }
};

TEST(HabitStoreTest, AHabitCountsFromItsFirstDayAndNeverInTheFuture) {
    HabitRig r;
    QUuid id = r.addOn(4);
    EXPECT_FALSE(r.store->isDue(r.habit(id), r.day(3)));
    EXPECT_TRUE(r.store->isDue(r.habit(id), r.day(4)));
    // The habit exists by the 5th, but today is the 4th: dueHabits lists nothing for tomorrow,
    // even for a daily habit.
    EXPECT_TRUE(r.store->dueHabits(r.day(5)).empty());
    EXPECT_EQ(r.store->dueHabits(r.day(4)).size(), 1u);
}

TEST(HabitStoreTest, AWeeklyQuotaStopsTheOtherDaysOnceMet) {
    HabitRig r;
    QUuid id = r.addOn(1);
    r.store->setDaysPerWeek(id, 2);
    r.store->toggleCheck(id, r.day(2));  // Monday
    r.store->toggleCheck(id, r.day(3));  // Tuesday
    const Habit& h = r.habit(id);
    // Two checks meet the quota of 2, so Wednesday is no longer asked for. Monday and Tuesday stay
    // due because they carry the checks that met it.
    EXPECT_FALSE(r.store->isDue(h, r.day(4)));
    EXPECT_TRUE(r.store->isDue(h, r.day(2)));
    EXPECT_TRUE(r.store->isDue(h, r.day(3)));
    // The count belongs to the whole week from Sunday the 1st to Saturday the 7th, so each date in
    // it gives the same answer, even those still to come.
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(r.store->weekCount(id, r.day(d)), 2) << d;
    EXPECT_EQ(r.store->weekCount(id, r.day(8)), 0);  // next week
    // Taking Tuesday's check back drops the count to 1 of 2, which reopens Wednesday.
    r.store->toggleCheck(id, r.day(3));
    EXPECT_TRUE(r.store->isDue(r.habit(id), r.day(4)));
    EXPECT_EQ(r.store->weekCount(id, r.day(7)), 1);
}

TEST(HabitStoreTest, PinnedDaysDecideAloneAndSkipInStreaks) {
    HabitRig r;
    QUuid id = r.addOn(2);  // Monday
    // Pins are weekday numbers counted from Sunday as 1, so 2 is Monday and 4 is Wednesday. In
    // this week they happen to equal the March dates, which are what day() takes.
    r.store->togglePinnedDay(id, 2);
    r.store->togglePinnedDay(id, 4);
    r.store->toggleCheck(id, r.day(2));
    r.store->toggleCheck(id, r.day(4));
    const Habit& h = r.habit(id);
    EXPECT_TRUE(r.store->isDue(h, r.day(2)));
    EXPECT_FALSE(r.store->isDue(h, r.day(3)));
    EXPECT_TRUE(r.store->isDue(h, r.day(4)));
    // Tuesday is unpinned and unchecked, yet the streak runs from Wednesday back to Monday: days
    // off are stepped over and neither break it nor add to it.
    EXPECT_EQ(r.store->streak(h), 2);

    // A check on an off-day counts as done, not for the streak, and does not make it due.
    r.store->toggleCheck(id, r.day(3));
    EXPECT_EQ(r.store->streak(r.habit(id)), 2);
    EXPECT_FALSE(r.store->isDue(r.habit(id), r.day(3)));
    // Tuesday becomes today, so the empty list comes from the pins and not from the date lying in
    // the past or future.
    r.clock.set(r.day(3, 20));
    EXPECT_TRUE(r.store->dueHabits(r.day(3)).empty());
    r.clock.set(r.day(4, 11));
    HabitStore::Completion c = r.store->completion(r.habit(id));
    // Done counts the checks on Monday, Tuesday and Wednesday, while the target counts just the
    // two pinned days since the 2nd. Done can therefore exceed the target.
    EXPECT_EQ(c.done, 3);
    EXPECT_EQ(c.target, 2);
}

TEST(HabitStoreTest, StreaksOfADailyHabit) {
    struct Case {
        std::vector<int> checked;
        int streak;
    };
    // Today is the 4th. An unchecked today doesn't break a run, so {2, 3} gives 2, but a missed
    // yesterday does, so {1, 2} gives 0. In {2, 4} the gap on the 3rd leaves today alone, giving
    // 1.
    const Case cases[] = {{{2, 3}, 2}, {{4}, 1}, {{2, 4}, 1}, {{2, 3, 4}, 3}, {{}, 0}, {{1, 2}, 0}};
    for (const Case& c : cases) {
        HabitRig r;
        QUuid id = r.addOn(1);
        for (int d : c.checked) r.store->toggleCheck(id, r.day(d));
        EXPECT_EQ(r.store->streak(r.habit(id)), c.streak);
    }
}

TEST(HabitStoreTest, CompletionTargets) {
    HabitRig r;
    QUuid daily = r.addOn(4);
    QUuid weekly = r.addOn(4);
    r.store->setDaysPerWeek(weekly, 3);
    EXPECT_EQ(r.store->completion(r.habit(daily)).target, 1);
    // On the first day the quota is scaled to one day and rounded up: 1 ÷ 7 × 3 is about 0.43, so
    // the target is 1.
    EXPECT_EQ(r.store->completion(r.habit(weekly)).target, 1);

    r.clock.set(r.day(17, 9));  // 13 days later
    EXPECT_EQ(r.store->completion(r.habit(weekly)).target, 6);  // ⌈14 ÷ 7 × 3⌉
    // Both end days count: the 4th through the 17th is 14 days, although the dates lie 13 apart.
    EXPECT_EQ(r.store->completion(r.habit(daily)).target, 14);

    r.clock.set(r.day(1));  // before it was created
    // With today before the creation day the span would be zero or negative; the target still
    // comes out as 1.
    HabitStore::Completion future = r.store->completion(r.habit(daily));
    EXPECT_EQ(future.done, 0);
    EXPECT_EQ(future.target, 1);
}

TEST(HabitStoreTest, QuotasArePinnedToOneThroughSevenAndUnpin) {
    HabitRig r;
    QUuid id = r.addOn(4);
    r.store->togglePinnedDay(id, 6);
    r.store->togglePinnedDay(id, 2);
    // Pins are stored in the order they were added, while the label sorts them by weekday, so {6,
    // 2} reads as Monday, then Friday.
    EXPECT_EQ(r.habit(id).pinnedDays, (std::vector<int>{6, 2}));
    EXPECT_EQ(r.habit(id).frequencyLabel(r.dates), QStringLiteral("Mon\u00B7Fri"));
    // The first call removes Monday and the second appends it again, so the order is {6, 2} as
    // before.
    r.store->togglePinnedDay(id, 2);
    r.store->togglePinnedDay(id, 2);
    EXPECT_EQ(r.habit(id).pinnedDays, (std::vector<int>{6, 2}));
    // No weekday has the number 9, so the call leaves the pins as they are.
    r.store->togglePinnedDay(id, 9);
    EXPECT_EQ(r.habit(id).pinnedDays, (std::vector<int>{6, 2}));

    // Setting a quota clamps it to 1 through 7 and clears the pins, since a habit follows either
    // pinned days or a weekly count.
    r.store->setDaysPerWeek(id, 0);
    EXPECT_EQ(r.habit(id).daysPerWeek, 1);
    EXPECT_TRUE(r.habit(id).pinnedDays.empty());
    EXPECT_EQ(r.habit(id).frequencyLabel(r.dates), QStringLiteral("1\u00D7/week"));
    r.store->togglePinnedDay(id, 3);
    r.store->setDaysPerWeek(id, 9);
    EXPECT_EQ(r.habit(id).daysPerWeek, 7);
    EXPECT_TRUE(r.habit(id).pinnedDays.empty());
    EXPECT_EQ(r.habit(id).frequencyLabel(r.dates), QStringLiteral("Every day"));
}

TEST(HabitStoreTest, ChecksToggleAndGoWithTheirHabit) {
    HabitRig r;
    QUuid a = r.addOn(1), b = r.addOn(1);
    r.store->toggleCheck(a, r.day(4));
    r.store->toggleCheck(a, r.day(4));
    // Unchecking empties the day's list but leaves its key in the map, so a present key doesn't
    // mean that something was checked.
    ASSERT_EQ(r.store->checks().count(QStringLiteral("2026-03-04")), 1u);
    EXPECT_TRUE(r.store->checks().at(QStringLiteral("2026-03-04")).empty());

    r.store->toggleCheck(a, r.day(2));
    r.store->toggleCheck(b, r.day(2));
    r.store->toggleCheck(a, r.day(3));
    // Checks hold ids as uppercase text without braces, in the order they were made. Comparing
    // them with another spelling of the same id would fail.
    EXPECT_EQ(r.store->checks().at(QStringLiteral("2026-03-02")).front(), a.toString(QUuid::WithoutBraces).toUpper());
    // Removing a habit strips its id from each day it was checked on. Other habits' checks stay,
    // and a day left with none keeps its empty list.
    r.store->removeHabit(a);
    EXPECT_EQ(r.store->habits().size(), 1u);
    EXPECT_EQ(r.store->checks().at(QStringLiteral("2026-03-02")), (std::vector<QString>{b.toString(QUuid::WithoutBraces).toUpper()}));
    EXPECT_TRUE(r.store->checks().at(QStringLiteral("2026-03-03")).empty());
    EXPECT_TRUE(r.store->isChecked(b, r.day(2)));
}

TEST(HabitStoreTest, BlankNamesAndHiddenHabitsStayOffTheCalendar) {
    HabitRig r;
    QUuid blank = r.addOn(1, HabitKind::Quit, QStringLiteral("  \t"));
    QUuid hidden = r.addOn(1, HabitKind::Build, QStringLiteral("read"));
    // A new habit shows on the calendar, so one toggle hides it.
    r.store->toggleCalendar(hidden);
    r.addOn(1, HabitKind::Quit, QStringLiteral("sugar"));
    std::vector<Habit> due = r.store->dueHabits(r.day(4));
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].name, QStringLiteral("sugar"));
    // Asking by kind applies no calendar filter: the blank habit that dueHabits left out is still
    // listed, in the order of adding.
    std::vector<Habit> quits = r.store->habits(HabitKind::Quit);
    ASSERT_EQ(quits.size(), 2u);
    EXPECT_EQ(quits[0].id, blank);
}

TEST(HabitStoreTest, RecordsRoundTripAndLoadIndependently) {
    HabitRig r;
    QUuid id = r.addOn(2, HabitKind::Quit, QStringLiteral("doomscrolling"));
    r.store->togglePinnedDay(id, 5);
    r.store->toggleProgress(id);
    r.store->toggleCheck(id, r.day(4));
    json::Json stored = json::parse(*r.defaults->data(HabitStore::habitsKey));
    ASSERT_EQ(stored.size(), 1u);
    for (const char* key : {"id", "name", "kind", "daysPerWeek", "pinnedDays", "showOnCalendar", "showInProgress", "createdAt"})
        EXPECT_TRUE(stored[0].contains(key)) << key;
    EXPECT_EQ(stored[0]["kind"], "quit");

    // Both are copies, because reload() destroys the store they come from.
    std::vector<Habit> before = r.store->habits();
    auto checks = r.store->checks();
    r.reload();
    EXPECT_EQ(r.store->habits(), before);
    EXPECT_EQ(r.store->checks(), checks);

    // A bad kind empties the habits only; the checks still load, and the bad data is kept aside.
    QByteArray bad = R"([{"name":"x","kind":"maybe"}])";
    r.defaults->set(HabitStore::habitsKey, bad);
    r.reload();
    EXPECT_TRUE(r.store->habits().empty());
    EXPECT_EQ(r.store->checks(), checks);
    EXPECT_EQ(r.defaults->data(HabitStore::habitsKey + QStringLiteral("_corrupt")), bad);

    // Absent keys take their defaults.
    r.defaults->set(HabitStore::habitsKey, QByteArray(R"([{"name":"walk"}])"));
    r.reload();
    ASSERT_EQ(r.store->habits().size(), 1u);
    const Habit& h = r.store->habits()[0];
    EXPECT_EQ(h.kind, HabitKind::Build);
    EXPECT_EQ(h.daysPerWeek, 7);
    EXPECT_TRUE(h.showOnCalendar && h.showInProgress);
    // A missing creation date becomes the time of loading. The equality holds because the test
    // clock stands still between the reload and this line.
    EXPECT_EQ(h.createdAt, r.clock.now());
}

TEST(HabitStoreTest, AFullListRefusesANewHabitAndKeepsEveryOneForTheNextStart) {
    HabitRig r;
    // The list is filled exactly to the bound, the largest size that must still save and load.
    std::vector<Habit> full(HabitStore::habitsBound.items);
    for (Habit& h : full) h.name = QStringLiteral("habit");
    ASSERT_TRUE(r.store->setHabits(full));
    r.reload();
    ASSERT_EQ(r.store->habits().size(), full.size());
    ASSERT_TRUE(r.store->isFull());
    const QByteArray stored = *r.defaults->data(HabitStore::habitsKey);
    // The counter is attached after the reload because that created a new store object; one tied
    // to the old store would count nothing here.
    test::SignalCount changes(r.store.get(), &HabitStore::habitsChanged);

    EXPECT_TRUE(r.store->addHabit(HabitKind::Quit, QStringLiteral("one too many")).isNull());
    std::vector<Habit> longer = full;
    longer.emplace_back();
    // A list one over the bound is refused whole, not cut to fit: no signal is sent and the saved
    // bytes stay the same.
    EXPECT_FALSE(r.store->setHabits(longer));
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(r.defaults->data(HabitStore::habitsKey), stored);

    r.reload();
    EXPECT_EQ(r.store->habits().size(), full.size());
    // No set-aside copy exists, so a list exactly at the bound was not taken for bad data on
    // loading.
    EXPECT_FALSE(r.defaults->data(HabitStore::habitsKey + QStringLiteral("_corrupt")));
    // One gone, there is room for one again.
    r.store->removeHabit(r.store->habits().front().id);
    EXPECT_FALSE(r.store->addHabit(HabitKind::Build, QStringLiteral("walk")).isNull());
}

}  // namespace
}  // namespace nb
