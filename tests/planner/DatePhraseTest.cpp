// The date-phrase recognizer and the detector built on it: a table of phrases against a fixed
// now (Wednesday 4 March 2026, 11:00, Berlin, US English), the quick-add rules and chip labels.
#include "PlannerTestSupport.h"

#include "planner/DatePhraseRecognizer.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using test::local;
using test::stamp;

// Feeds phrases to the recognizer and the detector and compares each reading with a written-out
// wall time. The phrase tables are rows of PhraseCase run through expectReadings, which fixes the
// clock at one moment in the given context; a row without a start demands that no match comes
// back. Other tests call the recognizer directly to check where matches lie in the text. The last
// group covers what the detector makes of a reading: a quick-add on a selected day, a date moved a
// week ahead, or a short label.
struct PhraseCase {
    const char* text;
    const char* start;  // nullptr: no dated match
    // Length in seconds: 14400 for 10am-2pm, and 0 for a single moment.
    double duration;
    // Tells a written time from a bare day. A day alone is put at 12:00, the same stamp as a
    // written noon, so only this flag keeps "friday" and "friday noon" apart.
    bool timed;
};

// Reads each phrase against Wednesday 4 March 2026, 11:00 in Berlin, US English.
template <size_t N>
void expectReadings(const PhraseCase (&cases)[N],
                    const DateContext& context = DateContext(test::berlin, test::english)) {
    // The clock is set in the same context that reads the phrases and prints the stamps, so the
    // 11:00 here and the expected starts are wall times of one zone.
    FixedClock clock(local(context, 2026, 3, 4, 11, 0));
    DumpDateDetector detector(clock, context);
    for (const PhraseCase& c : cases) {
        // Adds the phrase to failure messages, since the rows share the checks below.
        SCOPED_TRACE(c.text);
        std::optional<DateMatch> m = detector.firstMatch(QString::fromUtf8(c.text));
        if (!c.start) {
            // In the passing case m is empty, so the message needs its own guard before it reads
            // the date.
            EXPECT_FALSE(m.has_value()) << stamp(context, m ? m->date : Date{}).toStdString();
            continue;
        }
        // Records the failure and goes on with the next row; a fatal assertion would leave the
        // rest of the table unread.
        if (!m) {
            ADD_FAILURE() << "no match";
            continue;
        }
        // The stamp stops at minutes, so a reading of 19:56:35 passes as 19:56. SecondsAreKept
        // compares the whole date for that reason.
        EXPECT_EQ(stamp(context, m->date).toStdString(), c.start);
        EXPECT_EQ(m->duration, c.duration);
        EXPECT_EQ(m->timed, c.timed);
    }
}

// --- Readings, by kind

TEST(DatePhraseTest, RelativeDays) {
    // Days are counted on the calendar and put at 12:00, while hours and minutes are counted from
    // the clock and are timed: "in 2 hours" is 11:00 + 2 = 13:00. "a month ago" is 4 February, the
    // same day of the month before, not 30 days back, which would be the 2nd.
    const PhraseCase cases[] = {
        {"today", "2026-03-04T12:00", 0, false},
        {"tonight", "2026-03-04T20:00", 0, true},
        {"tomorrow", "2026-03-05T12:00", 0, false},
        {"Tomorrow", "2026-03-05T12:00", 0, false},
        {"tomorrow's meeting", "2026-03-05T12:00", 0, false},
        {"day after tomorrow", "2026-03-06T12:00", 0, false},
        {"the day after tomorrow", "2026-03-06T12:00", 0, false},
        {"yesterday", "2026-03-03T12:00", 0, false},
        {"the day before yesterday", "2026-03-02T12:00", 0, false},
        {"the day before yesterday 8am", "2026-03-02T08:00", 0, true},
        {"yesterday at 5pm", "2026-03-03T17:00", 0, true},
        {"in 3 days", "2026-03-07T12:00", 0, false},
        {"in 2 weeks", "2026-03-18T12:00", 0, false},
        {"in a week", "2026-03-11T12:00", 0, false},
        {"in three days", "2026-03-07T12:00", 0, false},
        {"in 2 hours", "2026-03-04T13:00", 0, true},
        {"in 30 minutes", "2026-03-04T11:30", 0, true},
        {"3 days ago", "2026-03-01T12:00", 0, false},
        {"a week ago", "2026-02-25T12:00", 0, false},
        {"three weeks ago", "2026-02-11T12:00", 0, false},
        {"a month ago", "2026-02-04T12:00", 0, false},
        {"2 hours ago", "2026-03-04T09:00", 0, true},
        {"5 days from now", "2026-03-09T12:00", 0, false},
        {"3 days ago at 9am", "2026-03-01T09:00", 0, true},
    };
    expectReadings(cases);
}

