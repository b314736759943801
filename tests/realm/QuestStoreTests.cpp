// The quest store: binding, retiring, restoring, deadlines, rewards and lookups.

#include "QuestStoreFixture.h"

#include "platform/StoredRecord.h"
#include "realm/MannaStore.h"

#include <set>

namespace nb {
namespace {

using test::QuestStoreTest;

// The fixture has already built a store before the write recorder exists, so a second one is made
// under it. Loading from empty defaults must neither save nor post.
TEST_F(QuestStoreTest, StartsEmptyAndWritesNothing) {
    test::DefaultsWrites writes(*defaults);
    store = make();
    EXPECT_TRUE(store->quests().empty());
    EXPECT_TRUE(store->runningTimers().empty());
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(posts.names().empty());
}

TEST_F(QuestStoreTest, BindMakesAFreshActiveQuestSavedAndAnnounced) {
    const QUuid note = notes.add(QStringLiteral("Groceries"), {QStringLiteral("milk")}).id;
    std::optional<Quest> q = store->bind(note);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->noteID, note);
    EXPECT_EQ(q->createdAt, clock.now());
    EXPECT_FALSE(q->deadline || q->rewardText || q->completedAt || q->stageIndex);
    EXPECT_FALSE(q->retired || q->outcomeRecorded || q->userFolded);
    EXPECT_EQ(questsPosted(), 1);
    // Decodes the saved bytes independently of the store, so this compares what was persisted with
    // what is held in memory.
    auto stored = stored::loadOrQuarantine<std::vector<Quest>>(*defaults, QuestStore::questsKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, store->quests());
    // Binding also writes the time-box list, though no timer has been started.
    EXPECT_EQ(defaults->data(QuestStore::timersKey), QByteArray("[]"));
}

// An active quest blocks another bind of its note, while a retired one does not. Both then share
// the noteID, and questForNote has to return the active one, not the first in the list.
TEST_F(QuestStoreTest, ANoteWalksOnceAtATime) {
    Quest first = bindNew();
    EXPECT_FALSE(store->bind(first.noteID));
    store->retire(first.id, false);
    std::optional<Quest> second = store->bind(first.noteID);
    ASSERT_TRUE(second);
    EXPECT_NE(second->id, first.id);
    EXPECT_EQ(store->quests().size(), 2u);
    EXPECT_EQ(store->questForNote(first.noteID)->id, second->id);
}

// A checklist is refused when it has lines with text and they are all done. One open line is
// enough to bind, and so is having no text lines at all. The two system kinds are refused even
// with an open item.
TEST_F(QuestStoreTest, BindRefusals) {
    struct Case {
        QStringList items;
        std::optional<QString> kind;
        bool binds;
    } cases[] = {
        {{"x a", "x b"}, std::nullopt, false},
        {{"x a", "b"}, std::nullopt, true},
        {{"x a", ""}, std::nullopt, false},  // the empty line does not count
        {{}, std::nullopt, true},
        {{"", ""}, std::nullopt, true},
        {{"a"}, noteKind::automated, false},
        {{"a"}, noteKind::todaySchedule, false},
    };
    for (const Case& c : cases) {
        // The reference points into the fake's vector and holds only until the next add. The kind
        // must be set before bind, which reads the note from that list.
        WallNote& n = notes.add(QStringLiteral("t"), c.items);
        n.systemKind = c.kind;
        EXPECT_EQ(store->bind(n.id).has_value(), c.binds) << c.items.join(',').toStdString();
    }
    EXPECT_FALSE(store->bind(json::newUuid())) << "a missing note";
}

// The stage quest counts towards the limit: twelve bound plus one stage make thirteen, and the
// next bind is refused without a post. bindStage ignores the limit, sets mapIndex to -1 and hands
// the new quest's id to the campaign.
TEST_F(QuestStoreTest, ThirteenActiveQuestsStopBindButNotBindStage) {
    for (int i = 0; i < 12; ++i) bindNew();
    ASSERT_TRUE(store->bindStage(notes.add(QStringLiteral("stage"), {QStringLiteral("a")}).id, 0));
    const QUuid extra = notes.add(QStringLiteral("more"), {QStringLiteral("a")}).id;
    const int posted = questsPosted();
    EXPECT_FALSE(store->bind(extra));
    EXPECT_EQ(questsPosted(), posted);
    std::optional<Quest> staged = store->bindStage(extra, 3);
    ASSERT_TRUE(staged);
    EXPECT_EQ(staged->mapIndex, -1);
    EXPECT_EQ(staged->stageIndex, 3);
    EXPECT_EQ(campaign.stageQuests.at(3), staged->id);
}

// A title that matches nothing takes the lowest free map, so four of them fill 0 to 3. A matching
// title takes the lowest free map that fits, whatever the case of its letters: 6 wins over 9 and
// 11, and 4 and 5 stay free. At the end 7 and 8 are free, yet "Clean the shed" goes to 9.
TEST_F(QuestStoreTest, BindChoosesTheFirstFreeFittingMap) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bindNew(QStringLiteral("zzz")).mapIndex, i);
    // "rest" fits maps 6 and 11, "clean" map 9; nothing fits maps 4 or 5.
    EXPECT_EQ(bindNew(QStringLiteral("Rest and CLEAN")).mapIndex, 6);
    EXPECT_EQ(bindNew(QStringLiteral("zzz")).mapIndex, 4);
    EXPECT_EQ(bindNew(QStringLiteral("zzz")).mapIndex, 5);
    EXPECT_EQ(bindNew(QStringLiteral("Clean the shed")).mapIndex, 9);
}

