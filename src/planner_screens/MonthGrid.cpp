/*
 * Calendar arithmetic on month starts, used to move between months and to fill a month's grid.
 * Instants are split into year and month by the DateContext, shifted as plain numbers, and turned
 * back into dates by firstOf(). step() builds on that and clamps to reach(), while gridDays()
 * combines the month's length with its leading days.
 */
#include "planner_screens/MonthGrid.h"

#include <algorithm>
#include <cstdlib>

namespace nb::month {

namespace {

// A month start from a year and a month that may run past 1…12 either way.
Date firstOf(const DateContext& context, int year, int month) {
    // std::div truncates toward zero, so a negative remainder is lifted by 12 and a year given
    // back. Month 0 gives quotient 0, remainder -1, then 11 and -1: December of the year before.
    // Month 14 gives 1 and 1: February of the next year.
    std::div_t carry = std::div(month - 1, 12);
    if (carry.rem < 0) carry.rem += 12, --carry.quot;
    DateParts parts;
    parts.year = year + carry.quot;
    parts.month = carry.rem + 1;
    parts.day = 1;
    return context.date(parts);
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table lookup, which a month outside the range would index out of
    // bounds.
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

Date monthStart(const DateContext& context, Date instant) {
    const DateParts parts = context.parts(instant);
    return firstOf(context, parts.year, parts.month);
}

Date addingMonths(const DateContext& context, Date instant, int months) {
    const DateParts parts = context.parts(instant);
    // The day of the month is dropped before the shift, so one month after 31 January is 1
    // February and no short month can spill over.
    return firstOf(context, parts.year, parts.month + months);
}

Reach reach(const DateContext& context, Date now) {
    const Date floor = monthStart(context, now);
    return {floor, addingMonths(context, floor, monthsAhead)};
}

Date step(const DateContext& context, Date shown, int months, Date now) {
    const Reach r = reach(context, now);
    return std::min(std::max(addingMonths(context, shown, months), r.floor), r.ceiling);
}

QStringList shortWeekdays(const DateContext& context) {
    // 1 January 2023 was a Sunday: noon of the days from there are the seven weekdays in order.
    QStringList sundayFirst;
    for (int i = 0; i < 7; ++i) {
        DateParts parts;
        parts.year = 2023;
        parts.day = 1 + i;
        parts.hour = 12;
        sundayFirst << context.format(context.date(parts), QStringLiteral("EEE"));
    }
    // The context counts weekdays from 1 for Sunday. With Monday first (2) the list is cut at
    // index 1: Monday to Saturday, then Sunday.
    const int first = context.firstWeekday() - 1;
    return sundayFirst.mid(first) + sundayFirst.mid(0, first);
}

int leadingDays(const DateContext& context, Date monthStart) {
    // Adding 7 keeps the difference from going negative: a month starting on Sunday (1) in a
    // Monday week (2) gives -1 + 7 = 6.
    return (context.parts(monthStart).weekday - context.firstWeekday() + 7) % 7;
}

std::vector<Date> gridDays(const DateContext& context, Date monthStart) {
    const DateParts parts = context.parts(monthStart);
    const int length = daysInMonth(parts.year, parts.month);
    const int lead = leadingDays(context, monthStart);
    // Rounds up to whole weeks: 6 leading days and 31 days give 43 / 7 = 6 weeks, 42 cells; 0 and
    // 28 give 34 / 7 = 4 weeks, 28 cells.
    const int cells = (lead + length + 6) / 7 * 7;
    std::vector<Date> days;
    days.reserve(std::size_t(cells));
    for (int i = -lead; i < cells - lead; ++i) days.push_back(context.addingDays(monthStart, i));
    return days;
}

}  // namespace nb::month
