// The date-phrase recognizer and the detector built on it: a table of phrases against a fixed
// now (Wednesday 4 March 2026, 11:00, Berlin, US English), the quick-add rules and chip labels.
#include "PlannerTestSupport.h"

#include "planner/DatePhraseRecognizer.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using test::local;
using test::stamp;

struct PhraseCase {
    const char* text;
    const char* start;  // nullptr: no dated match
    double duration;
    bool timed;
};

const PhraseCase phraseCases[] = {
    // relative days
    {"today", "2026-03-04T12:00", 0, false},
    {"tonight", "2026-03-04T20:00", 0, true},
    {"tomorrow", "2026-03-05T12:00", 0, false},
    {"Tomorrow", "2026-03-05T12:00", 0, false},
    {"day after tomorrow", "2026-03-06T12:00", 0, false},
    {"the day after tomorrow", "2026-03-06T12:00", 0, false},
    {"in 3 days", "2026-03-07T12:00", 0, false},
    {"in 2 weeks", "2026-03-18T12:00", 0, false},
    {"in a week", "2026-03-11T12:00", 0, false},
    {"in three days", "2026-03-07T12:00", 0, false},
    {"in 2 hours", "2026-03-04T13:00", 0, true},
    {"in 30 minutes", "2026-03-04T11:30", 0, true},
    // weekdays: the coming one, today included; "next" never today
    {"friday", "2026-03-06T12:00", 0, false},
    {"this friday", "2026-03-06T12:00", 0, false},
    {"next friday", "2026-03-06T12:00", 0, false},
    {"wednesday", "2026-03-04T12:00", 0, false},
    {"next wednesday", "2026-03-11T12:00", 0, false},
    {"on monday", "2026-03-09T12:00", 0, false},
    {"fri 3pm", "2026-03-06T15:00", 0, true},
    {"sat morning", "2026-03-07T09:00", 0, true},
    {"enjoy the sun", nullptr, 0, false},
    {"money talks", nullptr, 0, false},
    // calendar dates
    {"dentist january 5", "2027-01-05T12:00", 0, false},
    {"march 4", "2026-03-04T12:00", 0, false},
    {"march 10", "2026-03-10T12:00", 0, false},
    {"5 jan", "2027-01-05T12:00", 0, false},
    {"5th of january 2028", "2028-01-05T12:00", 0, false},
    {"jan 5th 2027", "2027-01-05T12:00", 0, false},
    {"jan 5, 2027", "2027-01-05T12:00", 0, false},
    {"Sept. 3", "2026-09-03T12:00", 0, false},
    {"1/5", "2027-01-05T12:00", 0, false},
    {"3/20", "2026-03-20T12:00", 0, false},
    {"12/25/2026", "2026-12-25T12:00", 0, false},
    {"1/5/27", "2027-01-05T12:00", 0, false},
    {"2026-07-01", "2026-07-01T12:00", 0, false},
    {"feb 29", "2028-02-29T12:00", 0, false},
    {"feb 30", nullptr, 0, false},
    {"13/5", nullptr, 0, false},
    {"friday, jan 9", "2027-01-09T12:00", 0, false},
    // times
    {"9am", "2026-03-04T09:00", 0, true},
    {"9 am", "2026-03-04T09:00", 0, true},
    {"9 a.m.", "2026-03-04T09:00", 0, true},
    {"9:30 pm", "2026-03-04T21:30", 0, true},
    {"9:30PM", "2026-03-04T21:30", 0, true},
    {"call mom 9.30am", "2026-03-04T09:30", 0, true},
    {"14:00", "2026-03-04T14:00", 0, true},
    {"12am", "2026-03-04T00:00", 0, true},
    {"12pm", "2026-03-04T12:00", 0, true},
    {"noon", "2026-03-04T12:00", 0, true},
    {"midnight", "2026-03-05T00:00", 0, true},
    {"meet at 3", "2026-03-04T15:00", 0, true},
    {"lunch at 12", "2026-03-04T12:00", 0, true},
    {"call at 10:30", "2026-03-04T10:30", 0, true},
    {"breather 12:45pm", "2026-03-04T12:45", 0, true},
    {"13pm", nullptr, 0, false},
    {"25:00", nullptr, 0, false},
    // parts of the day
    {"friday morning", "2026-03-06T09:00", 0, true},
    {"this morning", "2026-03-04T09:00", 0, true},
    {"tomorrow afternoon", "2026-03-05T15:00", 0, true},
    {"tomorrow evening", "2026-03-05T19:00", 0, true},
    {"tomorrow night", "2026-03-05T20:00", 0, true},
    {"tonight at 9", "2026-03-04T21:00", 0, true},
    {"at 9 tonight", "2026-03-04T21:00", 0, true},
    // ranges
    {"couch pickup 10am-2pm", "2026-03-04T10:00", 14400, true},
    {"10am \u2013 2pm", "2026-03-04T10:00", 14400, true},
    {"10-11am", "2026-03-04T10:00", 3600, true},
    {"deep work 9-11am", "2026-03-04T09:00", 7200, true},
    {"11-1pm", "2026-03-04T11:00", 7200, true},
    {"9:30-11", "2026-03-04T09:30", 5400, true},
    {"from 9 to 11", "2026-03-04T09:00", 7200, true},
    {"from 2 to 4", "2026-03-04T14:00", 7200, true},
    {"between 2 and 4", "2026-03-04T14:00", 7200, true},
    {"from 10pm to 2am", "2026-03-04T22:00", 14400, true},
    {"9am to 9:05am", "2026-03-04T09:00", 300, true},
    // day and time together, either order
    {"tomorrow 9am", "2026-03-05T09:00", 0, true},
    {"call the bank friday 2pm", "2026-03-06T14:00", 0, true},
    {"friday at 2", "2026-03-06T14:00", 0, true},
    {"2pm friday", "2026-03-06T14:00", 0, true},
    {"9am tomorrow", "2026-03-05T09:00", 0, true},
    {"at noon on friday", "2026-03-06T12:00", 0, true},
    {"jan 5 at 3pm", "2027-01-05T15:00", 0, true},
    {"friday 10am-2pm", "2026-03-06T10:00", 14400, true},
    {"in 3 days at 5pm", "2026-03-07T17:00", 0, true},
    {"taxes friday 10am", "2026-03-06T10:00", 0, true},
    // no dates
    {"", nullptr, 0, false},
    {"buy 2.5 kg of rice", nullptr, 0, false},
    {"buy 2", nullptr, 0, false},
    {"9-11", nullptr, 0, false},
    {"room 101", nullptr, 0, false},
    {"buy 12 eggs", nullptr, 0, false},
    {"version 2.5", nullptr, 0, false},
    {"chapter 12", nullptr, 0, false},
    {"call 555-1234", nullptr, 0, false},
    {"20 minutes of stretching", nullptr, 0, false},
    // numbers beside a date are not its time
    {"buy 12 eggs tomorrow", "2026-03-05T12:00", 0, false},
    {"dentist december 12", "2026-12-12T12:00", 0, false},
    {"dentist 12 december", "2026-12-12T12:00", 0, false},
    {"version 2.5 friday", "2026-03-06T12:00", 0, false},
    {"room 101 at 3pm", "2026-03-04T15:00", 0, true},
    // a written noon is a time
    {"lunch at 12:00", "2026-03-04T12:00", 0, true},
    {"12:00 friday", "2026-03-06T12:00", 0, true},
    {"friday noon", "2026-03-06T12:00", 0, true},
    {"I may call", nullptr, 0, false},
    {"we march on", nullptr, 0, false},
    {"abc5pm", nullptr, 0, false},
};

