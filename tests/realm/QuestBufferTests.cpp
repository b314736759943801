// The quest buffer's words, per case, as the realm scenes read them.

#include "RealmFakes.h"

#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestBuffer.h"
#include "realm/QuestDirectorMemory.h"
#include "realm/QuestStore.h"
#include "realm/RealmMaps.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using namespace questword;

// Members are built in the order they are declared, and each is passed to later ones: dates to the
// clock, manna to the campaigns, all of the stores to the writer. The order must stay as it is.
class QuestBufferTest : public ::testing::Test {
protected:
    std::unique_ptr<Defaults> defaults = Defaults::inMemory();
    DateContext dates = test::utcDates();
    FixedClock clock{test::at(dates, 2024, 3, 4, 9)};  // a Monday
    NotificationHub hub;
    test::FakeNotes notes;
    MannaStore manna{*defaults, dates, hub};
    CampaignStore campaigns{*defaults, clock, hub, manna};
    QuestStore quests{*defaults, clock, dates, hub, notes, manna, &campaigns};
    QuestBufferWriter writer{quests, campaigns, manna, *defaults};
    QuestMoments moments;

    // The manna store is built before the campaigns and the campaigns before the quests, so these
    // two links back can be set only now.
    void SetUp() override {
        manna.setCredit(&campaigns);
        campaigns.setQuests(&quests);
    }
    Quest bind(const QStringList& items, const QString& title = QStringLiteral("list")) {
        const QUuid id = notes.add(title, items).id;
        std::optional<Quest> q = quests.bind(id);
        // Not an ASSERT, since that macro returns without a value and so works only in void
        // functions. A failed bind is reported and the test goes on with a default quest.
        EXPECT_TRUE(q);
        return q.value_or(Quest{});
    }
    // A Quest is a copy made when it was bound. Deadlines and ticks set later are in the store
    // alone, so it has to be fetched again by id.
    Quest fresh(const Quest& q) const { return quests.quest(q.id).value_or(Quest{}); }
    // The buffer of the scene where the quest's traveller stands.
    QuestBuffer shown(const Quest& q) const { return *writer.forScene(quests.journey(fresh(q)).scene, clock.now(), moments); }
    void restToday() {
        MannaStore::RestConfig rest;
        rest.weekdays = {dates.parts(clock.now()).weekday};
        manna.setRest(rest);
    }
    void campaign(std::int64_t number, std::int64_t earned = 0, int stage = 0, std::int64_t character = 0,
                  double pct = SavedCampaign::defaultThresholdPct) {
        // The character comes before the number here, the reverse of this helper's own order. The
        // earnings and the threshold are then written into the saved campaign directly, so no
        // award or cap plays a part.
        campaigns.startCampaign(character, number, {}, {}, {});
        if (stage > 0) campaigns.enterStage(stage);
        SavedCampaign c = *campaigns.current();
        c.mannaEarned = earned;
        c.stageThresholdPct = pct;
        campaigns.replaceState(c, campaigns.archived());
    }
};