// Map 1 is picked although map 0 is free and comes first, because a fitting map goes before the
// plain fallback.
TEST_F(QuestStoreTest, SubstringsFitToo) {
    EXPECT_EQ(bindNew(QStringLiteral("Already done?")).mapIndex, 1) << "\"read\" is in \"already\"";
}

// The title fits maps 6, 10 and 11, so the first three quests go there and the other ten fall back
// to the lowest free maps. Thirteen distinct values from 0 to 12 mean that each of those maps was
// used exactly once.
TEST_F(QuestStoreTest, BindNeverPicksMapsThirteenOrFourteen) {
    std::set<std::int64_t> maps;
    for (int i = 0; i < 13; ++i) maps.insert(bindNew(QStringLiteral("sleep rest plan")).mapIndex);
    EXPECT_EQ(maps.size(), 13u);
    EXPECT_EQ(*maps.rbegin(), 12);
    EXPECT_EQ(*maps.begin(), 0);
}

TEST_F(QuestStoreTest, UnknownIdsChangeNothing) {
    bindNew();
    // Clearing the posts and starting the recorder after the bind leaves only the calls with
    // unknown ids to be counted.
    posts.clear();
    test::DefaultsWrites writes(*defaults);
    const QUuid nobody = json::newUuid();
    store->retire(nobody, true);
    store->setDeadline(nobody, clock.now());
    store->setReward(nobody, QStringLiteral("cake"));
    store->markCelebrated(nobody, 1, true);
    store->markOutcomeRecorded(nobody);
    store->noteWasDeleted(nobody);
    EXPECT_TRUE(posts.names().empty());
    EXPECT_EQ(writes.count(), 0);
}

// Retiring changes flags and keeps the entry, so quests() still has two while active() drops to
// one. The timers to stop are found through the retired quest's note, so the time-box on the other
// note goes on running.
TEST_F(QuestStoreTest, RetireKeepsTheQuestAndStopsOnlyItsNotesTimeBoxes) {
    Quest a = bindNew(QStringLiteral("a"), {QStringLiteral("one"), QStringLiteral("two")});
    Quest b = bindNew(QStringLiteral("b"), {QStringLiteral("three")});
    // Looked up only after both binds, since adding the second note may move the list and leave an
    // earlier reference dangling.
    const WallNote& noteA = *notes.find(a.noteID);
    const QUuid itemA = noteA.items[0].id, itemB = notes.find(b.noteID)->items[0].id;
    store->startTimer(a.noteID, itemA);
    store->startTimer(b.noteID, itemB);
    store->retire(a.id, true);
    EXPECT_FALSE(store->timerRunning(itemA));
    EXPECT_TRUE(store->timerRunning(itemB));
    std::optional<Quest> retired = store->quest(a.id);
    ASSERT_TRUE(retired);
    EXPECT_TRUE(retired->retired);
    EXPECT_TRUE(retired->userFolded);
    EXPECT_EQ(store->active().size(), 1u);
    EXPECT_EQ(store->quests().size(), 2u);
}

// Takes the note's id, not the quest's, and ends in the same state as retire with true.
TEST_F(QuestStoreTest, NoteWasDeletedRetiresAsAFold) {
    Quest a = bindNew();
    store->noteWasDeleted(a.noteID);
    EXPECT_TRUE(store->quest(a.id)->retired);
    EXPECT_TRUE(store->quest(a.id)->userFolded);
}

