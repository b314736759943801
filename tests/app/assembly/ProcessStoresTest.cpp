// The composition root on the test services: every link between the stores shown by what it does.

#include "app/assembly/ProcessStores.h"

#include "notes/NoteLayout.h"
#include "realm/QuestDirectorMemory.h"
#include "scenes/catalogue/SceneNumbers.h"
#include "sound/FakeSpeech.h"
#include "support/ServiceRig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nb {
namespace {

// Keeps the names in the order they were rung, so a test can tell which sound was asked for and
// also that it came just once.
class RecordingBell : public RealmSounds {
public:
    QStringList rung;
    void play(const QString& name) override { rung << name; }
};

// Only setQuestBuffer leaves a trace. The other overrides return fixed values or ignore what they
// are given, so the count is all a test can learn from this target.
class CountingTarget : public QuestRenderTarget {
public:
    int buffers = 0;
    void setQuestBuffer(const QuestBuffer&) override { ++buffers; }
    float journeyMotion() const override { return 1.0f; }
    void setJourneyMotion(float) override {}
    int displayedSceneIndex() const override { return -1; }
};

class ProcessStoresTest : public ::testing::Test, public test::ServiceRig {
protected:
    TempDir folders;
    VdirCalendarStore calendar{folders.file(QStringLiteral("calendars")), clock, dates, MainQueue::shared()};
    FixedClipboard clipboard;
    RecordingBell bell;
    ProcessStores stores{ProcessStores::Services{*defaults, clock, dates, hub, queue, calendar,
                                                 std::make_shared<soundtest::FakeSpeech>(), clipboard, bell}};

    // A checklist note with the tasks, added through the notes store.
    QUuid addList(const QString& title, const QStringList& tasks) {
        WallNote note;
        note.text = title;
        note.isChecklist = true;
        for (const QString& t : tasks) note.items.emplace_back(t, false);
        // setNotes takes the complete list, so the present notes are copied and the new one is put
        // at the end. Passing the new note alone would lose the others.
        std::vector<WallNote> all = stores.notes.notes();
        all.push_back(note);
        stores.notes.setNotes(std::move(all));
        return note.id;
    }
    // Throws for an unknown id, which makes a wrong id fail the test at once. The result is a
    // reference, so read it straight away and do not keep it across a change to the notes.
    const WallNote& note(QUuid id) const {
        for (const WallNote& n : stores.notes.notes())
            if (n.id == id) return n;
        throw std::runtime_error("no such note");
    }
};

TEST_F(ProcessStoresTest, ANoteBoundAsAQuestHidesWhileItsQuestSceneShows) {
    const QUuid list = addList(QStringLiteral("Trip"), {QStringLiteral("pack")});
    const std::optional<Quest> quest = stores.quests.bind(list);
    ASSERT_TRUE(quest);

    const std::vector<ActiveQuestNote> active = stores.notes.activeQuests();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].noteID, list);
    const int questScene = active[0].scene();
    EXPECT_FALSE(NoteVisibility::showsOnDesktop(note(list), questScene, active));
    // Scene 40 is not the quest's scene, so the same note shows there: being bound is not enough
    // to hide it, the displayed scene has to match as well.
    EXPECT_TRUE(NoteVisibility::showsOnDesktop(note(list), 40, active));
}

TEST_F(ProcessStoresTest, MannaPaidCountsForTheRunningCampaign) {
    stores.campaigns.startCampaign(0, 1, {}, {}, {});
    // The amount paid is returned, and the campaign must have gained the same amount although the
    // test never tells it of the award. That shows the link between the two stores.
    EXPECT_EQ(stores.manna.awardNoDeadline(QUuid::createUuid(), clock.now()), MannaStore::noDeadlineBase);
    EXPECT_EQ(stores.campaigns.current()->mannaEarned, MannaStore::noDeadlineBase);
}

