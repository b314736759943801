// The journal store: rotating prompts, pages, streaks, goals and their calendar events.
#include "PlannerTestSupport.h"

#include "planner/JournalStore.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using test::PlannerRig;

// Exercises a JournalStore that sits on a planner with a fake calendar behind it. Pages, prompt
// offsets and goals are saved in the shared defaults, while a scheduled goal also owns a link to
// an event that lives in the planner. The tests therefore look at both sides after each scheduling
// call, and rebuild the journal to see what was really saved. Prompts and streaks depend on the
// rig's clock, which starts on 4 March 2026.
struct JournalRig : PlannerRig {
    std::unique_ptr<JournalStore> journal;
    JournalRig() {
        // The planner must exist before the journal, which is built from a reference to it. The
        // journal is a member of the derived struct, so it is also destroyed before the planner in
        // the base.
        make(true, test::Backend::Fake);
        planner->setAutoPinToday(false);
        journal = std::make_unique<JournalStore>(*defaults, clock, dates, *planner);
    }
    // Just the journal is rebuilt; the planner and its fake calendar keep their events, so a
    // reloaded goal can still be matched to its event.
    void reload() { journal = std::make_unique<JournalStore>(*defaults, clock, dates, *planner); }
    Date day(int d, int h = 12) const { return at(2026, 3, d, h); }
};

TEST(JournalStoreTest, TheDayOrdinalCountsFromTheStartOfTheEra) {
    DateContext context(test::berlin, test::english);
    // Counting Gregorian rules all the way back would give 730486. The two extra days match a
    // calendar that treats the early centuries as Julian, so simple date arithmetic can't replace
    // the context here.
    EXPECT_EQ(dayOrdinal(context, test::local(context, 2001, 1, 1, 12)), 730488);
    // Half past midnight in Berlin is still 23:30 on 1 January in UTC. The higher number shows
    // that the local day is counted.
    EXPECT_EQ(dayOrdinal(context, test::local(context, 2001, 1, 2, 0, 30)), 730489);
}

TEST(JournalStoreTest, TheMorningPromptIsAlwaysTheFreeWrite) {
    JournalRig r;
    const QString freeWrite = JournalPrompts::morning().front();
    EXPECT_TRUE(freeWrite.startsWith(QStringLiteral("Morning Pages - FREE WRITE:\nYou don't stop.")));
    EXPECT_TRUE(freeWrite.endsWith(QStringLiteral("Let go...\nAnd follow the writing.")));
    // Each round both shuffles and moves a day on, the two things that change a night prompt, and
    // the morning prompt ignores both.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.journal->currentPrompt(JournalPeriod::Morning), freeWrite);
        r.journal->shufflePrompt(JournalPeriod::Morning);
        r.clock.advance(86400);
    }
}

TEST(JournalStoreTest, NightPromptsAndSparksRotateByDayAndShuffle) {
    JournalRig r;
    const QStringList& night = JournalPrompts::night();
    ASSERT_EQ(night.size(), 15);
    ASSERT_EQ(JournalPrompts::morningSparks().size(), 15);
    int start = int(night.indexOf(r.journal->currentPrompt(JournalPeriod::Night)));
    // The day's ordinal modulo the list size picks the prompt. For 4 March 2026 the ordinal is
    // 739681, which leaves 1.
    EXPECT_EQ(start, int(dayOrdinal(r.dates, r.clock.now()) % 15));
    r.clock.set(r.day(5));
    // A new day and a shuffle each move one step, so the index goes from 1 to 2 on the 5th and to
    // 3 after the shuffle.
    EXPECT_EQ(r.journal->currentPrompt(JournalPeriod::Night), night[(start + 1) % 15]);
    r.journal->shufflePrompt(JournalPeriod::Night);
    EXPECT_EQ(r.journal->currentPrompt(JournalPeriod::Night), night[(start + 2) % 15]);
    // Fifteen more shuffles go once round the list and end on the same prompt.
    for (int i = 0; i < 15; ++i) r.journal->shufflePrompt(JournalPeriod::Night);
    EXPECT_EQ(r.journal->currentPrompt(JournalPeriod::Night), night[(start + 2) % 15]);

    QString spark = r.journal->morningSpark();
    r.journal->shuffleMorningSpark();
    const QStringList& sparks = JournalPrompts::morningSparks();
    EXPECT_EQ(r.journal->morningSpark(), sparks[(sparks.indexOf(spark) + 1) % 15]);
    EXPECT_EQ(r.journal->currentPrompt(JournalPeriod::Night), night[(start + 2) % 15]);  // its own offset

    r.reload();
    // The saved offset is the plain number of shuffles, 1 + 15 = 16. It is not wrapped to the list
    // size; the wrap happens when a prompt is picked.
    EXPECT_EQ(r.journal->promptOffsets().at(QStringLiteral("night")), 16);
    EXPECT_EQ(r.journal->promptOffsets().at(QStringLiteral("morningSpark")), 1);
}

