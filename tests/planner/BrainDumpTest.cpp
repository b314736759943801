// The brain dump of the planner store: tolerant loading, saving, entry operations, scheduling
// on the calendar and pinning onto the wallpaper.
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using test::Backend;
using test::PlannerRig;

// Exercises the planner store through a PlannerRig, which supplies the stored defaults, the clock,
// the calendar backend and the wallpaper notes. A test that needs stored bytes sets them before
// calling make, because the store reads them when it is built. Outcomes are then checked where
// they land: in the store's items, the saved JSON, the posted notifications, the calendar's events
// or the notes on the wall. Calling reopen gives a second store over the same defaults, which
// shows what a restart would find.
json::Json storedList(Defaults& d) { return json::parse(*d.data(PlannerStore::brainDumpKey)); }

// The rig's posts pile up until they are cleared, so a caller needs a fresh rig or an earlier
// count to compare with.
int countPosted(const PlannerRig& rig, const QString& name) { return int(rig.posts.names().count(name)); }

TEST(BrainDumpTest, AnEntryWithOnlyIdAndTextLoadsWithDefaults) {
    PlannerRig rig;
    // The id is stored in lower case and compared below with its upper-case form; both parse to
    // the same QUuid, so the case of stored ids does not matter.
    rig.defaults->set(PlannerStore::brainDumpKey, QByteArray(R"([{"id":"6f1d3c9e-2b7a-4c1e-9d2f-0a1b2c3d4e5f","text":"call mum"}])"));
    PlannerStore& planner = rig.make(true, Backend::Fake);
    ASSERT_EQ(planner.items().size(), 1u);
    const DumpItem& item = planner.items()[0];
    EXPECT_EQ(item.id, QUuid::fromString(QStringLiteral("6F1D3C9E-2B7A-4C1E-9D2F-0A1B2C3D4E5F")));
    EXPECT_EQ(item.text, QStringLiteral("call mum"));
    EXPECT_EQ(item.horizon, DumpHorizon::Week);
    EXPECT_FALSE(item.done);
    EXPECT_FALSE(item.scheduledEventID);
    EXPECT_FALSE(item.scheduledAt);
    // A missing creation time is filled in from the rig's clock, which the test never moves, so
    // exact equality holds.
    EXPECT_EQ(item.createdAt, rig.clock.now());
    EXPECT_TRUE(planner.autoPinToday());
    EXPECT_TRUE(rig.posts.names().empty());  // loading saves nothing
}

TEST(BrainDumpTest, UndecodableDataStartsEmptyAndIsKeptAside) {
    // In order: no JSON at all, an object where a list belongs, a text that is a number, an
    // unknown horizon, a malformed id, and a flag that is a string. A missing field gets a
    // default, as the test above shows, but a field that is present and wrong makes the whole list
    // undecodable.
    const char* stored[] = {
        "not json",
        R"({"id":"x"})",
        R"([{"text":5}])",
        R"([{"text":"a","horizon":"today"}])",
        R"([{"id":"nope","text":"a"}])",
        R"([{"text":"a","done":"yes"}])",
    };
    for (const char* bytes : stored) {
        SCOPED_TRACE(bytes);
        PlannerRig rig;
        rig.defaults->set(PlannerStore::brainDumpKey, QByteArray(bytes));
        PlannerStore& planner = rig.make(true, Backend::Fake);
        EXPECT_TRUE(planner.items().empty());
        // The bytes are copied under a second key and the original key is left as it was, so
        // loading bad data destroys nothing that could still be recovered.
        EXPECT_EQ(rig.defaults->data(PlannerStore::brainDumpKey + QStringLiteral("_corrupt")), QByteArray(bytes));
        EXPECT_EQ(rig.defaults->data(PlannerStore::brainDumpKey), QByteArray(bytes));
    }
}

