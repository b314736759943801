#pragma once
// Month arithmetic of the planner's calendar tab: which months can be shown, how a step moves,
// the weekday labels in the week's order and the dates of a month's grid. Pure functions over a
// DateContext (its zone, locale and first weekday); no widget, no store.

#include "platform/Clock.h"
#include "platform/DateContext.h"

#include <QStringList>

#include <vector>

namespace nb::month {

// Navigation runs from the current month to the same month ten years on: 121 months.
inline constexpr int monthsAhead = 120;

bool isLeapYear(int year);
// 28…31 in the Gregorian calendar; 0 for a month outside 1…12.
int daysInMonth(int year, int month);

// The first instant of the month that holds the instant.
Date monthStart(const DateContext& context, Date instant);
// The first instant of the month `months` after (or before) the month that holds the instant.
Date addingMonths(const DateContext& context, Date instant, int months);

// The first and last month that can be shown at `now`, as month starts.
struct Reach {
    Date floor;
    Date ceiling;
};
Reach reach(const DateContext& context, Date now);
// The month start `months` away from the month of `shown`, held within the reach of `now`.
Date step(const DateContext& context, Date shown, int months, Date now);

// The locale's short weekday names, starting with the context's first weekday.
QStringList shortWeekdays(const DateContext& context);
// The cells before day 1 in its week: 0…6.
int leadingDays(const DateContext& context, Date monthStart);
// The day starts of a month's grid: the last days of the previous month that share day 1's
// week, every day of the month, then the first days of the next month up to a whole week.
// 28, 35 or 42 entries.
std::vector<Date> gridDays(const DateContext& context, Date monthStart);

}  // namespace nb::month
