// The calendar bridge on a temporary vdir: access, writing and reading back events, all-day
// events, recurrences, read-only and corrupt calendars, free hours and change signals.
#include "PlannerTestSupport.h"

#include "support/MainLoop.h"

#include <QEventLoop>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace nb {
namespace {

using test::ics;
using test::LogCapture;
using test::PlannerRig;
using test::stamp;
using test::SignalCount;

// Hidden files are included so that a temporary file with a leading dot, left over from a write,
// shows up.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// Keeps the order of the events, so comparing titles also checks how the planner sorted them.
std::vector<QString> titles(const std::vector<PlannerEvent>& events) {
    std::vector<QString> out;
    for (const PlannerEvent& e : events) out.push_back(e.title);
    return out;
}

TEST(CalendarBridgeTest, CreatedEventsReadBackFromOneFileNamedByUid) {
    PlannerRig rig;
    PlannerStore& planner = rig.make();
    ASSERT_TRUE(planner.calendarAuthorized());
    // The comma is deliberate: iCalendar text has to escape it, so the title survives only if
    // writing and reading agree on that.
    std::optional<QString> id = planner.createEvent(QStringLiteral("Dentist, then lunch"), rig.today(14), false, 45);
    ASSERT_TRUE(id);

    std::vector<PlannerEvent> events = planner.events(rig.today(0));
    ASSERT_EQ(events.size(), 1u);
    const PlannerEvent& e = events[0];
    EXPECT_EQ(e.id, *id);
    EXPECT_EQ(e.title, QStringLiteral("Dentist, then lunch"));
    EXPECT_EQ(e.start, rig.today(14));
    EXPECT_EQ(e.end, rig.today(14, 45));
    EXPECT_FALSE(e.isAllDay);
    EXPECT_TRUE(e.isEditable);
    // The folder the store makes holds no colour, as the file check below shows, so the event gets
    // the fallback.
    EXPECT_EQ(e.calendarColor, PlannerEvent::systemBlue());
    EXPECT_EQ(e.timeLabel(rig.dates), QStringLiteral("2:00 pm"));

    // One .ics per event, named after a generated UID; no temporary file left behind.
    QStringList files = filesIn(rig.root() + QStringLiteral("/default"));
    // The store writes this file for the folder's name; it is taken out so that the rest must be
    // exactly the one event.
    files.removeAll(QStringLiteral("displayname"));
    ASSERT_EQ(files.size(), 1);
    ASSERT_TRUE(files[0].endsWith(QStringLiteral(".ics")));
    // Without the ".ics" the name must parse as a UUID; fromString() gives a null one for anything
    // else. The event's identifier is then the folder, a slash and that same UUID.
    EXPECT_FALSE(QUuid::fromString(files[0].chopped(4)).isNull());
    EXPECT_EQ(*id, QStringLiteral("default/") + files[0].chopped(4));
}

TEST(CalendarBridgeTest, AllDayEventsCoverTheirDayAndNotTheNext) {
    PlannerRig rig;
    PlannerStore& planner = rig.make();
    // For an all-day event neither the hour nor the length counts: 15:00 and 60 minutes still give
    // the whole of 4 March.
    std::optional<QString> id = planner.createEvent(QStringLiteral("Holiday"), rig.today(15), true, 60);
    ASSERT_TRUE(id);
    std::vector<PlannerEvent> today = planner.events(rig.today(0));
    ASSERT_EQ(today.size(), 1u);
    EXPECT_TRUE(today[0].isAllDay);
    EXPECT_EQ(today[0].start, rig.today(0));
    // The planner ends an all-day event on its last second, while the file holds the exclusive end
    // iCalendar asks for, DTEND on 5 March. Mixing up the two would stretch the event into the
    // next day or lose its last one, which the neighbouring days below would show.
    EXPECT_EQ(today[0].end, rig.at(2026, 3, 4, 23, 59, 59));
    EXPECT_EQ(today[0].timeLabel(rig.dates), QStringLiteral("all-day"));
    EXPECT_TRUE(planner.events(rig.at(2026, 3, 5)).empty());
    EXPECT_TRUE(planner.events(rig.at(2026, 3, 3)).empty());

    QFile f(rig.root() + QStringLiteral("/") + *id + QStringLiteral(".ics"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("DTSTART;VALUE=DATE:20260304")) << text.toStdString();
    EXPECT_TRUE(text.contains("DTEND;VALUE=DATE:20260305")) << text.toStdString();
}

TEST(CalendarBridgeTest, EmptyTitlesBecomeUntitledAndSpacesStay) {
    PlannerRig rig;
    PlannerStore& planner = rig.make();
    planner.createEvent(QString(), rig.today(9), false, 30);
    planner.createEvent(QStringLiteral("   "), rig.today(10), false, 30);
    // Only a title with no characters is replaced; blanks are neither trimmed nor taken for empty.
    EXPECT_EQ(titles(planner.events(rig.today(0))), (std::vector<QString>{QStringLiteral("Untitled"), QStringLiteral("   ")}));
}

TEST(CalendarBridgeTest, MovingKeepsTheLengthButAtLeastFifteenMinutes) {
    PlannerRig rig;
    PlannerStore& planner = rig.make();
    QString shortOne = *planner.createEvent(QStringLiteral("short"), rig.today(9), false, 10);
    QString longOne = *planner.createEvent(QStringLiteral("long"), rig.today(12), false, 120);
    // A part given as nullopt stays as it is. Here only the start is passed, so the planner must
    // work out the new end from the old length.
    planner.updateEvent(shortOne, std::nullopt, rig.at(2026, 3, 5, 9), std::nullopt);
    planner.updateEvent(longOne, std::nullopt, rig.at(2026, 3, 5, 13), std::nullopt);
    std::vector<PlannerEvent> next = planner.events(rig.at(2026, 3, 5));
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].title, QStringLiteral("short"));
    // Ten minutes are raised to the floor of fifteen, 900 seconds; the two hours of the other
    // event, 7,200 seconds, are above it and stay.
    EXPECT_EQ(next[0].end - next[0].start, 900.0);
    EXPECT_EQ(next[1].title, QStringLiteral("long"));
    EXPECT_EQ(next[1].end - next[1].start, 7200.0);