TEST(BrainDumpTest, AFullBrainDumpRefusesANewEntryAndKeepsEveryOneForTheNextStart) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    // Exactly as many entries as the bound allows: this size must be accepted, and one more
    // refused.
    std::vector<DumpItem> full(PlannerStore::dumpBound.items);
    for (DumpItem& item : full) item.text = QStringLiteral("item");
    ASSERT_TRUE(planner.setItems(full));
    ASSERT_TRUE(planner.isDumpFull());
    // The stored bytes are remembered and the posts cleared here, so that the refusals below can
    // be shown to neither save nor announce anything.
    const QByteArray stored = *rig.defaults->data(PlannerStore::brainDumpKey);
    rig.posts.clear();

    // A refused entry is reported by a null id, which callers have to check before using it.
    EXPECT_TRUE(planner.addItem(DumpHorizon::Month, QStringLiteral("one too many")).isNull());
    std::vector<DumpItem> longer = full;
    longer.emplace_back();
    EXPECT_FALSE(planner.setItems(longer));
    EXPECT_EQ(planner.items().size(), full.size());
    EXPECT_TRUE(rig.posts.names().empty());
    EXPECT_EQ(rig.defaults->data(PlannerStore::brainDumpKey), stored);

    // The bound applies to loading too, and a list of exactly that size must pass it; otherwise a
    // full brain dump would be set aside as corrupt at the next start.
    const std::unique_ptr<PlannerStore> next = rig.reopen();
    EXPECT_EQ(next->items().size(), full.size());
    EXPECT_FALSE(rig.defaults->data(PlannerStore::brainDumpKey + QStringLiteral("_corrupt")));
}

TEST(BrainDumpTest, PinningToAFullWallIsRefused) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    // With the switch on, the store can put its own note for today on the wall, which would
    // disturb the counts and the order checked here.
    planner.setAutoPinToday(false);
    const QUuid id = planner.addItem(DumpHorizon::Week, QStringLiteral("water the plants"));
    // Default notes fill the wall to its bound, so deleting a single one below makes room for just
    // one pin.
    ASSERT_TRUE(rig.notes->setNotes(std::vector<WallNote>(CustomizationWriter::notesBound.items)));
    EXPECT_FALSE(planner.pinToWallpaper(id));
    EXPECT_EQ(rig.notes->notes().size(), CustomizationWriter::notesBound.items);
    rig.notes->deleteNote(rig.notes->notes().front().id);
    EXPECT_TRUE(planner.pinToWallpaper(id));
    // A pinned note joins the end of the list, so it is looked for at the back.
    EXPECT_EQ(rig.notes->notes().back().text, QStringLiteral("water the plants"));
}

TEST(BrainDumpTest, TheAutoPinSwitchIsOnUnlessStoredOff) {
    struct Case {
        std::optional<DefaultsValue> stored;
        bool expected;
    };
    // Only a stored boolean false turns the switch off. The number 0 and the string "false" are of
    // other types and count as if nothing were stored, which leaves the default of on.
    const Case cases[] = {{std::nullopt, true}, {DefaultsValue(false), false}, {DefaultsValue(true), true},
                          {DefaultsValue(0), true}, {DefaultsValue("false"), true}};
    for (const Case& c : cases) {
        PlannerRig rig;
        if (c.stored) rig.defaults->set(PlannerStore::autoPinTodayKey, *c.stored);
        EXPECT_EQ(rig.make(true, Backend::Fake).autoPinToday(), c.expected);
    }
}

TEST(BrainDumpTest, SavingWritesTheWholeListAndAnnounces) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    planner.addItem(DumpHorizon::Month, QStringLiteral("  keep my spaces "));
    json::Json list = storedList(*rig.defaults);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["text"], "  keep my spaces ");
    EXPECT_EQ(list[0]["horizon"], "month");
    EXPECT_EQ(list[0]["done"], false);
    EXPECT_TRUE(list[0].contains("id") && list[0].contains("createdAt"));
    // Optional fields without a value are left out of the JSON, not written as null.
    EXPECT_FALSE(list[0].contains("scheduledEventID"));
    EXPECT_FALSE(list[0].contains("scheduledAt"));
    // The switch is in the defaults after the save although this test never set it, so its default
    // has become an explicit stored value.
    EXPECT_EQ(rig.defaults->value(PlannerStore::autoPinTodayKey), DefaultsValue(true));
    EXPECT_EQ(countPosted(rig, notify::plannerChanged.name), 1);

    std::unique_ptr<PlannerStore> again = rig.reopen();
    // The second store has only the saved JSON to go by, so whatever the comparison of entries
    // covers must survive the round trip unchanged.
    EXPECT_EQ(again->items(), planner.items());
}