TEST_F(QuestBufferTest, AnEmptyRealmShowsEveryPlaceAsAPoster) {
    using realmScenes::maps, realmScenes::places;
    // The map scenes and the Wizard Realm places follow each other without a gap, and the upper
    // end is not included. A scene's index in its table is its number less the lower end of its
    // range.
    for (int scene = maps.lower; scene < places.upper; ++scene) {
        SCOPED_TRACE(scene);
        const std::optional<QuestBuffer> words = writer.forScene(scene, clock.now(), moments);
        ASSERT_TRUE(words);
        const WakeMapSpec& place = maps.contains(scene) ? Wakelands::maps()[std::size_t(scene - maps.lower)]
                                                        : WizardRealm::stages()[std::size_t(scene - places.lower)];
        EXPECT_EQ((*words)[0], 0.0f);
        EXPECT_EQ((*words)[mapActive], 0.0f);
        EXPECT_EQ((*words)[celebrateT], -1.0f) << "idle, never a celebration at time 0";
        EXPECT_EQ((*words)[harvestT], -1.0f);
        // Each of the 15 anchors takes two words, x and then y, so anchor 3 is at pathAnchors + 6
        // and + 7. The table's values are cast to float first, as the buffer holds floats and the
        // comparison is exact.
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ((*words)[std::size_t(pathAnchors + 2 * i)], float(place.path[std::size_t(i)].x));
            EXPECT_EQ((*words)[std::size_t(pathAnchors + 2 * i + 1)], float(place.path[std::size_t(i)].y));
        }
        EXPECT_EQ((*words)[camp + 1], float(place.camp.y));
        EXPECT_EQ((*words)[perch], float(place.dragonPerch.x));
        EXPECT_EQ((*words)[source + 1], float(place.dragonSource.y));
        EXPECT_EQ((*words)[dragonBand], float(place.dragonBand));
        for (int i = 80; i < 96; ++i) EXPECT_EQ((*words)[std::size_t(i)], 0.0f) << i;
        if (maps.contains(scene)) {
            for (int i = 68; i < 96; ++i) {
                // Left out because its idle value is -1, as checked above, and not 0.
                if (i == harvestT) continue;
                EXPECT_EQ((*words)[std::size_t(i)], 0.0f) << "no Wizard Realm words, " << i;
            }
        } else {
            EXPECT_EQ((*words)[stageIndex], float(scene - places.lower));
        }
    }
    // Numbers outside both ranges give no buffer, unlike the build methods, which clamp the index
    // they are given.
    EXPECT_FALSE(writer.forScene(40, clock.now(), moments));
    EXPECT_FALSE(writer.forScene(maps.lower - 1, clock.now(), moments));
    EXPECT_FALSE(writer.forScene(places.upper, clock.now(), moments));
}

// Both tables end at index 14, so 20 and 99 fall back to 14 and negative indices to 0.
TEST_F(QuestBufferTest, IndicesOutsideTheTablesAreClamped) {
    EXPECT_EQ(writer.buildMap(20, clock.now(), moments), writer.buildMap(14, clock.now(), moments));
    EXPECT_EQ(writer.buildMap(-4, clock.now(), moments), writer.buildMap(0, clock.now(), moments));
    EXPECT_EQ(writer.buildWizard(-3, clock.now(), moments), writer.buildWizard(0, clock.now(), moments));
    EXPECT_EQ(writer.buildWizard(99, clock.now(), moments)[stageIndex], 14.0f);
}

TEST_F(QuestBufferTest, TheTrophyMapCountsEveryFinishedQuest) {
    std::vector<Quest> all;
    for (int i = 0; i < 12; ++i) all.push_back(bind({QStringLiteral("task")}, QStringLiteral("list %1").arg(i)));
    for (const Quest& q : all) quests.markCelebrated(q.id, 1, true);
    // Four of the twelve are retired after finishing. They still count, so the word stays at 12
    // and does not drop to 8.
    for (int i = 0; i < 4; ++i) quests.retire(all[std::size_t(i)].id, false);
    EXPECT_EQ(writer.buildMap(13, clock.now(), moments)[trophyLines], 12.0f);
    EXPECT_EQ(writer.buildMap(12, clock.now(), moments)[trophyLines], 0.0f) << "map 13 only";
}

// An item with an empty text is no task. The map's layer is on for the bound quest, but the
// traveller's word stays 0 instead of the waiting place at 0.35.
TEST_F(QuestBufferTest, AQuestWithoutTasksTurnsTheLayerOnWithoutATraveller) {
    const Quest q = bind({QString()});
    const QuestBuffer words = shown(q);
    EXPECT_EQ(words[mapActive], 1.0f);
    EXPECT_EQ(words[dragonStage], 0.0f);
    EXPECT_EQ(words[celebrateT], -1.0f);
    EXPECT_EQ(words[travelerT], 0.0f);
}