    // A title alone renames; an empty title becomes "Untitled".
    planner.updateEvent(longOne, QString(), std::nullopt, std::nullopt);
    // Index 1 is the long event, as it starts at 13:00 and the short one at 09:00. Renaming must
    // not move it off 5 March.
    EXPECT_EQ(planner.events(rig.at(2026, 3, 5))[1].title, QStringLiteral("Untitled"));
}

TEST(CalendarBridgeTest, TheAllDayFlagAloneSnapsToTheWholeDay) {
    PlannerRig rig;
    PlannerStore& planner = rig.make();
    QString id = *planner.createEvent(QStringLiteral("snap"), rig.today(16, 30), false, 30);
    // With neither title nor start given, the day comes from the event itself: 16:30 to 17:00 on 4
    // March becomes that whole day.
    planner.updateEvent(id, std::nullopt, std::nullopt, true);
    std::vector<PlannerEvent> events = planner.events(rig.today(0));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].isAllDay);
    EXPECT_EQ(events[0].start, rig.today(0));
    EXPECT_EQ(events[0].end, rig.at(2026, 3, 4, 23, 59, 59));
}

TEST(CalendarBridgeTest, WithoutAccessNothingIsReadOrWritten) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(false);
    EXPECT_FALSE(planner.calendarAuthorized());
    // Not authorized and not denied is the state before the question has been answered. Later
    // checks pin the other states: 2 after a refusal, 1 for a folder that cannot be used.
    EXPECT_FALSE(planner.calendarDenied());
    EXPECT_FALSE(planner.createEvent(QStringLiteral("x"), rig.today(9), false, 60));
    // With nothing readable the day counts as wholly free, which also shows that a free day is 12
    // hours.
    EXPECT_EQ(planner.freeHours(rig.today(0)), 12);
    EXPECT_TRUE(planner.events(rig.today(0), rig.at(2026, 4, 1)).empty());
    EXPECT_FALSE(QFileInfo::exists(rig.root()));  // not even the folder is made

    rig.grantAccess(false);
    // The answer was changed outside the planner, which takes it up on this call.
    planner.refreshAuthState();
    EXPECT_TRUE(planner.calendarDenied());
    EXPECT_EQ(planner.authorizationStatus(), 2);
}

TEST(CalendarBridgeTest, FreeHoursCountOverlapsInFullAndIgnoreAllDay) {
    PlannerRig rig;
    PlannerStore& planner = rig.make();
    // The counted hours run from 9:00 to 21:00. "a" and "b" overlap by half an hour but count one
    // hour each, "c" counts only its half hour before 21:00, and "early" ends as the span begins
    // and counts nothing: 1 + 1 + 0.5 = 2.5.
    planner.createEvent(QStringLiteral("a"), rig.today(9, 30), false, 60);
    planner.createEvent(QStringLiteral("b"), rig.today(10), false, 60);
    planner.createEvent(QStringLiteral("c"), rig.today(20, 30), false, 90);
    planner.createEvent(QStringLiteral("early"), rig.today(8), false, 60);
    planner.createEvent(QStringLiteral("day"), rig.today(0), true, 60);
    // The 9.5 hours left are cut to 9, not rounded up. The 13:00 passed in only names the day; it
    // does not start the count there.
    EXPECT_EQ(planner.freeHours(rig.today(13)), 9);  // 12 − 2.5 = 9.5
    EXPECT_EQ(planner.freeHours(rig.at(2026, 3, 5)), 12);
}