TEST(BrainDumpTest, EntryOperations) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    QUuid a = planner.addItem(DumpHorizon::Week, QStringLiteral("a"));
    QUuid b = planner.addItem(DumpHorizon::Beyond, QStringLiteral("b"));
    QUuid c = planner.addItem(DumpHorizon::Week, QStringLiteral("c"));
    planner.toggleDone(a);
    // Moving changes the entry's horizon but not its place in the list: b was added between a and
    // c, and so it comes second among the week's entries.
    planner.move(b, DumpHorizon::Week);
    planner.setText(c, QStringLiteral("c2"));
    std::vector<DumpItem> week = planner.items(DumpHorizon::Week);
    ASSERT_EQ(week.size(), 3u);
    EXPECT_EQ(week[0].id, a);
    EXPECT_TRUE(week[0].done);  // done entries are included
    EXPECT_EQ(week[1].id, b);
    EXPECT_EQ(week[2].text, QStringLiteral("c2"));

    // Counting starts here, after the saves above. With an unknown id, the six calls that follow
    // must return before they save.
    test::DefaultsWrites writes(*rig.defaults);
    QUuid unknown = json::newUuid();
    planner.setText(unknown, QStringLiteral("x"));
    planner.toggleDone(unknown);
    planner.move(unknown, DumpHorizon::Month);
    planner.schedule(unknown, rig.today(15), false);
    planner.unschedule(unknown);
    planner.pinToWallpaper(unknown);
    EXPECT_EQ(writes.count(), 0);
    planner.remove(unknown);  // saves the unchanged list
    EXPECT_GT(writes.count(), 0);
    EXPECT_EQ(planner.items().size(), 3u);
}

// Spaces, tabs and the empty string count as blank, while a lone line break counts as content. Of
// the four entries, the first two go, and " x " keeps its surrounding spaces.
TEST(BrainDumpTest, PruningDropsBlankEntriesButNotLineBreaks) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    planner.addItem(DumpHorizon::Week, QStringLiteral(" \t "));
    planner.addItem(DumpHorizon::Week, QString());
    QUuid lineBreak = planner.addItem(DumpHorizon::Week, QStringLiteral("\n"));
    QUuid real = planner.addItem(DumpHorizon::Week, QStringLiteral(" x "));
    planner.pruneEmpty();
    ASSERT_EQ(planner.items().size(), 2u);
    EXPECT_EQ(planner.items()[0].id, lineBreak);
    EXPECT_EQ(planner.items()[1].id, real);
    // The second pruning finds nothing to drop and still announces once, so observers must expect
    // a notification without a change.
    int posted = countPosted(rig, notify::plannerChanged.name);
    planner.pruneEmpty();
    EXPECT_EQ(countPosted(rig, notify::plannerChanged.name), posted + 1);
}

