// The note operations of the notes store and their boundaries.
#include "NotesTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nb {
namespace {

using test::StoreRig;

// Each test changes notes through the store and then checks the notes, the number of saves and
// sometimes the stored data. The fixture owns a fresh rig, and its add helper puts a note in place
// and forgets the save that took. Save counts are therefore relative to the last clearRecords and
// are part of the expected behaviour: some operations save once per field they change. The last
// tests cover links between scenes, the system clipboard adapter, and arguments that point into
// the store's own list.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// GoogleTest builds a new fixture for each test, so no notes or saves carry over from one to the
// next.
struct NoteOperationsTest : ::testing::Test {
    StoreRig rig;
    // This must stay below rig: members are initialised in the order they are declared, and this
    // reference comes out of the rig.
    NoteStore& store = rig.make().notes;

    // Adds a note with the given text (and lines) and forgets that save.
    QUuid add(const QString& text, std::vector<QString> lines = {}, bool checklist = false) {
        // Works on a copy of the list and hands it back whole, which allows states the single
        // operations wouldn't produce, such as a text note that already has lines.
        std::vector<WallNote> notes = store.notes();
        WallNote note;
        note.text = text;
        note.isChecklist = checklist;
        for (const auto& line : lines) note.items.emplace_back(line, false);
        notes.push_back(note);
        store.setNotes(notes);
        rig.clearRecords();
        // The id was set when the note was created, so it is still right after the store has taken
        // its copy.
        return note.id;
    }
    // The reference points into the store's list and is good only until the next save replaces
    // that list. An index out of range throws instead of reading past the end.
    const WallNote& note(std::size_t i = 0) const { return store.notes().at(i); }
    std::vector<QString> lineTexts(std::size_t i = 0) const {
        std::vector<QString> out;
        for (const auto& item : note(i).items) out.push_back(item.text);
        return out;
    }
};

// --- Common rule: an unknown note changes nothing and announces nothing ---

TEST_F(NoteOperationsTest, UnknownNoteOrLineChangesNothing) {
    // The note has exactly one line, so index 1 in the cases below is the first one past the end.
    const QUuid id = add("keep", {"a"}, true);
    const QUuid line = note().items[0].id;
    const QUuid unknown = QUuid::createUuid();
    struct Case {
        const char* name;
        std::function<void()> op;
    };
    const Case cases[] = {
        {"moveNote", [&] { store.moveNote(unknown, 0.5, 0.5); }},
        {"setNoteText", [&] { store.setNoteText(unknown, "x"); }},
        {"setChecklist on", [&] { store.setChecklist(unknown, true); }},
        {"setChecklist off", [&] { store.setChecklist(unknown, false); }},
        {"addChecklistItem", [&] { store.addChecklistItem(unknown); }},
        {"addFileItem", [&] { EXPECT_FALSE(store.addFileItem(unknown, "f", "/f")); }},
        {"toggle by id", [&] { store.toggleChecklistItem(unknown, line); }},
        {"toggle unknown line", [&] { store.toggleChecklistItem(id, unknown); }},
        {"toggle at index", [&] { store.toggleChecklistItemAt(unknown, 0); }},
        {"toggle at -1", [&] { store.toggleChecklistItemAt(id, -1); }},
        {"toggle at count", [&] { store.toggleChecklistItemAt(id, 1); }},
        {"removeChecklistItem", [&] { store.removeChecklistItem(unknown, line); }},
        {"setItemText", [&] { store.setItemText(id, unknown, "x"); }},
        {"setTimerMinutes", [&] { store.setTimerMinutes(unknown, line, 5); }},
        {"setReminder", [&] { store.setReminder(unknown, Date{1}); }},
        {"dismissReminder", [&] { store.dismissReminder(unknown); }},
    };
    // The records aren't cleared between cases, so the first case named in a failure is the one
    // that posted something. deleteNote is left out because it saves even for an unknown id.
    const std::vector<WallNote> before = store.notes();
    for (const Case& c : cases) {
        c.op();
        EXPECT_TRUE(rig.posted().empty()) << c.name;
        EXPECT_EQ(store.notes(), before) << c.name;
    }
}

// --- Adding notes ---

TEST_F(NoteOperationsTest, AddNoteAppendsANewNoteWithTheGivenPositionUnclamped) {
    add("first");
    store.addNote();
    store.addNote(0.3, 1.4);
    ASSERT_EQ(store.notes().size(), 3u);
    EXPECT_EQ(note(1).text, "New note");
    EXPECT_EQ(note(1).slot, 4);
    // True if either coordinate were set, so this one check demands that both are missing.
    EXPECT_FALSE(note(1).posX || note(1).posY);
    EXPECT_EQ(note(2).posX, 0.3);
    // 1.4 lies outside the view and is stored as it is; moveNote, by contrast, would clamp it to
    // 1.
    EXPECT_EQ(note(2).posY, 1.4);
    EXPECT_EQ(rig.saves(), 2);
}

TEST_F(NoteOperationsTest, ANoteMadeElsewhereIsPlacedAsEveryNewNote) {
    WallNote list;
    list.text = QStringLiteral("Temple leg");
    list.isChecklist = true;
    list.slot = 7;  // a place of its maker's: new notes without a spot of their own stand in the centre
    // With both coordinates set this note has a free position, so its own slot 2 survives, while
    // the note above loses slot 7 to the centre.
    WallNote dropped;
    dropped.posX = 0.25;
    dropped.posY = 0.75;
    dropped.slot = 2;
    EXPECT_TRUE(store.addNote(list));
    EXPECT_TRUE(store.addNote(dropped));
    ASSERT_EQ(store.notes().size(), 2u);
    EXPECT_EQ(note(0).id, list.id);
    EXPECT_EQ(note(0).text, QStringLiteral("Temple leg"));
    EXPECT_EQ(note(0).slot, WallNote::centreSlot);
    EXPECT_FALSE(note(0).hasFreePosition());
    EXPECT_EQ(note(1).posX, 0.25) << "a free position is kept";
    EXPECT_EQ(note(1).slot, 2);
    EXPECT_EQ(rig.saves(), 2);
}

TEST_F(NoteOperationsTest, AddNoteLeavesOutANonFiniteCoordinate) {
    // Each coordinate is judged alone: the bad one is dropped and the good one beside it is kept.
    store.addNote(nan, 0.5);
    store.addNote(0.2, inf);
    EXPECT_FALSE(note(0).posX);
    EXPECT_EQ(note(0).posY, 0.5);
    EXPECT_EQ(note(1).posX, 0.2);
    EXPECT_FALSE(note(1).posY);
    // JSON has no number for NaN or infinity, so one that got through could spoil the whole saved
    // list, not just its own note.
    EXPECT_EQ(rig.storedNotes().size(), 2u) << "the notes still save";
}

TEST_F(NoteOperationsTest, AddNoteFromClipboard) {
    // The limit is 400 characters as a reader sees them, counted after trimming. If the cut came
    // first, the three line breaks before the thousand letters would use up part of it and leave
    // 397.
    const QString thousand = QString(1000, QLatin1Char('x'));
    const QString combining = QString::fromUtf8("e\xCC\x81").repeated(450);      // 450 characters, 900 code units
    // Three emoji of two code units each and two joiners make 8 code units that read as one
    // character. Counting or cutting by code units would split such a group.
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    struct Case {
        const char* name;
        std::optional<QString> clipboard;
        bool added;
        QString text;
    };
    const Case cases[] = {
        {"no text", std::nullopt, false, {}},
        {"empty", QString(), false, {}},
        {"only white space", QString(" \n\t\r\n "), false, {}},
        {"trimmed", QString("\n\n  Call Ann \n"), true, "Call Ann"},
        {"inner breaks kept", QString("a\n\nb"), true, "a\n\nb"},
        {"1000 after blank lines", "\n\n\n" + thousand, true, thousand.left(400)},
        {"exactly 400", thousand.left(400), true, thousand.left(400)},
        {"combining marks count once", combining, true, combining.left(800)},
        {"composed emoji count once", family.repeated(401), true, family.repeated(400)},
    };
    FixedClipboard clipboard;
    store.setClipboard(&clipboard);
    for (const Case& c : cases) {
        store.setNotes({});
        rig.clearRecords();
        // The store already holds this clipboard, so the new text has to be read at the moment of
        // the add.
        clipboard.setText(c.clipboard);
        EXPECT_EQ(store.addNoteFromClipboard(), c.added) << c.name;
        EXPECT_EQ(rig.saves(), c.added ? 1 : 0) << c.name;
        if (!c.added) {
            EXPECT_TRUE(store.notes().empty()) << c.name;
            // There is no note to look at, and note() would throw.
            continue;
        }
        ASSERT_EQ(store.notes().size(), 1u);
        EXPECT_EQ(note().text, c.text) << c.name;
        EXPECT_EQ(note().slot, 4);
        EXPECT_FALSE(note().hasFreePosition());
    }
}

TEST_F(NoteOperationsTest, AddNoteFromClipboardWithoutAClipboardAddsNothing) {
    EXPECT_FALSE(store.addNoteFromClipboard());
    EXPECT_TRUE(store.notes().empty());
}

// --- Moving and rewriting ---

TEST_F(NoteOperationsTest, MoveNoteClampsEachCoordinateAndSavesTwice) {
    struct Case {
        double x, y;
        std::optional<double> posX, posY;
        int saves;
    };
    // Each coordinate that is stored costs one save: two for a normal move, one when the other is
    // not finite, none when both are. Values outside the range are clamped, so -0.2 becomes 0 and
    // 1.7 becomes 1.
    const Case cases[] = {
        {-0.2, 1.7, 0.0, 1.0, 2},
        {0.25, 0.75, 0.25, 0.75, 2},
        {0.0, 1.0, 0.0, 1.0, 2},
        {-0.0, 2.0, 0.0, 1.0, 2},
        {nan, 0.4, std::nullopt, 0.4, 1},
        {0.6, -inf, 0.6, std::nullopt, 1},
        {nan, nan, std::nullopt, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        store.setNotes({});
        const QUuid id = add("n");
        store.moveNote(id, c.x, c.y);
        EXPECT_EQ(note().posX, c.posX) << c.x;
        EXPECT_EQ(note().posY, c.posY) << c.y;
        if (note().posX) {
            // 0.0 and -0.0 compare equal, so the checks above would miss a negative zero; only the
            // sign bit shows it.
            EXPECT_FALSE(std::signbit(*note().posX));
        }
        EXPECT_EQ(rig.saves(), c.saves) << c.x << "," << c.y;
    }
}

TEST_F(NoteOperationsTest, SetNoteText) {
    struct Case {
        const char* name;
        bool checklist;
        QString text;
        bool kept;
        QString stored;
    };
    // Blank text deletes a text note, even though this one also has a line, but a checklist may
    // have an empty title and stays.
    const Case cases[] = {
        {"spaces remove a text note", false, "   \n ", false, {}},
        {"spaces empty a checklist title", true, "  ", true, ""},
        {"ends trimmed, inner breaks kept", false, "\n  one\n\ntwo  \n", true, "one\n\ntwo"},
        {"plain", false, "hello", true, "hello"},
    };
    for (const Case& c : cases) {
        store.setNotes({});
        // A neighbour placed first shows that only the note asked for is changed or removed.
        add("other");
        const QUuid id = add("old", {"a"}, c.checklist);
        store.setNoteText(id, c.text);
        // Removing the note and rewriting it both cost a single save.
        EXPECT_EQ(rig.saves(), 1) << c.name;
        ASSERT_EQ(store.notes().size(), c.kept ? 2u : 1u) << c.name;
        EXPECT_EQ(note(0).text, "other");
        if (c.kept) {
            EXPECT_EQ(note(1).text, c.stored) << c.name;
        }
    }
}

// --- Deleting ---

struct FakeTodayPin : TodayPin {
    // Must be set before a refresh with the switch off, which reads the list through it.
    NoteStore* store = nullptr;
    bool autoPin = true;
    // Keeps the order of the calls, because the right calls in the wrong order would not remove
    // the note.
    std::vector<QString> calls;

    // Only flips the switch; the notes stay as they are until the next refresh.
    void setAutoPinToday(bool on) override {
        calls.push_back(on ? "on" : "off");
        autoPin = on;
    }
    // As the planner does: with the switch off, the first today note goes.
    void refreshTodayPin() override {
        calls.push_back("refresh");
        if (autoPin) return;
        std::vector<WallNote> notes = store->notes();
        auto it = std::find_if(notes.begin(), notes.end(), [](const WallNote& n) { return n.isSystemKind(noteKind::todaySchedule); });
        if (it == notes.end()) return;
        notes.erase(it);
        // This runs while the store's deleteNote is still under way, so the list may have changed
        // by the time control returns there.
        store->setNotes(notes);
    }
};

TEST_F(NoteOperationsTest, DeleteNoteRemovesEveryNoteWithTheIdAndAlwaysSaves) {
    const QUuid a = add("a");
    add("b");
    std::vector<WallNote> notes = store.notes();
    // The store accepts two notes with one id, so a deletion that stopped at the first match would
    // leave the second behind.
    notes.push_back(notes[0]);  // a second note with a's id
    store.setNotes(notes);
    rig.clearRecords();
    store.deleteNote(a);
    ASSERT_EQ(store.notes().size(), 1u);
    EXPECT_EQ(note().text, "b");
    EXPECT_EQ(rig.saves(), 1);

    rig.clearRecords();
    store.deleteNote(QUuid::createUuid());
    EXPECT_EQ(rig.saves(), 1) << "an unknown id still announces";
    EXPECT_EQ(store.notes().size(), 1u);
}

QUuid addTodayNote(NoteOperationsTest& t, const QString& text) {
    const QUuid id = t.add(text, {"9:00 Standup"}, true);
    std::vector<WallNote> notes = t.store.notes();
    // add puts the new note last, so back() is the note whose id is returned.
    notes.back().systemKind = noteKind::todaySchedule;
    t.store.setNotes(notes);
    t.rig.clearRecords();
    return id;
}

TEST_F(NoteOperationsTest, DeletingTheTodayNoteSwitchesThePlannerPinOff) {
    FakeTodayPin pin;
    pin.store = &store;
    store.setTodayPin(&pin);
    add("mine");
    const QUuid today = addTodayNote(*this, "Today");
    store.deleteNote(today);
    // The switch has to go off first: a refresh with it still on returns early and removes
    // nothing.
    EXPECT_EQ(pin.calls, (std::vector<QString>{"off", "refresh"}));
    ASSERT_EQ(store.notes().size(), 1u);
    EXPECT_EQ(note().text, "mine");
    EXPECT_EQ(rig.saves(), 1) << "the planner's removal is the one save";
    pin.refreshTodayPin();
    EXPECT_EQ(store.notes().size(), 1u) << "it does not come back";
}

TEST_F(NoteOperationsTest, DeletingOneOfTwoTodayNotesRemovesThatNote) {
    // The planner removes the first today note it finds. For the second one that is the wrong
    // note, so the store must still remove the requested id itself. The check doesn't say what
    // happens to the other note.
    for (int which : {0, 1}) {
        store.setNotes({});
        FakeTodayPin pin;
        pin.store = &store;
        store.setTodayPin(&pin);
        const QUuid ids[] = {addTodayNote(*this, "first"), addTodayNote(*this, "second")};
        store.deleteNote(ids[which]);
        for (const auto& n : store.notes()) EXPECT_NE(n.id, ids[which]) << which;
        // The pin lives only for this round of the loop, so the store must let go of it before it
        // is destroyed.
        store.setTodayPin(nullptr);
    }
}

TEST_F(NoteOperationsTest, DeletingTheTodayNoteWithoutAPlannerRemovesIt) {
    const QUuid today = addTodayNote(*this, "Today");
    // With no planner attached the store takes the note out itself, again with one save.
    store.deleteNote(today);
    EXPECT_TRUE(store.notes().empty());
    EXPECT_EQ(rig.saves(), 1);
}

// --- Text form and checklist form ---

TEST_F(NoteOperationsTest, ChecklistRoundTripKeepsLinesAndTicks) {
    const QUuid id = add("alpha\n\ngamma");
    store.setChecklist(id, true);
    EXPECT_EQ(rig.saves(), 2);
    EXPECT_TRUE(note().isChecklist);
    EXPECT_EQ(note().text, "alpha\n\ngamma") << "the text stays as the title";
    // The empty line between the two words gives no item.
    EXPECT_EQ(lineTexts(), (std::vector<QString>{"alpha", "gamma"}));
    EXPECT_FALSE(note().items[0].done || note().items[1].done);

    // One tick is set so that the way back to a checklist has something to lose.
    store.toggleChecklistItemAt(id, 1);
    rig.clearRecords();
    store.setChecklist(id, false);
    EXPECT_EQ(rig.saves(), 2);
    EXPECT_FALSE(note().isChecklist);
    // The text is rebuilt from the lines, so the blank line of the original is gone.
    EXPECT_EQ(note().text, "alpha\ngamma");

    // A copy, since the next call replaces the list it comes from.
    const std::vector<ChecklistItem> kept = note().items;
    store.setChecklist(id, true);
    EXPECT_EQ(note().items, kept) << "the kept lines come back with their ticks";
    EXPECT_TRUE(note().items[1].done);
}

TEST_F(NoteOperationsTest, TextSplitsIntoLines) {
    struct Case {
        const char* name;
        QString text;
        std::vector<QString> lines;
    };
    // CR LF counts as one break and empty pieces are dropped, so the break pair before "d" adds no
    // line. If nothing is left, one empty line stands in, so that the checklist has a line to type
    // in.
    const Case cases[] = {
        {"line feeds", "a\nb", {"a", "b"}},
        {"CR LF and lone CR", "a\r\nb\rc\n\r\nd", {"a", "b", "c", "d"}},
        {"lines are not trimmed", " a \n\tb", {" a ", "\tb"}},
        {"empty text gives one empty line", "", {""}},
        {"only breaks give one empty line", "\n\r\n", {""}},
    };
    for (const Case& c : cases) {
        store.setNotes({});
        const QUuid id = add(c.text);
        store.setChecklist(id, true);
        EXPECT_EQ(lineTexts(), c.lines) << c.name;
        EXPECT_EQ(note().text, c.text) << c.name;
    }
}

// Joining empty lines would give an empty text and lose the title, so the text is left alone. That
// saves only the change of form, hence one save and not two.
TEST_F(NoteOperationsTest, ToTextFormKeepsTheTextWhenAllLinesAreEmpty) {
    const QUuid id = add("Title", {"", ""}, true);
    store.setChecklist(id, false);
    EXPECT_EQ(note().text, "Title");
    EXPECT_FALSE(note().isChecklist);
    EXPECT_EQ(rig.saves(), 1);
}

TEST_F(NoteOperationsTest, SettingTheSameFormStillSaves) {
    const QUuid checklist = add("T", {"a"}, true);
    store.setChecklist(checklist, true);
    // The form is written again but the lines are not split anew from "T", so the existing "a"
    // survives.
    EXPECT_EQ(rig.saves(), 1);
    EXPECT_EQ(lineTexts(), std::vector<QString>{"a"});
    rig.clearRecords();
    const QUuid text = add("plain");
    store.setChecklist(text, false);
    EXPECT_EQ(rig.saves(), 1);
    EXPECT_EQ(note(1).text, "plain");
}

// --- Checklist lines ---

TEST_F(NoteOperationsTest, AddChecklistItemAppendsABlankLineWithoutChangingTheForm) {
    const QUuid id = add("text note");
    store.addChecklistItem(id);
    // Lines can exist on a text note; only setChecklist or adding a file changes the form.
    EXPECT_FALSE(note().isChecklist);
    ASSERT_EQ(note().items.size(), 1u);
    EXPECT_EQ(note().items[0].text, "");
    EXPECT_FALSE(note().items[0].done || note().items[0].iconPath || note().items[0].timerMinutes);
    EXPECT_EQ(rig.saves(), 1);
}

TEST_F(NoteOperationsTest, AddFileItem) {
    const QUuid fresh = add("New note");
    EXPECT_TRUE(store.addFileItem(fresh, "Report", "/home/u/Desktop/report.pdf"));
    // The three changes are the switch to a checklist, the clearing of the default "New note" text
    // and the new line. "Trip" below is a real title and stays, which makes two, and a note that
    // already is a checklist needs only one.
    EXPECT_EQ(rig.saves(), 3);
    EXPECT_TRUE(note().isChecklist);
    EXPECT_EQ(note().text, "");
    ASSERT_EQ(note().items.size(), 1u);
    EXPECT_EQ(note().items[0].text, "Report");
    EXPECT_EQ(note().items[0].iconPath, QString("/home/u/Desktop/report.pdf"));

    rig.clearRecords();
    // The name differs but the path is the same, so it is the path that decides what counts as a
    // duplicate.
    EXPECT_FALSE(store.addFileItem(fresh, "Again", "/home/u/Desktop/report.pdf"));
    EXPECT_EQ(rig.saves(), 0);

    const QUuid titled = add("Trip");
    EXPECT_TRUE(store.addFileItem(titled, "Map", "/m.png"));
    EXPECT_EQ(rig.saves(), 2);
    EXPECT_EQ(note(1).text, "Trip");

    rig.clearRecords();
    EXPECT_TRUE(store.addFileItem(titled, "Tickets", "/t.pdf"));
    EXPECT_EQ(rig.saves(), 1) << "already a checklist";
}

TEST_F(NoteOperationsTest, TogglesFlipOneLine) {
    const QUuid id = add("", {"a", "b"}, true);
    // Lines can be reached by id or by index; both ways flip just the one line, and a second
    // toggle undoes the first.
    store.toggleChecklistItem(id, note().items[1].id);
    EXPECT_TRUE(note().items[1].done);
    store.toggleChecklistItemAt(id, 0);
    EXPECT_TRUE(note().items[0].done);
    store.toggleChecklistItem(id, note().items[1].id);
    EXPECT_FALSE(note().items[1].done);
    EXPECT_EQ(rig.saves(), 3);
}

TEST_F(NoteOperationsTest, RemoveChecklistItemSavesEvenForAnUnknownLine) {
    const QUuid id = add("", {"a", "b", "c"}, true);
    store.removeChecklistItem(id, note().items[1].id);
    EXPECT_EQ(lineTexts(), (std::vector<QString>{"a", "c"}));
    // Once the note is known the save happens whether or not a line matched, unlike the
    // unknown-line cases of the other operations.
    store.removeChecklistItem(id, QUuid::createUuid());
    EXPECT_EQ(lineTexts(), (std::vector<QString>{"a", "c"}));
    EXPECT_EQ(rig.saves(), 2);
}

TEST_F(NoteOperationsTest, ItemTextIsStoredUntrimmedAndTimersAreNotValidated) {
    const QUuid id = add("", {"a"}, true);
    const QUuid line = note().items[0].id;
    store.setItemText(id, line, "  spaced \n");
    EXPECT_EQ(note().items[0].text, "  spaced \n");
    store.setTimerMinutes(id, line, -5);
    // Minutes are stored as given, so code that reads them has to cope with negative values.
    EXPECT_EQ(note().items[0].timerMinutes, -5);
    store.setTimerMinutes(id, line, std::nullopt);
    EXPECT_FALSE(note().items[0].timerMinutes);
    EXPECT_EQ(rig.saves(), 3);
}

// --- Reminders ---

TEST_F(NoteOperationsTest, ReminderLifecycle) {
    const QUuid id = add("call");
    store.setReminder(id, Date{1000});
    // The date and the reset of the due mark are saved one after the other.
    EXPECT_EQ(rig.saves(), 2);
    EXPECT_EQ(note().reminder, Date{1000});
    EXPECT_FALSE(note().reminderDue);

    rig.clearRecords();
    auto fired = store.fireDueReminders(Date{1000});
    ASSERT_EQ(fired.size(), 1u) << "a reminder at exactly now fires";
    EXPECT_TRUE(fired[0].reminderDue);
    // Firing moves the note from having a date to being due, which is why it can't fire again.
    EXPECT_FALSE(fired[0].reminder);
    EXPECT_EQ(store.dueReminderCount(), 1);

    rig.clearRecords();
    store.setReminder(id, std::nullopt);
    EXPECT_EQ(rig.saves(), 1);
    EXPECT_TRUE(note().reminderDue) << "clearing keeps the due mark";

    store.setReminder(id, Date{2000});
    EXPECT_FALSE(note().reminderDue) << "a new date clears the due mark";
    EXPECT_EQ(note().reminder, Date{2000});

    // The date 2000 has passed at 3000, so the note is due again and the dismissal has a mark to
    // clear.
    store.fireDueReminders(Date{3000});
    rig.clearRecords();
    store.dismissReminder(id);
    EXPECT_EQ(rig.saves(), 2);
    EXPECT_FALSE(note().reminderDue || note().reminder);
    EXPECT_EQ(store.dueReminderCount(), 0);
}

TEST_F(NoteOperationsTest, FireDueRemindersFiresOnceAndSavesOnce) {
    const QUuid due1 = add("one");
    add("future");
    const QUuid due2 = add("two");
    store.setReminder(due1, Date{10});
    store.setReminder(store.notes()[1].id, Date{500});
    store.setReminder(due2, Date{99});
    rig.clearRecords();

    // The reminders at 10 and 99 are due at 100 and the one at 500 is not. Fired notes come back
    // in the order of the list.
    auto fired = store.fireDueReminders(Date{100});
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].id, due1);
    EXPECT_EQ(fired[1].id, due2);
    EXPECT_TRUE(fired[0].reminderDue && fired[1].reminderDue);
    // The returned copies show the notes after firing, the same as the store now holds them.
    EXPECT_EQ(fired[0], note(0));
    EXPECT_EQ(note(1).reminder, Date{500});
    // Two notes changed, yet the whole pass is saved once.
    EXPECT_EQ(rig.saves(), 1);
    EXPECT_EQ(store.dueReminderCount(), 2);