TEST(DatePhraseTest, TableOfPhrases) {
    DateContext context(test::berlin, test::english);
    FixedClock clock(local(context, 2026, 3, 4, 11, 0));
    DumpDateDetector detector(clock, context);
    for (const PhraseCase& c : phraseCases) {
        SCOPED_TRACE(c.text);
        std::optional<DateMatch> m = detector.firstMatch(QString::fromUtf8(c.text));
        if (!c.start) {
            EXPECT_FALSE(m.has_value()) << stamp(context, m ? m->date : Date{}).toStdString();
            continue;
        }
        if (!m) {
            ADD_FAILURE() << "no match";
            continue;
        }
        EXPECT_EQ(stamp(context, m->date).toStdString(), c.start);
        EXPECT_EQ(m->duration, c.duration);
        EXPECT_EQ(m->timed, c.timed);
    }
}

TEST(DatePhraseTest, MatchesComeInTextOrderWithTheirPlaces) {
    DateContext context(test::berlin, test::english);
    Date now = local(context, 2026, 3, 4, 11, 0);
    QString text = QStringLiteral("call mom tomorrow 9am, then dentist on friday and nothing else");
    std::vector<DatePhraseMatch> all = DatePhraseRecognizer::shared().matches(text, now, context);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(text.mid(all[0].position, all[0].length), QStringLiteral("tomorrow 9am"));
    EXPECT_EQ(stamp(context, *all[0].date), QStringLiteral("2026-03-05T09:00"));
    EXPECT_EQ(text.mid(all[1].position, all[1].length), QStringLiteral("on friday"));
    EXPECT_FALSE(all[1].timed);
}