TEST(CalendarBridgeTest, DeletingAnEventClearsEveryLinkToIt) {
    PlannerRig rig;
    PlannerStore& planner = rig.make();
    QUuid a = planner.addItem(DumpHorizon::Week, QStringLiteral("pay rent"));
    planner.schedule(a, rig.today(15), false);
    QString eventId = *planner.items()[0].scheduledEventID;
    std::vector<DumpItem> items = planner.items();
    // The copy keeps the link to the event but gets an id of its own, giving two items with one
    // event. Deleting must go through all items instead of stopping at the first match.
    DumpItem twin = items[0];
    twin.id = json::newUuid();
    items.push_back(twin);
    planner.setItems(items);

    planner.deleteEvent(eventId);
    EXPECT_TRUE(planner.events(rig.today(0)).empty());
    for (const DumpItem& i : planner.items()) {
        EXPECT_FALSE(i.scheduledEventID);
        EXPECT_FALSE(i.scheduledAt);
    }
}

TEST(CalendarBridgeTest, EqualStartsKeepTheStoreOrder) {
    PlannerRig rig;
    QString folder = rig.addCalendar(QStringLiteral("work"));
    for (const char* name : {"a", "b", "c"})
        PlannerRig::write(folder + QStringLiteral("/%1.ics").arg(QLatin1String(name)),
                          ics(QByteArray("UID:") + name + "\r\nSUMMARY:" + name + "\r\nDTSTART:20260304T090000Z\r\nDTEND:20260304T100000Z\r\n"));
    PlannerStore& planner = rig.make();
    // All three start at the same moment, so sorting by start alone decides nothing. A sort that
    // did not keep equal elements in place could shuffle them from one read to the next.
    EXPECT_EQ(titles(planner.events(rig.today(0))), (std::vector<QString>{"a", "b", "c"}));
}

TEST(CalendarBridgeTest, CalendarsCarryTheirColourAndWritability) {
    PlannerRig rig;
    QString work = rig.addCalendar(QStringLiteral("work"), QStringLiteral("#FF8800"));
    // Eight digits are read with the alpha last: red 11, green 22, blue 33, alpha 44. Qt's own
    // eight-digit form has the alpha first, so handing the text straight to QColor would give a
    // different colour.
    QString shared = rig.addCalendar(QStringLiteral("shared"), QStringLiteral("#11223344"), true);
    PlannerRig::write(work + QStringLiteral("/w.ics"), ics("UID:w\r\nSUMMARY:w\r\nDTSTART:20260304T090000Z\r\nDTEND:20260304T100000Z\r\n"));
    // This event has no SUMMARY. Read from a file it shows as "(no title)", unlike "Untitled",
    // which the planner writes for events created without a title.
    PlannerRig::write(shared + QStringLiteral("/s.ics"), ics("UID:s\r\nDTSTART:20260304T100000Z\r\nDTEND:20260304T110000Z\r\n"));
    PlannerStore& planner = rig.make();
    std::vector<PlannerEvent> events = planner.events(rig.today(0));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].calendarColor, QColor(0xFF, 0x88, 0x00));
    EXPECT_TRUE(events[0].isEditable);
    EXPECT_EQ(events[1].calendarColor, QColor(0x11, 0x22, 0x33, 0x44));
    EXPECT_FALSE(events[1].isEditable);
    EXPECT_EQ(events[1].title, QStringLiteral("(no title)"));
}

TEST(CalendarBridgeTest, ReadOnlyCalendarsRefuseWrites) {
    PlannerRig rig;
    QString holidays = rig.addCalendar(QStringLiteral("holidays"), {}, true);
    PlannerRig::write(holidays + QStringLiteral("/h.ics"),
                      ics("UID:h\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:20260304\r\nDTEND;VALUE=DATE:20260305\r\n"));
    PlannerStore& planner = rig.make();
    LogCapture log;

    // Only read-only calendars: there is no calendar for new events.
    EXPECT_FALSE(rig.calendar->defaultCalendar());
    EXPECT_FALSE(planner.createEvent(QStringLiteral("x"), rig.today(9), false, 60));
    // Having no calendar to write to is an ordinary state: creating gives nothing and logs
    // nothing. The two calls below name an existing event, and their refusal is logged.
    EXPECT_TRUE(log.lines.isEmpty());

    planner.updateEvent(QStringLiteral("holidays/h"), QStringLiteral("Renamed"), std::nullopt, std::nullopt);
    planner.deleteEvent(QStringLiteral("holidays/h"));
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("Nimbrelune planner: update event failed: the calendar is read-only"),
                                      QStringLiteral("Nimbrelune planner: delete event failed: the calendar is read-only")}));
    EXPECT_EQ(titles(planner.events(rig.today(0))), (std::vector<QString>{QStringLiteral("Holiday")}));
    EXPECT_TRUE(QFileInfo::exists(holidays + QStringLiteral("/h.ics")));
}

TEST(CalendarBridgeTest, NewEventsGoToTheFirstWritableCalendar) {
    PlannerRig rig;
    // The name sorts before "home", so the read-only folder comes first and has to be passed over.
    rig.addCalendar(QStringLiteral("a-readonly"), {}, true);
    rig.addCalendar(QStringLiteral("home"));
    PlannerStore& planner = rig.make();
    std::optional<QString> id = planner.createEvent(QStringLiteral("x"), rig.today(9), false, 60);
    ASSERT_TRUE(id);
    EXPECT_TRUE(id->startsWith(QStringLiteral("home/")));
}