// The list is as empty as in the test above, but a quest on a stage puts its traveller at the
// waiting place, 0.35.
TEST_F(QuestBufferTest, AStageQuestWithoutTasksStillShowsItsTravellerIdle) {
    campaign(1);
    const QUuid note = notes.add(QStringLiteral("stage"), {QString()}).id;
    const Quest q = *quests.bindStage(note, 2);
    const QuestBuffer words = writer.buildWizard(2, clock.now(), moments);
    EXPECT_EQ(words[mapActive], 1.0f);
    EXPECT_FLOAT_EQ(words[travelerT], 0.35f);
    EXPECT_EQ(words[celebrateT], -1.0f);
    (void)q;
}

// The presence words are filled in directly on a blank buffer, because the quest's note is
// removed. The companion word still comes on: it depends on the recorded tick, which the quest
// store keeps.
TEST_F(QuestBufferTest, AQuestWhoseNoteIsGoneStandsIdle) {
    Quest q = bind({QStringLiteral("a")});
    quests.recordTick(q.id);
    notes.list.clear();
    QuestBuffer words = QuestBufferWriter::blank();
    writer.fillJourneyPresence(words, fresh(q), clock.now(), moments);
    EXPECT_EQ(words[mapActive], 1.0f);
    EXPECT_FLOAT_EQ(words[travelerT], 0.35f);
    EXPECT_EQ(words[workingTimer], 0.0f);
    EXPECT_EQ(words[companionActive], 1.0f);
}

struct DragonRow {
    const char* name;
    double createdDaysAgo;
    double dueInDays;  // negative: overdue
    bool restDay;
    float stage;
};

class DragonWord : public QuestBufferTest, public ::testing::WithParamInterface<DragonRow> {};

