/*
 * Gregorian date arithmetic built on a count of days since 1970-01-01. Adding days, comparing and
 * finding the weekday go through that count; adding months works on year and month directly.
 */
#include "planner/DatePhraseParser.h"

namespace nb::datephrase {

// Years run from March, so the leap day comes last and one formula fits the month lengths.
// 1970-01-01 becomes year 1969, mp 10, doy 306, doe 135080 in era 4, giving 0.
std::int64_t daysFromCivil(CivilDay c) {
    int y = c.year - (c.month <= 2 ? 1 : 0);
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    int yoe = int(y - era * 400);
    int mp = (c.month + 9) % 12;
    int doy = (153 * mp + 2) / 5 + c.day - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDay civilFromDays(std::int64_t z) {
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int doe = int(z - era * 146097);
    int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int mp = (5 * doy + 2) / 153;
    int d = doy - (153 * mp + 2) / 5 + 1;
    int m = mp < 10 ? mp + 3 : mp - 9;
    return {int(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

namespace {
bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

int daysInMonth(int y, int m) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : lengths[m - 1];
}

// The month is tested first because daysInMonth indexes its table with it.
bool validDay(int y, int m, int d) { return m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m); }

CivilDay addDays(CivilDay c, std::int64_t n) { return civilFromDays(daysFromCivil(c) + n); }

int weekdayOf(CivilDay c) {
    // 1970-01-01 was a Thursday (5 with Sunday = 1).
    std::int64_t days = daysFromCivil(c);
    // The remainder is negative for some days before 1970, hence the added 7: day -1 gives 4, a
    // Wednesday.
    return int(((days % 7) + 7 + 4) % 7) + 1;
}

bool before(CivilDay a, CivilDay b) { return daysFromCivil(a) < daysFromCivil(b); }

CivilDay addMonths(CivilDay c, int n) {
    int index = c.year * 12 + (c.month - 1) + n;
    int y = index / 12, m = index % 12 + 1;
    // The day is cut to the target month's length: 2023-01-31 plus 1 gives 2023-02-28.
    return {y, m, std::min(c.day, daysInMonth(y, m))};
}

}  // namespace nb::datephrase