// From Wednesday the 4th, "friday" and "next friday" are both the 6th, because "next" only rules
// out today; "next wednesday" therefore goes to the 11th. "friday next week" is counted by weeks
// instead: the next one runs from Sunday the 8th to Saturday the 14th, so its Friday is the 13th.
TEST(DatePhraseTest, Weekdays) {
    // The coming one, today included; "next" is never today.
    const PhraseCase cases[] = {
        {"friday", "2026-03-06T12:00", 0, false},
        {"this friday", "2026-03-06T12:00", 0, false},
        {"next friday", "2026-03-06T12:00", 0, false},
        {"wednesday", "2026-03-04T12:00", 0, false},
        {"next wednesday", "2026-03-11T12:00", 0, false},
        {"on monday", "2026-03-09T12:00", 0, false},
        {"every friday", "2026-03-06T12:00", 0, false},
        // abbreviations, with or without a dot
        {"fri", "2026-03-06T12:00", 0, false},
        {"fri.", "2026-03-06T12:00", 0, false},
        {"thu.", "2026-03-05T12:00", 0, false},
        {"thurs", "2026-03-05T12:00", 0, false},
        {"thur", "2026-03-05T12:00", 0, false},
        {"tues", "2026-03-10T12:00", 0, false},
        {"fri 3pm", "2026-03-06T15:00", 0, true},
        {"fri. 3pm", "2026-03-06T15:00", 0, true},
        {"sat morning", "2026-03-07T09:00", 0, true},
        {"sat 9am", "2026-03-07T09:00", 0, true},
        {"Sat at 9am", "2026-03-07T09:00", 0, true},
        {"on sat", "2026-03-07T12:00", 0, false},
        {"mon 10am", "2026-03-09T10:00", 0, true},
        {"Sun at 10", "2026-03-08T10:00", 0, true},
        {"sunday at 10", "2026-03-08T10:00", 0, true},
        {"sat. 3pm", "2026-03-07T15:00", 0, true},
        // this week and next week (weeks start on Sunday in US English)
        {"friday next week", "2026-03-13T12:00", 0, false},
        {"monday next week", "2026-03-09T12:00", 0, false},
        {"friday of next week", "2026-03-13T12:00", 0, false},
        {"sunday next week", "2026-03-08T12:00", 0, false},
        {"friday this week", "2026-03-06T12:00", 0, false},
        {"friday next week at 3pm", "2026-03-13T15:00", 0, true},
        // a date beside the weekday names the day; the weekday must agree with it
        {"saturday, jan 9", "2027-01-09T12:00", 0, false},
        {"friday, march 6", "2026-03-06T12:00", 0, false},
        {"tuesday the 17th", "2026-03-17T12:00", 0, false},
        {"friday the 13th", "2026-03-13T12:00", 0, false},
        {"Thu 19th", "2026-03-19T12:00", 0, false},
        {"tuesday the 17th at 3pm", "2026-03-17T15:00", 0, true},
        {"Monday 3/9", "2026-03-09T12:00", 0, false},
        {"tuesday 2026-03-10", "2026-03-10T12:00", 0, false},
    };
    // The agreement rule in numbers: the coming 9 January lies in 2027 and is a Saturday, so
    // "saturday, jan 9" is read, while "friday, jan 9" stands among the refusals further down.
    expectReadings(cases);
}

TEST(DatePhraseTest, NextWeekFollowsTheWeekRule) {
    // With weeks that start on Monday, next week's Sunday is the 15th.
    const PhraseCase cases[] = {
        {"sunday next week", "2026-03-15T12:00", 0, false},
        {"monday next week", "2026-03-09T12:00", 0, false},
    };
    // The third argument, 2, starts the week on Monday. The current week is then 2 to 8 March and
    // the next one 9 to 15 March, which moves its Sunday from the 8th to the 15th. Its Monday is
    // the 9th under either rule.
    expectReadings(cases, DateContext(test::berlin, test::english, 2));
}

// A date without a year means the coming one, today included: "march 4" stays in 2026, while
// "first of march", three days gone, goes to 2027. "feb 29" skips to 2028, the next year that has
// the day. A written year is taken as it stands, and "1/5/27" means 2027. In US English the month
// comes first, so "1/5" is 5 January.
TEST(DatePhraseTest, CalendarDates) {
    const PhraseCase cases[] = {
        {"dentist january 5", "2027-01-05T12:00", 0, false},
        {"march 4", "2026-03-04T12:00", 0, false},
        {"march 10", "2026-03-10T12:00", 0, false},
        {"5 jan", "2027-01-05T12:00", 0, false},
        {"5th of january 2028", "2028-01-05T12:00", 0, false},
        {"jan 5th 2027", "2027-01-05T12:00", 0, false},
        {"jan 5, 2027", "2027-01-05T12:00", 0, false},
        {"jan 5th, 2027 at 3pm", "2027-01-05T15:00", 0, true},
        {"Sept. 3", "2026-09-03T12:00", 0, false},
        {"1/5", "2027-01-05T12:00", 0, false},
        {"3/20", "2026-03-20T12:00", 0, false},
        {"12/25/2026", "2026-12-25T12:00", 0, false},
        {"1/5/27", "2027-01-05T12:00", 0, false},
        {"2026-07-01", "2026-07-01T12:00", 0, false},
        {"feb 29", "2028-02-29T12:00", 0, false},
        // ordinal days, in digits or words
        {"march the 15th", "2026-03-15T12:00", 0, false},
        {"april first", "2026-04-01T12:00", 0, false},
        {"april the first", "2026-04-01T12:00", 0, false},
        {"april twenty-first", "2026-04-21T12:00", 0, false},
        {"april twenty first", "2026-04-21T12:00", 0, false},
        {"june thirtieth", "2026-06-30T12:00", 0, false},
        {"the first of may", "2026-05-01T12:00", 0, false},
        {"first of march", "2027-03-01T12:00", 0, false},
        {"the 1st of march", "2027-03-01T12:00", 0, false},
        {"March first", "2027-03-01T12:00", 0, false},
        {"May first", "2026-05-01T12:00", 0, false},
        {"may 5", "2026-05-05T12:00", 0, false},
        {"july 4th bbq", "2026-07-04T12:00", 0, false},
        {"the 4th of july at 8pm", "2026-07-04T20:00", 0, true},
    };
    expectReadings(cases);
}

// Seen from the 4th, "the 4th" is today, but "the 3rd" has passed and goes to April. "the 31st"
// stays in March, which has 31 days.
TEST(DatePhraseTest, DaysOfTheMonthAlone) {
    // The next such day, today included, in a month that has it.
    const PhraseCase cases[] = {
        {"the 20th", "2026-03-20T12:00", 0, false},
        {"on the 20th", "2026-03-20T12:00", 0, false},
        {"the 4th", "2026-03-04T12:00", 0, false},
        {"the 3rd", "2026-04-03T12:00", 0, false},
        {"pay rent on the 1st", "2026-04-01T12:00", 0, false},
        {"the 1st, call bob", "2026-04-01T12:00", 0, false},
        {"the 31st", "2026-03-31T12:00", 0, false},
        {"the 20th at 3pm", "2026-03-20T15:00", 0, true},
    };
    expectReadings(cases);
}