    rig.clearRecords();
    EXPECT_TRUE(store.fireDueReminders(Date{100}).empty());
    EXPECT_EQ(rig.saves(), 0);

    // Called without a time, the store asks the injected clock; at 600 only the reminder for 500
    // is left to fire.
    rig.clock.set(Date{600});
    EXPECT_EQ(store.fireDueReminders().size(), 1u) << "at the injected clock's time";
}

TEST_F(NoteOperationsTest, ANonFiniteReminderIsIgnored) {
    const QUuid id = add("x");
    store.setReminder(id, Date{nan});
    // An infinite date would never come due, and neither value can be written as a JSON number, so
    // both calls leave the note unsaved and unchanged.
    store.setReminder(id, Date{inf});
    EXPECT_FALSE(note().reminder);
    EXPECT_EQ(rig.saves(), 0);
}

// --- Light-network links ---

TEST_F(NoteOperationsTest, ToggleManualEdgeIsUnordered) {
    SceneSettingsStore& settings = rig.store->sceneSettings;
    settings.toggleManualEdge("P", "Q");
    ASSERT_EQ(settings.manualNetworkEdges().size(), 1u);
    settings.toggleManualEdge("Q", "P");
    EXPECT_TRUE(settings.manualNetworkEdges().empty());
    // A scene may be linked to itself, and such a link is kept like any other.
    settings.toggleManualEdge("P", "P");
    settings.toggleManualEdge("P", "Q");
    settings.toggleManualEdge("R", "P");
    ASSERT_EQ(settings.manualNetworkEdges().size(), 3u);
    // Removes the link stored as P to Q although the ends are given the other way round. The
    // self-link and the one from R also contain P and must stay, in their old order.
    settings.toggleManualEdge("Q", "P");
    ASSERT_EQ(settings.manualNetworkEdges().size(), 2u);
    EXPECT_EQ(settings.manualNetworkEdges()[0].a, "P");
    EXPECT_EQ(settings.manualNetworkEdges()[0].b, "P");
    EXPECT_EQ(settings.manualNetworkEdges()[1].a, "R");
    // Six toggles, six saves: adding and removing each cost one.
    EXPECT_EQ(rig.saves(), 6);
    // Read back from the stored data, so the removal is known to have reached it and not just the
    // list in memory.
    auto stored = json::decode<std::vector<ManualEdge>>(json::parse(*rig.defaults->data(CustomizationWriter::manualEdgesKey)));
    EXPECT_EQ(stored.size(), 2u);
}

}  // namespace
}  // namespace nb

