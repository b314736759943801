// The month arithmetic: month lengths, weekday order, the cells of a month's grid under each
// first weekday, and the reachable months.

#include "planner_screens/MonthGrid.h"

#include "support/ServiceRig.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

// Checks the calendar arithmetic behind the month view against tables of known dates, with no
// widgets. Each case builds a DateContext from a time zone, a locale and sometimes a first
// weekday, makes its dates with at(), and compares what the month functions return. Hour and
// minute default to zero, so at() with a bare date gives the start of that day, the form the month
// functions return.
Date at(const DateContext& c, int y, int mo, int d, int h = 0, int mi = 0) {
    return c.date(DateParts{y, mo, d, h, mi});
}

TEST(MonthGrid, MonthLengthsFollowTheLeapYearRule) {
    struct Case {
        int year, month, days;
    };
    // 2000 is a leap year because 400 divides it; 2100 is not, as 100 divides it but 400 does not.
    // Months 0 and 13 do not exist and give 0 days.
    for (const Case& c : {Case{2026, 1, 31}, Case{2026, 2, 28}, Case{2024, 2, 29}, Case{2000, 2, 29},
                          Case{2100, 2, 28}, Case{2026, 4, 30}, Case{2026, 12, 31}, Case{2026, 0, 0}, Case{2026, 13, 0}})
        EXPECT_EQ(month::daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(MonthGrid, WeekdayLabelsStartWithTheFirstWeekday) {
    struct Case {
        int firstWeekday;
        QStringList labels;
    };
    const QStringList sunday{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // Weekdays are numbered from 1 for Sunday to 7 for Saturday, and the labels rotate to begin at
    // that number.
    for (const Case& c : {Case{1, sunday}, Case{2, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
                          Case{7, {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"}}}) {
        const DateContext context(QStringLiteral("Europe/Berlin"), QStringLiteral("en_US"), c.firstWeekday);
        EXPECT_EQ(month::shortWeekdays(context), c.labels) << "first weekday " << c.firstWeekday;
    }
    // With no first weekday passed, the locale decides, and a German week begins on Monday.
    const DateContext german(QStringLiteral("Europe/Berlin"), QStringLiteral("de_DE"));
    EXPECT_EQ(month::shortWeekdays(german).first(), QStringLiteral("Mo."));  // the locale's own week
}

TEST(MonthGrid, GridCellsRunFromTheFirstWeekdayToAWholeWeek) {
    struct Case {
        const char* what;
        int firstWeekday, year, month;
        // lead is the number of cells before the 1st; cells is lead plus the month's days, rounded
        // up to whole weeks. March 2026 Monday-first has 6 + 31 = 37, which gives 42.
        int lead, cells;
        QString first, last;
    };
    const Case cases[] = {
        {"Monday-first, the 1st a Sunday: six leading days", 2, 2026, 3, 6, 42, "2026-02-23", "2026-04-05"},
        {"Sunday-first, the 1st a Sunday", 1, 2026, 3, 0, 35, "2026-03-01", "2026-04-04"},
        {"28-day February from the first weekday: four rows", 1, 2026, 2, 0, 28, "2026-02-01", "2026-02-28"},
        {"the same February Monday-first", 2, 2026, 2, 6, 35, "2026-01-26", "2026-03-01"},
        {"leap February", 1, 2024, 2, 4, 35, "2024-01-28", "2024-03-02"},
        {"century leap February", 2, 2000, 2, 1, 35, "2000-01-31", "2000-03-05"},
        {"31 days from the last weekday: six rows", 1, 2026, 8, 6, 42, "2026-07-26", "2026-09-05"},
        {"Saturday-first", 7, 2026, 3, 1, 35, "2026-02-28", "2026-04-03"},
        {"December into January", 2, 2026, 12, 1, 35, "2026-11-30", "2027-01-03"},
    };
    for (const Case& c : cases) {
        const DateContext context(QStringLiteral("Europe/Berlin"), QStringLiteral("en_US"), c.firstWeekday);
        const Date start = at(context, c.year, c.month, 1);
        const std::vector<Date> days = month::gridDays(context, start);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(month::leadingDays(context, start), c.lead);
        // Stops the test on a wrong size, since the lines below index into the cells.
        ASSERT_EQ(int(days.size()), c.cells);
        EXPECT_EQ(context.dayKey(days.front()), c.first);
        EXPECT_EQ(context.dayKey(days.back()), c.last);
        EXPECT_EQ(days[std::size_t(c.lead)], start);
        // Berlin's clocks go forward on 29 March 2026, a day of 23 hours. Cells made by adding 24
        // hours would start at 01:00 from the 30th on, and this check would catch them.
        for (std::size_t i = 0; i < days.size(); ++i) {
            EXPECT_EQ(days[i], context.startOfDay(days[i])) << i;  // day starts, also across the clock change
            if (i > 0) EXPECT_EQ(context.daysBetween(days[i - 1], days[i]), 1) << i;
        }
    }
}

TEST(MonthGrid, MonthStartIsTheFirstInstantOfTheMonth) {
    const DateContext context(QStringLiteral("Europe/Berlin"), QStringLiteral("en_US"));
    EXPECT_EQ(month::monthStart(context, at(context, 2026, 5, 17, 15, 40)), at(context, 2026, 5, 1));
    // Months are counted from the start of the month, so the 30th or 31st cannot spill over into a
    // later one: 30 November plus two is 1 January of the next year.
    EXPECT_EQ(month::addingMonths(context, at(context, 2026, 11, 30, 23), 2), at(context, 2027, 1, 1));
    EXPECT_EQ(month::addingMonths(context, at(context, 2026, 1, 31), -1), at(context, 2025, 12, 1));
}

TEST(MonthGrid, StepsStayWithinTheCurrentMonthAndTheSameMonthTenYearsOn) {
    const DateContext context(QStringLiteral("Europe/Berlin"), QStringLiteral("en_US"));
    // With this now, the reachable months run from March 2026 to March 2036, both included.
    const Date now = at(context, 2026, 3, 4, 11);
    struct Case {
        const char* what;
        Date shown;
        int months;
        Date expected;
    };
    // The step is taken first and then held to the range: December 2035 plus 5 would be May 2036
    // and becomes March 2036, while June 2025 plus 1 would be July 2025 and becomes March 2026.
    const Case cases[] = {
        {"back from the current month", at(context, 2026, 3, 4), -1, at(context, 2026, 3, 1)},
        {"forward from inside a month", at(context, 2026, 5, 17, 15), 1, at(context, 2026, 6, 1)},
        {"from 119 months ahead to the last", at(context, 2036, 2, 1), 1, at(context, 2036, 3, 1)},
        {"past the last", at(context, 2036, 3, 1), 1, at(context, 2036, 3, 1)},
        {"a long step is held at the last", at(context, 2035, 12, 1), 5, at(context, 2036, 3, 1)},
        {"back from the last", at(context, 2036, 3, 1), -1, at(context, 2036, 2, 1)},
        {"a month before the current one comes back to it", at(context, 2025, 6, 1), 1, at(context, 2026, 3, 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(month::step(context, c.shown, c.months, now), c.expected) << c.what;

    // Stepping forward one month at a time from the current month shows 121 months.
    int shown = 1;
    // The loop ends when a step returns the month it was given, so it depends on step() holding at
    // the last month. The count starts at 1 for the floor itself, and ten years add 120 steps.
    for (Date month = month::reach(context, now).floor;; ++shown) {
        const Date next = month::step(context, month, 1, now);
        if (next == month) break;
        month = next;
    }
    EXPECT_EQ(shown, 121);
}

}  // namespace
}  // namespace nb