TEST(CalendarBridgeTest, CorruptFilesAreSkipped) {
    PlannerRig rig;
    QString folder = rig.addCalendar(QStringLiteral("mixed"));
    // QByteArrayLiteral takes its length from the array, so the leading zero byte does not end the
    // content.
    PlannerRig::write(folder + QStringLiteral("/garbage.ics"), QByteArrayLiteral("\x00\xff not a calendar \x01"));
    PlannerRig::write(folder + QStringLiteral("/empty.ics"), {});
    PlannerRig::write(folder + QStringLiteral("/nostart.ics"), ics("UID:n\r\nSUMMARY:no start\r\n"));
    PlannerRig::write(folder + QStringLiteral("/baddate.ics"), ics("UID:b\r\nSUMMARY:bad\r\nDTSTART:notadate\r\n"));
    PlannerRig::write(folder + QStringLiteral("/badrule.ics"),
                      ics("UID:r\r\nSUMMARY:rule\r\nDTSTART:20260304T080000Z\r\nRRULE:FREQ=NEVER;BYDAY=XX\r\n"));
    PlannerRig::write(folder + QStringLiteral("/cut.ics"), "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:2026");
    PlannerRig::write(folder + QStringLiteral("/good.ics"),
                      ics("UID:g\r\nSUMMARY:good\r\nDTSTART:20260304T120000Z\r\nDTEND:20260304T130000Z\r\n"));
    PlannerStore& planner = rig.make();
    // The listing is searched rather than compared whole, because the test does not settle whether
    // the event with the bad rule is listed. What it demands is that the good file still appears
    // and that events without a usable start do not.
    std::vector<QString> listed = titles(planner.events(rig.today(0)));
    EXPECT_NE(std::find(listed.begin(), listed.end(), QStringLiteral("good")), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), QStringLiteral("no start")), listed.end());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), QStringLiteral("bad")), listed.end());
}

TEST(CalendarBridgeTest, RecurrencesExpandOverTheRangeInTheirZone) {
    PlannerRig rig;
    QString folder = rig.addCalendar(QStringLiteral("work"));
    // Weekly on Mondays at 09:00 Berlin time, five times, without the third; the second moved.
    PlannerRig::write(folder + QStringLiteral("/weekly.ics"),
                      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                      "BEGIN:VEVENT\r\nUID:weekly\r\nSUMMARY:Standup\r\n"
                      "DTSTART;TZID=Europe/Berlin:20260302T090000\r\nDTEND;TZID=Europe/Berlin:20260302T093000\r\n"
                      "RRULE:FREQ=WEEKLY;COUNT=5\r\nEXDATE;TZID=Europe/Berlin:20260316T090000\r\nEND:VEVENT\r\n"
                      "BEGIN:VEVENT\r\nUID:weekly\r\nSUMMARY:Standup (late)\r\nRECURRENCE-ID;TZID=Europe/Berlin:20260309T090000\r\n"
                      "DTSTART;TZID=Europe/Berlin:20260309T110000\r\nDTEND;TZID=Europe/Berlin:20260309T113000\r\nEND:VEVENT\r\n"
                      "END:VCALENDAR\r\n");
    // Daily since 2024, without a count, and an all-day event over two days.
    PlannerRig::write(folder + QStringLiteral("/daily.ics"),
                      ics("UID:daily\r\nSUMMARY:Water plants\r\nDTSTART:20240101T170000\r\nDTEND:20240101T171000\r\nRRULE:FREQ=DAILY\r\n"));
    // DTEND is exclusive, so this trip covers 5 and 6 March and is gone on the 7th.
    PlannerRig::write(folder + QStringLiteral("/trip.ics"),
                      ics("UID:trip\r\nSUMMARY:Trip\r\nDTSTART;VALUE=DATE:20260305\r\nDTEND;VALUE=DATE:20260307\r\n"));
    PlannerStore& planner = rig.make();

    // COUNT=5 gives 2, 9, 16, 23 and 30 March. The excluded 16th still uses up one of the five, so
    // four standups are left and none is added on 6 April. The one on the 9th appears only at its
    // new hour, not at 09:00 as well.
    std::vector<PlannerEvent> march = planner.events(rig.at(2026, 3, 1), rig.at(2026, 4, 1));
    QStringList standups;
    for (const PlannerEvent& e : march)
        if (e.title.startsWith(QStringLiteral("Standup"))) standups << stamp(rig.dates, e.start) + QLatin1Char(' ') + e.title;
    // 29 March moves Berlin to summer time: the occurrence after it is still at 09:00 local.
    EXPECT_EQ(standups, (QStringList{"2026-03-02T09:00 Standup", "2026-03-09T11:00 Standup (late)",
                                     "2026-03-23T09:00 Standup", "2026-03-30T09:00 Standup"}));

    std::vector<PlannerEvent> today = planner.events(rig.today(0));
    EXPECT_EQ(titles(today), (std::vector<QString>{QStringLiteral("Water plants")}));
    // The start in the file carries neither a zone nor a "Z"; such a time is the user's wall time,
    // 17:00 in Berlin.
    EXPECT_EQ(stamp(rig.dates, today[0].start), QStringLiteral("2026-03-04T17:00"));
    EXPECT_EQ(today[0].end - today[0].start, 600.0);

    std::vector<PlannerEvent> fifth = planner.events(rig.at(2026, 3, 5));
    std::vector<PlannerEvent> sixth = planner.events(rig.at(2026, 3, 6));
    std::vector<PlannerEvent> seventh = planner.events(rig.at(2026, 3, 7));
    // An all-day event starts at midnight and so comes before the plants at 17:00.
    EXPECT_EQ(titles(fifth).front(), QStringLiteral("Trip"));
    EXPECT_EQ(titles(sixth).front(), QStringLiteral("Trip"));
    EXPECT_EQ(titles(seventh), (std::vector<QString>{QStringLiteral("Water plants")}));
    EXPECT_EQ(fifth.front().end, rig.at(2026, 3, 6, 23, 59, 59));
}

