// The calendar bridge over calendar folders as a sync tool leaves them (tests/planner/fixtures):
// a personal calendar with a timed event, a two-day all-day trip and a flight written in a zone
// that only the file's own VTIMEZONE defines; a work calendar with a weekly standup in New York
// time, one occurrence excluded and one moved; and a read-only holiday calendar.
// The user is in Berlin; now is Wednesday 4 March 2026, 11:00.
#include "PlannerTestSupport.h"

#include <QDirIterator>

#include <gtest/gtest.h>

namespace nb {
namespace {

using test::LogCapture;
using test::PlannerRig;
using test::stamp;

// Copies the fixture calendars into the rig's calendar root.
void copyFixtures(const PlannerRig& rig) {
    const QString source = QStringLiteral(NB_PLANNER_FIXTURES "/calendars");
    QDirIterator it(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int copied = 0;
    while (it.hasNext()) {
        QString from = it.next();
        QString to = rig.root() + from.mid(source.size());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
        ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        ++copied;
    }
    ASSERT_GT(copied, 0) << "no fixtures under " << source.toStdString();
}

struct FixtureRig : PlannerRig {
    FixtureRig() {
        copyFixtures(*this);
        make();
    }
    QString file(const QString& relative) const { return root() + QLatin1Char('/') + relative; }
    QByteArray bytes(const QString& relative) const {
        QFile f(file(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // "start title" lines of the events overlapping a range, in listing order.
    QStringList listing(Date from, Date to) const {
        QStringList out;
        for (const PlannerEvent& e : planner->events(from, to)) out << stamp(dates, e.start) + QLatin1Char(' ') + e.title;
        return out;
    }
    QStringList listing(Date day) const { return listing(dates.startOfDay(day), dates.addingDays(dates.startOfDay(day), 1)); }
    std::optional<PlannerEvent> find(Date day, const QString& title) const {
        for (const PlannerEvent& e : planner->events(day))
            if (e.title == title) return e;
        return std::nullopt;
    }
};

TEST(CalendarFixturesTest, TodayListsEveryCalendarInStartOrder) {
    FixtureRig r;
    EXPECT_EQ(r.listing(r.today(0)), (QStringList{"2026-03-04T00:00 Company Day", "2026-03-04T09:30 Dentist",
                                                  "2026-03-04T16:30 Standup (moved)", "2026-03-04T23:00 Flight home from Tokyo"}));
    std::vector<PlannerEvent> today = r.planner->events(r.today(0));
    ASSERT_EQ(today.size(), 4u);
    // The holiday: all-day, read-only, in its calendar's colour.
    EXPECT_TRUE(today[0].isAllDay);
    EXPECT_EQ(today[0].end, r.at(2026, 3, 4, 23, 59, 59));
    EXPECT_FALSE(today[0].isEditable);
    EXPECT_EQ(today[0].calendarColor, QColor(0xF2, 0xA6, 0x40));
    // The dentist: written in UTC, read in Berlin.
    EXPECT_EQ(today[1].end, r.today(10));
    EXPECT_TRUE(today[1].isEditable);
    EXPECT_EQ(today[1].calendarColor, QColor(0x3A, 0x87, 0xAD));
    // The moved standup keeps its own length and the series' calendar colour (#RRGGBBAA).
    EXPECT_EQ(today[2].end - today[2].start, 900.0);
    EXPECT_EQ(today[2].calendarColor, QColor(0xD0, 0x6B, 0x64, 0xFF));
    // 07:00 on 5 March in Tokyo is still the 4th in Berlin, and runs past midnight.
    EXPECT_EQ(today[3].end, r.at(2026, 3, 5, 1, 0));
    EXPECT_EQ(r.listing(r.at(2026, 3, 5)).front(), QStringLiteral("2026-03-04T23:00 Flight home from Tokyo"));

    std::vector<CalendarInfo> calendars = r.calendar->calendars();
    ASSERT_EQ(calendars.size(), 3u);
    EXPECT_EQ(calendars[0].title, QStringLiteral("Public holidays"));
    EXPECT_FALSE(calendars[0].allowsModifications);
    EXPECT_TRUE(calendars[1].allowsModifications);
}

TEST(CalendarFixturesTest, TheWeeklySeriesFollowsNewYorkAcrossItsClockChange) {
    FixtureRig r;
    // New York moves to summer time on 8 March, Berlin only on 29 March: the 09:00 standup is
    // at 15:00 in Berlin before and at 14:00 after. The 11th is excluded, the 4th moved.
    QStringList standups;
    for (const QString& line : r.listing(r.at(2026, 3, 1), r.at(2026, 4, 1)))
        if (line.contains(QStringLiteral("Standup"))) standups << line;
    EXPECT_EQ(standups, (QStringList{"2026-03-02T15:00 Standup", "2026-03-04T16:30 Standup (moved)",
                                     "2026-03-09T14:00 Standup", "2026-03-16T14:00 Standup", "2026-03-18T14:00 Standup"}));
}

TEST(CalendarFixturesTest, AllDayEventsCoverTheirDaysOnly) {
    FixtureRig r;
    for (int day : {5, 6}) EXPECT_TRUE(r.find(r.at(2026, 3, day), QStringLiteral("Trip to Hamburg"))) << day;
    EXPECT_FALSE(r.find(r.at(2026, 3, 7), QStringLiteral("Trip to Hamburg")));
    EXPECT_FALSE(r.find(r.today(0), QStringLiteral("Trip to Hamburg")));
    EXPECT_FALSE(r.find(r.at(2026, 3, 5), QStringLiteral("Company Day")));  // one day without an end
    std::optional<PlannerEvent> trip = r.find(r.at(2026, 3, 5), QStringLiteral("Trip to Hamburg"));
    ASSERT_TRUE(trip);
    EXPECT_EQ(trip->start, r.at(2026, 3, 5));
    EXPECT_EQ(trip->end, r.at(2026, 3, 6, 23, 59, 59));
}

TEST(CalendarFixturesTest, FreeHoursAndTheTodayNote) {
    FixtureRig r;
    // 09:00–21:00 less the dentist (30 min) and the standup (15 min); the holiday and the
    // flight at 23:00 take nothing.
    EXPECT_EQ(r.planner->freeHours(r.today(0)), 11);
    EXPECT_EQ(r.planner->freeHours(r.at(2026, 3, 9)), 11);  // 12 less 15 minutes, truncated

    r.planner->refreshTodayPin();
    ASSERT_EQ(r.notes->notes().size(), 1u);
    const WallNote& note = r.notes->notes()[0];
    EXPECT_EQ(note.text, QStringLiteral("Today \u00B7 Wed Mar 4"));
    std::vector<std::pair<QString, bool>> lines;
    for (const ChecklistItem& i : note.items) lines.push_back({i.text, i.done});
    EXPECT_EQ(lines, (std::vector<std::pair<QString, bool>>{{QStringLiteral("Company Day"), false},
                                                            {QStringLiteral("9:30 am  Dentist"), true},
                                                            {QStringLiteral("4:30 pm  Standup (moved)"), false},
                                                            {QStringLiteral("11:00 pm  Flight home from Tokyo"), false}}));
}

TEST(CalendarFixturesTest, OneOccurrenceOfTheSeriesMovesOrGoesAlone) {
    FixtureRig r;
    std::optional<PlannerEvent> ninth = r.find(r.at(2026, 3, 9), QStringLiteral("Standup"));
    ASSERT_TRUE(ninth);
    r.planner->updateEvent(ninth->id, std::nullopt, r.at(2026, 3, 9, 18), std::nullopt);
    EXPECT_EQ(r.listing(r.at(2026, 3, 9)), (QStringList{"2026-03-09T18:00 Standup"}));
    EXPECT_EQ(r.planner->events(r.at(2026, 3, 9))[0].end - r.planner->events(r.at(2026, 3, 9))[0].start, 900.0);

    std::optional<PlannerEvent> sixteenth = r.find(r.at(2026, 3, 16), QStringLiteral("Standup"));
    ASSERT_TRUE(sixteenth);
    r.planner->deleteEvent(sixteenth->id);
    EXPECT_TRUE(r.listing(r.at(2026, 3, 16)).isEmpty());

    QStringList standups;
    for (const QString& line : r.listing(r.at(2026, 3, 1), r.at(2026, 4, 1)))
        if (line.contains(QStringLiteral("Standup"))) standups << line;
    EXPECT_EQ(standups, (QStringList{"2026-03-02T15:00 Standup", "2026-03-04T16:30 Standup (moved)",
                                     "2026-03-09T18:00 Standup", "2026-03-18T14:00 Standup"}));
    // Still one file, still in New York time.
    QByteArray text = r.bytes(QStringLiteral("work/standup.ics"));
    EXPECT_TRUE(text.contains("DTSTART;TZID=America/New_York:20260302T090000")) << text.toStdString();
    EXPECT_TRUE(text.contains("BEGIN:VTIMEZONE"));
}

TEST(CalendarFixturesTest, AZonedEventKeepsItsLengthWhenMovedOrMadeAllDay) {
    FixtureRig r;
    std::optional<PlannerEvent> flight = r.find(r.today(0), QStringLiteral("Flight home from Tokyo"));
    ASSERT_TRUE(flight);
    r.planner->updateEvent(flight->id, std::nullopt, r.at(2026, 3, 6, 8), std::nullopt);
    std::optional<PlannerEvent> moved = r.find(r.at(2026, 3, 6), QStringLiteral("Flight home from Tokyo"));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->start, r.at(2026, 3, 6, 8));
    EXPECT_EQ(moved->end, r.at(2026, 3, 6, 10));

    r.planner->updateEvent(flight->id, std::nullopt, std::nullopt, true);
    moved = r.find(r.at(2026, 3, 6), QStringLiteral("Flight home from Tokyo"));
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->isAllDay);
    EXPECT_EQ(moved->start, r.at(2026, 3, 6));
    EXPECT_EQ(moved->end, r.at(2026, 3, 6, 23, 59, 59));
}

TEST(CalendarFixturesTest, TheReadOnlyCalendarIsNeverWritten) {
    FixtureRig r;
    const QString holiday = QStringLiteral("holidays/company-day.ics");
    const QByteArray before = r.bytes(holiday);
    std::optional<PlannerEvent> day = r.find(r.today(0), QStringLiteral("Company Day"));
    ASSERT_TRUE(day);
    LogCapture log;
    r.planner->updateEvent(day->id, QStringLiteral("Renamed"), r.at(2026, 3, 5, 9), std::nullopt);
    r.planner->deleteEvent(day->id);
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("Nimbrelune planner: update event failed: the calendar is read-only"),
                                      QStringLiteral("Nimbrelune planner: delete event failed: the calendar is read-only")}));
    EXPECT_EQ(r.bytes(holiday), before);
    EXPECT_TRUE(r.find(r.today(0), QStringLiteral("Company Day")));

    // New events go to the first writable calendar in name order.
    std::optional<QString> id = r.planner->createEvent(QStringLiteral("Lunch"), r.today(12), false, 60);
    ASSERT_TRUE(id);
    EXPECT_TRUE(id->startsWith(QStringLiteral("personal/")));
}

}  // namespace
}  // namespace nb