// Follows three stage quests through a campaign being put away and brought back. Only the one
// whose note still exists and which was not completed becomes active again; the ordinary map quest
// is left alone throughout.
TEST_F(QuestStoreTest, StageQuestsRetireAndRestore) {
    Quest map = bindNew();
    std::optional<Quest> kept = store->bindStage(notes.add(QStringLiteral("s0"), {QStringLiteral("a")}).id, 0);
    std::optional<Quest> gone = store->bindStage(notes.add(QStringLiteral("s1"), {QStringLiteral("a")}).id, 1);
    std::optional<Quest> done = store->bindStage(notes.add(QStringLiteral("s2"), {QStringLiteral("a")}).id, 2);
    ASSERT_TRUE(kept && gone && done);
    store->markCelebrated(done->id, 1, true);
    store->retireStageQuests();
    EXPECT_EQ(store->active().size(), 1u);
    // Retired by the campaign and not by the user, so the fold flag must stay off.
    EXPECT_FALSE(store->quest(kept->id)->userFolded);
    // Removes the note behind the store's back, without noteWasDeleted, so restoring has to look
    // for the note itself.
    std::erase_if(notes.list, [&](const WallNote& n) { return n.id == gone->noteID; });

    SavedCampaign c;
    // Stage 3 names a quest the store does not have; restoring must pass over it.
    c.stageQuests = {{0, kept->id}, {1, gone->id}, {2, done->id}, {3, json::newUuid()}};
    store->restoreStageQuests(c);
    EXPECT_FALSE(store->quest(kept->id)->retired);
    EXPECT_FALSE(store->quest(kept->id)->userFolded);
    EXPECT_TRUE(store->quest(gone->id)->retired) << "its note was deleted";
    EXPECT_TRUE(store->quest(done->id)->retired) << "it was completed";
    EXPECT_FALSE(store->quest(map.id)->retired);
}

// Hour and minute decide whether a time was given, and seconds are ignored: 00:00:30 still becomes
// 23:59:00 of the same day, while 18:30 is kept as it is.
TEST_F(QuestStoreTest, DeadlinesWithoutATimeOfDayMeanEndOfDay) {
    Quest q = bindNew();
    struct Case {
        Date given;
        Date stored;
    } cases[] = {
        {test::at(dates, 2024, 5, 1, 0, 0, 0), test::at(dates, 2024, 5, 1, 23, 59, 0)},
        {test::at(dates, 2024, 5, 1, 0, 0, 30), test::at(dates, 2024, 5, 1, 23, 59, 0)},
        {test::at(dates, 2024, 5, 1, 18, 30, 0), test::at(dates, 2024, 5, 1, 18, 30, 0)},
    };
    for (const Case& c : cases) {
        store->setDeadline(q.id, c.given);
        EXPECT_EQ(store->quest(q.id)->deadline, c.stored);
    }
    store->setDeadline(q.id, std::nullopt);
    EXPECT_FALSE(store->quest(q.id)->deadline);
}

// Midnight is judged in the zone of the given context. Berlin is two hours ahead of UTC in July,
// so the same instant is 22:00 on 30 June for the UTC calendar, which counts as a chosen time and
// stays unchanged.
TEST_F(QuestStoreTest, DeadlinesFollowTheLocalDay) {
    DateContext berlin(QStringLiteral("Europe/Berlin"), QStringLiteral("de_DE"));
    const Date midnight = test::at(berlin, 2024, 7, 1, 0, 0);
    EXPECT_EQ(QuestStore::resolveDeadline(midnight, berlin), test::at(berlin, 2024, 7, 1, 23, 59));
    EXPECT_EQ(QuestStore::resolveDeadline(midnight, dates), midnight) << "22:00 in UTC";
}

// NaN compares false against every date and JSON has no number for it, so it must not reach the
// stored list.
TEST_F(QuestStoreTest, NonFiniteDeadlineIsRefused) {
    Quest q = bindNew();
    store->setDeadline(q.id, Date{std::nan("")});
    EXPECT_FALSE(store->quest(q.id)->deadline);
}

// Text is not trimmed, so two spaces are a reward. An empty string and nullopt both clear it.
TEST_F(QuestStoreTest, Rewards) {
    Quest q = bindNew();
    store->setReward(q.id, QStringLiteral("  "));
    EXPECT_EQ(store->quest(q.id)->rewardText, QStringLiteral("  "));
    store->setReward(q.id, QString());
    EXPECT_FALSE(store->quest(q.id)->rewardText);
    store->setReward(q.id, QStringLiteral("cake"));
    store->setReward(q.id, std::nullopt);
    EXPECT_FALSE(store->quest(q.id)->rewardText);
}