TEST(BrainDumpTest, SchedulingSizesTheEventFromTheDatePhrase) {
    struct Case {
        const char* text;
        double minutes;
    };
    // The length of a time range in the text becomes the event's length, with a floor of 15
    // minutes: 9:00 to 9:05 is 5 and becomes 15, while 9:00 to 9:16 stays 16. Text that gives no
    // length gets 60.
    const Case cases[] = {
        {"review 10am-11:30am", 90},     // 5,400 s
        {"call 9am-9:05am", 15},         // 300 s, raised to 15
        {"standup 9:00am-9:16am", 16},   // 960 s
        {"dentist friday", 60},          // a day, no length
        {"buy printer paper", 60},       // no date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlannerRig rig;
        PlannerStore& planner = rig.make(true, Backend::Fake);
        // The padding of spaces and a tab shows that the event's title is trimmed.
        QUuid id = planner.addItem(DumpHorizon::Week, QStringLiteral("  %1\t").arg(QString::fromUtf8(c.text)));
        planner.schedule(id, rig.today(15), false);
        std::vector<PlannerEvent> events = planner.events(rig.today(0));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].title, QString::fromUtf8(c.text));  // the whole trimmed line
        // The phrase decides the length only. The start is the time passed to schedule, so "review
        // 10am-11:30am" runs from 15:00 to 16:30.
        EXPECT_EQ(events[0].start, rig.today(15));
        EXPECT_EQ((events[0].end - events[0].start) / 60.0, c.minutes);
        EXPECT_EQ(planner.items()[0].scheduledEventID, events[0].id);
        EXPECT_EQ(planner.items()[0].scheduledAt, rig.today(15));
    }
}

TEST(BrainDumpTest, ReschedulingMovesTheEventOrMakesANewOne) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    QUuid id = planner.addItem(DumpHorizon::Week, QStringLiteral("taxes"));
    planner.schedule(id, rig.today(15), false);
    QString first = *planner.items()[0].scheduledEventID;
    // Renaming the event makes it differ from its entry, which still says "taxes". The new title
    // surviving the move below proves that rescheduling leaves the title alone.
    planner.updateEvent(first, QStringLiteral("Taxes (renamed)"), std::nullopt, std::nullopt);

    planner.schedule(id, rig.at(2026, 3, 5, 10), false);
    EXPECT_EQ(planner.items()[0].scheduledEventID, first);
    EXPECT_EQ(planner.items()[0].scheduledAt, rig.at(2026, 3, 5, 10));
    std::vector<PlannerEvent> moved = planner.events(rig.at(2026, 3, 5));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].title, QStringLiteral("Taxes (renamed)"));
    // The event keeps its one hour when it moves: 3600 seconds, the default for a text without a
    // length.
    EXPECT_EQ(moved[0].end - moved[0].start, 3600.0);
    EXPECT_TRUE(planner.events(rig.today(0)).empty());

    // The event vanishes without the store's doing, so the entry is left with a link to nothing.
    // Scheduling must notice this, create a new event and link the entry to that one.
    rig.fake->deleteElsewhere(first);
    planner.schedule(id, rig.at(2026, 3, 6, 10), false);
    ASSERT_TRUE(planner.items()[0].scheduledEventID);
    EXPECT_NE(*planner.items()[0].scheduledEventID, first);
    EXPECT_EQ(planner.events(rig.at(2026, 3, 6)).size(), 1u);
}

TEST(BrainDumpTest, WithoutAccessSchedulingChangesNothingAndUnschedulingClearsTheLink) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    QUuid id = planner.addItem(DumpHorizon::Week, QStringLiteral("gym"));
    planner.schedule(id, rig.today(18), false);
    ASSERT_TRUE(planner.items()[0].scheduledEventID);

    rig.grantAccess(false);
    // The store takes up a change of access through this call, so it follows both the withdrawal
    // and the later grant.
    planner.refreshAuthState();
    QUuid other = planner.addItem(DumpHorizon::Week, QStringLiteral("run"));
    planner.schedule(other, rig.today(19), false);
    EXPECT_FALSE(planner.items()[1].scheduledEventID);
    EXPECT_FALSE(planner.items()[1].scheduledAt);

    // Clearing the link needs no access, because it belongs to the entry. Deleting the event does
    // need it, so the two part ways here.
    planner.unschedule(id);
    EXPECT_FALSE(planner.items()[0].scheduledEventID);
    EXPECT_FALSE(planner.items()[0].scheduledAt);
    rig.grantAccess(true);
    planner.refreshAuthState();
    EXPECT_EQ(planner.events(rig.today(0)).size(), 1u);  // the event stayed in the calendar
}