TEST(DatePhraseTest, NumericDatesFollowTheLocale) {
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
    FixedClock clock(local(context, 2026, 3, 27, 11, 0));
    DumpDateDetector detector(clock, context);
    std::optional<DateMatch> m = detector.firstMatch(QStringLiteral("monday 9am"));
    ASSERT_TRUE(m);
    EXPECT_EQ(stamp(context, m->date), QStringLiteral("2026-03-30T09:00"));
}

// --- DumpDateDetector

struct DetectorRig {
    DateContext context{test::berlin, test::english};
    FixedClock clock{local(context, 2026, 3, 4, 11, 0)};
    DumpDateDetector detector{clock, context};
    Date now() const { return clock.now(); }
    Date day(int offset) const { return context.addingDays(context.startOfDay(now()), offset); }
};

TEST(DumpDateDetectorTest, QuickAddResolvesAsTheCallersExpect) {
    DetectorRig r;
    struct Case {
        const char* text;
        int selectedOffset;
        const char* start;
        bool allDay;
        int minutes;
    };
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QuickAdd q = r.detector.resolveQuickAdd(QString::fromUtf8(c.text), r.day(c.selectedOffset), r.now());
        EXPECT_EQ(stamp(r.context, q.start).toStdString(), c.start);
        EXPECT_EQ(q.allDay, c.allDay);
        EXPECT_EQ(q.durationMinutes, c.minutes);
    }
}

TEST(DumpDateDetectorTest, QuickAddOnTodayUsesTheSelectedDay) {
    DateContext context(test::berlin, test::english);
    FixedClock clock(local(context, 2027, 1, 5, 8, 0));
    DumpDateDetector detector(clock, context);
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
    EXPECT_EQ(stamp(r.context, *moved), QStringLiteral("2026-03-11T09:59"));
    std::optional<Date> kept = r.detector.firstDate(QStringLiteral("call 10:01am"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(stamp(r.context, *kept), QStringLiteral("2026-03-04T10:01"));
    EXPECT_FALSE(r.detector.firstDate(QStringLiteral("nothing")));
}

TEST(DumpDateDetectorTest, ChipLabels) {
    DetectorRig r;
    struct Case {
        Date date;
        const char* label;
    };
    const Case cases[] = {
        {r.context.addingDays(r.day(0), 0) + 9 * 3600.0, "today 9am"},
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