namespace nb {
namespace {

// The system clipboard adapter reads the application's clipboard (in-process on the
// offscreen platform the tests run on).
TEST(SystemClipboardTest, ReadsPlainTextOfTheApplicationClipboard) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    clipboard->setText("pasted line");
    EXPECT_EQ(Clipboard::system().plainText(), QString("pasted line"));
    clipboard->clear();
    // A cleared clipboard gives no value at all and not an empty string, the same "no text" the
    // store's clipboard add turns down.
    EXPECT_FALSE(Clipboard::system().plainText().has_value());
}

}  // namespace
}  // namespace nb

namespace nb {
namespace {

// Callers pass ids (and texts) straight from the store's own list; the first save of an
// operation replaces that list, so the operation must not read them through the caller's
// reference afterwards (AddressSanitizer reports such a read as a use after free).
TEST_F(NoteOperationsTest, ValuesTakenFromTheStoresOwnListOutliveTheSavesOfAnOperation) {
    add("plan", {}, false);
    // The id is passed by reference into the list, and setReminder saves twice, so the second step
    // would read freed memory if it still used that reference.
    store.setReminder(note().id, Date{800'000'000});
    EXPECT_EQ(note().reminder, Date{800'000'000});
    store.moveNote(note().id, 0.25, 0.75);
    EXPECT_EQ(note().posX, 0.25);
    EXPECT_EQ(note().posY, 0.75);
    store.setChecklist(note().id, true);
    EXPECT_TRUE(note().isChecklist);
    EXPECT_EQ(lineTexts(), std::vector<QString>{"plan"});
    store.setChecklist(note().id, false);
    // Both the id and the line's name come from the note being changed. Switching the form saves
    // first and replaces the list, so the name must have been copied by then. The line "plan" kept
    // from the earlier checklist is why there are two items afterwards.
    store.addFileItem(note().id, note().text, "/home/me/plan.pdf");
    ASSERT_EQ(note().items.size(), 2u);
    EXPECT_EQ(note().items[1].text, "plan");
    EXPECT_EQ(note().items[1].iconPath, "/home/me/plan.pdf");
    // 900,000,000 is later than the reminder set at 800,000,000, so the note is due and the
    // dismissal really has something to do.
    store.fireDueReminders(Date{900'000'000});
    store.dismissReminder(note().id);
    EXPECT_FALSE(note().reminderDue);
    EXPECT_FALSE(note().reminder);
}

}  // namespace
}  // namespace nb
