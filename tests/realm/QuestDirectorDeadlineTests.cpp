// Missed deadlines and the rain moment; time-boxes that ran out, with their three answers.

#include "DirectorFixture.h"

namespace nb {
namespace {

using test::DirectorTest;

// Shared helpers for the deadline tests: one makes a quest that can be missed, the other finds
// what the rain said about it.
class DeadlineDirectorTest : public DirectorTest {
protected:
    // A bound list with open tasks, due at the given time.
    Quest dueList(const QString& title, Date deadline) {
        // One item is ticked and one is open, so the quest is unfinished and its deadline can be
        // missed. The quest is read again at the end because the copy from bind was taken before
        // the deadline was set.
        const Quest q = bind(addList(title, {QStringLiteral("x started"), QStringLiteral("open")}));
        quests.setDeadline(q.id, deadline);
        return quest(q.id);
    }
    // Gives the first rain line spoken so far, or null when it has not rained. The pointer leads
    // into the spoken list, so use it before further lines are added or the list is cleared; for a
    // later moment, take last() instead.
    const test::Spoken* rainLine() const {
        for (const test::Spoken& s : spoken)
            if (s.text.startsWith(QStringLiteral("The rain came for "))) return &s;
        return nullptr;
    }
};

// The limit is strict: at the deadline itself nothing is booked, one second later it is. The
// second tick after the miss must leave the weekly count at 1, which is what the recorded outcome
// on the quest is for.
TEST_F(DeadlineDirectorTest, ADeadlineIsMissedTheSecondAfterItAndBookedOnce) {
    const Date deadline = test::at(dates, 2024, 3, 4, 9, 30);
    const Quest q = dueList(QStringLiteral("Taxes"), deadline);
    start();
    clock.set(deadline);
    nextTick();
    EXPECT_FALSE(quest(q.id).outcomeRecorded) << "due now is not yet missed";

    scene = realmScenes::valley;
    clock.set(deadline + 1);
    nextTick();
    EXPECT_TRUE(quest(q.id).outcomeRecorded);
    const QString week = dates.weekKey(deadline);
    EXPECT_EQ(manna.ledger().weekMissed.at(week), 1);
    const test::Spoken* line = rainLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text, QStringLiteral("The rain came for “Taxes” — it waters, it doesn't judge. The list waits out "
                                         "the weather, whole."));
    EXPECT_EQ(line->labels(),
              (QStringList{QStringLiteral("Keep going"), QStringLiteral("Mark it done…"), QStringLiteral("Step away")}));
    // The moment is timed from the tick that found the miss, not from the deadline. At 4.5 seconds
    // it still rains and at exactly 5.0 it has stopped, so the end point is outside the moment.
    const Date rainStart = clock.now();
    EXPECT_EQ(screenA.buffer[questword::rainStage], 3.5f) << "the valley rains during the moment";
    EXPECT_EQ(defaults->value(DirectorMemory::rainPlaysKey), DefaultsValue(1));

    nextTick();
    EXPECT_EQ(manna.ledger().weekMissed.at(week), 1) << "booked once";

