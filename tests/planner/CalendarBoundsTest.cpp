// The calendar folders against files that ask for unbounded work (recurrence rules, time zones,
// exceptions) and against symbolic links that lead out of the calendar root.
// The user is in Berlin; now is Wednesday 4 March 2026, 11:00.
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using test::ics;
using test::LogCapture;
using test::PlannerRig;

// Files are added first; the stores are made at the first read.
struct BoundsRig : PlannerRig {
    // The initializer runs before any test body, so "cal" exists when the first file is added. A
    // file's identifier in the logs and lookups below is "cal/" plus its name without ".ics".
    QString folder = addCalendar(QStringLiteral("cal"));
    void add(const QString& name, const QByteArray& bytes) const {
        write(folder + QLatin1Char('/') + name + QStringLiteral(".ics"), bytes);
    }
    // Repeated reads in one test go to the same stores, so a second read meets whatever the first
    // one left behind. A file added after the first read would first have to be noticed by the
    // running store, which these tests do not wait for.
    PlannerStore& stores() { return planner ? *planner : make(); }
    // Stamps are Berlin wall time: "2026-03-04T09:30 series" is an occurrence at 08:30 UTC. The
    // list keeps the store's order, so comparing it checks the order as well as the content.
    QStringList listing(Date from, Date to) {
        QStringList out;
        for (const PlannerEvent& e : stores().events(from, to)) out << test::stamp(dates, e.start) + QLatin1Char(' ') + e.title;
        return out;
    }
    QStringList titles(Date from, Date to) {
        QStringList out;
        for (const PlannerEvent& e : stores().events(from, to)) out << e.title;
        return out;
    }
    // Berlin midnight to midnight is 23:00 UTC on 3 March to 23:00 UTC on 4 March, which holds 24
    // starts of an hourly series.
    QStringList titlesToday() { return titles(at(2026, 3, 4), at(2026, 3, 5)); }
};

// A series starting at `start`: a UTC time ("…Z"), a day ("yyyyMMdd") or a New York wall time.
QByteArray series(const QByteArray& start, const QByteArray& rules) {
    // The form is told from the length and the last letter: "19500304" has eight characters and
    // becomes an all-day start, "20100101T003000Z" is UTC, "20150105T090000" is New York time. Ten
    // minutes is short enough that the hourly occurrence at 22:00 UTC of the day before ends ahead
    // of 23:00, when Berlin's day begins, so nothing from yesterday reaches into today's count.
    const QByteArray dtstart = start.size() == 8      ? "DTSTART;VALUE=DATE:" + start + "\r\n"
                               : start.endsWith('Z') ? "DTSTART:" + start + "\r\nDURATION:PT10M\r\n"
                                                     : "DTSTART;TZID=America/New_York:" + start + "\r\nDURATION:PT10M\r\n";
    // `rules` is appended as it is: it may hold several lines, and each must bring its own line
    // end.
    return ics("UID:s\r\nSUMMARY:series\r\n" + dtstart + rules);
}

// A part of a line is enough, so callers can look for a file's identifier without fixing the
// wording around it.
bool logged(const LogCapture& log, const QString& part) {
    for (const QString& line : log.lines)
        if (line.contains(part)) return true;
    return false;
}

// --- recurrence rules

