// The sheet's model: suggestions loaded when the Notes tab comes on screen, pinned or dismissed one
// card at a time; "Add Note" appends; the empty-state text only without notes and suggestions; a
// full wall's refusal in the notice.
#include "NotesSheetRig.h"

#include <gtest/gtest.h>

namespace {

using nb::NotesSheet;
using nb::test::NotesSheetRig;

// Runs the sheet's model over the rig's real stores: a text added to the planner's week comes back
// from the suggestion engine as a card, and pinning or adding writes to the note store. The sheet
// loads its cards when it is built, so a test that needs cards calls suggest() before constructing
// it. Results are read from two sides, the sheet's current state and the rig's stores.
class NotesSheetTest : public ::testing::Test {
protected:
    NotesSheetRig rig;
    void suggest(const QString& text) { rig.planner.addItem(nb::DumpHorizon::Week, text); }
    QStringList cards(const NotesSheet& sheet) const {
        QStringList texts;
        for (const nb::WallNoteSuggestion& s : sheet.state().current().suggestions) texts << s.text;
        return texts;
    }
};

// Each block builds its own sheet, because the second must load the suggestion added between them.
// The flag then goes from false to true with the last card dismissed, and back to false with the
// first note.
TEST_F(NotesSheetTest, TheEmptyTextShowsOnlyWithoutNotesAndSuggestions) {
    {
        NotesSheet sheet(rig.sheet());
        EXPECT_TRUE(sheet.state().current().showsEmptyText);
    }
    suggest(QStringLiteral("Renew the passport"));
    {
        NotesSheet sheet(rig.sheet());
        EXPECT_FALSE(sheet.state().current().showsEmptyText) << "the suggestions stand alone";
        sheet.dismiss(sheet.state().current().suggestions.front().id);
        EXPECT_TRUE(sheet.state().current().showsEmptyText) << "the last card gone";
        sheet.addNote();
        EXPECT_FALSE(sheet.state().current().showsEmptyText);
    }
}

// Two suggestions are needed to show that pinning takes away one card and leaves the other. The
// note already in the store shows that the pinned one goes to the end.
TEST_F(NotesSheetTest, PinningAddsTheNoteAtTheEndAndTheReloadLeavesItsTextOut) {
    rig.add(NotesSheetRig::text(QStringLiteral("Drink water")));
    suggest(QStringLiteral("Renew the passport"));
    suggest(QStringLiteral("Call the bank"));
    NotesSheet sheet(rig.sheet());
    ASSERT_EQ(cards(sheet), (QStringList{QStringLiteral("Renew the passport"), QStringLiteral("Call the bank")}));

    sheet.pin(sheet.state().current().suggestions.front().id);
    EXPECT_EQ(cards(sheet), QStringList{QStringLiteral("Call the bank")});
    ASSERT_EQ(rig.notes.notes().size(), 2u);
    EXPECT_EQ(rig.notes.notes().back().text, QStringLiteral("Renew the passport"));

    sheet.setTab(NotesSheet::State::SceneStudio);
    EXPECT_EQ(cards(sheet), QStringList{QStringLiteral("Call the bank")}) << "Scene Studio reloads nothing";
    // Coming back to Notes loads the cards again. The planner still holds both texts, so the
    // pinned one has to be left out because a note now carries it.
    sheet.setTab(NotesSheet::State::Notes);
    EXPECT_EQ(cards(sheet), QStringList{QStringLiteral("Call the bank")}) << "the pinned text is a note now";
}

// The planner item is still there when the tab is left and entered again, so the dismissal itself
// must outlast the reload. It also writes no note.
TEST_F(NotesSheetTest, ADismissedSuggestionStaysAwayAfterAReload) {
    suggest(QStringLiteral("Renew the passport"));
    NotesSheet sheet(rig.sheet());
    sheet.dismiss(sheet.state().current().suggestions.front().id);
    EXPECT_TRUE(cards(sheet).isEmpty());
    EXPECT_TRUE(rig.notes.notes().empty());
    sheet.setTab(1);
    sheet.setTab(0);
    EXPECT_TRUE(cards(sheet).isEmpty());
}

TEST_F(NotesSheetTest, AddNoteTwiceAppendsTwoNewNotesWithTheirOwnIds) {
    rig.add(NotesSheetRig::text(QStringLiteral("First")));
    NotesSheet sheet(rig.sheet());
    sheet.addNote();
    sheet.addNote();
    const std::vector<nb::WallNote>& notes = rig.notes.notes();
    ASSERT_EQ(notes.size(), 3u);
    // Index 0 is the note that was there before; the two added ones follow it.
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(notes[i].text, QStringLiteral("New note"));
        EXPECT_EQ(notes[i].slot, 4);
        EXPECT_EQ(notes[i].size, 1);
        EXPECT_FALSE(notes[i].isChecklist);
    }
    EXPECT_NE(notes[1].id, notes[2].id);
}

TEST_F(NotesSheetTest, AFullWallRefusesAddAndPinAndTheNoticeSaysSo) {
    suggest(QStringLiteral("Renew the passport"));
    // Fills the wall exactly to its bound by copying a single note, so the copies start out with
    // the same id and can't be told apart by it.
    rig.notes.setNotes(std::vector<nb::WallNote>(nb::CustomizationWriter::notesBound.items, NotesSheetRig::text(QStringLiteral("x"))));
    NotesSheet sheet(rig.sheet());
    EXPECT_TRUE(sheet.state().current().notice.isEmpty());

    EXPECT_FALSE(sheet.addNote());
    EXPECT_EQ(sheet.state().current().notice, nb::NoteStore::fullNotice);
    // The id is kept for the second try below: a refused pin leaves the card in place under the
    // same id.
    const QUuid card = sheet.state().current().suggestions.front().id;
    sheet.pin(card);
    EXPECT_EQ(cards(sheet), QStringList{QStringLiteral("Renew the passport")}) << "the card stays to pin later";
    EXPECT_EQ(rig.notes.notes().size(), nb::CustomizationWriter::notesBound.items);

    // With room again, the notice goes with the next add.
    rig.notes.deleteNote(rig.notes.notes().front().id);
    sheet.pin(card);
    EXPECT_TRUE(sheet.state().current().notice.isEmpty());
    EXPECT_EQ(rig.notes.notes().back().text, QStringLiteral("Renew the passport"));
}

// A tab number with no tab of its own, such as 7, is accepted and falls to Scene Studio; a new
// sheet starts on Notes.
TEST_F(NotesSheetTest, AnyTabOtherThanNotesShowsSceneStudio) {
    NotesSheet sheet(rig.sheet());
    EXPECT_FALSE(sheet.state().current().showsSceneStudio());
    sheet.setTab(7);
    EXPECT_TRUE(sheet.state().current().showsSceneStudio());
}

}  // namespace
