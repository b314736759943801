// The manna ledger: awards within the daily cap, deadlines and the weekly bonus, rest days,
// working days and seen days.

#include "RealmFakes.h"
#include "realm/MannaStore.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace nb {
namespace {

// ServiceRig is a base class and so is built first, which lets the member initialisers below use
// its defaults, dates and hub. Weekdays in these tests run from 1 for Sunday to 7 for Saturday.
class MannaTest : public ::testing::Test, public test::ServiceRig {
protected:
    MannaTest() : ServiceRig(test::utcDates()) {}

    test::HubRecorder posts{hub, notify::mannaChanged};
    test::FakeCredit credit;
    // make() passes the address of credit, so credit has to stay declared above the store: it is
    // then built earlier and destroyed later.
    std::unique_ptr<MannaStore> store = make();
    const Date monday = test::at(dates, 2024, 3, 4);  // week 2024-W10

    // Each call opens a new store over the same defaults, so calling it again tests what a restart
    // would load from the saved values.
    std::unique_ptr<MannaStore> make() { return std::make_unique<MannaStore>(*defaults, dates, hub, &credit); }
    // Sets the amount already paid on a day and leaves lifetime and the paid items as they are, so
    // a test can choose the room left under the cap without making awards.
    void paidToday(std::int64_t amount, Date day) {
        MannaStore::Ledger l = store->ledger();
        l.byDay[store->dayKey(day)] = amount;
        store->replaceLedger(l);
    }
    void setRest(std::set<int> weekdays, std::optional<QString> from = {}, std::optional<QString> to = {}) {
        store->setRest({std::move(weekdays), std::move(from), std::move(to)});
    }
};

// Four awards of 25 fill the day's cap of 100, so the fifth item gets 0. It must not be marked as
// paid then, or it could not earn its 25 on the next day. The lifetime total ends at 5 × 25 = 125.
TEST_F(MannaTest, DailyCapAndOncePerItem) {
    std::vector<QUuid> items;
    for (int i = 0; i < 5; ++i) items.push_back(json::newUuid());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(store->awardOnTime(items[i], monday), 25);
    EXPECT_EQ(store->awardOnTime(items[4], monday), 0);
    EXPECT_FALSE(store->ledger().paidItems.count(items[4])) << "left unpaid";
    EXPECT_EQ(store->ledger().byDay.at(QStringLiteral("2024-03-04")), 100);
    EXPECT_EQ(store->awardOnTime(items[4], monday + 86400), 25) << "pays the next day";
    // This day has had no awards, so the refusal comes from the set of paid items and not from the
    // cap.
    EXPECT_EQ(store->awardOnTime(items[0], monday + 2 * 86400), 0) << "never twice";
    EXPECT_EQ(store->ledger().lifetime, 125);
    // The two awards of 0 do not reach the credit receiver: seven calls leave five entries.
    EXPECT_EQ(credit.credits, (std::vector<std::int64_t>{25, 25, 25, 25, 25}));
}

// A grant is the smaller of the reward and the room left under 100. With 75 paid there is room for
// 25, so the undated reward of 12 is paid in full; with 99 paid, a reward of 25 shrinks to 1, and
// the next one to 0.
TEST_F(MannaTest, GrantsShrinkToTheRoomLeft) {
    paidToday(75, monday);
    EXPECT_EQ(store->awardNoDeadline(json::newUuid(), monday), 12);
    paidToday(99, monday);
    EXPECT_EQ(store->awardOnTime(json::newUuid(), monday), 1);
    EXPECT_EQ(store->awardNoDeadline(json::newUuid(), monday), 0);
    // Taking this count away from the cap of 100 would overflow a signed 64-bit integer, so the
    // room has to be worked out without that subtraction. The grant stays at 25 and is added to
    // the count as it stands.
    paidToday(std::numeric_limits<std::int64_t>::min(), monday);  // a damaged count
    EXPECT_EQ(store->awardOnTime(json::newUuid(), monday), 25);
    EXPECT_EQ(store->ledger().byDay.at(QStringLiteral("2024-03-04")), std::numeric_limits<std::int64_t>::min() + 25);
}

TEST_F(MannaTest, UntickAndTickAgainPaysNothingMore) {
    const QUuid item = json::newUuid();
    EXPECT_EQ(store->awardOnTime(item, monday), 25);
    const MannaStore::Ledger paid = store->ledger();
    EXPECT_EQ(store->awardOnTime(item, monday + 60), 0) << "ticked again, the day's room still open";
    EXPECT_EQ(store->awardNoDeadline(item, monday + 120), 0);
    // The whole ledger is compared, so a refused award may not touch the day's count, the lifetime
    // total or the paid items. Both award methods check the same set, as the undated call above is
    // refused too.
    EXPECT_EQ(store->ledger(), paid);
    EXPECT_EQ(credit.credits, std::vector<std::int64_t>{25});
}

TEST_F(MannaTest, NinthUndatedItemPaysFour) {
    std::vector<int> grants;
    for (int i = 0; i < 10; ++i) grants.push_back(store->awardNoDeadline(json::newUuid(), monday));
    // Eight grants of 12 make 96, which leaves 4 for the ninth item and nothing for the tenth.
    EXPECT_EQ(grants, (std::vector<int>{12, 12, 12, 12, 12, 12, 12, 12, 4, 0}));
}

TEST_F(MannaTest, RestDaysDoNotChangeAwards) {
    setRest({2});  // Monday
    EXPECT_TRUE(store->isRestDay(monday));
    EXPECT_EQ(store->awardOnTime(json::newUuid(), monday), 25);
}

// A finished week with at least three deadlines, none of them missed, pays 300. The bonus goes to
// lifetime and to the credit receiver but not into byDay, so it uses up none of a day's cap of
// 100.
TEST_F(MannaTest, CleanWeekPaysTheBonusOnce) {
    // The arguments are whether the deadline was met, when it was due and the current time. The
    // due date picks the week that is counted.
    for (int i = 0; i < 3; ++i) store->recordDeadlineOutcome(true, monday + i * 3600.0, monday);
    EXPECT_EQ(store->ledger().lifetime, 0) << "the current week is never judged";
    const Date nextWeek = monday + 7 * 86400;
    store->evaluatePastWeeks(nextWeek);
    EXPECT_EQ(store->ledger().lifetime, 300);
    EXPECT_TRUE(store->ledger().byDay.empty());
    EXPECT_TRUE(store->ledger().bonusPaid.count(QStringLiteral("2024-W10")));
    EXPECT_EQ(credit.credits, std::vector<std::int64_t>{300});
    // The week is in bonusEvaluated by now, so a second pass skips it.
    store->evaluatePastWeeks(nextWeek + 86400);
    EXPECT_EQ(store->ledger().lifetime, 300);
}

// Two weeks fail for different reasons: the first has two deadlines where three are needed, the
// second has three but missed one. Both count as judged, and neither can earn the bonus
// afterwards.
TEST_F(MannaTest, WeeksThatMissOrAreThinPayNothingEver) {
    const Date nextWeek = monday + 7 * 86400;
    store->recordDeadlineOutcome(true, monday, monday);
    store->recordDeadlineOutcome(true, monday, monday);
    store->evaluatePastWeeks(nextWeek);
    // This brings the first week to three met deadlines, but the week was judged on the line
    // above, and the later pass does not open it again.
    store->recordDeadlineOutcome(true, monday, nextWeek);  // a third, too late
    const Date later = monday + 14 * 86400;
    store->recordDeadlineOutcome(true, later, later);
    store->recordDeadlineOutcome(true, later, later);
    store->recordDeadlineOutcome(false, later, later);
    store->evaluatePastWeeks(later + 7 * 86400);
    EXPECT_EQ(store->ledger().weekMissed.at(store->weekKey(later)), 1);
    EXPECT_EQ(store->ledger().lifetime, 0);
    EXPECT_TRUE(store->ledger().bonusEvaluated.count(store->weekKey(later)));
    EXPECT_TRUE(store->ledger().bonusPaid.empty());
}

// Outcomes can be recorded for a week that has not begun. If such a week were judged at the first
// pass, its three early successes would pay 300, and the miss recorded afterwards would come too
// late to count.
TEST_F(MannaTest, ALaterWeekWaitsUntilItIsOver) {
    const Date inTwoWeeks = monday + 14 * 86400;  // 2024-W12
    for (int i = 0; i < 3; ++i) store->recordDeadlineOutcome(true, inTwoWeeks, monday);  // met early
    store->evaluatePastWeeks(monday + 7 * 86400);
    EXPECT_TRUE(store->ledger().bonusEvaluated.empty()) << "not judged while it lies ahead";
    store->recordDeadlineOutcome(false, inTwoWeeks, monday + 7 * 86400);
    store->evaluatePastWeeks(inTwoWeeks);
    EXPECT_TRUE(store->ledger().bonusEvaluated.empty()) << "nor while it runs";
    store->evaluatePastWeeks(inTwoWeeks + 7 * 86400);
    EXPECT_EQ(store->ledger().bonusEvaluated, std::set<QString>{QStringLiteral("2024-W12")});
    EXPECT_EQ(store->ledger().lifetime, 0) << "judged on all its outcomes: one was missed";
}

// Week keys follow ISO weeks, so Monday 30 December 2024 already belongs to 2025-W01. With the
// year first and the week in two digits, comparing keys as strings gives the order in time, also
// across the new year.
TEST_F(MannaTest, WeeksAreJudgedByKeyOrderAcrossTheYearsEnd) {
    const Date lastMonday = test::at(dates, 2024, 12, 23), turnOfYear = test::at(dates, 2024, 12, 30);
    ASSERT_EQ(store->weekKey(lastMonday), QStringLiteral("2024-W52"));
    ASSERT_EQ(store->weekKey(turnOfYear), QStringLiteral("2025-W01"));
    for (int i = 0; i < 3; ++i) {
        store->recordDeadlineOutcome(true, lastMonday, lastMonday);
        store->recordDeadlineOutcome(true, turnOfYear, lastMonday);
    }
    // On 1 January the current week is 2025-W01, so W52 is the one week that is over. On 6 January
    // W02 has begun and W01 is judged as well, for 2 × 300 in all.
    store->evaluatePastWeeks(test::at(dates, 2025, 1, 1));
    EXPECT_EQ(store->ledger().bonusPaid, std::set<QString>{QStringLiteral("2024-W52")});
    store->evaluatePastWeeks(test::at(dates, 2025, 1, 6));
    EXPECT_EQ(store->ledger().bonusPaid, (std::set<QString>{"2024-W52", "2025-W01"}));
    EXPECT_EQ(store->ledger().lifetime, 600);
}

TEST_F(MannaTest, WeeksJudgedBeforeStayAsTheyWereBooked) {
    // This ledger is put in place directly, as if loaded from an earlier run. W05 was paid, W30
    // was judged without pay although it has three deadlines, and W06 is still to be judged.
    MannaStore::Ledger l;
    l.weekDue = {{"2024-W05", 3}, {"2024-W06", 4}, {"2024-W30", 3}};
    l.bonusEvaluated = {"2024-W05", "2024-W30"};  // W30 was judged early, and paid nothing
    l.bonusPaid = {"2024-W05"};
    l.lifetime = 300;
    store->replaceLedger(l);
    store->evaluatePastWeeks(test::at(dates, 2024, 9, 2));
    EXPECT_EQ(store->ledger().bonusEvaluated, (std::set<QString>{"2024-W05", "2024-W06", "2024-W30"}));
    EXPECT_EQ(store->ledger().bonusPaid, (std::set<QString>{"2024-W05", "2024-W06"}));
    EXPECT_EQ(store->ledger().lifetime, 600) << "only W06 is new";
    // The 300 that came in with the ledger is not credited again: replacing a ledger passes
    // nothing on, so the one credit is for W06.
    EXPECT_EQ(credit.credits, std::vector<std::int64_t>{300});
}

// Monday is a rest day here, so a missed deadline on it leaves no trace in either count and cannot
// spoil that week's bonus.
TEST_F(MannaTest, DeadlinesDueOnARestDayAreNotCounted) {
    setRest({2});
    store->recordDeadlineOutcome(false, monday, monday);
    EXPECT_TRUE(store->ledger().weekDue.empty());
    EXPECT_TRUE(store->ledger().weekMissed.empty());
}

TEST_F(MannaTest, AtMostThreeRestWeekdays) {
    setRest({1, 2, 5, 7});
    // When more than three weekdays are given, the lowest numbers stay: 7 is dropped here. The
    // stored array below is in falling order and still gives 4, 5 and 6, so the order of the input
    // does not matter.
    EXPECT_EQ(store->rest().weekdays, (std::set<int>{1, 2, 5}));
    defaults->set(MannaStore::restKey, QByteArray(R"({"weekdays":[7,6,5,4]})"));
    test::DefaultsWrites writes(*defaults);
    store = make();
    EXPECT_EQ(store->rest().weekdays, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(writes.count(), 0) << "clamped at load without writing";
}

// A start without an end is ignored, not read as an open period. With both ends the last day
// belongs to the period, also at a later hour, and the next day does not.
TEST_F(MannaTest, RestPeriodNeedsBothEnds) {
    const Date wed = test::at(dates, 2024, 3, 6), fri = test::at(dates, 2024, 3, 8), sat = test::at(dates, 2024, 3, 9);
    setRest({}, QStringLiteral("2024-03-06"));
    EXPECT_FALSE(store->isRestDay(wed));
    setRest({}, QStringLiteral("2024-03-06"), QStringLiteral("2024-03-08"));
    EXPECT_TRUE(store->isRestDay(wed));
    EXPECT_TRUE(store->isRestDay(fri + 11 * 3600.0));
    EXPECT_FALSE(store->isRestDay(sat));
    EXPECT_FALSE(store->isRestDay(monday));
}

TEST_F(MannaTest, WorkingDays) {
    setRest({1, 7});  // Sunday and Saturday
    const Date sunday = monday + 6 * 86400;
    // Both end days are included: Monday to Sunday is seven days, less the Saturday and the
    // Sunday. A range that runs backwards gives 0, and two times on the same working day give 1.
    EXPECT_EQ(store->workingDays(monday, sunday), 5);
    EXPECT_EQ(store->workingDays(sunday, monday), 0);
    EXPECT_EQ(store->workingDays(monday, monday + 3600), 1);
    EXPECT_EQ(store->workingDays(sunday, sunday), 0);
}

TEST_F(MannaTest, SeenDays) {
    EXPECT_EQ(store->seenDays(monday, monday + 10 * 86400), 0);
    DefaultsValue::Array keys;
    for (const char* k : {"2024-03-03", "2024-03-04", "2024-03-05", "2024-03-09", "2024-03-12", "2024-03-05x"})
        keys.emplace_back(k);
    keys.emplace_back(7);  // not a string: skipped
    defaults->set(MannaStore::seenDaysKey, keys);
    const Date saturday = test::at(dates, 2024, 3, 9);
    // In range by string order: 03-04, 03-05, 03-09 and "2024-03-05x" (counted as the day of `to`).
    EXPECT_EQ(store->seenDays(monday, saturday), 4);
    setRest({7});
    // With Saturday as a rest day two of the four drop out: 03-09 itself, and "2024-03-05x", which
    // cannot be read as a date and so takes the weekday of the range's end, also a Saturday.
    EXPECT_EQ(store->seenDays(monday, saturday), 2);
}

TEST_F(MannaTest, NoteSeenTodayWritesOnceADayAndKeeps400) {
    store->noteSeenToday(monday);
    test::DefaultsWrites writes(*defaults);
    // A second call on the same day finds today's key already in the list and does not write at
    // all.
    store->noteSeenToday(monday + 3600);
    EXPECT_EQ(writes.count(), 0);

    DefaultsValue::Array keys;
    Date day = test::at(dates, 2022, 1, 1);
    // The dates are in UTC, where a day is 86,400 seconds, so each step gives a new key. The 400
    // keys run from 2022-01-01 to 2023-02-04, and adding today makes 401, so the oldest one has to
    // go.
    for (int i = 0; i < 400; ++i, day = day + 86400) keys.emplace_back(store->dayKey(day));
    defaults->set(MannaStore::seenDaysKey, keys);
    store->noteSeenToday(monday);
    QStringList stored = store->seenDayKeys();
    ASSERT_EQ(stored.size(), 400);
    EXPECT_EQ(stored.front(), QStringLiteral("2022-01-02"));
    EXPECT_EQ(stored.back(), QStringLiteral("2024-03-04"));
}

TEST_F(MannaTest, AnUnreadableSeenListIsSetAsideBeforeItIsReplaced) {
    // The number makes the list as a whole unreadable, while its first entry is still a valid key.
    // The store copies the full list aside and goes on with the entries it can read.
    const DefaultsValue odd = DefaultsValue::Array{DefaultsValue("2024-03-01"), DefaultsValue(5)};
    defaults->set(MannaStore::seenDaysKey, odd);
    store->noteSeenToday(monday);
    EXPECT_EQ(defaults->value(MannaStore::seenDaysKey + QStringLiteral("_corrupt")), odd);
    EXPECT_EQ(store->seenDayKeys(), (QStringList{"2024-03-01", "2024-03-04"}));
    // The save above has left a clean list, so the next day's call has nothing to set aside.
    // Removing the old copy first makes a needless second one visible.
    defaults->remove(MannaStore::seenDaysKey + QStringLiteral("_corrupt"));
    store->noteSeenToday(monday + 86400);
    EXPECT_FALSE(defaults->contains(MannaStore::seenDaysKey + QStringLiteral("_corrupt")));
}

// With no day seen yet the answer is 0, the same as for today, and a time before the last seen day
// also gives 0 and not a negative count.
TEST_F(MannaTest, DaysSinceLastSeen) {
    EXPECT_EQ(store->daysSinceLastSeen(monday), 0);
    store->noteSeenToday(monday);
    EXPECT_EQ(store->daysSinceLastSeen(monday + 3600), 0);
    EXPECT_EQ(store->daysSinceLastSeen(monday + 3 * 86400), 3);
    EXPECT_EQ(store->daysSinceLastSeen(monday - 2 * 86400), 0);
    // The last seen day is the greatest key by string order, and "zzzz" sorts after every date.
    // There is no fall back to the next key, which would have given 3 days here.
    defaults->set(MannaStore::seenDaysKey, DefaultsValue::Array{DefaultsValue("2024-03-01"), DefaultsValue("zzzz")});
    EXPECT_EQ(store->daysSinceLastSeen(monday), 0) << "the greatest key does not parse";
}

TEST_F(MannaTest, ClearAndPrunePaid) {
    const QUuid a = json::newUuid(), b = json::newUuid(), c = json::newUuid();
    for (const QUuid& id : {a, b, c}) store->awardNoDeadline(id, monday);
    posts.clear();
    // An empty set and an unknown id both change nothing, so neither may post a change.
    store->clearPaid({});
    store->clearPaid({json::newUuid()});
    EXPECT_TRUE(posts.names().empty());
    store->clearPaid({a});
    EXPECT_EQ(store->ledger().paidItems, (std::set<QUuid>{b, c}));
    // An item taken out of the paid set can earn again. The award is made a day later, when the
    // new day's cap is still untouched.
    EXPECT_EQ(store->awardNoDeadline(a, monday + 86400), 12) << "pays again";
    posts.clear();
    // prunePaid() takes the ids to keep, the reverse of clearPaid(). The call with b alone drops
    // both a and c and posts a single change for the two.
    store->prunePaid({a, b, c});
    EXPECT_TRUE(posts.names().empty()) << "nothing stale";
    store->prunePaid({b});
    EXPECT_EQ(store->ledger().paidItems, std::set<QUuid>{b});
    EXPECT_EQ(posts.names().count(notify::mannaChanged.name), 1);
}

TEST_F(MannaTest, LedgerIsStoredAndReloaded) {
    store->awardOnTime(json::newUuid(), monday);
    store->recordDeadlineOutcome(false, monday, monday);
    EXPECT_GT(posts.names().count(notify::mannaChanged.name), 0);
    json::Json stored = json::parse(*defaults->data(MannaStore::ledgerKey));
    // Fields that hold nothing, such as bonusPaid here, are written all the same, so each name has
    // to be present.
    for (const char* key : {"lifetime", "byDay", "weekDue", "weekMissed", "bonusPaid", "bonusEvaluated", "paidItems"})
        EXPECT_TRUE(stored.contains(key)) << key;
    EXPECT_TRUE(stored["paidItems"].is_array());
    auto again = make();
    EXPECT_EQ(again->ledger(), store->ledger());
}

// Pins the exact bytes that saved data has on disk: object keys in alphabetical order, sets as
// sorted arrays, ids in upper case although this one is given in lower case, and an empty map as
// {}. A change to any of these alters the stored format.
TEST_F(MannaTest, StoredFormsByteForByte) {
    const QUuid item = QUuid::fromString(QStringLiteral("6b29fc40-ca47-1067-b31d-00dd010662da"));
    MannaStore::Ledger l;
    l.lifetime = 325;
    l.byDay = {{"2024-03-04", 25}};
    l.weekDue = {{"2024-W09", 3}};
    l.bonusPaid = {"2024-W09"};
    l.bonusEvaluated = {"2024-W09"};
    l.paidItems = {item};
    store->replaceLedger(l);
    EXPECT_EQ(*defaults->data(MannaStore::ledgerKey),
              QByteArray(R"({"bonusEvaluated":["2024-W09"],"bonusPaid":["2024-W09"],"byDay":{"2024-03-04":25},)"
                         R"("lifetime":325,"paidItems":["6B29FC40-CA47-1067-B31D-00DD010662DA"],)"
                         R"("weekDue":{"2024-W09":3},"weekMissed":{}})"));
    setRest({7, 1});
    EXPECT_EQ(*defaults->data(MannaStore::restKey), QByteArray(R"({"weekdays":[1,7]})")) << "no period: left out";
    setRest({}, QStringLiteral("2024-03-06"), QStringLiteral("2024-03-08"));
    EXPECT_EQ(*defaults->data(MannaStore::restKey),
              QByteArray(R"({"rangeEnd":"2024-03-08","rangeStart":"2024-03-06","weekdays":[]})"));
    store->noteSeenToday(monday);
    EXPECT_EQ(defaults->value(MannaStore::seenDaysKey), DefaultsValue(DefaultsValue::Array{"2024-03-04"}));
}

// The weekdays are text where an array belongs, so the store starts with an empty configuration.
// The bad bytes are copied aside at load, and the key itself changes when setRest() next saves.
TEST_F(MannaTest, UndecodableRestDaysAreSetAside) {
    const QByteArray bad(R"({"weekdays":"weekends"})");
    defaults->set(MannaStore::restKey, bad);
    store = make();
    EXPECT_EQ(store->rest(), MannaStore::RestConfig{});
    EXPECT_EQ(defaults->data(MannaStore::restKey + QStringLiteral("_corrupt")), bad);
    EXPECT_EQ(defaults->data(MannaStore::restKey), bad) << "kept until the next save";
    setRest({1});
    EXPECT_EQ(*defaults->data(MannaStore::restKey), QByteArray(R"({"weekdays":[1]})"));
}

// A missing field takes its default, so an empty object is a valid ledger and nothing is set
// aside. A field of the wrong type fails the whole decode: the ledger starts empty and the bytes
// are copied.
TEST_F(MannaTest, TolerantAndStrictLedgers) {
    defaults->set(MannaStore::ledgerKey, QByteArray("{}"));
    store = make();
    EXPECT_EQ(store->ledger(), MannaStore::Ledger{});
    EXPECT_FALSE(defaults->contains(MannaStore::ledgerKey + QStringLiteral("_corrupt")));

    const QByteArray bad(R"({"lifetime":"lots"})");
    defaults->set(MannaStore::ledgerKey, bad);
    store = make();
    EXPECT_EQ(store->ledger(), MannaStore::Ledger{});
    EXPECT_EQ(defaults->data(MannaStore::ledgerKey + QStringLiteral("_corrupt")), bad);
}

}  // namespace
}  // namespace nb