TEST(CalendarBoundsTest, ACountIsCountedFromTheSeriesStart) {
    // Zero occurrences alone cannot tell a series that has ended from one that was skipped, hence
    // `skipped`. 100,000 hours from 1 January 2014 run out in May 2025: read, with nothing today.
    // 20,000 weekdays from 1990, five a week, would last until 2066, yet that row expects a skip,
    // while 20,000 consecutive days are read; the size of the count alone does not decide.
    struct Case {
        const char* what;
        QByteArray start, rule;
        int today;  // occurrences today
        bool skipped;
    };
    // Reaching today takes about 13,200 daily occurrences from 1990 and 108,000 hourly ones from 2014;
    // a count is walked once, and only the range is expanded.
    const Case cases[] = {
        {"hourly from 2014, 150,000 times", "20140101T000000Z", "RRULE:FREQ=HOURLY;COUNT=150000", 24, false},
        {"daily from 1990, 20,000 times", "19900101T120000Z", "RRULE:FREQ=DAILY;COUNT=20000", 1, false},
        {"hourly from 2014, 100,000 times", "20140101T000000Z", "RRULE:FREQ=HOURLY;COUNT=100000", 0, false},
        {"every second from 2016, 900 million times", "20160101T000000Z", "RRULE:FREQ=SECONDLY;COUNT=900000000", 0,
         true},
        {"every other hour for four years", "20230101T000000Z", "RRULE:FREQ=HOURLY;INTERVAL=2;COUNT=17520", 12, false},
        {"weekdays from 2014, 4,000 times", "20140101T120000Z", "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;COUNT=4000", 1,
         false},
        {"weekdays from 1990, 20,000 times", "19900101T120000Z", "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;COUNT=20000",
         0, true},
        {"daily from 2014, still running", "20140101T120000Z", "RRULE:FREQ=DAILY;COUNT=5000", 1, false},
        {"daily from 2014, long over", "20140101T120000Z", "RRULE:FREQ=DAILY;COUNT=30", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoundsRig r;
        r.add(QStringLiteral("s"), series(c.start, c.rule + "\r\n"));
        // The capture must stand before titlesToday(), because that first call makes the stores
        // and does the reading whose log lines are wanted.
        LogCapture log;
        EXPECT_EQ(r.titlesToday().size(), c.today);
        EXPECT_EQ(logged(log, QStringLiteral("cal/s")), c.skipped);
    }
}

TEST(CalendarBoundsTest, ARuleWithoutAnEndYieldsTheOccurrencesInTheWindow) {
    // `starts` is in Berlin time, so a UTC series shifts with summer time: 08:00 UTC is 09:00 on
    // 16 March but 10:00 on 30 March. The New York series keeps its own wall time, 09:00 there
    // being 15:00 in Berlin that week. The window's end is exclusive: 10:00 to 11:00 in steps of
    // twenty minutes gives 10:00, 10:20 and 10:40.
    struct Case {
        const char* what;
        QByteArray start, rule;
        Date from, to;
        QStringList starts;
    };
    const PlannerRig r;  // for its zone and dates
    const Case cases[] = {
        {"hourly since 2010", "20100101T003000Z", "RRULE:FREQ=HOURLY", r.today(9), r.today(12),
         {"2026-03-04T09:30 series", "2026-03-04T10:30 series", "2026-03-04T11:30 series"}},
        {"every minute since 2000", "20000101T000000Z", "RRULE:FREQ=MINUTELY;INTERVAL=20", r.today(10), r.today(11),
         {"2026-03-04T10:00 series", "2026-03-04T10:20 series", "2026-03-04T10:40 series"}},
        {"every other Monday since January", "20260105T080000Z", "RRULE:FREQ=WEEKLY;INTERVAL=2", r.at(2026, 3, 1),
         r.at(2026, 4, 1), {"2026-03-02T09:00 series", "2026-03-16T09:00 series", "2026-03-30T10:00 series"}},
        {"monthly on the 31st since 2020", "20200131T110000Z", "RRULE:FREQ=MONTHLY", r.at(2026, 2, 1), r.at(2026, 4, 1),
         {"2026-03-31T13:00 series"}},
        {"daily until 2030", "20000101T110000Z", "RRULE:FREQ=DAILY;UNTIL=20300101T000000Z", r.at(2026, 3, 4),
         r.at(2026, 3, 6), {"2026-03-04T12:00 series", "2026-03-05T12:00 series"}},
        {"a birthday since 1950", "19500304", "RRULE:FREQ=YEARLY", r.at(2026, 3, 1), r.at(2026, 3, 8),
         {"2026-03-04T00:00 series"}},
        {"Mondays and Fridays in New York since 2015", "20150105T090000", "RRULE:FREQ=WEEKLY;BYDAY=MO,FR",
         r.at(2026, 3, 2), r.at(2026, 3, 9), {"2026-03-02T15:00 series", "2026-03-06T15:00 series"}},
        {"the first Tuesday of each month since 2000", "20000104T100000Z", "RRULE:FREQ=MONTHLY;BYDAY=1TU",
         r.at(2026, 2, 1), r.at(2026, 4, 1), {"2026-02-03T11:00 series", "2026-03-03T11:00 series"}},
        {"daily, ended before the window", "20000101T110000Z", "RRULE:FREQ=DAILY;UNTIL=20260301T000000Z",
         r.at(2026, 3, 4), r.at(2026, 3, 6), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoundsRig rig;
        rig.add(QStringLiteral("s"), series(c.start, c.rule + "\r\n"));
        EXPECT_EQ(rig.listing(c.from, c.to), c.starts);
    }
}

TEST(CalendarBoundsTest, RulesThatNameNoRealDayYieldNothingAndRareOnesStillOccur) {
    // What a rule leaves out comes from its start: yearly with BYMONTH=4 from 31 January asks for
    // 31 April, and six months after 31 March would be 31 September. Such days are dropped, not
    // moved to the month's last day. Counted from the end, day -31 exists only in months of 31
    // days and is their first, hence 1 May. A fifth Sunday in February needs a leap year whose 1
    // February is a Sunday, as in 2032.
    struct Case {
        const char* what;
        QByteArray start, rule;
        int year, month;      // the month looked at
        QStringList starts;  // its occurrences
    };
    const Case cases[] = {
        {"the 31st of the short months", "20260301T090000Z", "RRULE:FREQ=MONTHLY;BYMONTHDAY=31;BYMONTH=4,6,9,11", 2026, 4,
         {}},
        {"the 30th of February, yearly", "20260101T090000Z", "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", 2028, 2, {}},
        {"the 31st of January's series in April", "20260131T090000Z", "RRULE:FREQ=YEARLY;BYMONTH=4", 2026, 4, {}},
        {"every sixth month from a 31st that falls in short months", "20260331T090000Z",
         "RRULE:FREQ=MONTHLY;INTERVAL=6", 2026, 9, {}},
        {"daily, but only on the 31st of June", "20260101T090000Z", "RRULE:FREQ=DAILY;BYMONTH=6;BYMONTHDAY=31", 2026, 6,
         {}},
        {"every minute of the 30th of February", "20260101T090000Z",
         "RRULE:FREQ=MINUTELY;BYMONTH=2;BYMONTHDAY=30", 2026, 3, {}},
        {"the 60th day of the year in December", "20260101T090000Z", "RRULE:FREQ=YEARLY;BYYEARDAY=60;BYMONTH=12", 2026,
         12, {}},
        // Rare, not impossible.
        {"the 29th of February", "20240229T090000Z", "RRULE:FREQ=YEARLY", 2028, 2, {"2028-02-29T10:00 series"}},
        {"the 29th of February, by its parts", "20260101T090000Z", "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29", 2028, 2,
         {"2028-02-29T10:00 series"}},
        {"the 31st, monthly", "20260131T090000Z", "RRULE:FREQ=MONTHLY", 2026, 3, {"2026-03-31T11:00 series"}},
        {"the 31st from the end", "20260101T090000Z", "RRULE:FREQ=MONTHLY;BYMONTHDAY=-31", 2026, 5,
         {"2026-05-01T11:00 series"}},
        {"the 366th day of the year", "20240101T090000Z", "RRULE:FREQ=YEARLY;BYYEARDAY=366", 2028, 12,
         {"2028-12-31T10:00 series"}},
        {"the fifth Sunday of February", "20260101T090000Z", "RRULE:FREQ=MONTHLY;BYMONTH=2;BYDAY=5SU", 2032, 2,
         {"2032-02-29T10:00 series"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoundsRig r;
        r.add(QStringLiteral("s"), series(c.start, c.rule + "\r\n"));
        const Date month = r.at(c.year, c.month, 1);
        // The exclusive end is the first of the next month: September gives 9 % 12 + 1 = 10 in the
        // same year, December gives 12 % 12 + 1 = 1 with the year raised by one.
        EXPECT_EQ(r.listing(month, r.at(c.month == 12 ? c.year + 1 : c.year, c.month % 12 + 1, 1)), c.starts);
    }
}

TEST(CalendarBoundsTest, TheBoundCoversEveryRuleOfASeriesTogether) {
    BoundsRig r;
    // Each rule alone stays far below the bound; together they pass it.
    const int rules = 100;
    // The division rounds down, so one is added: a bound of 1,050 would give 10 + 1 = 11, and a
    // hundred rules of 11 make 1,100. All the rules name the same seconds from 09:00 UTC, so the
    // distinct occurrences number only `each`; the bound is passed only if the work is summed over
    // the rules.
    const int each = VdirCalendarStore::maxSeriesOccurrences / rules + 1;
    QByteArray lines;
    for (int i = 0; i < rules; ++i) lines += "RRULE:FREQ=SECONDLY;COUNT=" + QByteArray::number(each) + "\r\n";
    r.add(QStringLiteral("many"), series("20260304T090000Z", lines));
    r.add(QStringLiteral("plain"), ics("UID:p\r\nSUMMARY:plain\r\nDTSTART:20260304T120000Z\r\nDURATION:PT1H\r\n"));
    LogCapture log;
    // The file over the bound is dropped whole, with no first part of it listed, and its neighbour
    // in the same folder is unaffected.
    EXPECT_EQ(r.titlesToday(), QStringList{QStringLiteral("plain")});
    EXPECT_TRUE(logged(log, QStringLiteral("cal/many")));
}

TEST(CalendarBoundsTest, AReadIsBoundedOverAllItsFiles) {
    BoundsRig r;
    // Files each just under the series bound, together past the read's bound.
    const int each = VdirCalendarStore::maxSeriesOccurrences - 1;
    // One file more than the rounded-down quotient already passes the read's bound; the second
    // leaves a whole file to spare. Both numbers follow the store's constants, so the test keeps
    // its meaning when those change.
    const int files = VdirCalendarStore::maxReadOccurrences / each + 2;
    for (int i = 0; i < files; ++i)
        r.add(QStringLiteral("busy%1").arg(i, 3, 10, QLatin1Char('0')),
              series("20260304T000000Z", "RRULE:FREQ=SECONDLY;COUNT=" + QByteArray::number(each) + "\r\n"));
    // The name sorts behind all the "busy" files, so in a read by name its turn comes when the
    // bound is already spent.
    r.add(QStringLiteral("zzz"), ics("UID:z\r\nSUMMARY:last\r\nDTSTART:20260304T120000Z\r\nDURATION:PT1H\r\n"));
    LogCapture log;
    const QStringList today = r.titlesToday();
    // Only an upper limit is checked, since how many busy files get in is left open. The one on
    // top of the bound is the event from zzz.
    EXPECT_LE(today.size(), VdirCalendarStore::maxReadOccurrences + 1);
    EXPECT_TRUE(today.contains(QStringLiteral("last"))) << "an event that does not recur is always read";
    EXPECT_TRUE(logged(log, QStringLiteral("cal/busy")));
}

TEST(CalendarBoundsTest, ASeriesThatRecursTooOftenIsSkippedByEveryReadAlike) {
    // More occurrences within six weeks than a series may have: skipped by the month's read and the
    // day's alike, whichever comes first; one that stays within the bound is read by both.
    struct Case {
        // Six weeks have 60,480 minutes. A step of five minutes gives 12,096 occurrences and is
        // expected to be too many, a step of twenty gives 3,024 and is kept. The last rule is as
        // dense as the first but stops after 85 hours, at about 5,100 occurrences, and is kept
        // too.
        const char* rule;
        bool skipped;
    };
    for (const Case& c : {Case{"RRULE:FREQ=MINUTELY", true}, Case{"RRULE:FREQ=MINUTELY;INTERVAL=5", true},
                          Case{"RRULE:FREQ=SECONDLY;INTERVAL=30", true}, Case{"RRULE:FREQ=MINUTELY;INTERVAL=20", false},
                          Case{"RRULE:FREQ=MINUTELY;UNTIL=20260304T130000Z", false}}) {
        // Each order gets its own rig, since the second read of a pair could be answered from what
        // the first one left.
        for (const bool dayFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.rule) + (dayFirst ? ", the day read first" : ", the month read first"));
            BoundsRig r;
            r.add(QStringLiteral("often"), series("20260301T000000Z", QByteArray(c.rule) + "\r\n"));
            r.add(QStringLiteral("plain"), ics("UID:p\r\nSUMMARY:plain\r\nDTSTART:20260304T120000Z\r\nDURATION:PT1H\r\n"));
            LogCapture log;
            auto day = [&] { return r.stores().events(r.at(2026, 3, 4)).size(); };
            // Monday 23 February up to but not including 6 April is 42 days, the six weeks of a
            // month's view.
            auto month = [&] { return r.stores().events(r.at(2026, 2, 23), r.at(2026, 4, 6)).size(); };
            const std::size_t first = dayFirst ? day() : month();
            const std::size_t second = dayFirst ? month() : day();
            // Maps the results from the order of reading back to what was read, so one set of
            // checks serves both orders.
            const std::size_t onDay = dayFirst ? first : second, inMonth = dayFirst ? second : first;
            if (c.skipped) {
                // The one event is "plain"; a day or month cut off partway through the series
                // would show more.
                EXPECT_EQ(onDay, 1u);
                EXPECT_EQ(inMonth, 1u);
                EXPECT_TRUE(logged(log, QStringLiteral("recurs more often than a read expands")));
            } else {
                EXPECT_GT(onDay, 1u);
                EXPECT_GT(inMonth, onDay);
            }
        }
    }
}

TEST(CalendarBoundsTest, ADaysListStaysBoundedWhateverTheCalendarHolds) {
    // A step of seven minutes gives about 205 occurrences a day, so the three series bring over
    // 600 to the one day that is read.
    BoundsRig r;
    // Each series stays within its bound (one every seven minutes); together they fill a day past any list.
    for (int i = 0; i < 3; ++i)
        r.add(QStringLiteral("s%1").arg(i),
              ics("UID:s" + QByteArray::number(i) + "\r\nSUMMARY:often\r\nDTSTART:20260301T000000Z\r\n"
                  "DURATION:PT5M\r\nRRULE:FREQ=MINUTELY;INTERVAL=7\r\n"));
    const std::vector<PlannerEvent> day = r.stores().events(r.at(2026, 3, 4));
    // Stops the test here on a wrong size, because back() below needs a list that is not empty.
    ASSERT_EQ(day.size(), PlannerStore::maxDayEvents);
    EXPECT_TRUE(std::is_sorted(day.begin(), day.end(), [](const PlannerEvent& a, const PlannerEvent& b) { return a.start < b.start; }));
    // The cut must fall at the end of the day. About 300 of the events start before noon, so this
    // check also relies on maxDayEvents staying below that number.
    EXPECT_LT(day.back().start, r.at(2026, 3, 4, 12)) << "the day's first events";
}

// --- time zones

QByteArray zonedEvent(const QByteArray& rule) {
    // Both offsets are +0100, so however often the rule fires, the clock in "Odd" does not move:
    // 12:00 there is 12:00 in Berlin in March. Only the number of changes since 1970 differs
    // between the cases.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
           "BEGIN:VTIMEZONE\r\nTZID:Odd\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n" +
           rule +
           "\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
           "BEGIN:VEVENT\r\nUID:z\r\nSUMMARY:zoned\r\nDTSTART;TZID=Odd:20260304T120000\r\nDURATION:PT1H\r\n"
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

TEST(CalendarBoundsTest, AZoneThatChangesTooOftenSkipsItsEvent) {
    // The third rule looks harmless, being yearly, but its parts multiply: 12 months by 10 days by
    // 6 hours is 720 changes a year, some 40,000 from 1970 to 2026. The last one has a single
    // change a year and is listed.
    struct Case {
        const char* rule;
        bool listed;
    };
    const Case cases[] = {
        {"RRULE:FREQ=SECONDLY", false},
        {"RRULE:FREQ=MINUTELY", false},
        {"RRULE:FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYMONTHDAY=1,2,3,4,5,6,7,8,9,10;BYHOUR=1,2,3,4,5,6", false},
        {"RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        BoundsRig r;
        r.add(QStringLiteral("zoned"), zonedEvent(c.rule));
        r.add(QStringLiteral("plain"), ics("UID:p\r\nSUMMARY:plain\r\nDTSTART:20260304T150000Z\r\nDURATION:PT1H\r\n"));
        LogCapture log;
        const QStringList expected = c.listed ? QStringList{QStringLiteral("2026-03-04T12:00 zoned"),
                                                            QStringLiteral("2026-03-04T16:00 plain")}
                                              : QStringList{QStringLiteral("2026-03-04T16:00 plain")};
        EXPECT_EQ(r.listing(r.at(2026, 3, 4), r.at(2026, 3, 5)), expected);
        EXPECT_EQ(logged(log, QStringLiteral("cal/zoned")), !c.listed);
        // Looking the event up by its identifier must agree with the listing, or an event hidden
        // from the day could still be opened.
        EXPECT_EQ(r.calendar->event(QStringLiteral("cal/zoned")).has_value(), c.listed);
    }
}

// --- exceptions

TEST(CalendarBoundsTest, ThousandsOfExceptionsAreEachFoundOnce) {
    BoundsRig r;
    // Daily at 12:00 UTC from 1 January 2026; every day of the first 5,000 is excluded, except
    // every tenth, which is moved an hour later instead.
    QByteArray file = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:x\r\nSUMMARY:daily\r\n"
                      "DTSTART:20260101T120000Z\r\nDURATION:PT30M\r\nRRULE:FREQ=DAILY;COUNT=6000\r\n";
    // The moved days are events of their own, so they are collected apart while EXDATE lines still
    // go into the first event, which is closed only when the file is put together.
    QByteArray moved;
    const QDate first(2026, 1, 1);
    for (int i = 0; i < 5000; ++i) {
        // EXDATE and RECURRENCE-ID must name the original start, 12:00 UTC of that day, to match
        // an occurrence; a moved one gives its new hour in DTSTART.
        const QByteArray day = first.addDays(i).toString(QStringLiteral("yyyyMMdd")).toLatin1();
        if (i % 10 != 0) {
            file += "EXDATE:" + day + "T120000Z\r\n";
            continue;
        }
        moved += "BEGIN:VEVENT\r\nUID:x\r\nSUMMARY:moved\r\nRECURRENCE-ID:" + day + "T120000Z\r\nDTSTART:" + day +
                 "T130000Z\r\nDURATION:PT30M\r\nEND:VEVENT\r\n";
    }
    r.add(QStringLiteral("x"), file + "END:VEVENT\r\n" + moved + "END:VCALENDAR\r\n");

    // 1 March is day 59: days 60, 70 and 80 fall in March, moved; the rest is excluded.
    EXPECT_EQ(r.listing(r.at(2026, 3, 1), r.at(2026, 3, 25)),
              (QStringList{"2026-03-02T14:00 moved", "2026-03-12T14:00 moved", "2026-03-22T14:00 moved"}));
    // Past the exceptions the series runs daily.
    const Date later = r.at(2040, 1, 1);
    EXPECT_EQ(r.titles(later, r.dates.addingDays(later, 3)),
              (QStringList{QStringLiteral("daily"), QStringLiteral("daily"), QStringLiteral("daily")}));
}

// --- where the store may write

TEST(CalendarBoundsTest, NothingIsWrittenThroughALinkOutOfTheRoot) {
    // A plain rig, without the "cal" folder of BoundsRig, which would offer the new event another
    // writable calendar.
    PlannerRig r;
    const QString elsewhere = r.temp.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(r.root()));
    // "default" is the folder the store itself makes for new events, so the link stands just where
    // it would write. It has to be there before make().
    ASSERT_TRUE(QFile::link(elsewhere, r.root() + QStringLiteral("/default")));
    PlannerStore& planner = r.make();
    LogCapture log;

    EXPECT_FALSE(planner.createEvent(QStringLiteral("call"), r.today(15), false, 30));
    // Hidden entries are listed too, so a temporary file left behind the link would also fail the
    // test.
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFileInfo(r.root() + QStringLiteral("/default")).isSymLink()) << "left as it is";
}

TEST(CalendarBoundsTest, AnEventFileThatIsALinkIsNeitherReadNorWritten) {
    BoundsRig r;
    const QString outside = r.temp.file(QStringLiteral("outside.ics"));
    const QByteArray original = ics("UID:o\r\nSUMMARY:outside\r\nDTSTART:20260304T120000Z\r\nDURATION:PT1H\r\n");
    PlannerRig::write(outside, original);
    ASSERT_TRUE(QFile::link(outside, r.folder + QStringLiteral("/linked.ics")));

    EXPECT_TRUE(r.titlesToday().isEmpty());
    StoredEvent moved;
    moved.id = QStringLiteral("cal/linked");
    moved.start = r.today(18);
    moved.end = r.today(19);
    QString error;
    // Calls the calendar store directly because its result tells whether the write was refused.
    // The new times are valid, which leaves the link as the reason for refusing.
    EXPECT_FALSE(r.calendar->save(moved, &error));
    EXPECT_FALSE(r.calendar->remove(moved.id, &error));
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read by its real path: the target must still exist after remove() and be unchanged, byte for
    // byte, after save().
    EXPECT_EQ(f.readAll(), original);
}

}  // namespace
}  // namespace nb