TEST(CalendarBridgeTest, OneOccurrenceChangesAlone) {
    PlannerRig rig;
    QString folder = rig.addCalendar(QStringLiteral("work"));
    // 17:00 UTC is 18:00 in Berlin. The ten days are 2 to 11 March, which the count at the end
    // relies on.
    PlannerRig::write(folder + QStringLiteral("/gym.ics"),
                      ics("UID:gym\r\nSUMMARY:Gym\r\nDTSTART:20260302T170000Z\r\nDTEND:20260302T180000Z\r\nRRULE:FREQ=DAILY;COUNT=10\r\n"));
    PlannerStore& planner = rig.make();
    std::vector<PlannerEvent> today = planner.events(rig.today(0));
    ASSERT_EQ(today.size(), 1u);
    // An occurrence's identifier is that of its file, a "#" and a part that tells it from the
    // others. It is taken from the listing instead of being built here, so the form of that part
    // stays the store's business.
    QString occurrence = today[0].id;
    EXPECT_TRUE(occurrence.startsWith(QStringLiteral("work/gym#")));

    // Changes title and start for this one day. The next day's title shows that the series itself
    // was not rewritten.
    planner.updateEvent(occurrence, QStringLiteral("Gym, later"), rig.today(20), std::nullopt);
    EXPECT_EQ(titles(planner.events(rig.today(0))), (std::vector<QString>{QStringLiteral("Gym, later")}));
    EXPECT_EQ(planner.events(rig.today(0))[0].start, rig.today(20));
    EXPECT_EQ(titles(planner.events(rig.at(2026, 3, 5))), (std::vector<QString>{QStringLiteral("Gym")}));

    planner.deleteEvent(planner.events(rig.at(2026, 3, 5))[0].id);
    EXPECT_TRUE(planner.events(rig.at(2026, 3, 5)).empty());
    EXPECT_EQ(planner.events(rig.at(2026, 3, 6)).size(), 1u);
    // This occurrence was changed before. Deleting it must remove the changed version without
    // letting the original of 18:00 come back.
    planner.deleteEvent(planner.events(rig.today(0))[0].id);
    EXPECT_TRUE(planner.events(rig.today(0)).empty());
    // The end is exclusive, so the range spans all ten days: ten less the two deleted is eight.
    EXPECT_EQ(planner.events(rig.at(2026, 3, 2), rig.at(2026, 3, 12)).size(), 8u);
}

TEST(CalendarBridgeTest, IdentifiersNeverLeaveTheCalendarFolder) {
    PlannerRig rig;
    PlannerStore& planner = rig.make();
    // A readable event outside the root, so that an identifier that did lead out would have
    // something to find and delete.
    PlannerRig::write(rig.temp.file(QStringLiteral("outside.ics")),
                      ics("UID:o\r\nSUMMARY:outside\r\nDTSTART:20260304T120000Z\r\n"));
    // The path "default/../../outside" resolves only if "default" exists. Without the folder it
    // would fail for that reason and prove nothing.
    QDir().mkpath(rig.root() + QStringLiteral("/default"));
    // Besides paths that climb out, the list has an absolute one, a folder without an event, an
    // empty text, and a path that ends inside the root again but still contains "..".
    for (const char* id : {"../outside", "default/../../outside", "/outside", "default/", "", "default/../default/x#1"}) {
        EXPECT_FALSE(rig.calendar->event(QString::fromLatin1(id))) << id;
        planner.deleteEvent(QString::fromLatin1(id));
    }
    EXPECT_TRUE(QFileInfo::exists(rig.temp.file(QStringLiteral("outside.ics"))));
}

// A calendar that answers questions as if all were well and refuses each write with the same
// error. This brings the planner past its checks, to the point where a write fails and has to be
// reported.
class FailingCalendar : public CalendarStore {
public:
    bool usable() const override { return true; }
    // Without a calendar to write to, createEvent() would give up early and log nothing, so this
    // one has to be offered.
    std::optional<CalendarInfo> defaultCalendar() override { return CalendarInfo{QStringLiteral("c"), QStringLiteral("C")}; }
    std::optional<QString> create(const NewEvent&, QString* error) override {
        *error = QStringLiteral("disk full");
        return std::nullopt;
    }
    bool save(const StoredEvent&, QString* error) override {
        *error = QStringLiteral("disk full");
        return false;
    }
    bool remove(const QString&, QString* error) override {
        *error = QStringLiteral("disk full");
        return false;
    }
    // Finds an hour-long event under any identifier, so that updates and deletions get as far as
    // save() and remove().
    std::optional<StoredEvent> event(const QString& id) override {
        StoredEvent e;
        e.id = id;
        e.start = Date{0};
        e.end = Date{3600};
        return e;
    }
    std::vector<StoredEvent> events(Date, Date) override { return {}; }
};