// lastCelebrated follows every call here, but completedAt is filled by the first completing call
// and then kept. Moving the clock 60 seconds before the third call would expose a second
// assignment.
TEST_F(QuestStoreTest, CompletionTimeIsSetOnce) {
    Quest q = bindNew();
    store->markCelebrated(q.id, 1, false);
    EXPECT_EQ(store->quest(q.id)->lastCelebrated, 1);
    EXPECT_FALSE(store->quest(q.id)->completedAt);
    const Date first = clock.now();
    store->markCelebrated(q.id, 2, true);
    clock.advance(60);
    store->markCelebrated(q.id, 3, true);
    EXPECT_EQ(store->quest(q.id)->completedAt, first);
    EXPECT_EQ(store->quest(q.id)->lastCelebrated, 3);
    store->markOutcomeRecorded(q.id);
    EXPECT_TRUE(store->quest(q.id)->outcomeRecorded);
}

// Only unfinished quests whose deadline has passed compete, and the earliest deadline wins. The
// completed quest is 7200 seconds late, the latest of them, and still does not count.
TEST_F(QuestStoreTest, MostOverdue) {
    const Date now = clock.now();
    Quest none = bindNew();
    Quest future = bindNew();
    Quest completed = bindNew();
    Quest first = bindNew();
    Quest second = bindNew();
    store->setDeadline(future.id, now + 3600);
    store->setDeadline(completed.id, now - 7200);
    store->markCelebrated(completed.id, 1, true);
    store->setDeadline(first.id, now - 3600);
    store->setDeadline(second.id, now - 3600);
    EXPECT_EQ(store->mostOverdue()->id, first.id) << "equal deadlines keep the earlier quest";
    // One second earlier is enough to overtake the quest that won the tie.
    store->setDeadline(second.id, now - 3601);
    EXPECT_EQ(store->mostOverdue()->id, second.id);
    // Index 14 answers with the most overdue quest, although that quest was bound to another map;
    // 13 has none to show. Other indexes, as on the last line, look up the quest's own map.
    EXPECT_EQ(store->questOnMap(14)->id, second.id);
    EXPECT_FALSE(store->questOnMap(13));
    EXPECT_EQ(store->questOnMap(none.mapIndex)->id, none.id);
}

// The quest id comes from the campaign link and the store then checks that the quest is active, so
// either side can make the lookup come back empty.
TEST_F(QuestStoreTest, StageQuestLookup) {
    std::optional<Quest> q = store->bindStage(notes.add(QStringLiteral("s"), {QStringLiteral("a")}).id, 4);
    ASSERT_TRUE(q);
    EXPECT_EQ(store->stageQuest(4)->id, q->id);
    EXPECT_FALSE(store->stageQuest(5));
    campaign.running = false;
    EXPECT_FALSE(store->stageQuest(4)) << "no campaign";
    campaign.running = true;
    store->retire(q->id, false);
    EXPECT_FALSE(store->stageQuest(4)) << "retired";
}

// The three posts are one for retired, one for the user's fold and one for the time-box list,
// which is written even though no timer was running. Merging these saves changes what observers
// receive.
TEST_F(QuestStoreTest, RetireSavesTwiceThenWritesTheTimeBoxes) {
    Quest q = bindNew();
    posts.clear();
    store->retire(q.id, true);
    EXPECT_EQ(questsPosted(), 3);
}

// Recording a tick posts nothing, so observers of quest changes are not woken by it.
TEST_F(QuestStoreTest, TicksAreWrittenWithoutAnnouncing) {
    Quest q = bindNew();
    posts.clear();
    store->recordTick(q.id);
    EXPECT_TRUE(posts.names().empty());
    EXPECT_EQ(store->tickDates().at(q.id), clock.now());
    // A key that is not a UUID is dropped at the next write.
    auto dict = *defaults->value(QuestStore::ticksKey)->asDict();
    // The dictionary is a copy, so it has to be set back to take effect. The next tick reads the
    // valid entries, replaces the one for this quest and writes the result: two keys become one.
    dict.emplace(QStringLiteral("junk"), DefaultsValue(5.0));
    defaults->set(QuestStore::ticksKey, dict);
    store->recordTick(q.id);
    EXPECT_EQ(defaults->value(QuestStore::ticksKey)->asDict()->size(), 1u);
}

