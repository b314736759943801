// The campaign store: starting, gating, side quests, archiving and resuming.

#include "RealmFakes.h"
#include "platform/StoredRecord.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace nb {
namespace {

// Checks CampaignStore against in-memory settings, a clock the tests move by hand, and fakes for
// the days and the quest link. Tests act through the store and then look at the current and
// archived campaigns, at the change notices caught by the recorder, and at the bytes left in the
// settings. A store loads when it is built, so tests of loading write the keys first and then call
// make again, while others plant a state with replaceState. Starting or resuming moves the
// campaign that was current into the archive and has the quest link retire its quests.
class CampaignTest : public ::testing::Test {
protected:
    std::unique_ptr<Defaults> defaults = Defaults::inMemory();
    FixedClock clock{Date{700000000}};
    NotificationHub hub;
    test::HubRecorder posts{hub, notify::campaignChanged};
    test::FakeDays days;
    test::FakeQuestLink quests;
    // Declared last because make uses the members above, and members are initialised in the order
    // of declaration. It is also destroyed first, before the objects it was handed.
    std::unique_ptr<CampaignStore> store = make();

    std::unique_ptr<CampaignStore> make() {
        return std::make_unique<CampaignStore>(*defaults, clock, hub, days, &quests);
    }
    SavedCampaign start(std::int64_t number = 1) {
        return store->startCampaign(2, number, QStringLiteral("run; read"), QStringLiteral("five"),
                                    QStringLiteral("a boat"));
    }
    // Needs a campaign in the store, running or completed; with none there is nothing to
    // dereference.
    const SavedCampaign& current() const { return *store->current(); }
};

TEST_F(CampaignTest, StartMakesARunningCampaignAtStageZero) {
    SavedCampaign c = start(3);
    EXPECT_EQ(store->current(), c);
    EXPECT_EQ(c.characterID, 2);
    EXPECT_EQ(c.campaignNumber, 3);
    EXPECT_EQ(c.wishText, QStringLiteral("a boat"));
    EXPECT_EQ(c.checkpoint, CampaignCheckpoint{});
    EXPECT_EQ(c.stageThresholdPct, 0.67);
    EXPECT_EQ(c.startedAt, clock.now());
    EXPECT_EQ(quests.retireCalls, 0) << "nothing to put away";
    EXPECT_EQ(posts.names().count(notify::campaignChanged.name), 1);
    EXPECT_EQ(stored::loadOrQuarantine<SavedCampaign>(*defaults, CampaignStore::campaignKey), c);
}

TEST_F(CampaignTest, GateThreshold) {
    start();
    struct Case {
        double pct;
        // The thresholds are pct times 100 times a number of days: the days seen, or minDays when
        // that is larger. With 30 working days and 10 seen it is 1000; with 3 seen and a minimum
        // of 7 it is 700. With none seen and no minimum, one working day still counts as one, and
        // no working day gives zero.
        int working, seen, minDays;
        std::int64_t threshold;
    } cases[] = {
        {0.67, 84, 84, 1, 5628}, {1.0, 84, 84, 1, 8400},
        {1.0, 30, 10, 1, 1000},  // days away do not raise it
        {1.0, 30, 10, 7, 1000}, {1.0, 30, 3, 7, 700},
        {1.0, 5, 1, 0, 100}, {1.0, 5, 0, 7, 700},  // seen on fewer than two days
        {1.0, 1, 0, 0, 100}, {1.0, 0, 0, 0, 0}, {1.0, 0, 0, 7, 700},
        {0.675, 1, 0, 1, 68},  // 67.5 rounds away from zero
    };
    for (const Case& c : cases) {
        SavedCampaign next = current();
        next.stageThresholdPct = c.pct;
        // 700 is also the threshold of three rows, so equality is covered: reaching the threshold
        // exactly passes.
        next.mannaEarned = 700;
        store->replaceState(next, {});
        days.working = c.working;
        days.seen = c.seen;
        auto gate = store->gateStatus(clock.now(), c.minDays);
        ASSERT_TRUE(gate);
        EXPECT_EQ(gate->threshold, c.threshold) << c.pct << " W" << c.working << " S" << c.seen << " min" << c.minDays;
        EXPECT_EQ(gate->earned, 700);
        EXPECT_EQ(gate->passes, 700 >= c.threshold);
    }
}

TEST_F(CampaignTest, ThresholdSnapshot) {
    // Zero counts as not set and gives 0.67, not the floor. Other values are held between 0.05 and
    // 1.0, so 0.01 and -2.0 both become 0.05.
    struct Case {
        std::optional<double> setting;
        double pct;
    } cases[] = {{std::nullopt, 0.67}, {0.0, 0.67}, {0.01, 0.05}, {0.05, 0.05}, {0.5, 0.5}, {1.5, 1.0}, {-2.0, 0.05}};
    for (const Case& c : cases) {
        if (c.setting) defaults->set(CampaignStore::thresholdKey, *c.setting);
        else defaults->remove(CampaignStore::thresholdKey);
        EXPECT_EQ(store->thresholdSnapshot(), c.pct) << c.setting.value_or(-99);
    }
}

TEST_F(CampaignTest, AStageKeepsItsThresholdUntilTheNextStage) {
    defaults->set(CampaignStore::thresholdKey, 0.8);
    start();
    EXPECT_EQ(current().stageThresholdPct, 0.8);
    defaults->set(CampaignStore::thresholdKey, 0.5);
    EXPECT_EQ(current().stageThresholdPct, 0.8);
    // Set first so that there is a task to clear: entering a stage drops the task and takes the
    // threshold from the settings anew.
    store->setCurrentTask(json::newUuid(), QStringLiteral("t"));
    store->enterStage(1);
    EXPECT_EQ(current().stageThresholdPct, 0.5);
    EXPECT_EQ(current().checkpoint.stageIndex, 1);
    EXPECT_FALSE(current().checkpoint.taskID);
    const SavedCampaign before = current();
    posts.clear();
    // Stage 12 is refused whole, with no change and no notice.
    store->enterStage(12);
    EXPECT_EQ(current(), before);
    EXPECT_TRUE(posts.names().empty());
}

TEST_F(CampaignTest, CurrentTaskChangesOnlyWithItsId) {
    start();
    const QUuid task = json::newUuid();
    store->setCurrentTask(task, QStringLiteral("first"));
    posts.clear();
    // The same id with a new text is ignored, so a task keeps the text it was first set with.
    store->setCurrentTask(task, QStringLiteral("renamed"));
    EXPECT_EQ(current().checkpoint.taskText, QStringLiteral("first"));
    EXPECT_TRUE(posts.names().empty());
    store->setCurrentTask(std::nullopt, QStringLiteral("none"));
    EXPECT_FALSE(current().checkpoint.taskID);
    // No task after no task is the same id again, so this text is dropped as well.
    store->setCurrentTask(std::nullopt, QStringLiteral("again"));
    EXPECT_EQ(current().checkpoint.taskText, QStringLiteral("none"));
}

TEST_F(CampaignTest, SideQuestReturnsToWhereTheRoadWasLeft) {
    start();
    store->enterStage(3);
    store->setCheckpoint(3, 0.4);
    const QUuid task = json::newUuid();
    store->setCurrentTask(task, QStringLiteral("t"));
    const CampaignCheckpoint left = current().checkpoint;
    const QUuid note = json::newUuid();
    store->beginSideQuest(note, 5);
    store->beginSideQuest(json::newUuid(), 7);
    EXPECT_EQ(current().sideQuest, (SideQuestRun{note, 5, left})) << "a second begin changes nothing";
    // Progress within stage 3 during the side quest does not last: ending it goes back from 0.9 to
    // the saved 0.4, task included.
    store->setCheckpoint(3, 0.9);
    EXPECT_EQ(store->endSideQuest(), left);
    EXPECT_EQ(current().checkpoint, left);
    EXPECT_FALSE(current().sideQuest);
    EXPECT_FALSE(store->endSideQuest());

    store->beginSideQuest(note, 5);
    // The side quest began in stage 3 and ends in stage 4. Going back to the saved checkpoint
    // would throw the campaign back a stage, so the present one is kept and returned.
    store->enterStage(4);
    store->setCheckpoint(4, 0.2);
    const CampaignCheckpoint ahead = current().checkpoint;
    EXPECT_EQ(store->endSideQuest(), ahead) << "the campaign moved on meanwhile";
}

TEST_F(CampaignTest, NonFiniteCheckpointIsRefused) {
    start();
    // The stage number 2 is dropped along with the NaN, so the checkpoint is never half changed.
    store->setCheckpoint(2, std::nan(""));
    EXPECT_EQ(current().checkpoint, CampaignCheckpoint{});
}

TEST_F(CampaignTest, StartingArchivesTheCurrentAndKeepsTwenty) {
    std::vector<SavedCampaign> archive;
    for (int i = 0; i < 20; ++i) {
        SavedCampaign c;
        c.id = json::newUuid();
        c.campaignNumber = i;
        // Every second campaign is completed, to show that age alone decides: number 0 is
        // unfinished and is dropped although completed ones remain.
        if (i % 2) c.completedAt = clock.now();
        archive.push_back(c);
    }
    SavedCampaign running = start(21);
    store->replaceState(running, archive);
    // The 20 archived campaigns and the running one make 21, one over the limit, so number 0 goes
    // and number 21 becomes the last.
    start(22);
    ASSERT_EQ(store->archived().size(), 20u);
    EXPECT_EQ(store->archived().front().campaignNumber, 1) << "the oldest dropped";
    EXPECT_EQ(store->archived().back(), running);
    EXPECT_EQ(current().campaignNumber, 22);
    // The first start had no campaign to put away and replaceState retires nothing, so only the
    // second start counts.
    EXPECT_EQ(quests.retireCalls, 1);
    auto stored = stored::loadOrQuarantine<std::vector<SavedCampaign>>(*defaults, CampaignStore::archiveKey);
    EXPECT_EQ(stored, store->archived());
}

TEST_F(CampaignTest, ResumeSwapsCampaigns) {
    SavedCampaign old = start(1);
    store->enterStage(5);
    store->recordMannaEarned(480);
    store->bindStageQuest(5, json::newUuid());
    // Copied again after the changes, since the resumed campaign has to match its state when it
    // was put away, not when it started.
    old = current();
    SavedCampaign fresh = start(2);
    ASSERT_EQ(store->archived().size(), 1u);
    // The second start has already retired quests; from here the count belongs to the resume
    // alone.
    quests.retireCalls = 0;
    store->resumeArchived(json::newUuid());
    EXPECT_EQ(current(), fresh) << "an unknown id changes nothing";
    store->resumeArchived(old.id);
    EXPECT_EQ(current(), old);
    EXPECT_EQ(current().mannaEarned, 480);
    ASSERT_EQ(store->archived().size(), 1u);
    EXPECT_EQ(store->archived().back(), fresh);
    // A resume does each half once: it retires the quests of the campaign put away and restores
    // those of the one taken back. The unknown id before it did neither, or these counts would be
    // higher.
    EXPECT_EQ(quests.retireCalls, 1);
    ASSERT_EQ(quests.restored.size(), 1u);
    EXPECT_EQ(quests.restored[0], old);
}

TEST_F(CampaignTest, ResumeEndsASideQuestThatCannotGoOn) {
    const QUuid walking = json::newUuid(), finished = json::newUuid();
    Quest active;
    active.noteID = walking;
    Quest completed;
    completed.noteID = finished;
    completed.completedAt = clock.now();
    // The link knows a quest for both notes, so finding one is not enough: a completed quest ends
    // the side quest just as a note without a quest does.
    quests.activeByNote = {{walking, active}, {finished, completed}};
    struct Case {
        QUuid note;
        bool kept;
    } cases[] = {{walking, true}, {finished, false}, {json::newUuid(), false}};
    for (const Case& c : cases) {
        SavedCampaign paused;
        paused.id = json::newUuid();
        paused.sideQuest = SideQuestRun{c.note, 3, CampaignCheckpoint{}};
        // With no current campaign, the resume has nothing to archive, and each round starts from
        // the paused one alone.
        store->replaceState(std::nullopt, {paused});
        store->resumeArchived(paused.id);
        EXPECT_EQ(current().sideQuest.has_value(), c.kept);
    }
}

TEST_F(CampaignTest, MannaCountsOnlyWhileRunning) {
    // Manna earned without a campaign is dropped and does not create one.
    store->recordMannaEarned(10);
    EXPECT_FALSE(store->current());
    start();
    store->recordMannaEarned(25);
    store->recordMannaEarned(300);
    EXPECT_EQ(current().mannaEarned, 325);
    store->completeCampaign(QStringLiteral("done"));
    store->recordMannaEarned(25);
    EXPECT_EQ(current().mannaEarned, 325);
    EXPECT_EQ(current().completedAt, clock.now());
    clock.advance(5);
    // Completing again is not ignored: the completion time moves to the new clock reading and the
    // summary is replaced.
    store->completeCampaign(QStringLiteral("again"));
    EXPECT_EQ(current().completedAt, clock.now());
    EXPECT_EQ(current().summary, QStringLiteral("again"));
}

TEST_F(CampaignTest, WithoutACampaign) {
    EXPECT_FALSE(store->gateStatus(clock.now(), 1));
    EXPECT_FALSE(store->endSideQuest());
    EXPECT_FALSE(store->stageQuestID(0));
    store->bindStageQuest(0, json::newUuid());
    store->beginSideQuest(json::newUuid(), 1);
    EXPECT_TRUE(posts.names().empty());
    // Written past the store so that its removal shows: with no campaign the store deletes the key
    // rather than saving an empty one, and it posts its notice once.
    defaults->set(CampaignStore::campaignKey, QByteArray("{}"));
    store->replaceState(std::nullopt, {});
    EXPECT_FALSE(defaults->contains(CampaignStore::campaignKey));
    EXPECT_EQ(posts.names().count(notify::campaignChanged.name), 1);
}

TEST_F(CampaignTest, StageQuestsAreRecorded) {
    start();
    const QUuid a = json::newUuid(), b = json::newUuid();
    store->bindStageQuest(2, a);
    store->bindStageQuest(2, b);
    EXPECT_EQ(store->stageQuestID(2), b);
    json::Json stored = json::parse(*defaults->data(CampaignStore::campaignKey));
    // JSON object keys are strings, so stage 2 is stored under "2". Binding a stage again replaces
    // its quest.
    EXPECT_EQ(stored["stageQuests"]["2"], json::fromUuid(b));
}

TEST_F(CampaignTest, StoredCampaignsDecodeTolerantly) {
    // Moved after the fixture built its first store, so that a start time filled in on loading
    // differs from the clock's first value.
    clock.set(Date{800000000});
    defaults->set(CampaignStore::campaignKey, QByteArray(R"({"goals12mo":"x"})"));
    store = make();
    ASSERT_TRUE(store->current());
    EXPECT_EQ(current().campaignNumber, 1);
    EXPECT_EQ(current().stageThresholdPct, 0.67);
    EXPECT_FALSE(current().id.isNull());
    EXPECT_EQ(current().startedAt, clock.now()) << "the time of loading";
    EXPECT_EQ(current().goals12mo, QStringLiteral("x"));
}

TEST_F(CampaignTest, IncompleteSideQuestsAndBadArchivesAreQuarantined) {
    // The checkpoint to return to is absent. A plain field left out takes a default, but this gap
    // rejects the whole campaign.
    const QByteArray campaign(R"({"sideQuest":{"noteID":"6B29FC40-CA47-1067-B31D-00DD010662DA","mapIndex":2}})");
    // One number of the wrong type rejects the whole archive, the good entry before it included.
    // The raw bytes stay available under the key with "_corrupt" added.
    const QByteArray archive(R"([{"campaignNumber":2},{"campaignNumber":"three"}])");
    defaults->set(CampaignStore::campaignKey, campaign);
    defaults->set(CampaignStore::archiveKey, archive);
    store = make();
    EXPECT_FALSE(store->current());
    EXPECT_TRUE(store->archived().empty());
    EXPECT_EQ(defaults->data(CampaignStore::campaignKey + QStringLiteral("_corrupt")), campaign);
    EXPECT_EQ(defaults->data(CampaignStore::archiveKey + QStringLiteral("_corrupt")), archive);
    EXPECT_TRUE(posts.names().empty()) << "loading writes nothing else";
}

TEST_F(CampaignTest, StoredFormsByteForByte) {
    const SavedCampaign c = start();
    const std::string id = c.id.toString(QUuid::WithoutBraces).toUpper().toStdString();
    // The stored form has its keys in alphabetical order, ids in upper case without braces, and
    // times as numbers with a decimal part. Optional fields without a value are left out: here
    // taskID, completedAt, sideQuest and summary.
    const std::string running = R"({"campaignNumber":1,"characterID":2,)"
                                R"("checkpoint":{"stageIndex":0,"taskText":"","waypointT":0.0},)"
                                R"("goals12mo":"run; read","goals5yr":"five","id":")" +
                                id +
                                R"(","mannaEarned":0,"stageQuests":{},"stageThresholdPct":0.67,)"
                                R"("startedAt":700000000.0,"wishText":"a boat"})";
    EXPECT_EQ(defaults->data(CampaignStore::campaignKey)->toStdString(), running);

    const QUuid quest = QUuid::fromString(QStringLiteral("6b29fc40-ca47-1067-b31d-00dd010662da"));
    store->bindStageQuest(3, quest);
    store->setCurrentTask(quest, QStringLiteral("t"));
    // One half has an exact binary form, so the stored time ends in .5 without stray digits.
    clock.advance(0.5);
    store->completeCampaign(QStringLiteral("well walked"));
    const std::string completed =
        R"({"campaignNumber":1,"characterID":2,)"
        R"("checkpoint":{"stageIndex":0,"taskID":"6B29FC40-CA47-1067-B31D-00DD010662DA","taskText":"t",)"
        R"("waypointT":0.0},"completedAt":700000000.5,"goals12mo":"run; read","goals5yr":"five","id":")" +
        id +
        R"(","mannaEarned":0,"stageQuests":{"3":"6B29FC40-CA47-1067-B31D-00DD010662DA"},)"
        R"("stageThresholdPct":0.67,"startedAt":700000000.0,"summary":"well walked","wishText":"a boat"})";
    EXPECT_EQ(defaults->data(CampaignStore::campaignKey)->toStdString(), completed);

    // Archiving must not alter the campaign: the archive is an array around the very same text.
    store->startCampaign(0, 2, {}, {}, {});
    EXPECT_EQ(defaults->data(CampaignStore::archiveKey)->toStdString(), "[" + completed + "]");
}

TEST_F(CampaignTest, EveryFieldRoundTrips) {
    SavedCampaign c = start();
    // Stage 11 gives a key of two digits, which has to be read back whole.
    c.stageQuests = {{0, json::newUuid()}, {11, json::newUuid()}};
    c.checkpoint = {4, 0.25, json::newUuid(), QStringLiteral("task")};
    c.mannaEarned = 1234;
    c.completedAt = Date{700000100.5};
    c.sideQuest = SideQuestRun{json::newUuid(), 6, CampaignCheckpoint{3, 0.5, std::nullopt, QString()}};
    c.summary = QStringLiteral("summary");
    // Going through text, and not only through the JSON tree, also catches what writing or parsing
    // a number might lose.
    EXPECT_EQ(json::decode<SavedCampaign>(json::parse(json::dump(c.toJson()))), c);
    json::Json bare = SavedCampaign{}.toJson();
    // A missing value means no key at all, not a null.
    for (const char* key : {"completedAt", "sideQuest", "summary"}) EXPECT_FALSE(bare.contains(key)) << key;
    EXPECT_FALSE(bare["checkpoint"].contains("taskID"));
}

}  // namespace
}  // namespace nb