TEST(CalendarBridgeTest, FailedWritesAreLoggedAndReportNothing) {
    PlannerRig rig;
    // Called for its side effect: it sets up the rig's defaults, notes and detector, which the
    // second planner below shares. Only the calendar is replaced.
    rig.make();
    FailingCalendar failing;
    // `failing` is declared before this planner and so outlives it.
    PlannerStore planner({*rig.defaults, rig.clock, rig.dates, rig.hub, rig.queue, failing, *rig.notes, *rig.detector});
    LogCapture log;
    EXPECT_FALSE(planner.createEvent(QStringLiteral("x"), rig.today(9), false, 60));
    planner.updateEvent(QStringLiteral("c/e"), QStringLiteral("y"), std::nullopt, std::nullopt);
    planner.deleteEvent(QStringLiteral("c/e"));
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("Nimbrelune planner: create event failed: disk full"),
                                      QStringLiteral("Nimbrelune planner: update event failed: disk full"),
                                      QStringLiteral("Nimbrelune planner: delete event failed: disk full")}));
}

// --- access

struct FakePrompt : CalendarAccessPrompt {
    // Questions are kept, not answered, so a test can look at the planner while it waits, choose
    // the moment of the answer and count how often it was asked.
    std::vector<std::function<void(bool)>> pending;
    void ask(std::function<void(bool)> answer) override { pending.push_back(std::move(answer)); }
};

TEST(CalendarAccessTest, TheQuestionIsAskedOnceAndTheAnswerKept) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(false);
    FakePrompt prompt;
    planner.setAccessPrompt(&prompt);
    SignalCount changed(&planner, &PlannerStore::calendarAccessChanged);

    planner.requestCalendarAccess();
    ASSERT_EQ(prompt.pending.size(), 1u);
    planner.requestCalendarAccess();  // still waiting: not asked twice
    EXPECT_EQ(prompt.pending.size(), 1u);
    prompt.pending[0](true);
    EXPECT_FALSE(planner.calendarAuthorized());  // the answer is handled on the main queue
    rig.queue.runPending();
    EXPECT_TRUE(planner.calendarAuthorized());
    EXPECT_EQ(rig.defaults->value(PlannerStore::calendarAccessKey), DefaultsValue(true));
    EXPECT_EQ(changed.count, 1);

    planner.requestCalendarAccess();
    // Runs whatever the second request may have queued, so that a late question would be counted
    // too.
    rig.queue.runPending();
    EXPECT_EQ(prompt.pending.size(), 1u);  // answered before: not asked again
    // A planner opened anew on the same defaults must know the answer without asking.
    EXPECT_TRUE(rig.reopen()->calendarAuthorized());
}

TEST(CalendarAccessTest, ADeniedAnswerCanBeChangedFromTheSettings) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(false);
    FakePrompt prompt;
    planner.setAccessPrompt(&prompt);
    planner.requestCalendarAccess();
    prompt.pending.back()(false);
    rig.queue.runPending();
    EXPECT_TRUE(planner.calendarDenied());
    EXPECT_FALSE(planner.calendarAuthorized());

    // Asks although an answer is stored. This is the way back from a refusal, while
    // requestCalendarAccess() keeps to the answer it has.
    planner.openCalendarPrivacySettings();
    // The second question must exist before back() is used, or the refusal from above would be
    // answered again.
    ASSERT_EQ(prompt.pending.size(), 2u);
    prompt.pending.back()(true);
    rig.queue.runPending();
    EXPECT_TRUE(planner.calendarAuthorized());
    EXPECT_FALSE(planner.calendarDenied());
}

TEST(CalendarAccessTest, AnUnusableFolderIsRestricted) {
    PlannerRig rig;
    // A plain file takes the path of the root, so no folder can be opened or made there. It must
    // be in place before make().
    PlannerRig::write(rig.root(), "a file where the folder should be");
    PlannerStore& planner = rig.make();
    // Access was granted, but the folder decides: the status is 1, not the 2 of a refusal. For
    // callers both count as denied.
    EXPECT_EQ(planner.authorizationStatus(), 1);
    EXPECT_TRUE(planner.calendarDenied());
    EXPECT_FALSE(planner.calendarAuthorized());
}

// --- changes

TEST(CalendarChangeTest, AnOutsideChangeIsAnnouncedOnTheMainQueue) {
    PlannerRig rig;
    PlannerStore& planner = rig.make();
    SignalCount changed(&planner, &PlannerStore::calendarChanged);
    // Raised by hand, so the test covers only the way from the store's signal to the planner's,
    // without waiting for files.
    emit rig.calendar->changed();
    EXPECT_EQ(changed.count, 0);
    rig.queue.runPending();
    EXPECT_EQ(changed.count, 1);
}

