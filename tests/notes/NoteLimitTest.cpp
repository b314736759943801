// The wall keeps at most CustomizationWriter::notesBound notes. A stored list that long loads; one
// longer is set aside. A full wall refuses every add without writing anything, so that the next
// start still finds every note (a list saved past the bound would be set aside whole).
#include "NotesTestSupport.h"

#include "notes/NoteServices.h"
#include "platform/StoredRecord.h"

#include <gtest/gtest.h>

#include <functional>

namespace nb {
namespace {

using test::StoreRig;

// A notes list is written straight into the rig's stored settings, and then stores are built on
// top of it to see how they treat a list at, above or below the bound. Seeding has to come before
// rig.make(), because the stores read the list when they are built. The records are cleared after
// setup, so that any key written or change posted later belongs to the add under test.
const std::size_t bound = CustomizationWriter::notesBound.items;

std::vector<WallNote> textNotes(std::size_t count) {
    std::vector<WallNote> notes(count);
    for (std::size_t i = 0; i < count; ++i) notes[i].text = QStringLiteral("note %1").arg(i);
    return notes;
}

void seedNotes(StoreRig& rig, std::size_t count) {
    // This goes past the store on purpose: the store refuses to grow beyond the bound, so it could
    // not produce the list that is one too long.
    rig.defaults->set(CustomizationWriter::notesKey, *encodeNotes(textNotes(count)));
}

TEST(NoteLimitTest, AListAtTheBoundLoadsAndALongerOneIsSetAside) {
    for (const std::size_t count : {bound, bound + 1}) {
        SCOPED_TRACE(count);
        StoreRig rig;
        seedNotes(rig, count);
        // Taken before the stores are built, so the last check can show that loading leaves the
        // original bytes alone, whether the list was accepted or set aside.
        const QByteArray stored = *rig.defaults->data(CustomizationWriter::notesKey);
        const bool kept = count <= bound;
        EXPECT_EQ(rig.make().notes.notes().size(), kept ? count : 0u);
        // A copy under the corrupt key exists exactly when the list was refused.
        EXPECT_EQ(rig.defaults->data(stored::corruptKey(CustomizationWriter::notesKey)).has_value(), !kept);
        EXPECT_EQ(rig.defaults->data(CustomizationWriter::notesKey), stored);
    }
}

TEST(NoteLimitTest, AFullWallRefusesEveryAddAndKeepsItsNotesForTheNextStart) {
    const std::pair<const char*, std::function<bool(NoteStore&)>> adds[] = {
        {"addNote", [](NoteStore& s) { return s.addNote(0.5, 0.5); }},
        {"addNoteFromClipboard", [](NoteStore& s) { return s.addNoteFromClipboard(); }},
        {"setNotes with one more", [](NoteStore& s) {
             std::vector<WallNote> notes = s.notes();
             notes.emplace_back();
             return s.setNotes(std::move(notes));
         }},
    };
    for (const auto& [name, add] : adds) {
        SCOPED_TRACE(name);
        StoreRig rig;
        seedNotes(rig, bound);
        NoteStore& store = rig.make().notes;
        // With real text on the clipboard a refusal can only come from the full wall; an empty
        // clipboard would return false as well.
        FixedClipboard clipboard(QStringLiteral("pasted"));
        store.setClipboard(&clipboard);
        ASSERT_TRUE(store.isFull());
        rig.clearRecords();

        EXPECT_FALSE(add(store));
        EXPECT_EQ(store.notes().size(), bound);
        EXPECT_TRUE(rig.writtenKeys.empty());
        EXPECT_TRUE(rig.posted().empty());

        // A second set of stores on the same settings reads what a restart would read.
        const CustomizationStores next(*rig.defaults, rig.clock, rig.hub);  // the next start
        EXPECT_EQ(next.notes.notes().size(), bound);
        EXPECT_FALSE(rig.defaults->data(stored::corruptKey(CustomizationWriter::notesKey)));
    }
}

TEST(NoteLimitTest, AFullWallStillTakesChangesAndAddsOnceANoteIsGone) {
    StoreRig rig;
    seedNotes(rig, bound);
    NoteStore& store = rig.make().notes;
    // Held as a copy, because the edit and the deletion that follow change the list the id comes
    // from.
    const QUuid first = store.notes().front().id;
    // Changing a note doesn't raise the count, so the bound must not block it.
    store.setNoteText(first, QStringLiteral("changed"));
    EXPECT_EQ(store.notes().front().text, QStringLiteral("changed"));
    store.deleteNote(first);
    EXPECT_FALSE(store.isFull());
    EXPECT_TRUE(store.addNote());
    EXPECT_EQ(store.notes().size(), bound);
    // The add before this one took the only free place, so the wall is full again.
    EXPECT_FALSE(store.addNote());
}

}  // namespace
}  // namespace nb