// A time without a day stays on today even when it has passed: "9am" is 09:00 although it is
// 11:00. A plain hour from 1 to 6 means the afternoon, and 12 means noon. The half of the day is
// settled before minutes are taken off, so "quarter to 5" is 17:00 less 15 minutes, 16:45, while
// "quarter to 7" is 06:45. "12am" is the midnight that begins today; "midnight" is the one that
// ends it, stamped 5 March 00:00.
TEST(DatePhraseTest, Times) {
    const PhraseCase cases[] = {
        {"9am", "2026-03-04T09:00", 0, true},
        {"9 am", "2026-03-04T09:00", 0, true},
        {"9 a.m.", "2026-03-04T09:00", 0, true},
        {"9:30 pm", "2026-03-04T21:30", 0, true},
        {"9:30PM", "2026-03-04T21:30", 0, true},
        {"call mom 9.30am", "2026-03-04T09:30", 0, true},
        {"14:00", "2026-03-04T14:00", 0, true},
        {"00:30", "2026-03-04T00:30", 0, true},
        {"12am", "2026-03-04T00:00", 0, true},
        {"12pm", "2026-03-04T12:00", 0, true},
        {"noon", "2026-03-04T12:00", 0, true},
        {"midnight", "2026-03-05T00:00", 0, true},
        {"meet at 3", "2026-03-04T15:00", 0, true},
        {"lunch at 12", "2026-03-04T12:00", 0, true},
        {"call at 10:30", "2026-03-04T10:30", 0, true},
        // H:MM with an hour from 1 to 6 is in the afternoon like a plain hour; two digits are a 24-hour clock
        {"pick up kids 3:30", "2026-03-04T15:30", 0, true},
        {"at 2:30 today", "2026-03-04T14:30", 0, true},
        {"03:30", "2026-03-04T03:30", 0, true},
        {"today at 14:30", "2026-03-04T14:30", 0, true},
        {"breather 12:45pm", "2026-03-04T12:45", 0, true},
        {"730pm", "2026-03-04T19:30", 0, true},
        {"at 1030 a.m.", "2026-03-04T10:30", 0, true},
        {"five pm", "2026-03-04T17:00", 0, true},
        // o'clock
        {"5 o'clock", "2026-03-04T17:00", 0, true},
        {"9 o\u2019clock", "2026-03-04T09:00", 0, true},
        {"3 oclock pm", "2026-03-04T15:00", 0, true},
        {"three o'clock", "2026-03-04T15:00", 0, true},
        // half past, quarter past and to
        {"half past 3", "2026-03-04T15:30", 0, true},
        {"half past 3pm", "2026-03-04T15:30", 0, true},
        {"half past three", "2026-03-04T15:30", 0, true},
        {"half past twelve", "2026-03-04T12:30", 0, true},
        {"quarter past 9", "2026-03-04T09:15", 0, true},
        {"a quarter past 3pm", "2026-03-04T15:15", 0, true},
        {"quarter to 5", "2026-03-04T16:45", 0, true},
        {"quarter to 7", "2026-03-04T06:45", 0, true},
        {"a quarter to noon", "2026-03-04T11:45", 0, true},
        {"quarter to midnight", "2026-03-04T23:45", 0, true},
        {"20 past 9", "2026-03-04T09:20", 0, true},
        {"twenty past three", "2026-03-04T15:20", 0, true},
        {"meet at half past 4 tomorrow", "2026-03-05T16:30", 0, true},
        {"ten past five", "2026-03-04T17:10", 0, true},
        {"10 minutes to 5", "2026-03-04T16:50", 0, true},
        {"20 mins past eight in the evening", "2026-03-04T20:20", 0, true},
        // spaced am/pm, noon and midnight after 12
        {"at 7 p m", "2026-03-04T19:00", 0, true},
        {"7:56:35 p. m.", "2026-03-04T19:56", 0, true},
        {"12 noon", "2026-03-04T12:00", 0, true},
        {"at 12 midnight", "2026-03-05T00:00", 0, true},
    };
    expectReadings(cases);
}

