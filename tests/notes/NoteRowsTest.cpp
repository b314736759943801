// The notes' row announcements: each operation names exactly the notes, and the checklist lines
// of a note, that it added, changed or removed.
#include "NotesTestSupport.h"

#include "support/RowRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace nb {
namespace {

using Rows = RowChanges<QUuid>;
using LineRows = std::pair<QUuid, Rows>;

WallNote textNote(const QString& text) {
    WallNote n;
    n.text = text;
    return n;
}

// Starts every test with the notes a, b and c, in that order, already stored. Members are
// initialized in declaration order, which matters here: store refers into rig, x and y are read
// from b, and the recorder connects to store.
struct NoteRowsTest : ::testing::Test {
    test::StoreRig rig;
    // Calling rig.make() again would replace the stores and leave this reference dangling.
    NoteStore& store = rig.make().notes;
    // A text note, a checklist of two lines and a text note with a reminder.
    WallNote a = textNote("alpha");
    WallNote b = [] {
        WallNote n = textNote("list");
        n.isChecklist = true;
        n.items = {ChecklistItem("x", false), ChecklistItem("y", false)};
        return n;
    }();
    WallNote c = textNote("gamma");
    QUuid x = b.items[0].id, y = b.items[1].id;

    test::RowRecorder<QUuid> notes{&store, &NoteStore::noteRowsChanged};
    std::vector<LineRows> lines;

    void SetUp() override {
        a.reminder = Date{100};
        c.reminder = Date{200};
        // This assignment is itself announced, so its rows are taken off the recorder. The line
        // recorder is connected only afterwards, and clearRecords sets the save count back to
        // zero.
        store.setNotes({a, b, c});
        notes.take();
        QObject::connect(&store, &NoteStore::checklistRowsChanged, &notes.receiver,
                         [this](QUuid note, const Rows& items) { lines.emplace_back(note, items); });
        rig.clearRecords();
    }
};

TEST_F(NoteRowsTest, EachOperationNamesOnlyWhatItChanged) {
    struct Case {
        const char* name;
        std::function<void()> op;
        std::vector<Rows> notes;
        std::vector<LineRows> lines;
    };
    // Rows read as added, changed, removed and reordered. A changed line also marks its note as
    // changed, as in ticking x: {b} among the notes, {x} among the lines of b. Deleting b names no
    // lines, and two reminders due by 500 share one announcement.
    const Case cases[] = {
        {"edit a text", [&] { store.setNoteText(a.id, "new"); }, {{{}, {a.id}, {}, false}}, {}},
        {"empty a text note", [&] { store.setNoteText(a.id, "  "); }, {{{}, {}, {a.id}, false}}, {}},
        {"delete", [&] { store.deleteNote(b.id); }, {{{}, {}, {b.id}, false}}, {}},
        {"tick a line", [&] { store.toggleChecklistItem(b.id, x); }, {{{}, {b.id}, {}, false}},
         {{b.id, {{}, {x}, {}, false}}}},
        {"remove a line", [&] { store.removeChecklistItem(b.id, y); }, {{{}, {b.id}, {}, false}},
         {{b.id, {{}, {}, {y}, false}}}},
        {"move each coordinate (two saves)", [&] { store.moveNote(c.id, 0.2, 0.3); },
         {{{}, {c.id}, {}, false}, {{}, {c.id}, {}, false}}, {}},
        {"reorder", [&] { store.setNotes({c, a, b}); }, {{{}, {}, {}, true}}, {}},
        {"reorder the lines", [&] {
             // The copy keeps the ids of the note and its lines, so the swap counts as a reorder
             // and not as lines removed and added.
             WallNote swapped = b;
             std::swap(swapped.items[0], swapped.items[1]);
             store.setNotes({a, swapped, c});
         },
         {{{}, {b.id}, {}, false}}, {{b.id, {{}, {}, {}, true}}}},
        {"fire the reminders of two notes", [&] { store.fireDueReminders(Date{500}); },
         {{{}, {a.id, c.id}, {}, false}}, {}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        cs.op();
        EXPECT_EQ(notes.take(), cs.notes);
        EXPECT_EQ(std::exchange(lines, {}), cs.lines);
        // Puts the starting notes back for the next case; the announcements this causes are then
        // dropped.
        store.setNotes({a, b, c});
        notes.take();
        lines.clear();
    }
}

TEST_F(NoteRowsTest, NewNotesAndLinesAreAnnouncedAsAdded) {
    store.addNote(0.5, 0.5);
    // The store creates the id, so it can only be read after the call, from the end of the list.
    const QUuid added = store.notes().back().id;
    EXPECT_EQ(notes.take(), (std::vector<Rows>{{{added}, {}, {}, false}}));

    store.addChecklistItem(b.id);
    const QUuid line = store.notes()[1].items.back().id;
    EXPECT_EQ(notes.take(), (std::vector<Rows>{{{}, {b.id}, {}, false}}));
    EXPECT_EQ(lines, (std::vector<LineRows>{{b.id, {{line}, {}, {}, false}}}));
}

TEST_F(NoteRowsTest, AnUnchangedAssignmentSavesButAnnouncesNoRow) {
    store.setItemText(b.id, x, "x");
    store.setNotes(store.notes());
    EXPECT_TRUE(notes.take().empty());
    EXPECT_TRUE(lines.empty());
    // The coarse notices stay as callers know them.
    EXPECT_EQ(rig.saves(), 2);
}

TEST_F(NoteRowsTest, AnObserverThatChangesTheNotesAgainGetsItsOwnAnnouncement) {
    bool once = false;
    QObject::connect(&store, &NoteStore::noteRowsChanged, &notes.receiver, [&] {
        // deleteNote emits this same signal, so the guard is set before the call to stop the
        // observer from running it again.
        if (!std::exchange(once, true)) store.deleteNote(b.id);
    });
    store.toggleChecklistItem(b.id, x);
    // The tick's lines are those of the note as the tick left it, although it is gone by then.
    EXPECT_EQ(notes.take(), (std::vector<Rows>{{{}, {b.id}, {}, false}, {{}, {}, {b.id}, false}}));
    EXPECT_EQ(lines, (std::vector<LineRows>{{b.id, {{}, {x}, {}, false}}}));
}

}  // namespace
}  // namespace nb