TEST(CalendarChangeTest, TheFoldersAreReadOffTheCallersThread) {
    PlannerRig rig;
    const QString folder = rig.addCalendar(QStringLiteral("work"));
    PlannerRig::write(folder + QStringLiteral("/a.ics"), ics("UID:a\r\nSUMMARY:a\r\nDTSTART:20260304T090000Z\r\n"));
    // Built directly on the application's main queue, not on the rig's, whose work runs when a
    // test calls runPending(). The result of the reading can therefore arrive only when the event
    // loop turns, in wait() below.
    VdirCalendarStore store(rig.root(), rig.clock, rig.dates, MainQueue::shared());
    // Connected before the first read, so that its announcement cannot be missed.
    SignalCount changed(&store, &CalendarStore::changed);
    // Nothing is read while the caller waits; the reading is announced when it is in.
    EXPECT_TRUE(store.events(rig.today(0), rig.at(2026, 3, 5)).empty());
    EXPECT_TRUE(store.calendars().empty());
    ASSERT_TRUE(changed.wait(10000));
    EXPECT_EQ(store.events(rig.today(0), rig.at(2026, 3, 5)).size(), 1u);
    EXPECT_EQ(store.calendars().size(), 1u);
}

TEST(CalendarChangeTest, WhatOtherProgramsChangeIsReadAgain) {
    PlannerRig rig;
    const QString work = rig.addCalendar(QStringLiteral("work"));
    // The hour is UTC in two digits. Every event gets an hour of its own, which fixes its place in
    // the expected lists.
    auto event = [](const char* title, const char* hour) {
        return ics(QByteArray("UID:") + title + "\r\nSUMMARY:" + title + "\r\nDTSTART:20260304T" + hour + "0000Z\r\n");
    };
    PlannerRig::write(work + QStringLiteral("/a.ics"), event("a", "08"));
    PlannerRig::write(work + QStringLiteral("/b.ics"), event("b", "09"));
    PlannerStore& planner = rig.make();
    auto today = [&] { return titles(planner.events(rig.today(0))); };
    // A change by another program is noticed at a moment the test cannot know, so the loop is
    // turned until the listing fits or ten seconds are over.
    auto becomes = [&](std::vector<QString> expected) {
        return turnLoopUntil([&] { return today() == expected; }, 10000);
    };
    ASSERT_EQ(today(), (std::vector<QString>{"a", "b"}));

    // The steps build on each other: each changes what the one before left and gives the whole
    // listing expected afterwards, so they cannot be reordered or run singly.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<QString> today;
    };
    const QString home = rig.root() + QStringLiteral("/home");
    const std::vector<Step> steps = {
        {"a file written in place", [&] { PlannerRig::write(work + QStringLiteral("/a.ics"), event("a, edited", "08")); },
         {"a, edited", "b"}},
        {"a file added", [&] { PlannerRig::write(work + QStringLiteral("/c.ics"), event("c", "10")); },
         {"a, edited", "b", "c"}},
        {"a file renamed over another",
         [&] {
             // The new content is written in full under a hidden name, which must not be listed,
             // and then put in place. The old file is removed first because QFile::rename() does
             // not overwrite.
             PlannerRig::write(work + QStringLiteral("/.b.tmp"), event("b, synced", "09"));
             QFile::remove(work + QStringLiteral("/b.ics"));
             QFile::rename(work + QStringLiteral("/.b.tmp"), work + QStringLiteral("/b.ics"));
         },
         {"a, edited", "b, synced", "c"}},
        {"a file removed", [&] { QFile::remove(work + QStringLiteral("/c.ics")); }, {"a, edited", "b, synced"}},
        {"a calendar added with an event",
         [&] {
             // The event is written right after its folder, perhaps before the store has noticed
             // the folder at all. It must still be found, and the next step checks that later
             // changes in the new folder are noticed too.
             QDir().mkpath(home);
             PlannerRig::write(home + QStringLiteral("/d.ics"), event("d", "07"));
         },
         {"d", "a, edited", "b, synced"}},
        {"an event added to the new calendar", [&] { PlannerRig::write(home + QStringLiteral("/e.ics"), event("e", "11")); },
         {"d", "a, edited", "b, synced", "e"}},
        {"a calendar removed", [&] { QDir(home).removeRecursively(); }, {"a, edited", "b, synced"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_TRUE(becomes(step.today)) << "listed: " << QStringList(today().begin(), today().end()).join(", ").toStdString();
    }

    // A calendar marked read-only elsewhere is read as read-only.
    PlannerRig::write(work + QStringLiteral("/readonly"), {});
    // The file is empty; that it exists is what marks the calendar. No event file changed, so the
    // store has to react to this one as well.
    EXPECT_TRUE(turnLoopUntil([&] { return !planner.events(rig.today(0)).front().isEditable; }, 10000));
}

TEST(CalendarChangeTest, TheTodayNoteWaitsForTheFirstReading) {
    PlannerRig rig;
    const QString folder = rig.addCalendar(QStringLiteral("work"));
    PlannerRig::write(folder + QStringLiteral("/a.ics"), ics("UID:a\r\nSUMMARY:Dentist\r\nDTSTART:20260304T150000Z\r\n"));
    // The rig's store has its events at once, so this makes the note that the restart below must
    // preserve.
    rig.make().refreshTodayPin();
    std::vector<WallNote> notes = rig.notes->notes();
    ASSERT_EQ(notes.size(), 1u);
    // The id and this slot together show that it is still the same note: one made anew would have
    // another id and would not know where the user had put it.
    notes[0].slot = 5;  // placed by the user
    rig.notes->setNotes(notes);
    const QUuid note = notes[0].id;
    auto kept = [&] {
        return rig.notes->notes().size() == 1 && rig.notes->notes()[0].id == note && rig.notes->notes()[0].slot == 5;
    };

    // A restart: the new calendar store has not read its folders yet.
    rig.planner.reset();
    rig.calendar = std::make_unique<VdirCalendarStore>(rig.root(), rig.clock, rig.dates, MainQueue::shared());
    rig.planner = rig.reopen();
    // The notes still refer to the planner that is gone and must be given the new one before
    // anything refreshes the pin.
    rig.notes->setTodayPin(rig.planner.get());
    // The dangerous moment: the store lists no events yet, which looks just like a day without
    // any. Taking that at its word would remove the note.
    rig.planner->refreshTodayPin();
    EXPECT_TRUE(kept()) << "the note is neither removed nor made anew";
    ASSERT_TRUE(SignalCount(rig.calendar.get(), &CalendarStore::changed).wait(10000));
    // The store announces its reading on the application's queue, but the planner passes it on
    // through the rig's queue, so that has to run before the note can be brought up to date.
    rig.queue.runPending();
    EXPECT_TRUE(kept());
    ASSERT_EQ(rig.notes->notes()[0].items.size(), 1u);
    // Only the end of the text is compared, so what the planner puts before the title is left
    // open.
    EXPECT_TRUE(rig.notes->notes()[0].items[0].text.endsWith(QStringLiteral("Dentist")));
}

TEST(CalendarChangeTest, FilesWrittenByOthersRaiseTheChangeSignal) {
    PlannerRig rig;
    QString folder = rig.addCalendar(QStringLiteral("synced"));
    rig.make();
    // Connected after make(), so signals raised while the stores were set up are not counted as
    // the change.
    SignalCount changed(rig.calendar.get(), &CalendarStore::changed);
    PlannerRig::write(folder + QStringLiteral("/new.ics"), ics("UID:n\r\nSUMMARY:n\r\nDTSTART:20260304T120000Z\r\n"));
    EXPECT_TRUE(changed.wait(5000));
}

// Appointments are the user's alone: the folders the store makes are 0700 and its files 0600 under the
// usual umask, and an event file rewritten keeps the mode it had.
TEST(CalendarBridgeTest, CalendarFoldersAndEventFilesArePrivate) {
    // The umask belongs to the whole process, so it is fixed for the creation and put back before
    // the first check that could leave the test. With 022, files made without care would be 0644
    // and folders 0755, which the checks below would catch.
    const mode_t savedUmask = ::umask(022);
    PlannerRig rig;
    PlannerStore& planner = rig.make();
    std::optional<QString> id = planner.createEvent(QStringLiteral("Private appointment: doctor"), rig.today(14), false, 30);
    ::umask(savedUmask);
    ASSERT_TRUE(id);
    // Masks off the file type and keeps the permission bits. The check inside is an EXPECT because
    // gtest's ASSERT returns without a value and cannot be used in a function that has a result.
    auto modeOf = [](const QString& path) {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info.st_mode & 07777;
    };
    const QString folder = rig.root() + QStringLiteral("/default");
    EXPECT_EQ(modeOf(rig.root()), 0700u);
    EXPECT_EQ(modeOf(folder), 0700u);
    const QString event = folder + QLatin1Char('/') + id->section(QLatin1Char('/'), 1) + QStringLiteral(".ics");
    EXPECT_EQ(modeOf(event), 0600u);
    EXPECT_EQ(modeOf(folder + QStringLiteral("/displayname")), 0600u);

    // 0640 is neither the 0600 of a new event file nor the 0644 a umask of 022 would give, so
    // finding it after the update shows that the mode was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(event).constData(), 0640), 0);
    planner.updateEvent(*id, QStringLiteral("Doctor"), std::nullopt, std::nullopt);
    // Confirms that the file really was rewritten; otherwise the unchanged mode would prove
    // nothing.
    EXPECT_EQ(planner.events(rig.today(0)).at(0).title, QStringLiteral("Doctor"));
    EXPECT_EQ(modeOf(event), 0640u);
    EXPECT_EQ(filesIn(folder), QStringList({event.section(QLatin1Char('/'), -1), QStringLiteral("displayname")}))
        << "no temporary is left beside them";
}

}  // namespace
}  // namespace nb