TEST(JournalStoreTest, PagesKeepTodaysPromptBesideThem) {
    JournalRig r;
    // The page is for the 3rd but is written on the 4th. The prompt saved beside it is the one
    // showing at the time of writing, not the one the 3rd had.
    r.journal->setText(JournalPeriod::Night, QStringLiteral("old night"), r.day(3));
    r.journal->setText(JournalPeriod::Morning, QStringLiteral("yesterday, written today"), r.day(3));
    const JournalDay& yesterday = r.journal->days().at(QStringLiteral("2026-03-03"));
    EXPECT_EQ(yesterday.night, QStringLiteral("old night"));
    EXPECT_EQ(yesterday.morning, QStringLiteral("yesterday, written today"));
    EXPECT_EQ(yesterday.morningPrompt, JournalPrompts::morning().front());  // never the spark line
    EXPECT_EQ(yesterday.nightPrompt, r.journal->currentPrompt(JournalPeriod::Night));
    EXPECT_EQ(r.journal->text(JournalPeriod::Morning, r.day(2)), QString());
    EXPECT_EQ(r.journal->text(JournalPeriod::Night, r.day(2)), QString());
    // Pages are keyed by calendar day, so 23:00 finds the text that was stored for noon.
    EXPECT_EQ(r.journal->text(JournalPeriod::Night, r.day(3, 23)), QStringLiteral("old night"));

    json::Json stored = json::parse(*r.defaults->data(JournalStore::daysKey));
    // One day's record holds the two texts and the prompt for each.
    EXPECT_EQ(stored["2026-03-03"].size(), 4u);
}

TEST(JournalStoreTest, StreaksOfWrittenDays) {
    struct Case {
        std::vector<std::pair<int, const char*>> pages;  // day of March, night text
        int streak;
    };
    // An unwritten today is passed over, but an unwritten yesterday ends the run, so pages on the
    // 2nd and 1st give 0. Spaces and tabs count as blank, while a lone newline counts as written:
    // "\n" on the 3rd plus the 2nd gives 2. Trimming newlines as well would turn that case into 0.
    const Case cases[] = {
        {{{3, "a"}, {2, "b"}}, 2},
        {{{4, "a"}}, 1},
        {{{2, "a"}, {1, "b"}}, 0},
        {{{4, "a"}, {3, " \t "}, {2, "b"}}, 1},
        {{{3, "\n"}, {2, "b"}}, 2},
        {{{4, "a"}, {3, "b"}, {2, "c"}}, 3},
    };
    for (const Case& c : cases) {
        JournalRig r;
        for (auto [day, text] : c.pages) r.journal->setText(JournalPeriod::Night, QString::fromUtf8(text), r.day(day));
        EXPECT_EQ(r.journal->streak(), c.streak);
    }
    JournalRig r;
    r.journal->setText(JournalPeriod::Morning, QStringLiteral("  "), r.day(4));
    r.journal->setText(JournalPeriod::Night, QStringLiteral("done"), r.day(4));
    // Each half of the day is judged on its own, and a morning of spaces doesn't count although
    // the night does.
    EXPECT_FALSE(r.journal->wroteToday().morning);
    EXPECT_TRUE(r.journal->wroteToday().night);
}