TEST(BrainDumpTest, UnschedulingAndRemoving) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    QUuid a = planner.addItem(DumpHorizon::Week, QStringLiteral("a"));
    QUuid b = planner.addItem(DumpHorizon::Week, QStringLiteral("b"));
    planner.schedule(a, rig.today(15), false);
    planner.schedule(b, rig.today(16), false);
    // With access, unscheduling also deletes the event: of the two scheduled, only b's is left.
    // Removing an entry, further down, does not do this.
    planner.unschedule(a);
    EXPECT_FALSE(planner.items()[0].scheduledEventID);
    EXPECT_EQ(planner.events(rig.today(0)).size(), 1u);
    planner.remove(b);  // its event stays
    EXPECT_EQ(planner.events(rig.today(0)).size(), 1u);
    EXPECT_EQ(planner.items().size(), 1u);
}

TEST(BrainDumpTest, BlankEntriesAreNeitherScheduledNorPinned) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    QUuid id = planner.addItem(DumpHorizon::Week, QStringLiteral(" \t"));
    // The id is a known one, so it is the blank text alone that stops both calls.
    planner.schedule(id, rig.today(15), false);
    planner.pinToWallpaper(id);
    EXPECT_TRUE(planner.events(rig.today(0)).empty());
    EXPECT_TRUE(rig.notes->notes().empty());
}

TEST(BrainDumpTest, PinningCopiesTheEntryOntoTheWallpaper) {
    PlannerRig rig;
    PlannerStore& planner = rig.make(true, Backend::Fake);
    planner.setAutoPinToday(false);  // no today-schedule note in the way
    QUuid id = planner.addItem(DumpHorizon::Week, QStringLiteral(" water plants "));
    planner.schedule(id, rig.today(10), false);  // an hour ago
    planner.pinToWallpaper(id);
    // Pinning does not look for an earlier copy, so a second call adds a second note, and both
    // reminders come due below.
    planner.pinToWallpaper(id);
    ASSERT_EQ(rig.notes->notes().size(), 2u);
    const WallNote& note = rig.notes->notes()[0];
    EXPECT_EQ(note.text, QStringLiteral(" water plants "));
    EXPECT_EQ(note.slot, 4);
    EXPECT_EQ(note.size, 1);
    EXPECT_FALSE(note.isChecklist);
    EXPECT_FALSE(note.systemKind);
    EXPECT_FALSE(note.hasFreePosition());
    // A scheduled entry gives its note a reminder, and a time already past is not dropped, so the
    // note is due as soon as it is pinned.
    ASSERT_TRUE(note.reminder);
    EXPECT_LE(*note.reminder, rig.clock.now());  // already due
    EXPECT_EQ(rig.notes->fireDueReminders().size(), 2u);
    EXPECT_EQ(planner.items().size(), 1u);  // the entry itself is unchanged
}

TEST(PlannerViewStateTest, StartsFromTodayAndTheHour) {
    PlannerRig rig;
    PlannerStore& morning = rig.make(true, Backend::Fake);
    EXPECT_EQ(morning.uiSelectedDay(), rig.today(0));
    EXPECT_EQ(morning.uiMonthAnchor(), rig.today(0));
    EXPECT_EQ(morning.uiJournalPeriod(), JournalPeriod::Morning);
    // The journal period follows the clock at the time a store is built, so a reopened store is
    // asked after the clock moves to 15:00.
    rig.clock.set(rig.today(15));
    EXPECT_EQ(rig.reopen()->uiJournalPeriod(), JournalPeriod::Night);

    morning.setUiCoachAnswer(QStringLiteral("dumpTop"), QStringLiteral("half typed"));
    EXPECT_EQ(morning.uiCoachAnswer(QStringLiteral("dumpTop")), QStringLiteral("half typed"));
    // Answers are kept by question key, and a key without an answer yields an empty string.
    EXPECT_EQ(morning.uiCoachAnswer(QStringLiteral("calDay")), QString());
}

}  // namespace
}  // namespace nb
