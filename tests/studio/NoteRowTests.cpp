// A note row's model: what it shows of a note (quest line, progress, placement, reminder) and the
// edits it writes, each through the stores.
#include "NotesSheetRig.h"
#include "studio/NoteRow.h"

#include <gtest/gtest.h>

namespace {

using Kind = nb::NoteQuestLine::Kind;
using nb::ChecklistItem;
using nb::NoteRowActions;
using nb::ReminderState;
using nb::WallNote;
using nb::test::NotesSheetRig;

// Each test puts notes into the rig's store, edits them through the actions and builds the row
// state again from the store, so a pass shows that the edit was really written. The stores, the
// hub and the realm hooks all belong to one rig, which must be declared first because the actions
// and the recorder are built from it. The recorder keeps posts of two kinds only: saved
// customization and requests to focus a scene. Tests that count posts clear it after their setup.
class NoteRowTest : public ::testing::Test {
protected:
    NotesSheetRig rig;
    NoteRowActions actions{rig.notes, rig.quests, rig.services.hub, rig.services.clock, rig.realm};
    nb::test::HubRecorder posts{rig.services.hub, nb::notify::customizationChanged, nb::notify::focusScene};

    // Looks the note up afresh on each call, so a state returned earlier doesn't follow later
    // edits. An unknown id fails the test but doesn't stop it: the caller goes on with a default
    // state.
    nb::NoteRowState row(QUuid id) const {
        for (const WallNote& n : rig.notes.notes())
            if (n.id == id) return nb::noteRowState(n, rig.quests, rig.realm);
        ADD_FAILURE() << "no note";
        return {};
    }
    // Counts writes by the change posts seen since the last posts.clear().
    int saves() const { return int(posts.names().count(nb::notify::customizationChanged.name)); }
};

ChecklistItem item(const char* text, bool done = false) { return ChecklistItem(QString::fromUtf8(text), done); }

// Four of the cases read NotBound and differ only in whether a press binds, so each case checks
// the kind first and then presses. A press is refused when there are items with text and all of
// them are ticked; a list with no text at all still binds.
TEST_F(NoteRowTest, TheQuestLineTakesTheFirstStateThatHolds) {
    struct Case {
        const char* name;
        std::vector<ChecklistItem> items;
        std::optional<QString> systemKind;
        bool bindFirst;
        Kind expected;
        bool pressBinds;
    };
    const std::vector<Case> cases{
        {"an open list", {item("a"), item("b", true)}, {}, false, Kind::NotBound, true},
        {"a list without item text can be bound", {item("")}, {}, false, Kind::NotBound, true},
        {"every item with text ticked", {item("a", true), item("")}, {}, false, Kind::NotBound, false},
        {"today's schedule", {item("a")}, nb::noteKind::todaySchedule, false, Kind::NotBound, false},
        {"a shelved list, even when bound", {item("a")}, nb::noteKind::automated, true, Kind::OnShelf, false},
        {"a bound list", {item("a")}, {}, true, Kind::Bound, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WallNote note = NotesSheetRig::checklist(c.items);
        // Both branches add the note, so it is the last one in the store when its systemKind is
        // set below. Binding has to come first here: the shelved case needs a quest that already
        // exists when the note turns into a shelved one, to show that OnShelf wins over Bound.
        if (c.bindFirst) ASSERT_TRUE(rig.quests.bind(rig.add(note)));  // bound while still a plain list
        else rig.add(note);
        if (c.systemKind) {
            std::vector<WallNote> all = rig.notes.notes();
            all.back().systemKind = c.systemKind;
            rig.notes.setNotes(all);
        }
        EXPECT_EQ(row(note.id).quest.kind, c.expected);
        // Quests bound by earlier cases stay in the shared rig, so the count is taken just before
        // the press and compared with that, not with a fixed number.
        const std::size_t quests = rig.quests.active().size();
        actions.makeQuest(note.id);
        EXPECT_EQ(rig.quests.active().size(), quests + (c.pressBinds ? 1 : 0));
    }
}

// The expected texts come from the map the quest was given, whichever that is. The scene number is
// the lower end of the maps range plus the map's index, so index 2 gives lower + 2.
TEST_F(NoteRowTest, MakingAQuestSpeaksTheMapsGreetingShowsTheLedgerAndNamesThePlace) {
    const QUuid id = rig.add(NotesSheetRig::checklist({item("Water the garden"), item("Fix the gate")}));
    actions.makeQuest(id);
    const std::optional<nb::Quest> quest = rig.quests.questForNote(id);
    ASSERT_TRUE(quest);
    const nb::WakeMapSpec& map = nb::Wakelands::maps()[std::size_t(quest->mapIndex)];
    EXPECT_EQ(rig.spoken, QStringList{map.prompts.start});
    EXPECT_EQ(rig.ledgerShown, 1);

    const nb::NoteQuestLine line = row(id).quest;
    EXPECT_EQ(line.kind, Kind::Bound);
    EXPECT_EQ(line.scene, nb::realmScenes::maps.lower + quest->mapIndex);
    EXPECT_EQ(line.place, map.name);

    actions.makeQuest(id);
    EXPECT_EQ(rig.spoken.size(), 1) << "a bound note is refused, silently";
    EXPECT_EQ(rig.ledgerShown, 1);

    // Asserting the single focus post first makes sure that there is a last post to read; its
    // value must be the same scene number that the row shows.
    actions.next(id);
    ASSERT_EQ(posts.names().count(nb::notify::focusScene.name), 1);
    EXPECT_EQ(posts.posts().back().second.toInt(), line.scene);
}

// In the third case the ticked item without text counts neither as done nor towards the total,
// which gives 1/2 and not 2/3. With no text in any item the progress is empty and the list isn't
// complete.
TEST_F(NoteRowTest, ProgressCountsOnlyItemsWithText) {
    struct Case {
        std::vector<ChecklistItem> items;
        QString progress;
        bool complete;
    };
    const std::vector<Case> cases{
        {{}, {}, false},
        {{item(""), item("")}, {}, false},
        {{item("a", true), item("b"), item("", true)}, QStringLiteral("1/2 done"), false},
        {{item("a", true), item("b", true), item("c", true)}, QStringLiteral("3/3 done"), true},
    };
    for (const Case& c : cases) {
        const nb::NoteRowState s = row(rig.add(NotesSheetRig::checklist(c.items)));
        EXPECT_EQ(s.progress, c.progress);
        EXPECT_EQ(s.progressComplete, c.complete);
    }
}

TEST_F(NoteRowTest, TheTextIsWrittenAsTypedAndThePlaceholderFollowsTheForm) {
    const QUuid id = rig.add(NotesSheetRig::text(QStringLiteral("x")));
    EXPECT_EQ(row(id).placeholder, QStringLiteral("Note text"));
    actions.setText(id, QStringLiteral("hello "));
    EXPECT_EQ(rig.first().text, QStringLiteral("hello ")) << "never trimmed while typing";
    actions.setText(id, QString());
    // This stops the test if the note is gone, since the later lines look it up again.
    ASSERT_EQ(rig.notes.notes().size(), 1u) << "an emptied field keeps its note";
    actions.setChecklist(id, true);
    EXPECT_EQ(row(id).placeholder, QStringLiteral("List title (optional)"));
}

// The item keeps its id through text edits and ticking. Once it is removed, asking for its text
// gives an empty string and no failure, so a field still holding the old id can go on asking.
TEST_F(NoteRowTest, ItemEditsGoThroughTheStoreAndARemovedItemReadsEmpty) {
    const QUuid id = rig.add(NotesSheetRig::checklist({item("a")}));
    const QUuid line = rig.first().items.front().id;
    actions.setItemText(id, line, QStringLiteral("ab"));
    EXPECT_EQ(actions.itemText(id, line), QStringLiteral("ab"));
    actions.toggleItem(id, line);
    EXPECT_TRUE(row(id).items.front().done);
    actions.removeItem(id, line);
    EXPECT_EQ(actions.itemText(id, line), QString());
    actions.addItem(id);
    EXPECT_EQ(row(id).items.size(), 1u);
}

// The notes' change posts are counted from a cleared recorder, so the save made by adding the note
// stays out of the three.
TEST_F(NoteRowTest, ACellClearsTheFreeSpotInThreeWritesAlsoOnTheSameSlot) {
    WallNote dragged = NotesSheetRig::text(QStringLiteral("moved"));
    dragged.posX = 0.3;
    dragged.posY = 0.7;
    const QUuid id = rig.add(dragged);
    EXPECT_TRUE(row(id).customSpot);
    EXPECT_EQ(row(id).litSlot, -1) << "no cell is lit while the note has a spot of its own";
    posts.clear();
    actions.pickSlot(id, 4);  // the slot it already had
    EXPECT_EQ(saves(), 3);
    EXPECT_FALSE(row(id).customSpot);
    EXPECT_EQ(row(id).litSlot, 4);
    actions.pickSlot(id, 8);
    EXPECT_EQ(rig.first().slot, 8);
}

TEST_F(NoteRowTest, TheReminderPassesThroughItsThreeStates) {
    const QUuid id = rig.add(NotesSheetRig::text(QStringLiteral("call")));
    EXPECT_EQ(row(id).reminder, ReminderState::None);
    actions.setReminderOn(id, true);
    EXPECT_EQ(row(id).reminder, ReminderState::Pending);
    EXPECT_EQ(row(id).reminderDate, rig.services.clock.now() + 3600);
    actions.setReminderOn(id, false);
    EXPECT_EQ(row(id).reminder, ReminderState::None);

    // Setting a date needs no call to setReminderOn first. A date in the past becomes Due when
    // fireDueReminders runs with a later time, here 60 past the date.
    actions.setReminderDate(id, rig.services.clock.now() - 60);
    rig.notes.fireDueReminders(rig.services.clock.now());
    EXPECT_EQ(row(id).reminder, ReminderState::Due);
    EXPECT_TRUE(row(id).due) << "the frame is drawn on the accent";
    actions.dismissReminder(id);
    EXPECT_EQ(row(id).reminder, ReminderState::None);
    EXPECT_FALSE(row(id).due);
}

// The store holds another note, so an edit that fell back to some existing note would show up as a
// save. The empty recorder also covers next(), which would post a scene and not a save.
TEST_F(NoteRowTest, EditsOfAGoneNoteChangeNothing) {
    const QUuid gone = QUuid::createUuid();
    rig.add(NotesSheetRig::text(QStringLiteral("stays")));
    posts.clear();
    actions.setText(gone, QStringLiteral("x"));
    actions.pickSlot(gone, 1);
    actions.setColor(gone, 2);
    actions.makeQuest(gone);
    actions.next(gone);
    EXPECT_EQ(saves(), 0);
    EXPECT_TRUE(posts.posts().empty());
}

}  // namespace