    clock.set(rainStart + 4.5);
    EXPECT_EQ(bufferOn(realmScenes::valley)[questword::rainStage], 3.5f) << "an early moment rains for 5 s";
    clock.set(rainStart + 5.0);
    EXPECT_LT(bufferOn(realmScenes::valley)[questword::rainStage], 3.0f) << "rain falls only during a moment";
}

// Two deadlines 30 seconds apart give two separate moments, one for each answer under test. Either
// answer ends the rain before its time is up, and "Mark it done…" also opens the quest panel.
TEST_F(DeadlineDirectorTest, TheRainActionsEndTheMoment) {
    dueList(QStringLiteral("Taxes"), clock.now() - 60);
    const Date later = clock.now() + 30;
    dueList(QStringLiteral("Rent"), later);
    scene = realmScenes::valley;
    start();
    run(1);
    const test::Spoken* line = rainLine();
    ASSERT_TRUE(line);
    line->press(QStringLiteral("Mark it done…"));
    EXPECT_LT(bufferOn(realmScenes::valley)[questword::rainStage], 3.0f) << "the moment is over";
    EXPECT_EQ(questPanelOpened, 1);

    clock.set(later + 1);
    nextTick();  // the second list is missed: another moment
    ASSERT_EQ(screenA.buffer[questword::rainStage], 3.5f);
    // The build count is taken before the press and checked with no tick in between, so the answer
    // itself must rebuild the buffer once.
    const int builds = screenA.bufferSets;
    last().press(QStringLiteral("Keep going"));
    EXPECT_EQ(screenA.bufferSets, builds + 1) << "the valley stops raining at once";
    EXPECT_LT(screenA.buffer[questword::rainStage], 3.0f);
}

// A set of lists missed before launch. The list at rainFor is the one with the latest deadline,
// and others is the bracketed count that follows its title.
struct MissRow {
    const char* name;
    std::vector<double> hoursLate;  // of each missed list, in binding order
    int rainFor;                    // index of the list the rain names, -1 for no rain
    QString others;
};

class RecentMisses : public DeadlineDirectorTest, public ::testing::WithParamInterface<MissRow> {};

TEST_P(RecentMisses, OneRainMomentForTheLatestMiss) {
    const MissRow row = GetParam();
    // The extra 60 seconds put even a list that is 0 hours late in the past, so every row consists
    // of real misses.
    for (std::size_t i = 0; i < row.hoursLate.size(); ++i)
        dueList(QStringLiteral("list %1").arg(i), clock.now() - row.hoursLate[i] * 3600 - 60);
    start();
    nextTick();

    // Booking and raining are separate: each miss is recorded, however old, even where the row
    // expects no rain.
    for (const Quest& q : quests.active()) EXPECT_TRUE(q.outcomeRecorded);
    if (row.rainFor < 0) {
        EXPECT_FALSE(rainLine());
        EXPECT_LT(bufferOn(realmScenes::valley)[questword::rainStage], 3.0f) << "a miss found days later is booked silently";
        return;
    }
    ASSERT_TRUE(rainLine());
    EXPECT_EQ(rainLine()->text, QStringLiteral("The rain came for “list %1”").arg(row.rainFor) + row.others +
                                    QStringLiteral(" — it waters, it doesn't judge. The list waits out the weather, whole."));
}

// The smallest lateness wins, whatever the binding order: in {2, 40, 0, 10} it is index 2, with
// three others. A list 40 hours late still counts among the others, while one 60 hours late is
// left out, so {60, 1} names no others. At 72 hours alone there is no rain.
INSTANTIATE_TEST_SUITE_P(
    Deadlines, RecentMisses,
    ::testing::Values(MissRow{"ThreeDaysAgo", {72}, -1, QString()},
                      MissRow{"YesterdayAndToday", {15, 0}, 1, QStringLiteral(" (and 1 other list)")},
                      MissRow{"Four", {2, 40, 0, 10}, 2, QStringLiteral(" (and 3 other lists)")},
                      MissRow{"RecentAndOld", {60, 1}, 1, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// Three plays are stored beforehand, so "Taxes" brings the fourth moment, with the shorter text
// and the shorter rain. The deadlines at 10, 20 to 20.4 and 30 seconds are met by ticks at 11, 21
// and 31, which makes three moments, the middle one for three lists at once.
TEST_F(DeadlineDirectorTest, TheFourthRainIsShortAndSoundsPlayOnlyInView) {
    defaults->set(DirectorMemory::rainPlaysKey, 3);
    defaults->set(DirectorMemory::soundsKey, true);
    const Date t0 = clock.now();
    dueList(QStringLiteral("Taxes"), t0 + 10);
    dueList(QStringLiteral("a"), t0 + 20);
    dueList(QStringLiteral("b"), t0 + 20.2);
    dueList(QStringLiteral("Rent"), t0 + 20.4);  // the latest of three missed together
    dueList(QStringLiteral("Fees"), t0 + 30);
    start();

    clock.set(t0 + 11);
    nextTick();
    EXPECT_EQ(last().text, QStringLiteral("The rain came for “Taxes”. The list waits out the weather, whole."));
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("Purr")});
    EXPECT_EQ(bufferOn(realmScenes::valley)[questword::rainStage], 3.5f);
    clock.set(t0 + 11 + 1.5);
    EXPECT_LT(bufferOn(realmScenes::valley)[questword::rainStage], 3.0f) << "from the fourth moment on it rains 1.5 s";

    // The miss is found while the realm is hidden: the line is kept for later but the sound is
    // skipped. The count is still 1 at the end of the test, so the sound is not made up for when
    // the line appears.
    visible = false;
    clock.set(t0 + 21);
    nextTick();
    EXPECT_EQ(sounds.played.size(), 1) << "no sound out of view";
    EXPECT_EQ(texts().size(), 1) << "the line waits for the realm";
    visible = true;
    nextTick();
    EXPECT_EQ(last().text,
              QStringLiteral("The rain came for “Rent” (and 2 other lists). The list waits out the weather, whole."));

    defaults->set(DirectorMemory::soundsKey, false);
    clock.set(t0 + 31);
    nextTick();
    EXPECT_TRUE(last().text.startsWith(QStringLiteral("The rain came for “Fees”")));
    EXPECT_EQ(sounds.played.size(), 1) << "sounds off";
}

// Three overdue quests that are no misses: one with both tasks ticked, one whose single item has
// no text, and one that has an open task but is marked completed. None may count as due either, so
// the weekly ledger stays empty.
TEST_F(DeadlineDirectorTest, FinishedOrEmptyQuestsAreNeverBooked) {
    const Quest ticked = bind(addList(QStringLiteral("a"), {QStringLiteral("x one"), QStringLiteral("two")}));
    quests.setDeadline(ticked.id, clock.now() - 3600);
    std::vector<WallNote> all = notes.notes();
    all[0].items[1].done = true;
    notes.setNotes(all);
    const Quest empty = bind(addList(QStringLiteral("b"), {QString()}));
    quests.setDeadline(empty.id, clock.now() - 3600);
    const Quest completed = dueList(QStringLiteral("c"), clock.now() - 3600);
    quests.markCelebrated(completed.id, 1, true);
    start();
    nextTick();
    for (const Quest& q : quests.active()) EXPECT_FALSE(q.outcomeRecorded);
    EXPECT_TRUE(manna.ledger().weekDue.empty());
}

// ---- Time-boxes ---------------------------------------------------------------------------------------

class TimeBoxTest : public DirectorTest {
protected:
    QUuid list, task;
    // Every test here begins with a 25-minute time-box just started on the first task. The list is
    // not bound, so time-boxes have to work on a plain note. The minutes are set before the timer
    // starts.
    void SetUp() override {
        list = addList(QStringLiteral("Focus"), {QStringLiteral("write"), QStringLiteral("edit")});
        task = item(list, 0);
        notes.setTimerMinutes(list, task, 25);
        start();
        quests.startTimer(list, task);
    }
    // The remembered ids of time-boxes already announced. An id in this set keeps its banner from
    // coming again, so it has to leave the set whenever the box is answered, stopped or restarted.
    std::set<QUuid> fired() { return memory().firedTimers(); }
};

// After 1499 seconds the check stays silent and at 1500 it speaks, so the end point counts as run
// out. The box is still running afterwards; the fired set is what keeps the later checks quiet.
TEST_F(TimeBoxTest, ARunOutIsAnnouncedOnceWithItsThreeAnswers) {
    defaults->set(DirectorMemory::soundsKey, true);
    clock.advance(25 * 60 - 1);
    nextTimerCheck();
    EXPECT_TRUE(spoken.empty());

    clock.advance(1);
    nextTimerCheck();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Time's up on “write”.")});
    EXPECT_EQ(last().labels(),
              (QStringList{QStringLiteral("✓ Done"), QStringLiteral("+15 min"), QStringLiteral("Dismiss")}));
    EXPECT_EQ(sounds.played, QStringList{QStringLiteral("Glass")});
    EXPECT_EQ(fired(), std::set<QUuid>{task});

    run(10);
    EXPECT_EQ(spoken.size(), 1u) << "the 5 s timer does not repeat it";
}

// One answer has three effects: the task is ticked, the timer stops, and the id leaves the fired
// set, so a later time-box on the same task can be announced.
TEST_F(TimeBoxTest, DoneTicksAnOpenTaskAndStopsTheTimeBox) {
    clock.advance(25 * 60);
    nextTimerCheck();
    last().press(QStringLiteral("✓ Done"));
    EXPECT_TRUE(note(list).items[0].done);
    EXPECT_FALSE(quests.runningTimers().count(task));
    EXPECT_TRUE(fired().empty());
}

TEST_F(TimeBoxTest, DoneLeavesATaskTickedMeanwhileTicked) {
    clock.advance(25 * 60);
    nextTimerCheck();
    tick(list, 0);  // ticked in the note before the answer (the note is no quest, so its time-box runs on)
    ASSERT_TRUE(quests.runningTimers().count(task));
    last().press(QStringLiteral("✓ Done"));
    EXPECT_TRUE(note(list).items[0].done) << "not unticked again";
    EXPECT_FALSE(quests.runningTimers().count(task));
}

// The answer restarts the box from now and overrides the note's 25 minutes with 15. The id must
// also leave the fired set, or the second end, 900 seconds on, would pass in silence.
TEST_F(TimeBoxTest, FifteenMoreMinutesComeBackFifteenMinutesLater) {
    clock.advance(25 * 60);
    nextTimerCheck();
    last().press(QStringLiteral("+15 min"));
    EXPECT_EQ(*quests.timerRunning(task), clock.now());
    EXPECT_EQ(quests.timerOverrides().at(task), 15);
    EXPECT_TRUE(fired().empty());

    clock.advance(15 * 60 - 1);
    nextTimerCheck();
    EXPECT_EQ(spoken.size(), 1u);
    clock.advance(1);
    nextTimerCheck();
    EXPECT_EQ(spoken.size(), 2u);
}

TEST_F(TimeBoxTest, DismissStopsWithoutTicking) {
    clock.advance(25 * 60);
    nextTimerCheck();
    last().press(QStringLiteral("Dismiss"));
    EXPECT_FALSE(note(list).items[0].done);
    EXPECT_TRUE(quests.runningTimers().empty());
    EXPECT_TRUE(fired().empty());
}

struct AwayRow {
    double secondsPastEnd;
    bool awayLine;
};

class TimeBoxAway : public TimeBoxTest, public ::testing::WithParamInterface<AwayRow> {};

// The check runs for the first time long after the end, as it would after a break. The lateness is
// counted from the end of the 25 minutes, not from the start of the box.
TEST_P(TimeBoxAway, ALongAgoRunOutSaysSo) {
    clock.advance(25 * 60 + GetParam().secondsPastEnd);
    nextTimerCheck();
    EXPECT_EQ(last().text, GetParam().awayLine
                               ? QStringLiteral("The time you set for “write” ran out while you were away.")
                               : QStringLiteral("Time's up on “write”."));
}

// Exactly six hours late still gets the ordinary line, so the limit itself is not "away"; seven
// hours is.
INSTANTIATE_TEST_SUITE_P(TimeBoxes, TimeBoxAway,
                         ::testing::Values(AwayRow{7 * 3600, true}, AwayRow{6 * 3600, false}, AwayRow{0, false}));

// The stored set is checked against the running time-boxes. Ids are kept as upper-case text
// without braces, and an entry that does not parse is dropped like the stale one. The running
// task's id stays, so its end is not announced a second time.
TEST_F(TimeBoxTest, AnIdWithoutARunningTimeBoxIsDroppedFromTheFiredSet) {
    const QUuid stale = QUuid::createUuid();
    defaults->set(DirectorMemory::firedKey,
                  DefaultsValue(DefaultsValue::Array{stale.toString(QUuid::WithoutBraces).toUpper(),
                                                     task.toString(QUuid::WithoutBraces).toUpper(),
                                                     QStringLiteral("not an id")}));
    clock.advance(25 * 60);
    nextTimerCheck();
    EXPECT_EQ(fired(), std::set<QUuid>{task}) << "the stale id goes, the running one stays";
    EXPECT_TRUE(spoken.empty()) << "already announced";

    // Stopped elsewhere (the Quest Ledger) and started again: announced again when it runs out.
    quests.stopTimer(task);
    nextTimerCheck();
    EXPECT_TRUE(fired().empty());
    quests.startTimer(list, task);
    clock.advance(25 * 60);
    nextTimerCheck();
    EXPECT_EQ(spoken.size(), 1u);
}

// The restart clears the id at once, before any timer check. If it stayed, the new run would look
// already announced and its end, 25 minutes later, would go unnoticed.
TEST_F(TimeBoxTest, ATimeBoxRestartedWhileItsAlertWaitsIsAnnouncedAgain) {
    clock.advance(25 * 60);
    nextTimerCheck();
    ASSERT_EQ(spoken.size(), 1u);

    clock.advance(60);
    quests.startTimer(list, task);  // restarted from the Quest Ledger, the banner left unanswered
    EXPECT_TRUE(fired().empty());
    clock.advance(25 * 60);
    nextTimerCheck();
    EXPECT_EQ(spoken.size(), 2u);
}

// The first task is stopped only as a side effect of starting the second, yet its id must go just
// as it does after a direct stop.
TEST_F(TimeBoxTest, StartingAnotherTaskForgetsTheOneItStopped) {
    const QUuid second = item(list, 1);
    notes.setTimerMinutes(list, second, 25);
    clock.advance(25 * 60);
    nextTimerCheck();
    ASSERT_EQ(fired(), std::set<QUuid>{task});
    quests.startTimer(list, second);  // one time-box per note: the first one stops
    EXPECT_TRUE(fired().empty());
}

// Both boxes end at the same moment, on different notes. Each must keep its own banner and its own
// sound, so neither replaces the other or gets merged with it.
TEST_F(TimeBoxTest, TwoRunOutsGiveTwoBannersAndTwoSounds) {
    defaults->set(DirectorMemory::soundsKey, true);
    const QUuid other = addList(QStringLiteral("Other"), {QStringLiteral("read")});
    notes.setTimerMinutes(other, item(other, 0), 25);
    quests.startTimer(other, item(other, 0));
    clock.advance(25 * 60);
    run(5);
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Time's up on “write”."), QStringLiteral("Time's up on “read”.")}));
    EXPECT_EQ(sounds.played.size(), 2);
}

// The running time-box outlives the replaced director. The first tick finds both an absence and a
// box that has run out, and the greeting goes first. Ten seconds later the alert is still held; at
// twenty it comes, so the wait delays it without losing it.
TEST_F(TimeBoxTest, NothingIsAnnouncedForTwentySecondsAfterTheReturnGreeting) {
    manna.noteSeenToday(clock.now() - 5 * 86400.0);
    make();  // a launch after five days away
    start();
    clock.advance(25 * 60);  // the time-box has run out
    nextTick();
    ASSERT_EQ(texts(), QStringList{QStringLiteral("You were away; the realm kept. Everything is where you left it.")});
    spoken.clear();

    clock.advance(10);
    nextTimerCheck();
    EXPECT_TRUE(spoken.empty());
    clock.advance(10);
    nextTimerCheck();
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Time's up on “write”.")});
}

}  // namespace
}  // namespace nb