TEST_F(ProcessStoresTest, StageQuestsAreRecordedByTheCampaignAndRetiredWithIt) {
    stores.campaigns.startCampaign(0, 1, {}, {}, {});
    const std::optional<Quest> stage = stores.quests.bindStage(addList(QStringLiteral("Stage"), {QStringLiteral("a")}), 0);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stores.campaigns.stageQuestID(0), stage->id);

    // Starting another campaign is what retires the stage quest. The quest is not removed: it can
    // still be looked up by its id, with `retired` set.
    stores.campaigns.startCampaign(0, 2, {}, {}, {});  // the first one goes to the archive
    EXPECT_TRUE(stores.quests.quest(stage->id)->retired);
}

TEST_F(ProcessStoresTest, DeletingTheTodayNoteSwitchesThePlannersPinOff) {
    WallNote today;
    today.text = QStringLiteral("Today");
    today.systemKind = noteKind::todaySchedule;
    stores.notes.setNotes({today});
    // Checked before the deletion, so that the false below can only come from deleting the note.
    ASSERT_TRUE(stores.planner.autoPinToday());

    stores.notes.deleteNote(today.id);
    EXPECT_FALSE(stores.planner.autoPinToday());
    EXPECT_TRUE(stores.notes.notes().empty());
}

TEST_F(ProcessStoresTest, ANoteIsPastedFromTheSuppliedClipboard) {
    // The spaces at both ends show that the text is trimmed on its way into the note.
    clipboard.setText(QStringLiteral("  Call the bank  "));
    ASSERT_TRUE(stores.notes.addNoteFromClipboard());
    EXPECT_EQ(stores.notes.notes().back().text, QStringLiteral("Call the bank"));
}

TEST_F(ProcessStoresTest, TheDirectorStartsThroughItsLinkAndRingsTheSuppliedBell) {
    defaults->set(DirectorMemory::introKey, true);
    defaults->set(DirectorMemory::soundsKey, true);
    QStringList spoken;
    QuestDirectorHooks hooks;
    hooks.showBanner = [&](const QString& text, const BannerActions&) { spoken << text; };
    CountingTarget screen;
    int scene = 40;
    hooks.renderers = [&] { return std::vector<QuestRenderTarget*>{&screen}; };
    // The hook reads the variable each time it is called, so assigning `scene` below is enough to
    // change what the director sees.
    hooks.displayedScene = [&] { return scene; };
    stores.questDirector().setHooks(std::move(hooks));
    stores.questDirector().start();

    // The controller asks for the quest buffer when a realm scene comes up.
    scene = realmScenes::maps.lower;
    stores.questDirector().refreshBuffers();
    EXPECT_EQ(screen.buffers, 1);

    // A tick of a bound list is paid and spoken: the director watches the stores.
    const QUuid list = addList(QStringLiteral("Focus"), {QStringLiteral("write"), QStringLiteral("edit")});
    ASSERT_TRUE(stores.quests.bind(list));
    // Ticks the second task and leaves the first one open, because the time-box below runs on that
    // one.
    stores.notes.toggleChecklistItem(list, note(list).items[1].id);
    EXPECT_EQ(stores.manna.ledger().lifetime, MannaStore::noDeadlineBase);
    EXPECT_EQ(spoken.size(), 1);

    // A time-box that runs out rings the bell the process supplied.
    const QUuid task = note(list).items[0].id;
    stores.notes.setTimerMinutes(list, task, 25);
    stores.quests.startTimer(list, task);
    // Two times have to move. The timer is measured on `clock`, which advances by 25 × 60 = 1500
    // seconds; the director's check runs from `queue`, which then advances by one check interval.
    // Moving only one of them would not ring the bell.
    clock.advance(25 * 60);
    queue.advance(QuestDirector::timerCheckSeconds);
    EXPECT_EQ(bell.rung, QStringList{QStringLiteral("Glass")});
    ASSERT_FALSE(spoken.isEmpty());
    EXPECT_EQ(spoken.back(), QStringLiteral("Time's up on “write”."));
}

}  // namespace
}  // namespace nb
