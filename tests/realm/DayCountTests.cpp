// The ledger's day counts (working days, seen days, days since last seen) against a count
// made day by day, also for start dates far in the past.

#include "RealmFakes.h"
#include "realm/MannaStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>

namespace nb {
namespace {

using test::at;

// Checks the store's day counts against slower or hand-checked ones. The walk asks isRestDay about
// one day after another, keeps a running total and compares it with workingDays at every step,
// under each rest setting and from each anchor date. Further tests pin exact totals for very long
// spans, and the seen-day counts that are read from keys in the defaults. A fresh set of defaults,
// calendar and hub stands under each store, so no rest setting carries over into another case.
struct Counter {
    std::unique_ptr<Defaults> defaults = Defaults::inMemory();
    DateContext dates;
    NotificationHub hub;
    // Declared last because members are built in declaration order and the store is given the
    // three above.
    MannaStore store{*defaults, dates, hub};

    explicit Counter(DateContext context) : dates(std::move(context)) {}
    QString keyAfter(Date day, int days) const { return store.dayKey(dates.addingDays(day, days)); }
};

struct RestCase {
    const char* what;
    // Weekday numbers run from 1 to 7, with 1 and 7 as the weekend; 0 matches no day.
    std::set<int> weekdays;
    // Ends of the rest period as day offsets from the first counted day, or texts.
    std::function<std::optional<QString>(const Counter&, Date)> from, to;
};

std::function<std::optional<QString>(const Counter&, Date)> dayOffset(int days) {
    return [days](const Counter& c, Date first) { return std::optional<QString>(c.keyAfter(first, days)); };
}
// An absent end and an empty text are different inputs here: text({}) gives nullopt,
// text(QString()) an optional that holds a string.
std::function<std::optional<QString>(const Counter&, Date)> text(std::optional<QString> t) {
    return [t](const Counter&, Date) { return t; };
}

// Every pair (first day, each of the next 40 days) is counted both ways, under each rest setting.
void expectCountsMatchAWalk(const DateContext& context, Date first) {
    // Keys compare as text. From 20 February 2024, day 9 is "2024-02-29"; chopped to "2024-02-2"
    // it sorts before "2024-02-20", so that period already opens on the first day. "2024-03-11z"
    // sorts after day 20 but before day 21.
    const RestCase cases[] = {
        {"no rest days", {}, text({}), text({})},
        {"weekends", {1, 7}, text({}), text({})},
        {"a weekday that names no day", {0, 3}, text({}), text({})},
        {"a period", {}, dayOffset(5), dayOffset(17)},
        {"a period over weekends", {1, 7}, dayOffset(5), dayOffset(17)},
        {"period ends that are not day keys", {4}, [](const Counter& c, Date d) {
             return std::optional<QString>(c.keyAfter(d, 9).chopped(1));  // "…-1" sorts before "…-10"
         }, [](const Counter& c, Date d) { return std::optional<QString>(c.keyAfter(d, 20) + QStringLiteral("z")); }},
        {"crossed ends", {}, dayOffset(20), dayOffset(5)},
        {"one end only", {}, dayOffset(0), text({})},
        {"empty ends", {}, text(QString()), text(QString())},
        {"every keyed day", {}, text(QString()), text(QStringLiteral("~"))},
    };
    for (const RestCase& rc : cases) {
        Counter c(context);
        const Date firstDay = context.startOfDay(first);
        c.store.setRest({rc.weekdays, rc.from(c, firstDay), rc.to(c, firstDay)});
        int walked = 0;
        // Both end days count, so k = 0 expects 1, or 0 if the first day is a rest day.
        for (int k = 0; k <= 40; ++k) {
            const Date day = context.addingDays(firstDay, k);
            if (!c.store.isRestDay(day)) ++walked;
            // The ends carry times of day that must not matter: the Berlin start is at 23:30,
            // later than the 13:00 end when k = 0, and that day still counts. A failed ASSERT
            // leaves only this function, so the next anchor still runs.
            ASSERT_EQ(c.store.workingDays(first, day + 13 * 3600.0), walked)
                << rc.what << ", from " << c.store.dayKey(first).toStdString() << " to "
                << c.store.dayKey(day).toStdString();
        }
    }
}

TEST(WorkingDays, MatchADayByDayCount) {
    const DateContext utc = test::utcDates();
    // Each start lies less than 40 days before the spot it is meant to cross: 10 December 9999
    // reaches the year 10000 at k = 22.
    const struct {
        const char* what;
        DateContext context;
        Date first;
    } anchors[] = {
        {"a start in year 1", utc, at(utc, 1, 1, 1, 15)},
        {"from the year before year 1", utc, at(utc, 0, 12, 20)},
        {"over the calendar change of 1582", utc, at(utc, 1582, 9, 25)},
        {"over a leap day", utc, at(utc, 2024, 2, 20)},
        {"into the year 10000", utc, at(utc, 9999, 12, 10)},
        {"over a clock change", DateContext(QStringLiteral("Europe/Berlin"), QStringLiteral("de_DE")),
         at(DateContext(QStringLiteral("Europe/Berlin"), QStringLiteral("de_DE")), 2024, 3, 20, 23, 30)},
    };
    for (const auto& a : anchors) {
        SCOPED_TRACE(a.what);
        expectCountsMatchAWalk(a.context, a.first);
    }
}

TEST(WorkingDays, AStartInYearOneIsCountedWhole) {
    Counter c(test::utcDates());
    const Date yearOne = at(c.dates, 1, 1, 1), monday = at(c.dates, 2024, 3, 4);
    EXPECT_EQ(c.store.workingDays(yearOne, monday), 738951);
    c.store.setRest({{1, 7}, {}, {}});
    // 738951 days are 105564 whole weeks and 3 days. The weeks give 527820 working days; the last
    // three days are Saturday, Sunday and Monday, which add 1.
    EXPECT_EQ(c.store.workingDays(yearOne, monday), 527821);
    // Split at the calendar change of 1582: Julian days up to 4 October, Gregorian from the 15th.
    const Date lastJulian = at(c.dates, 1582, 10, 4);
    EXPECT_EQ(c.dates.addingDays(lastJulian, 1), at(c.dates, 1582, 10, 15));
    EXPECT_EQ(c.store.workingDays(yearOne, lastJulian), 412669);
    // The two parts must add up to the whole: 412669 + 115152 = 527821.
    EXPECT_EQ(c.store.workingDays(c.dates.addingDays(lastJulian, 1), monday), 115152);
}

TEST(WorkingDays, FarFromEverythingStillCounts) {
    Counter c(test::utcDates());
    const Date monday = at(c.dates, 2024, 3, 4);
    EXPECT_EQ(c.store.workingDays(Date{-1e13}, monday), 115749205) << "some 317,000 years";
    EXPECT_EQ(c.store.workingDays(monday, Date{-1e13}), 0);
    // NaN compares false with everything, so a plain check for crossed ends would not catch it.
    EXPECT_EQ(c.store.workingDays(Date{std::nan("")}, monday), 0);
    EXPECT_EQ(c.store.workingDays(monday, Date{std::numeric_limits<double>::infinity()}), 0);
}

TEST(SeenDays, CountOnlyKeysBetweenTheDaysAndNeverBackwards) {
    Counter c(test::utcDates());
    const Date monday = at(c.dates, 2024, 3, 4);
    c.defaults->set(MannaStore::seenDaysKey,
                    DefaultsValue::Array{DefaultsValue("2024-03-01"), DefaultsValue("2024-03-04")});
    EXPECT_EQ(c.store.seenDays(at(c.dates, 1, 1, 1), monday), 2) << "a start in year 1";
    EXPECT_EQ(c.store.seenDays(Date{-1e13}, monday), 2);
    EXPECT_EQ(c.store.seenDays(at(c.dates, 12345, 1, 1), monday), 0) << "\"12345-…\" sorts before \"2024-…\"";
    // The end is a day before the start, so the seen Monday does not count.
    EXPECT_EQ(c.store.seenDays(monday, monday - 86400), 0);
}

TEST(SeenDays, DaysSinceLastSeenCrossTheCalendarChange) {
    Counter c(test::utcDates());
    c.defaults->set(MannaStore::seenDaysKey, DefaultsValue::Array{DefaultsValue("1582-10-04")});
    EXPECT_EQ(c.store.daysSinceLastSeen(at(c.dates, 1582, 10, 15)), 1);
    // A year of 365 days less the 10 dates left out in October 1582.
    EXPECT_EQ(c.store.daysSinceLastSeen(at(c.dates, 1583, 10, 4)), 355);
}

}  // namespace
}  // namespace nb