// Compares the date itself rather than its stamp, because the stamp shows no seconds and would
// hide their loss.
TEST(DatePhraseTest, SecondsAreKept) {
    DateContext context(test::berlin, test::english);
    FixedClock clock(local(context, 2026, 3, 4, 11, 0));
    DumpDateDetector detector(clock, context);
    std::optional<DateMatch> m = detector.firstMatch(QStringLiteral("15:23:24"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->date, local(context, 2026, 3, 4, 15, 23, 24));
}

// Without a clock time a part of the day has a fixed hour: morning 9:00, afternoon 15:00, evening
// 19:00, night 20:00. Beside a clock time it only picks the half of the day, in either order, so
// "tonight at 9" is 21:00 and "5 in the morning" is 05:00. "12 at night" is the midnight that ends
// the day and so falls on 5 March.
TEST(DatePhraseTest, PartsOfTheDay) {
    const PhraseCase cases[] = {
        {"friday morning", "2026-03-06T09:00", 0, true},
        {"this morning", "2026-03-04T09:00", 0, true},
        {"tomorrow afternoon", "2026-03-05T15:00", 0, true},
        {"tomorrow evening", "2026-03-05T19:00", 0, true},
        {"tomorrow night", "2026-03-05T20:00", 0, true},
        {"yesterday evening", "2026-03-03T19:00", 0, true},
        {"tomorrow in the morning", "2026-03-05T09:00", 0, true},
        {"friday at night", "2026-03-06T20:00", 0, true},
        {"tonight at 9", "2026-03-04T21:00", 0, true},
        {"tonight at 11", "2026-03-04T23:00", 0, true},
        {"at 9 tonight", "2026-03-04T21:00", 0, true},
        // after a time: the part of the day picks its half
        {"3:15 in the afternoon", "2026-03-04T15:15", 0, true},
        {"at 8 in the evening", "2026-03-04T20:00", 0, true},
        {"eight in the evening", "2026-03-04T20:00", 0, true},
        {"6 in the afternoon", "2026-03-04T18:00", 0, true},
        {"12 in the afternoon", "2026-03-04T12:00", 0, true},
        {"5 in the morning", "2026-03-04T05:00", 0, true},
        {"7 o'clock in the morning", "2026-03-04T07:00", 0, true},
        {"at 8 at night", "2026-03-04T20:00", 0, true},
        {"11 at night", "2026-03-04T23:00", 0, true},
        {"12 at night", "2026-03-05T00:00", 0, true},
        {"at 9 this morning", "2026-03-04T09:00", 0, true},
        {"9am in the morning", "2026-03-04T09:00", 0, true},
        {"friday at 3 in the afternoon", "2026-03-06T15:00", 0, true},
        {"at 5 tomorrow afternoon", "2026-03-05T17:00", 0, true},
        {"tomorrow afternoon at 5", "2026-03-05T17:00", 0, true},
        {"quarter to 7 in the evening", "2026-03-04T18:45", 0, true},
        {"half past 7 at night", "2026-03-04T19:30", 0, true},
        {"at half past 3 in the morning", "2026-03-04T03:30", 0, true},
        // before a time
        {"in the afternoon at 3", "2026-03-04T15:00", 0, true},
        {"evening at 8", "2026-03-04T20:00", 0, true},
        {"jan 1, 2027 morning", "2027-01-01T09:00", 0, true},
    };
    expectReadings(cases);
}

// An end with am or pm also settles a plain start, but the start must come sensibly before it:
// "10-11am" begins at 10:00, and "11-1pm" at 11:00 for 7200 s, not at 23:00. An end that is not
// later than the start falls on the next day, so "11pm-3" lasts 4 hours, 14400 s. Seconds count in
// the length: 10:00:15 to 11:00 is 3600 - 15 = 3585 s.
TEST(DatePhraseTest, Ranges) {
    const PhraseCase cases[] = {
        {"couch pickup 10am-2pm", "2026-03-04T10:00", 14400, true},
        {"10am \u2013 2pm", "2026-03-04T10:00", 14400, true},
        {"10-11am", "2026-03-04T10:00", 3600, true},
        {"deep work 9-11am", "2026-03-04T09:00", 7200, true},
        {"11-1pm", "2026-03-04T11:00", 7200, true},
        {"12-3pm", "2026-03-04T12:00", 10800, true},
        {"9:30-11", "2026-03-04T09:30", 5400, true},
        {"8pm - 11", "2026-03-04T20:00", 10800, true},
        {"11pm-3", "2026-03-04T23:00", 14400, true},
        {"from 9 to 11", "2026-03-04T09:00", 7200, true},
        {"from 2 to 4", "2026-03-04T14:00", 7200, true},
        {"from 9 to 5", "2026-03-04T09:00", 28800, true},
        {"between 2 and 4", "2026-03-04T14:00", 7200, true},
        {"from 10pm to 2am", "2026-03-04T22:00", 14400, true},
        {"9am to 9:05am", "2026-03-04T09:00", 300, true},
        {"9am to 5", "2026-03-04T09:00", 28800, true},
        {"noon-1pm", "2026-03-04T12:00", 3600, true},
        {"1:30-3", "2026-03-04T13:30", 5400, true},
        {"friday 9:00-17:00", "2026-03-06T09:00", 28800, true},
        {"tomorrow 8:30am-9:15am", "2026-03-05T08:30", 2700, true},
        {"5-6pm tomorrow", "2026-03-05T17:00", 3600, true},
        // with parts of the day
        {"between 3 in the morning and 5pm", "2026-03-04T03:00", 50400, true},
        {"from 3 to 4 in the afternoon", "2026-03-04T15:00", 3600, true},
        {"from 3 in the afternoon to 5", "2026-03-04T15:00", 7200, true},
        {"10 - 11 at night", "2026-03-04T22:00", 3600, true},
        {"tomorrow evening 7-9", "2026-03-05T19:00", 7200, true},
        // with seconds
        {"9:00:00-10:30:00", "2026-03-04T09:00", 5400, true},
        {"10:00:15 to 11:00", "2026-03-04T10:00", 3585, true},
        {"10:00:00 - 21:45:00", "2026-03-04T10:00", 42300, true},
    };
    expectReadings(cases);
}

// A day and a time are joined across the words between them, but not across a full stop or a line
// break: "tomorrow. Lunch at 1pm" gives the bare day first, untimed. Numbers beside a day must not
// become its time, so "buy 12 eggs tomorrow" is untimed at 12:00, whereas "12:00 friday" has the
// same kind of stamp and is timed.
TEST(DatePhraseTest, DayAndTimeTogether) {
    // Either order.
    const PhraseCase cases[] = {
        {"tomorrow 9am", "2026-03-05T09:00", 0, true},
        {"call the bank friday 2pm", "2026-03-06T14:00", 0, true},
        {"friday at 2", "2026-03-06T14:00", 0, true},
        {"2pm friday", "2026-03-06T14:00", 0, true},
        {"9am tomorrow", "2026-03-05T09:00", 0, true},
        {"at noon on friday", "2026-03-06T12:00", 0, true},
        {"noon tomorrow", "2026-03-05T12:00", 0, true},
        {"jan 5 at 3pm", "2027-01-05T15:00", 0, true},
        {"friday 10am-2pm", "2026-03-06T10:00", 14400, true},
        {"in 3 days at 5pm", "2026-03-07T17:00", 0, true},
        {"at 5 on the 20th", "2026-03-20T17:00", 0, true},
        {"taxes friday 10am", "2026-03-06T10:00", 0, true},
        {"tomorrow around 3pm", "2026-03-05T15:00", 0, true},
        {"tomorrow by 5pm", "2026-03-05T17:00", 0, true},
        {"tomorrow before 4pm", "2026-03-05T16:00", 0, true},
        {"friday until 5pm", "2026-03-06T17:00", 0, true},
        {"I'll change the 3pm appointment to 4.", "2026-03-04T15:00", 0, true},
        {"between 9:30 and 11:00 on thursday", "2026-03-05T09:30", 5400, true},
        // a day and a time apart in one sentence are one moment
        {"Tomorrow I need to email Anna about the budget at 10am and buy a gift", "2026-03-05T10:00", 0, true},
        {"at 3pm call the bank on friday", "2026-03-06T15:00", 0, true},
        {"friday I meet Bob from 10am to 2pm", "2026-03-06T10:00", 14400, true},
        {"tomorrow. Lunch at 1pm", "2026-03-05T12:00", 0, false},
        {"tomorrow\nlunch at 1pm", "2026-03-05T12:00", 0, false},
        // numbers beside a date are not its time
        {"buy 12 eggs tomorrow", "2026-03-05T12:00", 0, false},
        {"dentist december 12", "2026-12-12T12:00", 0, false},
        {"dentist 12 december", "2026-12-12T12:00", 0, false},
        {"version 2.5 friday", "2026-03-06T12:00", 0, false},
        {"room 101 at 3pm", "2026-03-04T15:00", 0, true},
        {"buy 8 tonight", "2026-03-04T20:00", 0, true},  // "tonight", not eight o'clock
        // a written noon is a time
        {"lunch at 12:00", "2026-03-04T12:00", 0, true},
        {"12:00 friday", "2026-03-06T12:00", 0, true},
        {"friday noon", "2026-03-06T12:00", 0, true},
    };
    expectReadings(cases);
}

// --- Refusals, by kind: a phrase that cannot be read right gets no date at all

TEST(DatePhraseTest, NumbersThatAreNoTimes) {
    // With a null start the duration and the flag in a row are not compared. Many rows are near
    // neighbours of phrases that are read: "9-11" is refused although "from 9 to 11" and "9:30-11"
    // are ranges, and "at three" although "three o'clock" is a time. "tomorrow 5-6" loses its day
    // as well, since half a reading would put the entry at the wrong moment.
    const PhraseCase cases[] = {
        {"", nullptr, 0, false},
        {"buy 2.5 kg of rice", nullptr, 0, false},
        {"buy 2", nullptr, 0, false},
        {"9-11", nullptr, 0, false},
        {"room 101", nullptr, 0, false},
        {"buy 12 eggs", nullptr, 0, false},
        {"version 2.5", nullptr, 0, false},
        {"version 1.1.3", nullptr, 0, false},
        {"1-2-3", nullptr, 0, false},
        {"chapter 12", nullptr, 0, false},
        {"call 555-1234", nullptr, 0, false},
        {"20 minutes of stretching", nullptr, 0, false},
        {"in 2.5 hours", nullptr, 0, false},
        // decimals and amounts after "at"
        {"at 6.5 kilograms", nullptr, 0, false},
        {"at 6 kilograms", nullptr, 0, false},
        {"at 9.30", nullptr, 0, false},
        {"I'm at 10.1", nullptr, 0, false},
        {"I'm at 10 points", nullptr, 0, false},
        {"I'm at 101 points", nullptr, 0, false},
        {"at 10%", nullptr, 0, false},
        {"12.53%", nullptr, 0, false},
        {"at 650.650.6500", nullptr, 0, false},
        {"at 650-650-6500", nullptr, 0, false},
        {"at 5-1234", nullptr, 0, false},
        {"I'm at 10 - 20", nullptr, 0, false},
        {"from 10 to 20", nullptr, 0, false},
        {"at 13", nullptr, 0, false},
        {"at three", nullptr, 0, false},
        {"at one point", nullptr, 0, false},
        {"from one to five", nullptr, 0, false},
        {"five to nine", nullptr, 0, false},  // "to" after a number word reads as a range
        {"around 3", nullptr, 0, false},
        {"increase by 5", nullptr, 0, false},
        {"9 to 5 job", nullptr, 0, false},
        {"tomorrow 5-6", nullptr, 0, false},
        {"at 3 or 4", nullptr, 0, false},
        {"at 3pm or 4pm", nullptr, 0, false},
        {"2pm-ish", nullptr, 0, false},
        {"in 1000 days", nullptr, 0, false},
        // fractions
        {"1/2 cup of sugar", nullptr, 0, false},
        {"3/4 of the cake", nullptr, 0, false},
        {"in 1/2 hour", nullptr, 0, false},
        // words that only look like dates
        {"enjoy the sun", nullptr, 0, false},
        {"money talks", nullptr, 0, false},
        {"wed.", nullptr, 0, false},
        {"I may call", nullptr, 0, false},
        {"we march on", nullptr, 0, false},
        {"we march first", nullptr, 0, false},
        {"I may first call", nullptr, 0, false},
        {"first march", nullptr, 0, false},
        {"the 20th century", nullptr, 0, false},
        {"on the 5th floor", nullptr, 0, false},
        {"abc5pm", nullptr, 0, false},
        {"9amx", nullptr, 0, false},
        {"3ish pm", nullptr, 0, false},
    };
    expectReadings(cases);
}

// A number out of range is not bent into a nearby value: "10:60" does not become 11:00, and "feb
// 30" does not run into March. The fault also takes the readable words beside it along, so "friday
// 10:60" does not fall back to Friday. Ordinal endings must fit their number, which refuses "the
// 2th", and "13/5" fails because US English puts the month first.
TEST(DatePhraseTest, MalformedTimesAndDates) {
    const PhraseCase cases[] = {
        {"10:60", nullptr, 0, false},
        {"10:99", nullptr, 0, false},
        {"at 10:60", nullptr, 0, false},
        {"10:60am", nullptr, 0, false},
        {"10:5", nullptr, 0, false},
        {"9:30:75", nullptr, 0, false},
        {"friday 10:60", nullptr, 0, false},
        {"meet 10:99 friday", nullptr, 0, false},
        {"10:60 on friday", nullptr, 0, false},
        {"13pm", nullptr, 0, false},
        {"0am", nullptr, 0, false},
        {"14:00pm", nullptr, 0, false},
        {"25:00", nullptr, 0, false},
        {"24:00", nullptr, 0, false},
        {"feb 30", nullptr, 0, false},
        {"feb thirtieth", nullptr, 0, false},
        {"13/5", nullptr, 0, false},
        {"the 2th", nullptr, 0, false},
        {"jan 1th", nullptr, 0, false},
        {"jan 32", nullptr, 0, false},
        {"0/5", nullptr, 0, false},
        {"half past 13", nullptr, 0, false},
    };
    expectReadings(cases);
}

// These rows mark the edges of each part of the day. 6 in the afternoon is read as 18:00
// elsewhere, but 7 is refused; 11 and 12 at night are read, but 1 is not. A stated am or pm is not
// overruled by the part of the day either, so "3pm in the morning" gives nothing. "between 3pm" is
// refused for lack of a second end.
TEST(DatePhraseTest, TimesThatCannotLieInTheirPartOfTheDay) {
    const PhraseCase cases[] = {
        {"3pm in the morning", nullptr, 0, false},
        {"12 in the morning", nullptr, 0, false},
        {"12:30 at night", nullptr, 0, false},
        {"1 at night", nullptr, 0, false},
        {"7 in the afternoon", nullptr, 0, false},
        {"tonight at 3", nullptr, 0, false},
        {"tomorrow morning at 3pm", nullptr, 0, false},
        {"morning 3pm", nullptr, 0, false},
        {"back in the afternoon at 7", nullptr, 0, false},
        {"between 3pm", nullptr, 0, false},
        {"at 10 to 5", nullptr, 0, false},  // ten to five, or ten until five
    };
    expectReadings(cases);
}

// The refusal covers the whole phrase, so "last friday at 3pm" must yield neither the coming
// Friday nor 15:00 today. "monday this week" is refused because that Monday, the 2nd, has passed.
// The disagreeing rows can be checked on the calendar: 17 March 2026 is a Tuesday, 10 March a
// Tuesday and 11 March a Wednesday. Capitals matter for weekdays that are also words: "Sun at 10"
// is read in the weekday table, "sun at 10" is not.
TEST(DatePhraseTest, DaysThatPointElsewhere) {
    const PhraseCase cases[] = {
        // the past, which a forward reading would get wrong
        {"last friday", nullptr, 0, false},
        {"last friday at 3pm", nullptr, 0, false},
        {"3pm last friday", nullptr, 0, false},
        {"since monday", nullptr, 0, false},
        {"since monday 9am", nullptr, 0, false},
        {"friday before last", nullptr, 0, false},
        {"monday this week", nullptr, 0, false},
        {"friday of last week", nullptr, 0, false},
        // another day than the one named
        {"the day before friday", nullptr, 0, false},
        {"2 days after jan 5", nullptr, 0, false},
        {"friday after next", nullptr, 0, false},
        {"next friday next week", nullptr, 0, false},
        {"3pm every friday", nullptr, 0, false},
        {"jan 5 next year", nullptr, 0, false},
        // a weekday that disagrees with its date
        {"friday, jan 9", nullptr, 0, false},
        {"wednesday the 17th", nullptr, 0, false},
        {"thu 3/10", nullptr, 0, false},
        {"tuesday 2026-03-11", nullptr, 0, false},
        // choices and spans of days, which one date cannot stand for
        {"friday or saturday", nullptr, 0, false},
        {"today or tomorrow", nullptr, 0, false},
        {"between friday and monday", nullptr, 0, false},
        {"jan 5 - jan 8", nullptr, 0, false},
        {"July 13-15", nullptr, 0, false},
        {"july 13 to 15", nullptr, 0, false},
        {"friday-saturday", nullptr, 0, false},
        {"friday and saturday", nullptr, 0, false},
        {"friday, saturday", nullptr, 0, false},
        {"friday & saturday", nullptr, 0, false},
        {"gym mon wed fri", nullptr, 0, false},
        // weekdays that are also common words, before "at"
        {"I sat at 3", nullptr, 0, false},
        {"I wed at 3pm", nullptr, 0, false},
        {"sun at 10", nullptr, 0, false},
        {"today - next friday", nullptr, 0, false},
        // a clock of another zone
        {"4pm PST", nullptr, 0, false},
        {"4pm CET tomorrow", nullptr, 0, false},
        {"Thursday 8:00 GMT", nullptr, 0, false},
        {"Jan 1, 2027 Morning UTC", nullptr, 0, false},
    };
    expectReadings(cases);
}

TEST(DatePhraseTest, MatchesComeInTextOrderWithTheirPlaces) {
    DateContext context(test::berlin, test::english);
    Date now = local(context, 2026, 3, 4, 11, 0);
    QString text = QStringLiteral("call mom tomorrow 9am, then dentist on friday and nothing else");
    std::vector<DatePhraseMatch> all = DatePhraseRecognizer::shared().matches(text, now, context);
    // Fatal on purpose: the lines below index the first two matches and must not run on a shorter
    // list.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(text.mid(all[0].position, all[0].length), QStringLiteral("tomorrow 9am"));
    EXPECT_EQ(stamp(context, *all[0].date), QStringLiteral("2026-03-05T09:00"));
    // A match takes in the small word that leads to its date, here "on", but not the comma or the
    // words after it. Position and length count in the text as passed in, so mid() cuts the phrase
    // straight out.
    EXPECT_EQ(text.mid(all[1].position, all[1].length), QStringLiteral("on friday"));
    EXPECT_FALSE(all[1].timed);
}

TEST(DatePhraseTest, ADayAndALaterTimeOfTheSentenceAreOneMatch) {
    DateContext context(test::berlin, test::english);
    Date now = local(context, 2026, 3, 4, 11, 0);
    QString text = QStringLiteral("tomorrow email Anna at 10am. Friday 9pm gym");
    std::vector<DatePhraseMatch> all = DatePhraseRecognizer::shared().matches(text, now, context);
    ASSERT_EQ(all.size(), 2u);
    // The joined match runs from the day to the time and so includes the words in between, while
    // the full stop stays outside. Friday, in the next sentence, keeps its own 9pm and does not
    // compete for the 10am.
    EXPECT_EQ(text.mid(all[0].position, all[0].length), QStringLiteral("tomorrow email Anna at 10am"));
    EXPECT_EQ(stamp(context, *all[0].date), QStringLiteral("2026-03-05T10:00"));
    EXPECT_TRUE(all[0].timed);
    EXPECT_EQ(stamp(context, *all[1].date), QStringLiteral("2026-03-06T21:00"));
}

TEST(DatePhraseTest, ADoubtfulPhraseIsSkippedWholeAndTheNextOneRead) {
    DateContext context(test::berlin, test::english);
    Date now = local(context, 2026, 3, 4, 11, 0);
    // Two refusals come before the readable phrase: an amount after "at", and a Friday in the
    // past. Neither may leave a remnant, such as a bare "friday" or 6 o'clock, so exactly one
    // match is expected, and it must still be found after them.
    QString text = QStringLiteral("at 6.5 kilograms last friday, weigh again tomorrow 9am");
    std::vector<DatePhraseMatch> all = DatePhraseRecognizer::shared().matches(text, now, context);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(text.mid(all[0].position, all[0].length), QStringLiteral("tomorrow 9am"));
    EXPECT_EQ(stamp(context, *all[0].date), QStringLiteral("2026-03-05T09:00"));
}

TEST(DatePhraseTest, NumericDatesFollowTheLocale) {
    // Only the locale differs from the other contexts. German puts the day first, so "1/5" is 1
    // May 2026, where the US English table reads 5 January 2027.
    DateContext german(test::berlin, QStringLiteral("de_DE"));
    FixedClock clock(local(german, 2026, 3, 4, 11, 0));
    DumpDateDetector detector(clock, german);
    std::optional<DateMatch> m = detector.firstMatch(QStringLiteral("1/5"));
    ASSERT_TRUE(m);
    EXPECT_EQ(stamp(german, m->date), QStringLiteral("2026-05-01T12:00"));
}

TEST(DatePhraseTest, WallTimesFollowTheZoneAcrossClockChanges) {
    // Europe/Berlin moves to summer time on 29 March 2026.
    DateContext context(test::berlin, test::english);
    // 27 March is a Friday, so the clock change on Sunday lies between now and the Monday asked
    // for. Adding 72 hours to Friday 9:00 would land on Monday at 10:00; the expected 09:00 holds
    // only if the day is moved on the calendar and the time is set on it afterwards.
    FixedClock clock(local(context, 2026, 3, 27, 11, 0));
    DumpDateDetector detector(clock, context);
    std::optional<DateMatch> m = detector.firstMatch(QStringLiteral("monday 9am"));
    ASSERT_TRUE(m);
    EXPECT_EQ(stamp(context, m->date), QStringLiteral("2026-03-30T09:00"));
}

// --- DumpDateDetector

struct DetectorRig : test::PlannerServices {
    // Built from the inherited clock and date context, which exist before this member because base
    // classes are constructed first.
    DumpDateDetector detector{clock, dates};
    Date now() const { return clock.now(); }
    // Midnight of the day that lies offset days from today, negative for the past. The step is
    // made on the calendar, so the result stays at midnight whatever the length of the days
    // between.
    Date day(int offset) const { return dates.addingDays(dates.startOfDay(now()), offset); }
};

TEST(DumpDateDetectorTest, QuickAddResolvesAsTheCallersExpect) {
    DetectorRig r;
    struct Case {
        const char* text;
        // Days from 4 March to the day selected in the planner: 3 is Saturday the 7th.
        int selectedOffset;
        const char* start;
        bool allDay;
        // Minutes here, not the seconds of a DateMatch: 240 for 10am-2pm.
        int minutes;
    };
    // A day other than today wins over the selected one: "tomorrow" with offset 3 is the 5th, and
    // "yesterday" stays the 3rd. A reading that falls on today, whether from "today" or from a
    // bare time, goes to the selected day, so "today" with offset 3 becomes the 7th. Text without
    // a date does the same as an all-day entry. All-day entries start at midnight, not at the
    // 12:00 of the match, and carry 60 minutes, as do single times. Short ranges are raised to 15
    // minutes, as with 9am-9:05am.
    const Case cases[] = {
        {"couch pickup 10am-2pm", 3, "2026-03-07T10:00", false, 240},
        {"dentist january 5", 3, "2027-01-05T00:00", true, 60},
        {"tomorrow", 3, "2026-03-05T00:00", true, 60},
        {"today", 3, "2026-03-07T00:00", true, 60},
        {"lunch at noon", 0, "2026-03-04T12:00", false, 60},
        {"lunch at 12", 2, "2026-03-06T12:00", false, 60},
        {"9am standup", 0, "2026-03-04T09:00", false, 60},  // no moving into the future
        {"nothing dated", 2, "2026-03-06T00:00", true, 60},
        {"", 1, "2026-03-05T00:00", true, 60},
        {"standup 9am-9:05am", 0, "2026-03-04T09:00", false, 15},
        {"tomorrow 9am", 3, "2026-03-05T09:00", false, 60},
        {"friday 2pm", 0, "2026-03-06T14:00", false, 60},
        {"deep work 9-11am", 1, "2026-03-05T09:00", false, 120},
        // A day without a time stays a day, also when the text holds "12"; a written noon is a time.
        {"dentist december 12", 0, "2026-12-12T00:00", true, 60},
        {"buy 12 eggs tomorrow", 2, "2026-03-05T00:00", true, 60},
        {"12 december dentist", 0, "2026-12-12T00:00", true, 60},
        {"buy 12 eggs", 2, "2026-03-06T00:00", true, 60},
        {"lunch 12:00 friday", 0, "2026-03-06T12:00", false, 60},
        {"lunch friday noon", 0, "2026-03-06T12:00", false, 60},
        {"noon walk", 2, "2026-03-06T12:00", false, 60},
        {"lunch at 12pm", 1, "2026-03-05T12:00", false, 60},
        // the kinds added later keep the same contract
        {"yesterday", 2, "2026-03-03T00:00", true, 60},
        {"the 20th", 0, "2026-03-20T00:00", true, 60},
        {"april first", 0, "2026-04-01T00:00", true, 60},
        {"fri", 0, "2026-03-06T00:00", true, 60},
        {"friday next week 3pm", 0, "2026-03-13T15:00", false, 60},
        {"half past 3", 2, "2026-03-06T15:30", false, 60},
        {"3:15 in the afternoon", 1, "2026-03-05T15:15", false, 60},
        {"between 3 in the morning and 5pm", 1, "2026-03-05T03:00", false, 840},
        {"standup 9:00:00-9:10:30", 0, "2026-03-04T09:00", false, 15},
        {"review 9:00:00-10:30:00", 0, "2026-03-04T09:00", false, 90},
        {"at 6.5 kilograms", 2, "2026-03-06T00:00", true, 60},
        {"10:60", 2, "2026-03-06T00:00", true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QuickAdd q = r.detector.resolveQuickAdd(QString::fromUtf8(c.text), r.day(c.selectedOffset), r.now());
        EXPECT_EQ(stamp(r.dates, q.start).toStdString(), c.start);
        EXPECT_EQ(q.allDay, c.allDay);
        EXPECT_EQ(q.durationMinutes, c.minutes);
    }
}

TEST(DumpDateDetectorTest, QuickAddOnTodayUsesTheSelectedDay) {
    DateContext context(test::berlin, test::english);
    FixedClock clock(local(context, 2027, 1, 5, 8, 0));
    DumpDateDetector detector(clock, context);
    // The written date is today, 5 January 2027, while the 8th is selected. A date spelled out in
    // full is treated like the word "today" and gives way to the selection, so the entry starts at
    // midnight on the 8th.
    Date selected = local(context, 2027, 1, 8);
    QuickAdd q = detector.resolveQuickAdd(QStringLiteral("dentist january 5"), selected, clock.now());
    EXPECT_EQ(q.start, selected);
    EXPECT_TRUE(q.allDay);
}

TEST(DumpDateDetectorTest, FirstDateMovesAPastDateAWeekAhead) {
    DetectorRig r;
    // 9:59 is 61 minutes before now, 10:01 is 59 minutes before.
    std::optional<Date> moved = r.detector.firstDate(QStringLiteral("call 9:59am"));
    ASSERT_TRUE(moved);
    // The move is seven calendar days at the same wall time, from 4 to 11 March at 9:59. As 61
    // minutes past is moved and 59 is kept, the limit lies at about an hour; quick-add, by
    // contrast, leaves past times where they are.
    EXPECT_EQ(stamp(r.dates, *moved), QStringLiteral("2026-03-11T09:59"));
    std::optional<Date> kept = r.detector.firstDate(QStringLiteral("call 10:01am"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(stamp(r.dates, *kept), QStringLiteral("2026-03-04T10:01"));
    EXPECT_FALSE(r.detector.firstDate(QStringLiteral("nothing")));
}

TEST(DumpDateDetectorTest, ChipLabels) {
    DetectorRig r;
    struct Case {
        Date date;
        const char* label;
    };
    // A full hour is written short, as "9am", and other times with minutes, as "9:30 AM". Midnight
    // counts as no time, so day 1 alone is just "tomorrow", while noon shows as "12pm". Three days
    // ahead and one day back use the weekday name; ten days ahead only the date is left and the
    // 2pm is dropped. Adding hours as seconds is exact here, because the days used, 3 to 14 March,
    // lie before the clock change on the 29th.
    const Case cases[] = {
        {r.dates.addingDays(r.day(0), 0) + 9 * 3600.0, "today 9am"},
        {r.day(0) + 9.5 * 3600.0, "today 9:30 AM"},
        {r.day(1), "tomorrow"},
        {r.day(1) + 15.5 * 3600.0, "tomorrow 3:30 PM"},
        {r.day(1) + 12 * 3600.0, "tomorrow 12pm"},
        {r.day(3) + 14 * 3600.0, "Sat 2pm"},
        {r.day(10) + 14 * 3600.0, "Mar 14"},
        {r.day(-1) + 14 * 3600.0, "Tue 2pm"},
    };
    for (const Case& c : cases) EXPECT_EQ(r.detector.chipLabel(c.date).toStdString(), c.label);
}

}  // namespace
}  // namespace nb