TEST(JournalStoreTest, GoalsAreSizedFromTheirDatePhrase) {
    struct Case {
        const char* text;
        std::optional<double> minutes;  // nothing: no event
    };
    // A blank goal gets no event, and one without a time range gets 60 minutes. The ten minutes of
    // 9am-9:10am become 15, and in 9-11am the closing "am" also covers the 9, giving 120.
    const Case cases[] = {{"  ", std::nullopt}, {"write the chorus", 60}, {"stretch 9am-9:10am", 15}, {"deep work 9-11am", 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JournalRig r;
        QUuid id = r.journal->addGoal(GoalHorizon::Short, QString::fromUtf8(c.text));
        r.journal->scheduleGoal(id, r.day(5, 15));
        std::vector<PlannerEvent> events = r.planner->events(r.day(5));
        if (!c.minutes) {
            EXPECT_TRUE(events.empty());
            EXPECT_FALSE(r.journal->goals()[0].scheduledEventID);
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_FALSE(events[0].isAllDay);
        // The phrase sets just the length. The start is the time passed in, 15:00, even where the
        // text says 9am.
        EXPECT_EQ(events[0].start, r.day(5, 15));
        // Subtracting two dates gives seconds, hence the division to reach minutes.
        EXPECT_EQ((events[0].end - events[0].start) / 60.0, *c.minutes);
        EXPECT_EQ(r.journal->goals()[0].scheduledEventID, events[0].id);
        EXPECT_EQ(r.journal->goals()[0].scheduledAt, r.day(5, 15));
    }
}

TEST(JournalStoreTest, GoalEventsMoveAndGo) {
    JournalRig r;
    QUuid id = r.journal->addGoal(GoalHorizon::Long, QStringLiteral("finish the mix"));
    r.journal->scheduleGoal(id, r.day(5, 15));
    // The text changes after the event was made. Moving the event changes its time but leaves the
    // title it was created with, as checked below.
    r.journal->setGoalText(id, QStringLiteral("finish the album"));
    r.journal->scheduleGoal(id, r.day(6, 10));
    EXPECT_TRUE(r.planner->events(r.day(5)).empty());
    std::vector<PlannerEvent> moved = r.planner->events(r.day(6));
    ASSERT_EQ(moved.size(), 1u);  // moved, not a second event
    EXPECT_EQ(moved[0].title, QStringLiteral("finish the mix"));
    EXPECT_EQ(r.journal->goals()[0].scheduledAt, r.day(6, 10));

    // Unscheduling deletes the event and clears both the link and the date, but the goal itself
    // stays. Removing a goal, further down, does the reverse.
    r.journal->unscheduleGoal(id);
    EXPECT_TRUE(r.planner->events(r.day(6)).empty());
    ASSERT_EQ(r.journal->goals().size(), 1u);
    EXPECT_FALSE(r.journal->goals()[0].scheduledEventID);
    EXPECT_FALSE(r.journal->goals()[0].scheduledAt);

    r.journal->scheduleGoal(id, r.day(7, 10));
    r.journal->removeGoal(id);
    EXPECT_TRUE(r.journal->goals().empty());
    EXPECT_EQ(r.planner->events(r.day(7)).size(), 1u);  // the event stays
}

TEST(JournalStoreTest, GoalRecordsLoadTolerantlyButWholly) {
    JournalRig r;
    // The record also lacks a horizon, which falls back to short.
    r.defaults->set(JournalStore::goalsKey, QByteArray(R"([{"text":"no id"}])"));
    r.reload();
    QUuid first = r.journal->goals().at(0).id;
    EXPECT_EQ(r.journal->goals()[0].horizon, GoalHorizon::Short);
    r.reload();
    EXPECT_NE(r.journal->goals().at(0).id, first);  // a new id until a save writes one
    // Any edit that saves will do: the toggle writes the whole goal, including the id made up at
    // load, so the next reload finds the same one.
    r.journal->toggleGoalDone(r.journal->goals()[0].id);
    QUuid saved = r.journal->goals()[0].id;
    r.reload();
    EXPECT_EQ(r.journal->goals().at(0).id, saved);
    EXPECT_TRUE(r.journal->goals()[0].done);

    // The first record is valid, yet one unknown horizon rejects the whole list. The original
    // bytes are kept under the _corrupt key.
    QByteArray bad = R"([{"text":"a","horizon":"short"},{"text":"b","horizon":"medium"}])";
    r.defaults->set(JournalStore::goalsKey, bad);
    r.reload();
    EXPECT_TRUE(r.journal->goals().empty());
    EXPECT_EQ(r.defaults->data(JournalStore::goalsKey + QStringLiteral("_corrupt")), bad);
}

TEST(JournalStoreTest, AGoalWhoseEventWasDeletedElsewhereGetsANewOne) {
    JournalRig r;
    QUuid id = r.journal->addGoal(GoalHorizon::Short, QStringLiteral("call the bank 9am-9:30am"));
    r.journal->scheduleGoal(id, r.day(5, 15));
    QString first = *r.journal->goals()[0].scheduledEventID;
    // The event goes from the fake calendar behind the journal's back, so the goal still holds a
    // link to something that no longer exists.
    r.fake->deleteElsewhere(first);

    r.journal->scheduleGoal(id, r.day(6, 10));
    ASSERT_TRUE(r.journal->goals()[0].scheduledEventID);
    // Moving the missing event can't work, so scheduling creates another one and replaces the
    // link; keeping the old id would leave the goal pointing nowhere.
    EXPECT_NE(*r.journal->goals()[0].scheduledEventID, first);
    EXPECT_EQ(r.journal->goals()[0].scheduledAt, r.day(6, 10));
    std::vector<PlannerEvent> events = r.planner->events(r.day(6));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, *r.journal->goals()[0].scheduledEventID);
    EXPECT_EQ(events[0].title, QStringLiteral("call the bank 9am-9:30am"));
    EXPECT_EQ(events[0].end - events[0].start, 1800.0);  // sized from the phrase again
    // The replacement link must survive a restart, or the next scheduling would miss the event and
    // make a second one.
    r.reload();
    EXPECT_EQ(r.journal->goals()[0].scheduledEventID, events[0].id);

    // Without calendar access no new event can be made: the goal keeps its link and takes the date.
    r.fake->deleteElsewhere(events[0].id);
    r.grantAccess(false);
    // Access is changed underneath the planner, which is then told to read it again before the
    // journal relies on it.
    r.planner->refreshAuthState();
    r.journal->scheduleGoal(id, r.day(7, 10));
    EXPECT_EQ(r.journal->goals()[0].scheduledEventID, events[0].id);
    EXPECT_EQ(r.journal->goals()[0].scheduledAt, r.day(7, 10));
}

TEST(JournalStoreTest, AGoalRescheduledWithoutCalendarAccessTakesItsNewDate) {
    JournalRig r;
    QUuid id = r.journal->addGoal(GoalHorizon::Short, QStringLiteral("finish the mix"));
    r.journal->scheduleGoal(id, r.day(5, 15));
    const QString event = *r.journal->goals()[0].scheduledEventID;
    // Here the event still exists and just access is gone, unlike the deleted event in the test
    // before.
    r.grantAccess(false);
    r.planner->refreshAuthState();

    r.journal->scheduleGoal(id, r.day(6, 10));
    EXPECT_EQ(r.journal->goals()[0].scheduledAt, r.day(6, 10));
    // The link is kept although the event could not be moved, so the goal doesn't lose track of
    // its event.
    EXPECT_EQ(r.journal->goals()[0].scheduledEventID, event);
    r.reload();
    EXPECT_EQ(r.journal->goals()[0].scheduledAt, r.day(6, 10)) << "saved";
}

}  // namespace
}  // namespace nb