// A rest day holds the dragon down to stage 1, so an overdue quest falls from 3 to 1. The early
// quest is at 0.7906, below that limit, and reads the same on both kinds of day.
TEST_P(DragonWord, RestDaysCalmTheDragon) {
    const DragonRow row = GetParam();
    const Date now = clock.now();
    // The clock is set back for the bind alone, so the quest counts as created days ago, and is
    // then restored for the deadline and the reading.
    clock.set(now - row.createdDaysAgo * 86400);
    const Quest q = bind({QStringLiteral("a"), QStringLiteral("b")});
    clock.set(now);
    quests.setDeadline(q.id, now + row.dueInDays * 86400 + 1800);
    if (row.restDay) restToday();
    EXPECT_NEAR(shown(q)[dragonStage], row.stage, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Buffer, DragonWord,
                         ::testing::Values(DragonRow{"Overdue", 4, -1, false, 3.0f},
                                           DragonRow{"OverdueRestDay", 4, -1, true, 1.0f},
                                           DragonRow{"Early", 4, 6, false, 0.7906f},
                                           DragonRow{"EarlyRestDay", 4, 6, true, 0.7906f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WalkRow {
    const char* name;
    double minutesAgo;
    std::optional<std::int64_t> override;
    int timedTask;  // which task's time-box runs
    float traveller;
    float working;
};

class TravellerWalk : public QuestBufferTest, public ::testing::WithParamInterface<WalkRow> {};

// The first item is done, so the current task is at index 1. A time-box on the task at index 2
// turns the working word on but does not move the traveller, who stays at 0.35.
TEST_P(TravellerWalk, TheTravellerWalksWhileTheCurrentTasksTimeBoxRuns) {
    const WalkRow row = GetParam();
    const Quest q = bind({QStringLiteral("x first"), QStringLiteral("second"), QStringLiteral("third")});
    for (ChecklistItem& item : notes.list[0].items) item.timerMinutes = 10;
    const QUuid timed = notes.list[0].items[std::size_t(row.timedTask)].id;
    // The timer takes its start from the clock, so the clock goes back for the start and then
    // forward again by the same amount.
    clock.advance(-row.minutesAgo * 60);
    quests.startTimer(q.noteID, timed);
    clock.advance(row.minutesAgo * 60);
    if (row.override) quests.setTimerOverride(timed, *row.override);
    const QuestBuffer words = shown(q);
    EXPECT_FLOAT_EQ(words[travelerT], row.traveller);
    EXPECT_EQ(words[workingTimer], row.working);
}

// With a time-box of 10 minutes the walk begins at 0.12 and is at 0.5 after 5 minutes. After 20
// minutes the traveller is at 0.8192, still short of the end of the road. An override of 0 minutes
// leaves no length to walk, so the traveller waits at 0.35.
INSTANTIATE_TEST_SUITE_P(Buffer, TravellerWalk,
                         ::testing::Values(WalkRow{"HalfWay", 5, std::nullopt, 1, 0.5f, 1.0f},
                                           WalkRow{"Overrun", 20, std::nullopt, 1, 0.8192f, 1.0f},
                                           WalkRow{"JustStarted", 0, std::nullopt, 1, 0.12f, 1.0f},
                                           WalkRow{"ZeroMinutes", 5, 0, 1, 0.35f, 1.0f},
                                           WalkRow{"AnotherTask", 5, std::nullopt, 2, 0.35f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuestBufferTest, NoTimeBoxLeavesTheTravellerWaiting) {
    const Quest q = bind({QStringLiteral("a"), QStringLiteral("b")});
    const QuestBuffer words = shown(q);
    EXPECT_FLOAT_EQ(words[travelerT], 0.35f);
    EXPECT_EQ(words[workingTimer], 0.0f);
}

struct RainRow {
    const char* name;
    double createdDaysAgo;
    double dueInDays;
    bool restDay;
    bool raining;
    float stage;
};

class ValleyRain : public QuestBufferTest, public ::testing::WithParamInterface<RainRow> {};

// The cloud grows with the share of time gone between the quest's creation and its deadline: 10 of
// 20 days is one half, and half of 3 is 1.5.
TEST_P(ValleyRain, TheRainCloudFollowsTheNearestDeadline) {
    const RainRow row = GetParam();
    const Date now = clock.now();
    clock.set(now - row.createdDaysAgo * 86400);
    const Quest q = bind({QStringLiteral("a")});
    clock.set(now);
    quests.setDeadline(q.id, now + row.dueInDays * 86400);
    if (row.restDay) restToday();
    // A rain moment that is still running overrides the stage worked out from the deadline and
    // gives 3.5, above what a deadline alone reaches.
    if (row.raining) moments.rainUntil = now + 2;
    EXPECT_NEAR(writer.buildWizard(14, now, moments)[rainStage], row.stage, 1e-4);
}

// An overdue deadline stops at 2.997, just under 3, and on a rest day at 1.8. The 1.5 of the
// middle row is below that limit and so does not change. A deadline just set gives 0.06, which
// keeps it apart from the 0 of a valley without one.
INSTANTIATE_TEST_SUITE_P(Buffer, ValleyRain,
                         ::testing::Values(RainRow{"MidWay", 10, 10, false, false, 1.5f},
                                           RainRow{"MidWayRestDay", 10, 10, true, false, 1.5f},
                                           RainRow{"DueYesterday", 10, -1, false, false, 2.997f},
                                           RainRow{"DueYesterdayRestDay", 10, -1, true, false, 1.8f},
                                           RainRow{"JustBound", 0, 10, false, false, 0.06f},
                                           RainRow{"RainMoment", 10, 10, false, true, 3.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuestBufferTest, TheValleyIsDryWithoutADeadlineAndItsHarvestLastsSixSeconds) {
    bind({QStringLiteral("a")});
    const Date now = clock.now();
    EXPECT_EQ(writer.buildWizard(14, now, moments)[rainStage], 0.0f);
    struct Row {
        std::optional<double> startedAgo;
        float word;
    };
    // The word is the number of seconds since the harvest began. It is back at -1 when there was
    // none, when the six seconds are over, or when the start still lies ahead of the given time.
    for (const Row& row : {Row{std::nullopt, -1.0f}, Row{2, 2.0f}, Row{7, -1.0f}, Row{-3, -1.0f}}) {
        moments.harvestStart = row.startedAgo ? std::optional<Date>(now - *row.startedAgo) : std::nullopt;
        EXPECT_EQ(writer.buildWizard(14, now, moments)[harvestT], row.word);
        EXPECT_EQ(writer.buildWizard(13, now, moments)[harvestT], -1.0f) << "the valley only";
    }
}

struct FoeRow {
    const char* name;
    int index;
    std::optional<std::int64_t> campaign;
    std::int64_t earned;
    float kind;
};

class Antagonist : public QuestBufferTest, public ::testing::WithParamInterface<FoeRow> {};

TEST_P(Antagonist, FollowsThePlaceAndTheCampaign) {
    const FoeRow row = GetParam();
    if (row.campaign) campaign(*row.campaign, row.earned);
    EXPECT_EQ(writer.buildWizard(row.index, clock.now(), moments)[antagonistKind], row.kind);
}

// At place 3 the campaign decides: none or the first gives 0, the second gives 1 and changes to 2
// once enough is earned, the third gives 3. Places 13 and 14 show their own kinds, 3 in a first
// campaign and 4 without any.
INSTANTIATE_TEST_SUITE_P(Buffer, Antagonist,
                         ::testing::Values(FoeRow{"NoCampaign", 3, std::nullopt, 0, 0},
                                           FoeRow{"First", 3, 1, 0, 0}, FoeRow{"SecondShort", 3, 2, 0, 1},
                                           FoeRow{"SecondPassing", 3, 2, 100, 2}, FoeRow{"Third", 3, 3, 0, 3},
                                           FoeRow{"MinesInFirst", 13, 1, 0, 3},
                                           FoeRow{"ValleyNoCampaign", 14, std::nullopt, 0, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuestBufferTest, MannaLightsTheBraziersUpToOneAndAHalf) {
    EXPECT_EQ(writer.buildWizard(0, clock.now(), moments)[mannaNorm], 0.0f) << "no campaign";
    // The word is the manna earned divided by the threshold. 3000 over 1500 would be 2 and is held
    // at 1.5, while 750 gives 0.5.
    campaign(1, 3000, 0, 0, 15.0);  // one day at 15.0 × 100: a threshold of 1,500
    ASSERT_EQ(campaigns.gateStatus(clock.now(), 1)->threshold, 1500);
    EXPECT_EQ(writer.buildWizard(0, clock.now(), moments)[mannaNorm], 1.5f);
    SavedCampaign c = *campaigns.current();
    c.mannaEarned = 750;
    campaigns.replaceState(c, {});
    EXPECT_EQ(writer.buildWizard(0, clock.now(), moments)[mannaNorm], 0.5f);
    // Dividing by this threshold would not give a usable number, so the word falls back to 0.
    c.stageThresholdPct = 0;
    campaigns.replaceState(c, {});
    EXPECT_EQ(writer.buildWizard(0, clock.now(), moments)[mannaNorm], 0.0f) << "a zero threshold";
}

TEST_F(QuestBufferTest, TheCheckpointStageShowsTheTravellerAtTheStartOfTheRoad) {
    // Stage 4 is entered with character 1 and no quest is bound to it. The running campaign alone
    // turns that stage on, while stage 5 stays a poster.
    campaign(1, 0, 4, 1);
    QuestBuffer words = writer.buildWizard(4, clock.now(), moments);
    EXPECT_EQ(words[mapActive], 1.0f);
    EXPECT_FLOAT_EQ(words[travelerT], 0.12f);
    EXPECT_EQ(words[characterID], 1.0f);
    words = writer.buildWizard(5, clock.now(), moments);
    EXPECT_EQ(words[mapActive], 0.0f);
}

// An archived campaign counts as completed when it has a completion time. The middle one has none,
// so two of three are counted.
TEST_F(QuestBufferTest, CompletedCampaignsAreCounted) {
    std::vector<SavedCampaign> archive(3);
    archive[0].completedAt = clock.now();
    archive[2].completedAt = clock.now();
    campaigns.replaceState(std::nullopt, archive);
    EXPECT_EQ(writer.buildWizard(7, clock.now(), moments)[loopCount], 2.0f);
}

TEST_F(QuestBufferTest, PresenceWordsForCompanionStreakCharacterAndCelebration) {
    const Quest q = bind({QStringLiteral("a"), QStringLiteral("b")});
    QuestBuffer words = shown(q);
    EXPECT_EQ(words[companionActive], 0.0f);
    EXPECT_EQ(words[streakEmber], 0.0f);
    EXPECT_EQ(words[characterID], 0.0f) << "Fen by default";

    quests.recordTick(q.id);
    defaults->set(DirectorMemory::streakKey, 3);
    defaults->set(DirectorMemory::characterKey, 1);
    moments.celebrateStart = clock.now() - 2;
    moments.celebrateQuest = q.id;
    words = shown(q);
    EXPECT_EQ(words[companionActive], 1.0f);
    // The streak is shown in sevenths: 3 gives 3/7, and the 14 set further down is held at 1.
    EXPECT_FLOAT_EQ(words[streakEmber], 3.0f / 7.0f);
    EXPECT_EQ(words[characterID], 1.0f);
    EXPECT_EQ(words[celebrateT], 2.0f);

    // The celebration belongs to one quest, so the id has to match as well as the time.
    moments.celebrateQuest = QUuid::createUuid();
    defaults->set(DirectorMemory::streakKey, 14);
    clock.advance(49 * 3600);
    words = shown(q);
    EXPECT_EQ(words[celebrateT], -1.0f) << "another quest's celebration";
    EXPECT_EQ(words[streakEmber], 1.0f);
    EXPECT_EQ(words[companionActive], 0.0f) << "the tick is over 48 h old";

    campaign(1, 0, 0, 0);
    // The stored setting still says 1, but a running campaign brings its own character, here 0.
    EXPECT_EQ(shown(q)[characterID], 0.0f) << "the running campaign's character wins";
}

TEST_F(QuestBufferTest, TheNearestDeadlineIsTheEarliestOfTheOpenQuests) {
    EXPECT_FALSE(writer.nearestDeadlineQuest());
    const Quest a = bind({QStringLiteral("a")}, QStringLiteral("a"));
    const Quest b = bind({QStringLiteral("b")}, QStringLiteral("b"));
    const Quest c = bind({QStringLiteral("c")}, QStringLiteral("c"));
    const Date due = clock.now() + 3600;
    quests.setDeadline(a.id, due + 60);
    quests.setDeadline(b.id, due);
    quests.setDeadline(c.id, due);
    // The quest bound first is due a minute later and loses. The other two are due at the same
    // time, and the one bound earlier is taken.
    EXPECT_EQ(writer.nearestDeadlineQuest()->id, b.id) << "the first of equals";
    quests.markCelebrated(b.id, 1, true);
    EXPECT_EQ(writer.nearestDeadlineQuest()->id, c.id) << "finished quests drop out";
    // The search does not skip dates in the past, so this quest now has the earliest deadline of
    // those still open.
    quests.setDeadline(a.id, clock.now() - 86400);
    EXPECT_EQ(writer.nearestDeadlineQuest()->id, a.id) << "overdue ones count";
}

}  // namespace
}  // namespace nb
