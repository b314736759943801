// The quest director's answer to ticks: payment, celebration, lines, quest folding, the deadline
// outcome, campaign checkpoints, stages and the final gate.

#include "DirectorFixture.h"

#include "realm/RealmMaps.h"

namespace nb {
namespace {

using test::DirectorTest;

// The place a realm scene shows.
const WakeMapSpec& specOf(int scene) {
    // The offset from the range's lower end is the index, so the first place reads stages()[0]. A
    // scene outside the places range is taken for a Wakelands map below.
    if (realmScenes::places.contains(scene)) return WizardRealm::stages().at(std::size_t(scene - realmScenes::places.lower));
    // A scene under maps.lower would turn into a huge index once cast to size_t, so callers pass
    // realm scenes alone.
    return Wakelands::maps().at(std::size_t(scene - realmScenes::maps.lower));
}

// Follows one two-task quest from its first tick to its completion: pay, line, change of scene,
// the celebration's clock and the way back. Later tests vary single parts of this path.
TEST_F(DirectorTest, ATickPaysSpeaksAndMovesTheTravellerAlong) {
    const QUuid list = addList(QStringLiteral("Groceries"), {QStringLiteral("milk"), QStringLiteral("bread")});
    const Quest q = bind(list);
    // The wallpaper starts on the place where the quest already stands, so the scene shown after
    // the tick must come from the traveller's step and not from a first move to the quest.
    const int home = quests.journey(q).scene;
    scene = home;
    start();
    run(1);
    ASSERT_TRUE(spoken.empty());

    tick(list, 0);  // the note overlay's tick goes through the settings store
    EXPECT_EQ(manna.ledger().lifetime, 12) << "the deadline-less base";
    EXPECT_TRUE(quests.tickDates().count(q.id));
    EXPECT_EQ(quest(q.id).lastCelebrated, 1);

    // The quest is read again by id because q is a copy made at binding and still holds the
    // progress from before the tick.
    const int next = quests.journey(quest(q.id)).scene;
    EXPECT_NE(next, home) << "each task is one place along the route";
    EXPECT_EQ(shownScenes, std::vector<int>{next}) << "the celebration goes to the traveller's place";
    EXPECT_EQ(texts(), QStringList{specOf(next).prompts.mid}) << "1 of 2 is half way";

    // Both screens are checked, since a tick has to reach the buffer of each one. celebrateT
    // counts from 0 at the tick and reads -1 when no celebration runs.
    for (const test::FakeTarget* screen : {&screenA, &screenB}) {
        EXPECT_EQ(screen->buffer[questword::mapActive], 1.0f);
        EXPECT_EQ(screen->buffer[questword::celebrateT], 0.0f);
        EXPECT_FLOAT_EQ(screen->buffer[questword::travelerT], 0.35f);
    }
    run(1);
    EXPECT_EQ(screenA.buffer[questword::celebrateT], 1.0f) << "the clock rebuilds the buffer while celebrating";

    // With the run(1) above, 6 seconds have passed since the tick by the time the restored scene
    // is checked. celebrateT is read one second later still.
    run(5);
    EXPECT_EQ(restoredScenes, std::vector<int>{home}) << "back where the wallpaper was after 5 s";
    run(1);
    EXPECT_EQ(screenA.buffer[questword::celebrateT], -1.0f);

    // Clearing leaves the second tick's line alone in the list. That tick makes 2 of 2, so the
    // final line is expected, and 12 + 12 gives a lifetime of 24.
    spoken.clear();
    tick(list, 1);
    EXPECT_EQ(manna.ledger().lifetime, 24);
    ASSERT_TRUE(quest(q.id).completedAt);
    const int last = quests.journey(quest(q.id)).scene;
    EXPECT_EQ(texts(), QStringList{specOf(last).prompts.final});
}

// A tick that pays and moves the wallpaper to the quest's map builds the quest buffers once; a save
// of the scene settings (a slider of the scene studio) does not reach the director at all.
TEST_F(DirectorTest, ATickBuildsTheBuffersOnceAndASceneSettingsSaveNotAtAll) {
    const QUuid list = addList(QStringLiteral("Errands"), {QStringLiteral("one"), QStringLiteral("two")});
    bind(list);
    scene = realmScenes::valley;  // the user's own realm scene
    start();
    // Taken after start(), because launching fills the buffers too and would blur the count.
    const int before = screenA.bufferSets;

    SceneParams slider;
    slider.motion = 0.6;
    sceneSettings.setParams(slider, scene);
    EXPECT_EQ(screenA.bufferSets, before) << "a slider's save";

    tick(list, 0);
    ASSERT_EQ(shownScenes.size(), 1u) << "the celebration moves the wallpaper";
    // Exactly one more: the tick itself and the move to another scene must share a single build
    // rather than cause one each.
    EXPECT_EQ(screenA.bufferSets, before + 1) << "a tick";
}

// The number of buffer sets stands in for the number of passes over the notes. Saves that leave
// the checklist lines alone must not raise it, while a changed line or a changed note form must.
TEST_F(DirectorTest, ASaveThatChangedNoLineIsNoPassOverTheNotes) {
    const QUuid list = addList(QStringLiteral("Errands"), {QStringLiteral("one"), QStringLiteral("two")});
    bind(list);
    scene = realmScenes::valley;
    start();
    WallNote plain;
    std::vector<WallNote> all = notes.notes();
    all.push_back(plain);
    notes.setNotes(all);
    // Adding the plain note is a save as well, so the baseline is read after it.
    const int before = screenA.bufferSets;

    notes.setNoteText(plain.id, QStringLiteral("typed"));
    notes.moveNote(plain.id, 0.3, 0.6);
    // This note is bound to a quest, yet a new title is no change to its lines.
    notes.setNoteText(list, QStringLiteral("Errands today"));
    // Saving an identical set of notes must count as no change at all.
    notes.setNotes(notes.notes());
    EXPECT_EQ(screenA.bufferSets, before) << "text, places and titles";

    notes.setItemText(list, item(list, 1), QStringLiteral("two and a half"));
    EXPECT_EQ(screenA.bufferSets, before + 1) << "a line";
    // The exact number of builds is left open here; it must merely go beyond the one the line
    // change caused.
    notes.setChecklist(plain.id, true);
    EXPECT_GT(screenA.bufferSets, before + 1) << "a note's form";
}

TEST_F(DirectorTest, AQuestSeenForTheFirstTimeIsRecordedNotCelebrated) {
    // The x in front marks an item that starts out ticked, which is why ticking the second item
    // alone finishes the quest further down.
    const QUuid before = addList(QStringLiteral("a"), {QStringLiteral("x one"), QStringLiteral("two")});
    const Quest early = bind(before);
    start();

    const QUuid after = addList(QStringLiteral("b"), {QStringLiteral("x one"), QStringLiteral("two")});
    const Quest late = bind(after);
    // The late quest was bound while the director ran, so a plain save must not treat its one
    // ticked item as a fresh tick.
    notes.setNotes(notes.notes());
    EXPECT_EQ(manna.ledger().lifetime, 0);
    EXPECT_TRUE(spoken.empty());
    EXPECT_TRUE(shownScenes.empty());

    // The counts found at launch and at binding were taken as seen, so the next tick of each counts.
    tick(before, 1);
    EXPECT_TRUE(quest(early.id).completedAt);
    tick(after, 1);
    EXPECT_TRUE(quest(late.id).completedAt);
    // Two lines for two completions. A line for the tick each list came with would have made it
    // more.
    EXPECT_EQ(spoken.size(), 2u);
}

// No save of the notes lies between binding and the tick. If the director learned of quests from
// note saves alone, it would take the 1 of 1 as already seen and neither pay nor complete.
TEST_F(DirectorTest, TheFirstTickAfterBindingCounts) {
    start();
    const QUuid list = addList(QStringLiteral("Post"), {QStringLiteral("stamp")});
    const Quest q = bind(list);  // binding saves the quests, not the notes
    tick(list, 0);
    EXPECT_TRUE(quest(q.id).completedAt) << "a one-task quest bound and ticked completes";
    EXPECT_EQ(manna.ledger().lifetime, 12);
    EXPECT_TRUE(quests.tickDates().count(q.id));
    EXPECT_EQ(texts().size(), 1);
}

// The harvest depends on where the wallpaper stood when the quest was finished. The celebration
// moves it elsewhere at once, so the valley's buffer is asked for by scene.
TEST_F(DirectorTest, AQuestFinishedInTheValleyStartsTheHarvest) {
    const QUuid list = addList(QStringLiteral("Harvest"), {QStringLiteral("pick")});
    bind(list);
    scene = realmScenes::valley;  // Palisade Valley
    start();
    tick(list, 0);
    ASSERT_FALSE(shownScenes.empty()) << "the celebration moved to the quest's own scene";
    EXPECT_EQ(bufferOn(realmScenes::valley)[questword::harvestT], 0.0f) << "the harvest starts now";
}

TEST_F(DirectorTest, AQuestFinishedDuringAnotherCelebrationInTheValleyStartsTheHarvest) {
    // Three tasks keep this quest unfinished after one tick, so the harvest can come from the
    // second quest alone.
    const QUuid first = addList(QStringLiteral("one"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const QUuid second = addList(QStringLiteral("two"), {QStringLiteral("pick")});
    bind(first);
    bind(second);
    scene = realmScenes::valley;
    start();
    tick(first, 0);  // the wallpaper goes to the first quest's place
    run(1);
    // The wallpaper shows the first quest's place at this moment. The harvest still starts,
    // because the user's own scene, the one to be restored, is the valley.
    tick(second, 0);
    EXPECT_EQ(bufferOn(realmScenes::valley)[questword::harvestT], 0.0f);
    run(6);
    // Two celebrations overlap but give back one scene, once.
    EXPECT_EQ(restoredScenes, std::vector<int>{realmScenes::valley});
}

// The counterpart of the two tests above: the same finish with the user's scene outside the valley
// leaves harvestT at -1, its value for no harvest.
TEST_F(DirectorTest, AQuestFinishedElsewhereStartsNoHarvest) {
    const QUuid list = addList(QStringLiteral("Harvest"), {QStringLiteral("pick")});
    bind(list);
    scene = 40;
    start();
    tick(list, 0);
    EXPECT_EQ(bufferOn(realmScenes::valley)[questword::harvestT], -1.0f);
}

TEST_F(DirectorTest, EveryTickedItemIsPaidOnceWithinTheDailyCap) {
    const QUuid list = addList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                                       QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("x ")});
    const Quest q = bind(list);
    // A day and half an hour ahead. The ticks are on time today, and still on time by 1800 seconds
    // after the clock moves on a day below.
    quests.setDeadline(q.id, clock.now() + 86400 + 1800);
    start();

    for (int i = 0; i < 4; ++i) tick(list, i);
    // 4 × 25 = 100 fills the cap exactly, so the next item would take the day to 125 and is held
    // back.
    EXPECT_EQ(manna.ledger().lifetime, 100) << "four on-time tasks at 25";
    tick(list, 4);
    EXPECT_EQ(manna.ledger().lifetime, 100) << "the day's cap";
    EXPECT_EQ(manna.ledger().paidItems.size(), 4u) << "the fifth stays unpaid; the empty item never counts";

    // Taking a tick back and giving it again celebrates again but pays nothing more.
    tick(list, 0);
    // The list is emptied and the scene moved off the route, so that a second celebration shows up
    // as a new entry.
    shownScenes.clear();
    scene = 40;
    tick(list, 0);
    EXPECT_EQ(manna.ledger().lifetime, 100);
    EXPECT_FALSE(shownScenes.empty());

    // Another day: the next rise pays the item the cap held back.
    clock.advance(86400);
    // Item 0 is ticked at this point, so the first call takes the count from 5 to 4 and the second
    // brings it back to 5.
    tick(list, 0);
    tick(list, 0);
    // 100 + 25: the rise pays the ticked item that has no payment yet, which is item 4. Item 0,
    // the one ticked again, was paid the day before.
    EXPECT_EQ(manna.ledger().lifetime, 125);
}

// One moment of finishing relative to the deadline. met says whether the week counts it as kept,
// and paid is the lifetime manna afterwards.
struct OutcomeRow {
    const char* name;
    double tickAfterDeadline;  // seconds; negative is before
    bool met;
    std::int64_t paid;
};

class DeadlineOutcome : public DirectorTest, public ::testing::WithParamInterface<OutcomeRow> {};

// The list has a single task, so one tick is also the last one and books the outcome together with
// the completion.
TEST_P(DeadlineOutcome, TheLastTaskBooksTheOutcomeOnce) {
    const OutcomeRow row = GetParam();
    const QUuid list = addList(QStringLiteral("list"), {QStringLiteral("only")});
    const Quest q = bind(list);
    const Date deadline = test::at(dates, 2024, 3, 4, 15, 30);
    quests.setDeadline(q.id, deadline);
    start();

    clock.set(deadline + row.tickAfterDeadline);
    tick(list, 0);
    // The outcome belongs to the week of the deadline, not to the week in which the tick happens.
    const QString week = dates.weekKey(deadline);
    EXPECT_EQ(manna.ledger().weekDue.at(week), 1);
    // at() throws for a missing key, so a week with no entry is read as zero misses.
    EXPECT_EQ(manna.ledger().weekMissed.count(week) ? manna.ledger().weekMissed.at(week) : 0, row.met ? 0 : 1);
    EXPECT_TRUE(quest(q.id).outcomeRecorded);
    EXPECT_TRUE(quest(q.id).completedAt) << "the quest still advances after its deadline";
    EXPECT_EQ(manna.ledger().lifetime, row.paid);

    // Takes the tick back and gives it again. The recorded outcome has to stop a second booking,
    // though the quest reaches its last task twice.
    tick(list, 0);
    tick(list, 0);
    EXPECT_EQ(manna.ledger().weekDue.at(week), 1) << "booked once";
}

// Zero seconds after the deadline is still on time and pays 25; a minute later counts as missed
// and pays nothing.
INSTANTIATE_TEST_SUITE_P(Ticks, DeadlineOutcome,
                         ::testing::Values(OutcomeRow{"Before", -3600, true, 25}, OutcomeRow{"Exactly", 0, true, 25},
                                           OutcomeRow{"After", 60, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, AQuestFinishedWhileAwayIsCompletedWithoutAnOutcome) {
    const QUuid list = addList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b")});
    const Quest q = bind(list);
    quests.setDeadline(q.id, test::at(dates, 2024, 3, 9, 15, 30));
    quests.setReward(q.id, QStringLiteral("a long walk"));
    start();
    // This tick is seen by a running director, which records 1 of 2. The later 2 of 2 is therefore
    // a rise and not a first sight of the quest.
    tick(list, 0);

    director.reset();  // the program is not running
    // The store takes the tick while no director listens, so nobody knows at what time it
    // happened.
    tick(list, 1);
    make();
    start();
    // Whatever was said at launch is dropped, so the final line expected below has to come from
    // the save that follows.
    spoken.clear();
    notes.setNotes(notes.notes());  // any later save

    ASSERT_TRUE(quest(q.id).completedAt);
    EXPECT_FALSE(quest(q.id).outcomeRecorded);
    // The week gets no entry at all, neither kept nor missed, although the quest has a deadline
    // and is completed.
    EXPECT_TRUE(manna.ledger().weekDue.empty());
    const int last = quests.journey(quest(q.id)).scene;
    EXPECT_EQ(texts(), QStringList{specOf(last).prompts.final + QStringLiteral("  “a long walk” — go and collect it.")});
}

// A checklist of total tasks that jumps to done ticks in one save, and whether the half way line
// is expected from it.
struct MidRow {
    int total;
    int done;
    bool spoken;
};

class MidRoad : public DirectorTest, public ::testing::WithParamInterface<MidRow> {};

TEST_P(MidRoad, TheHalfWayLineComesOncePerQuest) {
    const MidRow row = GetParam();
    QStringList items;
    for (int i = 0; i < row.total; ++i) items << QStringLiteral("task %1").arg(i);
    const QUuid list = addList(QStringLiteral("list"), items);
    const Quest q = bind(list);
    start();
    std::vector<WallNote> all = notes.notes();
    // The ticks are set on a copy and saved together, so the director sees one jump, such as 0 to
    // 2 of 3, and never the count in between.
    for (int i = 0; i < row.done; ++i) all[0].items[std::size_t(i)].done = true;
    notes.setNotes(all);

    const QString mid = specOf(quests.journey(quest(q.id)).scene).prompts.mid;
    EXPECT_EQ(texts().contains(mid), row.spoken);
    // The record of the spoken line must exist exactly when the line was said; it is what the new
    // director below relies on.
    EXPECT_EQ(memory().promptedMid().count(q.id), row.spoken ? 1u : 0u);

    // It survives a restart and is not spoken again.
    make();
    start();
    spoken.clear();
    // The first call unticks the last ticked item and the second ticks it again: 2 of 4 falls to 1
    // and climbs back to 2, crossing the half once more without a line.
    tick(list, row.done - 1);
    tick(list, row.done - 1);
    EXPECT_FALSE(texts().contains(mid));
}

// 2 of 3 is the first count past the half and speaks, 1 of 3 is short of it. 2 of 2 jumps over the
// half to the end, where the final line takes its place.
INSTANTIATE_TEST_SUITE_P(Ticks, MidRoad,
                         ::testing::Values(MidRow{4, 2, true}, MidRow{3, 2, true}, MidRow{3, 1, false},
                                           MidRow{2, 2, false}),
                         [](const auto& info) {
                             return "Done" + std::to_string(info.param.done) + "Of" + std::to_string(info.param.total);
                         });

// Both quests are retired, but userFolded tells them apart: it is set for the deleted note, which
// goes without a word, and stays unset for the note turned plain, which gets a line.
TEST_F(DirectorTest, APlainNoteFoldsItsMapAndADeletedNoteRetiresSilently) {
    const QUuid plain = addList(QStringLiteral("Trip"), {QStringLiteral("pack")});
    const QUuid gone = addList(QStringLiteral("Gone"), {QStringLiteral("thing")});
    const Quest folded = bind(plain);
    const Quest deleted = bind(gone);
    start();

    notes.deleteNote(gone);
    EXPECT_TRUE(quest(deleted.id).retired);
    EXPECT_TRUE(quest(deleted.id).userFolded);
    EXPECT_TRUE(spoken.empty());

    // Read after the deletion, so the list holds the remaining note at index 0.
    std::vector<WallNote> all = notes.notes();
    all[0].isChecklist = false;
    notes.setNotes(all);
    EXPECT_TRUE(quest(folded.id).retired);
    EXPECT_FALSE(quest(folded.id).userFolded);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("“Trip” is a plain note again, so I've folded its map. The words are "
                                                  "all still yours.")});
}

TEST_F(DirectorTest, TimeBoxesOfRemovedAndTickedItemsStop) {
    const QUuid list = addList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b")});
    // This list is never bound to a quest. Its time-box must stop all the same, because timers
    // hang on items.
    const QUuid other = addList(QStringLiteral("other"), {QStringLiteral("c")});
    bind(list);
    start();
    quests.startTimer(list, item(list, 0));
    quests.startTimer(other, item(other, 0));

    tick(list, 0);
    EXPECT_FALSE(quests.runningTimers().count(item(list, 0)));
    // The id is fetched first, since the item can no longer be looked up by position once it is
    // removed.
    const QUuid removed = item(other, 0);
    notes.removeChecklistItem(other, removed);
    EXPECT_TRUE(quests.runningTimers().empty());
}

TEST_F(DirectorTest, ACelebrationKeepsTheUsersOwnSceneAcrossTwoTicks) {
    const QUuid first = addList(QStringLiteral("one"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const QUuid second = addList(QStringLiteral("two"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    bind(first);
    bind(second);
    scene = 40;
    start();

    tick(first, 0);
    run(1);
    tick(second, 0);
    // Stops the test if the second tick did not move the wallpaper, since the restore below would
    // then prove nothing.
    ASSERT_EQ(shownScenes.size(), 2u);
    run(6);
    EXPECT_EQ(restoredScenes, std::vector<int>{40}) << "the user's scene, not the first celebration's";
}

TEST_F(DirectorTest, ACelebrationRestoresNothingWhenTheUserMovedOn) {
    const QUuid list = addList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const Quest q = bind(list);
    scene = 40;
    start();
    tick(list, 0);
    // The user picks another scene while the celebration runs. From then on the wallpaper is
    // theirs, and going back to 40 would undo their choice.
    scene = 41;
    run(1);
    EXPECT_TRUE(restoredScenes.empty());
    EXPECT_EQ(bufferOn(quests.journey(quest(q.id)).scene)[questword::celebrateT], -1.0f) << "the celebration ended";
    // Waits past the celebration's full length, to catch a restore that was put off rather than
    // dropped.
    run(6);
    EXPECT_TRUE(restoredScenes.empty());
}

// The switch governs the change of scene alone: the quest's own buffer still starts celebrateT at
// 0.
TEST_F(DirectorTest, CelebrationsStayOffTheWallpaperWhenSwitchedOff) {
    defaults->set(DirectorMemory::celebrateKey, false);
    const QUuid list = addList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const Quest q = bind(list);
    scene = 40;
    start();
    tick(list, 0);
    EXPECT_TRUE(shownScenes.empty());
    EXPECT_EQ(bufferOn(quests.journey(quest(q.id)).scene)[questword::celebrateT], 0.0f) << "it is still celebrated";
}

// ---- Campaigns ----------------------------------------------------------------------------------------

class CampaignDirectorTest : public DirectorTest {
protected:
    // A running campaign standing on the stage, with the given manna earned.
    void campaign(std::int64_t number, int stage, std::int64_t earned, const QString& wish = {},
                  const QString& goals = {}, std::int64_t character = 0) {
        // A fresh campaign already stands on stage 0, so a stage is entered for higher numbers
        // only.
        campaigns.startCampaign(character, number, goals, {}, wish);
        if (stage > 0) campaigns.enterStage(stage);
        // The earned manna is written into a copy and stored back, with no payment made. The manna
        // ledger therefore stays as it was and has to be set apart where a test needs it.
        SavedCampaign c = *campaigns.current();
        c.mannaEarned = earned;
        campaigns.replaceState(c, campaigns.archived());
    }
    Quest stageQuest(int stage, int tasks) {
        QStringList items;
        for (int i = 0; i < tasks; ++i) items << QStringLiteral("task %1").arg(i);
        const QUuid list = addList(QStringLiteral("stage %1").arg(stage), items);
        // Binding can fail. The check reports that without stopping the helper, and value_or then
        // returns an empty quest instead of reading an empty optional.
        std::optional<Quest> q = quests.bindStage(list, stage);
        EXPECT_TRUE(q);
        return q.value_or(Quest{});
    }
    // Ticks the whole list in one save, so the director sees a single rise to the full count.
    // Items already ticked stay ticked.
    void finish(const Quest& q) {
        std::vector<WallNote> all = notes.notes();
        for (WallNote& n : all)
            if (n.id == q.noteID)
                for (ChecklistItem& i : n.items) i.done = true;
        notes.setNotes(all);
    }
    // Sets the first count items from the start of the list, so calls do not add up: 3 and then 12
    // leaves 12 ticked. The count must not exceed the list's length.
    void tickFirst(const Quest& q, int count) {
        std::vector<WallNote> all = notes.notes();
        for (WallNote& n : all)
            if (n.id == q.noteID)
                for (int i = 0; i < count; ++i) n.items[std::size_t(i)].done = true;
        notes.setNotes(all);
    }
};

TEST_F(CampaignDirectorTest, ACheckpointFollowsTheStageQuestCappedAtTenTasks) {
    campaign(1, 0, 0);
    const Quest q = stageQuest(0, 15);
    start();
    tickFirst(q, 3);
    // The path is measured against 10 tasks although the list has 15, so 3 ticks stand at 3 of 10.
    EXPECT_DOUBLE_EQ(campaigns.current()->checkpoint.waypointT, QuestStore::progressParam(3, 10));
    tickFirst(q, 12);
    EXPECT_EQ(campaigns.current()->checkpoint.stageIndex, 0);
    EXPECT_DOUBLE_EQ(campaigns.current()->checkpoint.waypointT, 1.0) << "12 of 15 stands at the end of the path";
}

// goals is the text as the user typed it, and goalSentence is what the banner adds for the next
// stage, with its two leading spaces, or nothing.
struct StageRow {
    const char* name;
    QString goals;
    std::int64_t character;
    QString goalSentence;
};

class NextStage : public CampaignDirectorTest, public ::testing::WithParamInterface<StageRow> {};

TEST_P(NextStage, FinishingAStageNamesTheNextWithItsGoal) {
    const StageRow row = GetParam();
    // Stage 3 is left for stage 4, counted from 0, so the fifth goal in the list is the one to be
    // quoted.
    campaign(1, 3, 0, {}, row.goals, row.character);
    const Quest q = stageQuest(3, 2);
    start();
    finish(q);

    EXPECT_TRUE(quest(q.id).retired);
    // A finished stage quest is folded away as if the user had done it, and no separate line
    // announces that.
    EXPECT_TRUE(quest(q.id).userFolded);
    EXPECT_EQ(campaigns.current()->checkpoint.stageIndex, 4);
    const QString final = specOf(quests.journey(quest(q.id)).scene).prompts.final;
    EXPECT_EQ(last().text, final + QStringLiteral("  Next: ") + WizardRealm::stages()[4].name + QStringLiteral(".") +
                               row.goalSentence);
    EXPECT_EQ(last().labels(), QStringList{QStringLiteral("Open the realm")});
    last().press(QStringLiteral("Open the realm"));
    ASSERT_EQ(gateOpened.size(), 1u);
    EXPECT_TRUE(gateOpened[0].isEmpty()) << "no page: the continue screen";
}

// Goals are split at semicolons as well as commas. The character chooses between flame and page,
// and without goals the sentence is left out entirely.
INSTANTIATE_TEST_SUITE_P(
    Campaign, NextStage,
    ::testing::Values(StageRow{"Flame", QStringLiteral("a; b; c; d; run far"), 0,
                               QStringLiteral("  The flame there reads: “run far.”")},
                      StageRow{"Page", QStringLiteral("a, b, c, d, run far"), 1,
                               QStringLiteral("  The page there reads: “run far.”")},
                      StageRow{"NoGoal", QString(), 0, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CampaignDirectorTest, TheFinalGatePassingInAFirstCampaignWakesTheDragon) {
    campaign(1, 11, 1000, QStringLiteral("a quiet studio"));
    const Quest q = stageQuest(11, 1);
    start();
    finish(q);

    ASSERT_TRUE(campaigns.current()->completedAt);
    // The finished gate quest counts among the roads, hence 1. The rest of the summary is checked
    // in full by a later test.
    EXPECT_TRUE(campaigns.current()->summary->startsWith(QStringLiteral("The wish: “a quiet studio” · Roads finished: 1")));
    EXPECT_EQ(last().text, QStringLiteral("The doors open. “a quiet studio” — granted. You carried it here yourself; I "
                                          "only kept the map."));
    last().press(QStringLiteral("Read the summary"));
    EXPECT_EQ(gateOpened.back(), QStringLiteral("summary"));

    // With the realm hidden the dragon line is held past its delay, not dropped: 31 seconds bring
    // nothing, and the first second after the realm is visible brings the line.
    visible = false;
    const std::size_t said = spoken.size();
    run(31);
    EXPECT_EQ(spoken.size(), said) << "the dragon line waits for the realm";
    visible = true;
    run(1);
    EXPECT_EQ(last().text, QStringLiteral("A larger shadow crosses the moon. Aeonmaw has noticed you."));
}

TEST_F(CampaignDirectorTest, TheGateInLaterCampaigns) {
    campaign(2, 11, 1000);
    Quest q = stageQuest(11, 1);
    start();
    finish(q);
    EXPECT_EQ(shownScenes.back(), realmScenes::castle) << "the second campaign ends at the castle";
    EXPECT_EQ(last().text, QStringLiteral("The doors open. Whatever you name is yours — you carried it here."));
    run(31);
    EXPECT_EQ(last().text, QStringLiteral("The doors open. Whatever you name is yours — you carried it here."))
        << "no dragon line after a second campaign";

    // A third campaign begins under the same running director, so nothing kept from the second
    // gate may get in its way.
    campaign(3, 11, 1000);
    q = stageQuest(11, 1);
    // This save lets the director record the new quest at 0 of 1, so that finishing it counts as a
    // rise.
    notes.setNotes(notes.notes());
    finish(q);
    EXPECT_EQ(last().speaker, QStringLiteral("Tolliver"));
    EXPECT_TRUE(last().viaShowBannerAs);
    EXPECT_EQ(last().text, QStringLiteral("Toll's paid! The mines are yours to visit, never to serve. Palisade Valley is "
                                          "past the ridge."));
}

TEST_F(CampaignDirectorTest, AHeldGateOpensOnALaterSaveOnceItPasses) {
    campaign(2, 11, 10, QStringLiteral("a boat"));
    const Quest q = stageQuest(11, 1);
    start();
    finish(q);  // the task pays 12, which the campaign counts too

    // 10 + 12 = 22 is short of 469. The stage's task is done, yet the campaign stays open.
    EXPECT_FALSE(campaigns.current()->completedAt);
    EXPECT_EQ(last().text,
              QStringLiteral("The doors hold. You brought 22 of 469 — Aeonmaw circles the Stormcourt a while longer."
                             "  Nothing is lost and the road stays open: it opens the moment you reach it."
                             "  The pace is yours to set — but the number is only there to keep your time estimates "
                             "honest, and to keep you on the task in front of you.  “a boat” waits at the door."));
    EXPECT_EQ(last().labels(), (QStringList{QStringLiteral("Set your pace"), QStringLiteral("Read the summary")}));
    last().press(QStringLiteral("Set your pace"));
    EXPECT_EQ(gateOpened.back(), QStringLiteral("settings"));

    // A save without a tick looks at the held gate again, which is how it can open later with no
    // task left to finish.
    notes.setNotes(notes.notes());
    EXPECT_FALSE(campaigns.current()->completedAt) << "still short";
    SavedCampaign c = *campaigns.current();
    // 500 is above 469, so the next save passes the gate. The line differs from the one for a gate
    // passed at the first try.
    c.mannaEarned = 500;
    campaigns.replaceState(c, campaigns.archived());
    notes.setNotes(notes.notes());
    ASSERT_TRUE(campaigns.current()->completedAt);
    EXPECT_EQ(last().text,
              QStringLiteral("You reached it. The doors open, and “a boat” is yours — you walked this back yourself."));
    const std::size_t said = spoken.size();
    notes.setNotes(notes.notes());
    EXPECT_EQ(spoken.size(), said) << "completed once";
}

TEST_F(CampaignDirectorTest, AHeldGateInAFirstCampaignEndsItsNumbersWithAFullStop) {
    campaign(1, 11, 10);
    // Finished before start(), so the director first meets this quest complete and takes its count
    // as seen.
    finish(stageQuest(11, 1));
    start();
    // The quest was finished before launch with no tick recorded: nothing happens until a tick.
    EXPECT_TRUE(spoken.empty());

    const Quest q = stageQuest(11, 2);
    // Records the second quest at 0 of 2. Without this save its first sight could be the finished
    // list, which is not celebrated.
    notes.setNotes(notes.notes());
    finish(q);
    // 10 + 2 × 12 = 34. With no wish and in a first campaign, the number is followed by a full
    // stop and not by the clause about Aeonmaw.
    EXPECT_TRUE(last().text.startsWith(QStringLiteral("The doors hold. You brought 34 of 469.  Nothing is lost")))
        << last().text.toStdString() << " (10 earned and two tasks at 12)";
}

TEST_F(CampaignDirectorTest, TolliverHoldsTheGateFromTheThirdCampaign) {
    campaign(3, 11, 0);
    const Quest q = stageQuest(11, 1);
    start();
    finish(q);
    EXPECT_EQ(last().speaker, QStringLiteral("Tolliver"));
    EXPECT_EQ(last().labels(), (QStringList{QStringLiteral("To the mines"), QStringLiteral("Read the summary")}));
    // Unlike the other buttons, this one changes the wallpaper and opens no page of the gate.
    last().press(QStringLiteral("To the mines"));
    EXPECT_EQ(shownScenes.back(), realmScenes::mines);
}

TEST_F(CampaignDirectorTest, ASideQuestReturnsToItsStageSixSecondsLater) {
    campaign(1, 5, 0);
    const QUuid side = addList(QStringLiteral("side"), {QStringLiteral("a")});
    const Quest q = bind(side);
    campaigns.beginSideQuest(side, q.mapIndex);
    start();
    finish(q);

    EXPECT_TRUE(last().text.endsWith(QStringLiteral("  Now — back to where you left the road.")));
    // The campaign drops the side quest at once; the move back to the stage's scene comes later.
    EXPECT_FALSE(campaigns.current()->sideQuest);
    run(5);
    // The celebration may give back its own scene by now, so the list need not be empty. It just
    // must not have reached 115, the place of stage 5.
    EXPECT_TRUE(restoredScenes.empty() || restoredScenes.back() != 115);
    run(1);
    EXPECT_EQ(restoredScenes.back(), 115);
}

TEST_F(CampaignDirectorTest, AReturnCheckpointPastTheLastStageShowsTheLastStage) {
    campaign(1, 0, 0);
    const QUuid side = addList(QStringLiteral("side"), {QStringLiteral("a")});
    const Quest q = bind(side);
    campaigns.beginSideQuest(side, q.mapIndex);
    SavedCampaign c = *campaigns.current();
    c.sideQuest->returnCheckpoint.stageIndex = 14;  // stored data out of range
    campaigns.replaceState(c, {});
    start();
    finish(q);
    run(6);
    // Index 14 is held to the last stage; used as it is, it would name a scene beyond the realm's
    // places.
    EXPECT_EQ(restoredScenes.back(), realmScenes::places.lower + realmScenes::lastStage);
}

TEST_F(CampaignDirectorTest, AStaleSideQuestEndsAtStart) {
    campaign(1, 2, 0);
    // No note has this fresh id, as when the side quest's note was deleted while the program was
    // closed. It ends without a line of travel: no scene is shown or restored.
    campaigns.beginSideQuest(QUuid::createUuid(), 3);
    start();
    EXPECT_FALSE(campaigns.current()->sideQuest);
    EXPECT_TRUE(shownScenes.empty() && restoredScenes.empty());
}

TEST_F(CampaignDirectorTest, TheCurrentTaskFollowsTimersThenTheStageList) {
    campaign(1, 2, 0);
    const Quest q = stageQuest(2, 2);
    const QUuid other = addList(QStringLiteral("other"), {QStringLiteral("elsewhere")});
    start();
    notes.setNotes(notes.notes());
    // With no time-box running, the first open task of the stage's list is the current one.
    EXPECT_EQ(campaigns.current()->checkpoint.taskText, QStringLiteral("task 0"));

    quests.startTimer(other, item(other, 0));
    notes.setNotes(notes.notes());
    EXPECT_EQ(campaigns.current()->checkpoint.taskText, QStringLiteral("elsewhere")) << "a running time-box first";

    // The timer would otherwise still win over the stage list, and the empty case below could not
    // be reached.
    quests.stopTimer(item(other, 0));
    finish(q);  // the stage is done and its quest retired
    EXPECT_FALSE(campaigns.current()->checkpoint.taskID);
    EXPECT_EQ(campaigns.current()->checkpoint.taskText, QString());
}

// The wish, goals and age of a campaign with the summary they lead to. The %1 is filled at run
// time with the threshold the store gives.
struct SummaryRow {
    const char* name;
    QString wish;
    QString goals;
    double startedAgo;  // seconds
    QString summary;    // %1: the gate's threshold
};

class CampaignSummary : public CampaignDirectorTest, public ::testing::WithParamInterface<SummaryRow> {};

TEST_P(CampaignSummary, ThePassedGateKeepsTheCampaignsRoads) {
    const SummaryRow row = GetParam();
    campaign(1, 11, 1000, row.wish, row.goals);
    std::vector<Quest> roads;
    for (int stage = 0; stage < 4; ++stage) roads.push_back(stageQuest(stage, 1));
    // Three roads are marked finished and the fourth is folded unfinished. With the gate quest
    // itself that makes 4 finished and 1 folded.
    for (int i = 0; i < 3; ++i) quests.markCelebrated(roads[std::size_t(i)].id, 1, true);
    quests.retire(roads[3].id, true);
    SavedCampaign c = *campaigns.current();
    c.startedAt = clock.now() - row.startedAgo;
    campaigns.replaceState(c, campaigns.archived());
    MannaStore::Ledger ledger = manna.ledger();
    // 980 + 12 for the gate's task gives the 992 of the summary, while the campaign's own count
    // goes from 1000 to 1012.
    ledger.lifetime = 980;
    manna.replaceLedger(ledger);
    const std::int64_t threshold = campaigns.gateStatus(clock.now(), 7)->threshold;
    const Quest gate = stageQuest(11, 1);
    start();

    finish(gate);  // the last road, paid 12
    ASSERT_TRUE(campaigns.current()->completedAt);
    EXPECT_EQ(campaigns.current()->summary, row.summary.arg(threshold));
}

// Twelve days and an hour count as 12, and three hours as 1, so the days are whole but at least
// one. An empty wish or goal text leaves out its part along with the separator.
INSTANTIATE_TEST_SUITE_P(
    Campaign, CampaignSummary,
    ::testing::Values(
        SummaryRow{"WishAndGoals", QStringLiteral("a quiet studio"), QStringLiteral("Save money; run"),
                   12 * 86400.0 + 3600,
                   QStringLiteral("The wish: “a quiet studio” · Walked for: Save money, run · Roads finished: 4 · Roads "
                                  "folded: 1 · Manna this cycle: 1012 · Gate: 1012/%1 · Days on the road: 12 · Lifetime "
                                  "Manna: 992")},
        SummaryRow{"Neither", QString(), QString(), 3 * 3600.0,
                   QStringLiteral("Roads finished: 4 · Roads folded: 1 · Manna this cycle: 1012 · Gate: 1012/%1 · Days "
                                  "on the road: 1 · Lifetime Manna: 992")}),
    [](const auto& info) { return std::string(info.param.name); });

class StagePlace : public CampaignDirectorTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(StagePlace, AStageQuestEndsWithTheLineOfThePlaceItIsCelebratedAt) {
    const auto [stage, tasks] = GetParam();
    campaign(1, stage, 0);
    const Quest q = stageQuest(stage, tasks);
    start();
    finish(q);
    // Asked after finishing, since the last task moves the traveller on. The scene shown and the
    // line spoken must both belong to this final place, not to where the quest began.
    const int place = quests.journey(quest(q.id)).scene;
    EXPECT_EQ(shownScenes.back(), place);
    ASSERT_FALSE(spoken.empty());
    EXPECT_TRUE(last().text.startsWith(specOf(place).prompts.final)) << last().text.toStdString();
}

// The last stage is left out because finishing it brings the gate's own text instead of the
// place's final line.
INSTANTIATE_TEST_SUITE_P(Campaign, StagePlace,
                         ::testing::Values(std::pair{0, 1}, std::pair{10, 2}, std::pair{realmScenes::lastStage - 1, 3}));

}  // namespace
}  // namespace nb
