// Task time-boxes: one per note, running out, and surviving a restart.

#include "QuestStoreFixture.h"
#include "platform/StoredRecord.h"
#include "realm/MannaStore.h"
#include "support/TempDir.h"

#include <limits>

namespace nb {
namespace {

// Each test starts, stops or overrides time-boxes through the fixture's store and then asks what
// is running or has run out at a chosen moment. The store keeps a start time per item, while the
// length comes from the item in the note or from an override, so elapsedTimers has to bring both
// together. Notes and clock belong to the fixture rather than to the store, which lets a test
// replace the store with make() and see what was kept.
class TaskTimerTest : public test::QuestStoreTest {
protected:
    QUuid noteA = notes.add(QStringLiteral("a"), {QStringLiteral("A"), QStringLiteral("B")}).id;
    QUuid noteB = notes.add(QStringLiteral("b"), {QStringLiteral("C")}).id;
    // Members are initialised in order, so both notes exist by now. The indexes take noteA to be
    // the first note in the list and noteB the second; a and b therefore share a note, and c
    // stands alone.
    QUuid a = notes.list[0].items[0].id, b = notes.list[0].items[1].id, c = notes.list[1].items[0].id;

    // This changes the checklist item and not the timer. A time-box that is already running takes
    // the new length at the next elapsedTimers call, which the tests below use to try several
    // lengths on one start.
    void setMinutes(const QUuid& item, std::optional<std::int64_t> minutes) {
        for (WallNote& n : notes.list)
            for (ChecklistItem& i : n.items)
                if (i.id == item) i.timerMinutes = minutes;
    }
    bool reported(Date now, const QUuid& item) const {
        for (const auto& e : store->elapsedTimers(now))
            if (e.item.id == item) return true;
        return false;
    }
};

TEST_F(TaskTimerTest, OnePerNote) {
    store->startTimer(noteA, a);
    store->startTimer(noteB, c);
    EXPECT_TRUE(store->timerRunning(a));
    store->startTimer(noteA, b);
    EXPECT_FALSE(store->timerRunning(a));
    EXPECT_TRUE(store->timerRunning(b));
    EXPECT_TRUE(store->timerRunning(c)) << "another note's time-box runs on";
    EXPECT_FALSE(store->timerRunning(json::newUuid()));
}

TEST_F(TaskTimerTest, UnknownNoteStopsNothing) {
    store->startTimer(noteA, a);
    // With an unknown note there are no sibling items to stop, yet the timer for b still starts.
    // That leaves a and b running together although they sit in the same note.
    store->startTimer(json::newUuid(), b);
    EXPECT_TRUE(store->timerRunning(a));
    EXPECT_TRUE(store->timerRunning(b));
}

TEST_F(TaskTimerTest, RestartingMovesTheStartAndDropsTheOverride) {
    store->startTimer(noteA, a);
    store->setTimerOverride(a, 15);
    clock.advance(100);
    store->startTimer(noteA, a);
    EXPECT_EQ(store->timerRunning(a), clock.now());
    EXPECT_TRUE(store->timerOverrides().empty());
}

TEST_F(TaskTimerTest, RunsOutAfterItsMinutes) {
    setMinutes(a, 25);
    const Date start = clock.now();
    store->startTimer(noteA, a);
    // 25 minutes are 1500 seconds, and the limit is inclusive: at 1499 the box still runs, at
    // exactly 1500 it is reported.
    EXPECT_FALSE(reported(start + 1499, a));
    EXPECT_TRUE(reported(start + 1500, a));
    EXPECT_TRUE(reported(start + 1500, a)) << "reported again until stopped";
    // The override wins over the item's own 25 minutes and counts from the same start: 15 x 60 =
    // 900.
    store->setTimerOverride(a, 15);
    EXPECT_FALSE(reported(start + 899, a));
    EXPECT_TRUE(reported(start + 900, a));
    auto elapsed = store->elapsedTimers(start + 900);
    ASSERT_EQ(elapsed.size(), 1u);
    EXPECT_EQ(elapsed[0].noteID, noteA);
    EXPECT_EQ(elapsed[0].item.text, QStringLiteral("A"));
    store->stopTimer(a);
    EXPECT_FALSE(reported(start + 5000, a));
}

TEST_F(TaskTimerTest, LengthsThatNeverRunOut) {
    const Date start = clock.now();
    const Date later = start + 1e9;
    store->startTimer(noteA, a);
    setMinutes(a, 0);
    EXPECT_FALSE(reported(later, a));
    setMinutes(a, std::nullopt);
    EXPECT_FALSE(reported(later, a));
    setMinutes(a, 10);
    store->setTimerOverride(a, -5);
    EXPECT_FALSE(reported(later, a));
    store->startTimer(noteA, a);  // drops the override
    // The largest 64-bit count of minutes cannot be turned into seconds in the same type, since
    // multiplying by 60 overflows. Such a length has to count as not yet run out.
    setMinutes(a, std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(reported(later, a));
}

TEST_F(TaskTimerTest, NotesThatAreNoQuestsAreReportedToo) {
    EXPECT_FALSE(store->questForNote(noteB));
    setMinutes(c, 1);
    store->startTimer(noteB, c);
    EXPECT_TRUE(reported(clock.now() + 60, c));
}

TEST_F(TaskTimerTest, ItemsThatNoLongerExistAreNeverReported) {
    setMinutes(c, 1);
    store->startTimer(noteB, c);
    // Dropping noteB leaves its timer in the store. After 600 seconds the one minute is long over,
    // but there is no item left to report.
    notes.list.pop_back();
    EXPECT_TRUE(store->elapsedTimers(clock.now() + 600).empty());
}

TEST_F(TaskTimerTest, EveryChangeWritesAndAnnounces) {
    store->stopTimer(a);
    EXPECT_EQ(questsPosted(), 1) << "also with nothing running";
    store->startTimer(noteA, a);
    EXPECT_EQ(questsPosted(), 2);
    auto stored = stored::loadOrQuarantine<TaskTimers>(*defaults, QuestStore::timersKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, store->runningTimers());
}

TEST_F(TaskTimerTest, RunningTimeBoxesSurviveARestart) {
    store->startTimer(noteA, a);
    clock.advance(30);
    store->startTimer(noteB, c);
    // Only the start times are expected back after make(); the override lives in memory and is
    // gone. The 30 seconds between the two starts keep their times distinct.
    store->setTimerOverride(c, 15);
    const TaskTimers before = store->runningTimers();
    store = make();
    EXPECT_EQ(store->runningTimers(), before);
    EXPECT_TRUE(store->timerOverrides().empty());
}

TEST_F(TaskTimerTest, SurvivesARestartThroughTheSettingsFile) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("defaults.json"));
    TaskTimers before;
    {
        auto file = Defaults::atFile(path);
        QuestStore first(*file, clock, dates, hub, notes, rest, &campaign);
        first.startTimer(noteA, b);
        before = first.runningTimers();
    }
    auto file = Defaults::atFile(path);
    QuestStore second(*file, clock, dates, hub, notes, rest, &campaign);
    EXPECT_EQ(second.runningTimers(), before);
}

TEST_F(TaskTimerTest, UndecodableTimeBoxesAreSetAside) {
    // This is valid JSON but a list with a lone id and no start time, so it does not decode as
    // timers. The store begins empty, and the original bytes are kept under the same key with
    // "_corrupt" added.
    const QByteArray bad(R"(["11111111-2222-3333-4444-555555555555"])");
    defaults->set(QuestStore::timersKey, bad);
    store = make();
    EXPECT_TRUE(store->runningTimers().empty());
    EXPECT_EQ(defaults->data(QuestStore::timersKey + QStringLiteral("_corrupt")), bad);
}

}  // namespace
}  // namespace nb