// Retired quests are left out, and the rest keep their binding order. A map quest's scene is the
// lower bound of the map scenes plus its mapIndex. A stage quest has mapIndex -1, so its scene
// comes from the stage: stage 2 gives 112.
TEST_F(QuestStoreTest, ActiveQuestsForTheNoteViews) {
    Quest map = bindNew();
    std::optional<Quest> stage = store->bindStage(notes.add(QStringLiteral("s"), {QStringLiteral("a")}).id, 2);
    Quest gone = bindNew();
    store->retire(gone.id, false);
    const QuestNotes& views = *store;
    std::vector<ActiveQuestNote> active = views.activeQuests();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].noteID, map.noteID);
    EXPECT_EQ(active[0].scene(), realmScenes::maps.lower + int(map.mapIndex));
    EXPECT_EQ(active[1].noteID, stage->noteID);
    EXPECT_EQ(active[1].scene(), 112);
}

// Pins the exact bytes, so a change of key order, number format or letter case shows up here. Keys
// are in alphabetical order, whole seconds keep their .0, unset optionals are absent and ids are
// upper case.
TEST_F(QuestStoreTest, StoredFormsByteForByte) {
    // The lower-case aa at the end makes the change to upper case visible in the stored timer.
    const QUuid itemID = QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-5555555555aa"));
    WallNote& n = notes.add(QStringLiteral("list"));
    n.items.emplace_back(QStringLiteral("task"), false);
    n.items.back().id = itemID;
    std::optional<Quest> q = store->bind(n.id);
    ASSERT_TRUE(q);
    const std::string id = q->id.toString(QUuid::WithoutBraces).toUpper().toStdString();
    const std::string note = n.id.toString(QUuid::WithoutBraces).toUpper().toStdString();
    ASSERT_EQ(clock.now().sinceReference, 731235600.0) << "2024-03-04 09:00 UTC in seconds since 2001";
    EXPECT_EQ(defaults->data(QuestStore::questsKey)->toStdString(),
              R"([{"createdAt":731235600.0,"id":")" + id + R"(","lastCelebrated":0,"mapIndex":0,"noteID":")" + note +
                  R"(","outcomeRecorded":false,"retired":false,"userFolded":false}])");

    // Half a second past nine has a time of day, so the deadline is stored as given, and .5 prints
    // without rounding.
    store->setDeadline(q->id, clock.now() + 0.5);
    store->setReward(q->id, QStringLiteral("tea"));
    store->markCelebrated(q->id, 1, true);
    EXPECT_EQ(defaults->data(QuestStore::questsKey)->toStdString(),
              R"([{"completedAt":731235600.0,"createdAt":731235600.0,"deadline":731235600.5,"id":")" + id +
                  R"(","lastCelebrated":1,"mapIndex":0,"noteID":")" + note +
                  R"(","outcomeRecorded":false,"retired":false,"rewardText":"tea","userFolded":false}])");

    clock.advance(0.25);
    store->startTimer(n.id, itemID);
    EXPECT_EQ(*defaults->data(QuestStore::timersKey),
              QByteArray(R"(["11111111-2222-3333-4444-5555555555AA",731235600.25])"));
}

// A second store on the same defaults must load an equal list. The deadline is nine o'clock the
// next day, so it is not moved to the end of the day.
TEST_F(QuestStoreTest, ReloadsWhatItSaved) {
    Quest q = bindNew();
    store->setDeadline(q.id, clock.now() + 86400);
    store->setReward(q.id, QStringLiteral("tea"));
    auto again = make();
    EXPECT_EQ(again->quests(), store->quests());
}

// The entry has no noteID, so the whole list fails to decode. Loading copies the bytes aside and
// starts empty but leaves the original in place; the first save after that overwrites it, and the
// copy remains.
TEST_F(QuestStoreTest, UndecodableListIsQuarantinedAndReplacedAtTheNextSave) {
    const QByteArray bad(R"([{"mapIndex":3}])");
    defaults->set(QuestStore::questsKey, bad);
    store = make();
    EXPECT_TRUE(store->quests().empty());
    EXPECT_EQ(defaults->data(QuestStore::questsKey + QStringLiteral("_corrupt")), bad);
    EXPECT_EQ(defaults->data(QuestStore::questsKey), bad) << "kept until the next save";
    bindNew();
    EXPECT_NE(defaults->data(QuestStore::questsKey), bad);
    EXPECT_EQ(defaults->data(QuestStore::questsKey + QStringLiteral("_corrupt")), bad);
}

}  // namespace
}  // namespace nb
