// The Journal tab's model without widgets, over fixture stores: what each period shows, the page
// that follows the day it shows across midnight, the cut of a draft's source line, drafting
// tomorrow's tasks onto a fake calendar, the goals and their popover, commits that act once, and
// the wind-down block over a narration spoken by a fake synthesizer.

#include "planner_screens/PlannerScreensRig.h"

#include "planner_screens/JournalTabModel.h"

#include <QFile>

#include <gtest/gtest.h>

namespace nb::test {
namespace {

// Runs the Journal model against the rig's stores, with a fake calendar and a fake synthesizer
// where it would reach outside. Tests call the model as the tab's controls would and read the
// published state, the stores and the fake calendar afterwards. Text goes to the period on screen,
// so drafting and the wind-down block first need the night page. Drafts pass from that page
// through ticking, dropping or dating to one confirmation, and a narration is rendered by a job
// that the test has to finish before its result shows.
struct JournalFixture : ::testing::Test {
    // Wednesday 4 March 2026, 11:00 in Berlin; an in-memory calendar, access granted.
    PlannerScreensRig rig;
    // Declared after the rig, whose stores it uses, so that it is built after them and destroyed
    // before them.
    std::unique_ptr<JournalTabModel> model = std::make_unique<JournalTabModel>(rig.stores());

    // Refers to the live state. Where a test needs an earlier value it copies the row, the list or
    // the string.
    const JournalTabState& state() const { return model->state().current(); }
    JournalStore& journal() { return rig.journal; }
    void night() { model->setPeriod(JournalPeriod::Night); }
    // Tonight's page, written through the tab.
    void writeTonight(const QString& text) {
        // The switch comes first because setText writes to the page on screen, which is the
        // morning's when the model opens at 11:00.
        night();
        model->setText(text);
    }
    FakeCalendar& calendar() { return *rig.fake; }
    const WindDownBlock& windDown() const { return state().windDown; }
    // Lets the render job end, then runs what it posted to the main queue.
    void finishRender() { rig.finishNarration(); }
    // Ends at Ready when the fake can speak and back at Idle when it cannot, so callers check the
    // stage themselves.
    void narrate() {
        night();
        model->createWindDown();
        finishRender();
    }
};

TEST(JournalTexts, StreakHeaderAndConfirmCount) {
    // A streak of zero gives an empty text, not "0 days", so the header has nothing to show.
    const std::pair<int, const char*> streaks[] = {{0, ""}, {1, "1 day"}, {2, "2 days"}, {12, "12 days"}};
    for (const auto& [days, text] : streaks) EXPECT_EQ(journalStreakText(days), QString::fromUtf8(text)) << days;
    EXPECT_EQ(draftsHeaderText(1), QStringLiteral("Found 1 task in tonight's words \u2014 confirm what goes on the calendar:"));
    EXPECT_EQ(draftsHeaderText(2), QStringLiteral("Found 2 tasks in tonight's words \u2014 confirm what goes on the calendar:"));
    EXPECT_EQ(confirmDraftsTitle(0), QStringLiteral("Add 0 to Calendar"));
}

TEST(JournalTexts, TheSourceLineIsCutAfterSixtyCharacters) {
    // Three emoji of two units each and two joiners make the 8 units. Sixty of them are 480 units
    // and must still pass uncut.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // one character, 8 UTF-16 units
    const QString accented = QStringLiteral("e\u0301");                                    // one character, 2 units
    auto times = [](const QString& s, int n) { return s.repeated(n); };
    struct Case {
        QString line;
        QString shown;
    };
    // Each pair sits on the limit: 60 characters stay whole, and 61 become 60 and an ellipsis.
    // Counting UTF-16 units would cut the accented text after 30 characters or inside an emoji.
    const Case cases[] = {
        {times(QStringLiteral("a"), 60), times(QStringLiteral("a"), 60)},
        {times(QStringLiteral("a"), 61), times(QStringLiteral("a"), 60) + QStringLiteral("\u2026")},
        {times(family, 60), times(family, 60)},
        {times(family, 61), times(family, 60) + QStringLiteral("\u2026")},
        {times(accented, 61), times(accented, 60) + QStringLiteral("\u2026")},
        {QString(), QString()},
    };
    // The frame is added after the cut and stays even around an empty line.
    for (const Case& c : cases)
        EXPECT_EQ(draftSourceText(c.line), QStringLiteral("from: \u201c") + c.shown + QStringLiteral("\u201d")) << c.line.size();
}

TEST_F(JournalFixture, EachPeriodShowsItsPromptAndSpark) {
    EXPECT_EQ(state().period, JournalPeriod::Morning);  // opened before 15:00
    EXPECT_EQ(state().prompt, JournalPrompts::morning()[0]);
    EXPECT_FALSE(state().spark.isEmpty());

    // A copy of the spark, since the shuffle replaces the state that it is compared with.
    const QString spark = state().spark;
    model->shuffle();
    EXPECT_NE(state().spark, spark);  // the morning's shuffle moves the spark …
    EXPECT_EQ(state().prompt, JournalPrompts::morning()[0]);  // … never the prompt

    night();
    // The chosen period is kept in the planner store, not just in the model.
    EXPECT_EQ(rig.planner.uiJournalPeriod(), JournalPeriod::Night);
    EXPECT_TRUE(state().spark.isEmpty());
    const QString prompt = state().prompt;
    model->shuffle();
    EXPECT_NE(state().prompt, prompt);
    // The night's shuffle steps to the next of 15 prompts and wraps, so from index 14 it goes to
    // 0.
    EXPECT_EQ(JournalPrompts::night().indexOf(state().prompt), (JournalPrompts::night().indexOf(prompt) + 1) % 15);
}

TEST_F(JournalFixture, MarksAndStreakFollowThePages) {
    // 86400 seconds back from 11:00 is 11:00 on 3 March. The page is written straight to the
    // store, and the streak follows without a refresh.
    journal().setText(JournalPeriod::Morning, QStringLiteral("yesterday"), rig.clock.now() - 86400);
    EXPECT_EQ(state().streak, QStringLiteral("1 day"));  // today unwritten does not break it
    EXPECT_FALSE(state().morningWritten);

    model->setText(QStringLiteral("   "));  // spaces only: a text, but no page written
    EXPECT_EQ(state().text, QStringLiteral("   "));
    EXPECT_FALSE(state().morningWritten);
    model->setText(QStringLiteral("slept well"));
    EXPECT_TRUE(state().morningWritten);
    EXPECT_FALSE(state().nightWritten);
    // Yesterday's page and today's make two; the blank text above did not count as a page.
    EXPECT_EQ(state().streak, QStringLiteral("2 days"));
}

TEST_F(JournalFixture, SwitchingThePeriodShowsItsOwnPage) {
    model->setText(QStringLiteral("morning words"));
    writeTonight(QStringLiteral("night words"));
    EXPECT_EQ(state().text, QStringLiteral("night words"));
    model->setPeriod(JournalPeriod::Morning);
    EXPECT_EQ(state().text, QStringLiteral("morning words"));
    // Going back to the morning leaves the night's words in the store under the same day.
    EXPECT_EQ(journal().text(JournalPeriod::Night, rig.clock.now()), QStringLiteral("night words"));
}

TEST_F(JournalFixture, ThePageWritesTheDayItShowsAndMovesOnWhenTheDayChanges) {
    // Both are midnights and serve as the keys of their days' pages.
    const Date wednesday = rig.today(0);
    const Date thursday = rig.at(2026, 3, 5);
    rig.clock.set(rig.today(23, 59));
    writeTonight(QStringLiteral("dear diary"));

    // Past midnight, before the page has looked at the clock: a keystroke still belongs to the
    // page on screen, and today's page is not made from it.
    rig.clock.set(thursday + 20);
    model->setText(QStringLiteral("dear diary!"));
    EXPECT_EQ(journal().text(JournalPeriod::Night, wednesday), QStringLiteral("dear diary!"));
    EXPECT_EQ(journal().text(JournalPeriod::Night, thursday), QString());
    EXPECT_EQ(state().day, wednesday);

    // The minute check moves the page to the new day, which starts empty.
    rig.queue.advance(JournalTabModel::dayCheckSeconds);
    EXPECT_EQ(state().day, thursday);
    EXPECT_EQ(state().text, QString());
    // The first keystroke on the new page must go to Thursday, and Wednesday's text must stay as
    // it was left.
    model->setText(QStringLiteral("t"));
    EXPECT_EQ(journal().text(JournalPeriod::Night, thursday), QStringLiteral("t"));
    EXPECT_EQ(journal().text(JournalPeriod::Night, wednesday), QStringLiteral("dear diary!"));
}

TEST_F(JournalFixture, CheckingTheDayOnTheSameDayChangesNothing) {
    model->setText(QStringLiteral("words"));
    // The last second of Wednesday: however late, the same date means no change of page.
    rig.clock.set(rig.at(2026, 3, 4, 23, 59, 59));
    model->checkDay();
    rig.queue.advance(JournalTabModel::dayCheckSeconds * 3);
    EXPECT_EQ(state().day, rig.today(0));
    EXPECT_EQ(state().text, QStringLiteral("words"));
    // The page goes straight to the current day and does not step through the 5th.
    rig.clock.set(rig.at(2026, 3, 6, 8));  // two days on, as after a sleeping laptop
    model->checkDay();
    EXPECT_EQ(state().day, rig.at(2026, 3, 6));
}

// --- drafting

TEST_F(JournalFixture, ABlankNightPageCannotBeDrafted) {
    // Spaces, tabs and line breaks count as blank just like no text at all.
    for (const QString& text : {QString(), QStringLiteral("  \n\t\n ")}) {
        writeTonight(text);
        EXPECT_FALSE(state().canDraft);
        model->draftTasks();
        EXPECT_TRUE(state().drafts.empty());
        // No result line either: the call is ignored, unlike drafting a page that has words but no
        // tasks.
        EXPECT_FALSE(state().draftStatus.has_value());
    }
    model->setPeriod(JournalPeriod::Morning);
    // The dash would make this a task on the night page, so the refusal comes from the period and
    // not from the words.
    model->setText(QStringLiteral("- a task in the morning pages"));
    EXPECT_FALSE(state().canDraft);  // only tonight's page is read
}

TEST_F(JournalFixture, APageWithoutTasksSaysSo) {
    writeTonight(QStringLiteral("It was a quiet day."));
    // Drafting depends on the page having text; whether there is a task in it shows only
    // afterwards.
    ASSERT_TRUE(state().canDraft);
    model->draftTasks();
    EXPECT_TRUE(state().drafts.empty());
    EXPECT_EQ(state().draftStatus, QStringLiteral("No clear tasks found \u2014 phrases like \u201CI need to\u2026\u201D or "
                                                  "lines starting with a dash work best."));
}

TEST_F(JournalFixture, DraftedTasksGoOnTheCalendarOnlyWhenTicked) {
    // Three of the four lines are tasks. "Long day." has neither a dash nor a phrase that asks for
    // something to be done.
    writeTonight(QStringLiteral("Long day.\n- call the bank tomorrow 3pm\n- buy milk\n- dentist friday"));
    model->draftTasks();
    ASSERT_EQ(state().drafts.size(), 3u);
    // Drafts arrive ticked, so the user takes out what should not go on the calendar.
    EXPECT_EQ(state().acceptedDrafts, 3);
    // Copied, because later calls replace the list.
    const DraftRow bank = state().drafts[0];
    EXPECT_EQ(bank.title, QStringLiteral("call the bank tomorrow 3pm"));
    // The source keeps the whole line with its dash, while the title drops the dash.
    EXPECT_EQ(bank.source, QStringLiteral("from: \u201c- call the bank tomorrow 3pm\u201d"));
    EXPECT_EQ(bank.whenLabel, QStringLiteral("tomorrow 3pm"));
    // A day without a time becomes an all-day event; from Wednesday 4 March, Friday is the 6th.
    EXPECT_EQ(state().drafts[2].whenLabel, QStringLiteral("Fri \u00B7 all-day"));

    model->toggleDraft(state().drafts[1].id);  // not the milk
    EXPECT_EQ(state().acceptedDrafts, 2);
    EXPECT_FALSE(state().drafts[1].accepted);
    model->confirmDrafts();

    ASSERT_EQ(calendar().stored.size(), 2u);
    EXPECT_EQ(calendar().stored[0].title, QStringLiteral("call the bank tomorrow 3pm"));
    EXPECT_EQ(stamp(rig.dates, *calendar().stored[0].start), QStringLiteral("2026-03-05T15:00"));
    // A task with a start and no length lasts one hour, 3600 seconds.
    EXPECT_EQ(*calendar().stored[0].end - *calendar().stored[0].start, 3600.0);
    EXPECT_EQ(calendar().stored[1].title, QStringLiteral("dentist friday"));
    EXPECT_TRUE(calendar().stored[1].allDay);
    EXPECT_TRUE(state().drafts.empty());
    // The line counts the two events written, not the three tasks found.
    EXPECT_EQ(state().draftStatus, QStringLiteral("2 tasks on your calendar \u2713 \u2014 sleep on it."));
}

TEST_F(JournalFixture, WithoutCalendarAccessTheTickedDraftsGoToThisWeek) {
    // Its own rig, because access must already be missing when the model is built over these
    // stores.
    PlannerScreensRig denied(false);
    denied.grantAccess(false);
    // The planner has to be asked to read the permission again after it changed.
    denied.planner.refreshAuthState();
    JournalTabModel tab(denied.stores());
    tab.setPeriod(JournalPeriod::Night);
    tab.setText(QStringLiteral("- water the plants\n- call mum"));
    tab.draftTasks();
    tab.confirmDrafts();
    EXPECT_TRUE(denied.fake->stored.empty());
    // Nothing is lost without access: the ticked drafts become items of this week, with their
    // dashes removed.
    ASSERT_EQ(denied.planner.items(DumpHorizon::Week).size(), 2u);
    EXPECT_EQ(denied.planner.items(DumpHorizon::Week)[1].text, QStringLiteral("call mum"));
    EXPECT_EQ(tab.state().current().draftStatus,
              QStringLiteral("Saved 2 to This Week \u2014 allow Calendar access to schedule directly."));
}

TEST_F(JournalFixture, TheDatePopoverMovesADraftAndMakesItTimed) {
    writeTonight(QStringLiteral("- dentist friday\n- buy milk"));
    model->draftTasks();
    const DraftRow dentist = state().drafts[0];
    model->openDraftDate(dentist.id);
    EXPECT_EQ(state().editingDraft, dentist.id);
    // An all-day draft starts at midnight, so the picker opens on Friday 00:00.
    EXPECT_EQ(state().draftDate, rig.at(2026, 3, 6));  // the draft's own start

    // Moves the picker only; the draft changes when applyDraftDate() runs.
    model->setDraftDate(rig.at(2026, 3, 6, 16, 30));
    model->applyDraftDate();
    EXPECT_FALSE(state().editingDraft.has_value());
    EXPECT_EQ(state().drafts[0].whenLabel, QStringLiteral("Fri 4:30 PM"));  // no longer all-day

    // Closing without "Set" leaves the draft where it was.
    model->openDraftDate(dentist.id);
    model->setDraftDate(rig.at(2026, 3, 9, 8));
    // Closes the popover without applying, so Monday stays in the picker and the draft stays on
    // Friday.
    model->closeDraftDate();
    EXPECT_EQ(state().drafts[0].whenLabel, QStringLiteral("Fri 4:30 PM"));
    EXPECT_EQ(state().draftDate, rig.at(2026, 3, 9, 8));  // the picker keeps its last date
}

TEST_F(JournalFixture, SetAfterTheDraftWentChangesNothingAndCloses) {
    writeTonight(QStringLiteral("- dentist friday\n- buy milk"));
    model->draftTasks();
    // A copy of both rows, needed to name the first one after it is dropped and to compare the
    // second with its old self.
    const std::vector<DraftRow> before = state().drafts;
    model->openDraftDate(before[0].id);
    // The draft goes while its popover is still open, so Set has an id that matches no row.
    model->dropDraft(before[0].id);
    model->setDraftDate(rig.at(2026, 3, 7, 10));
    model->applyDraftDate();
    EXPECT_FALSE(state().editingDraft.has_value());
    ASSERT_EQ(state().drafts.size(), 1u);
    // The remaining draft must not take the date that was meant for the dropped one.
    EXPECT_EQ(state().drafts[0], before[1]);

    model->openDraftDate(json::newUuid());  // an id that is not there opens nothing
    EXPECT_FALSE(state().editingDraft.has_value());
}

TEST_F(JournalFixture, DroppingAndDismissing) {
    writeTonight(QStringLiteral("- one\n- two"));
    model->draftTasks();
    model->dropDraft(state().drafts[0].id);
    // Index 0 again: after the first drop the second task has moved to the front.
    model->dropDraft(state().drafts[0].id);
    EXPECT_TRUE(state().drafts.empty());
    EXPECT_FALSE(state().draftStatus.has_value());  // back to the button, no result line

    // Dropping a draft leaves the page's words alone, so drafting again finds both tasks.
    model->draftTasks();
    model->confirmDrafts();
    // Confirmed tasks are found again too, since the page still holds them; dismissing this second
    // set writes nothing.
    model->draftTasks();
    model->dismissDrafts();
    EXPECT_TRUE(state().drafts.empty());
    EXPECT_FALSE(state().draftStatus.has_value());
    EXPECT_EQ(calendar().stored.size(), 2u);  // only the first confirmation wrote
}

TEST_F(JournalFixture, CommitsActOnce) {
    writeTonight(QStringLiteral("- one\n- two"));
    model->draftTasks();
    model->confirmDrafts();
    // The result line is copied, so that a second press that blanked or rewrote it would show.
    const std::optional<QString> result = state().draftStatus;
    model->confirmDrafts();  // a second press of a button already gone
    EXPECT_EQ(state().draftStatus, result);
    EXPECT_EQ(calendar().stored.size(), 2u);

    model->draftTasks();
    // Loops over a copy, because each toggle publishes a new state and could invalidate the list
    // being walked.
    for (const DraftRow& d : std::vector(state().drafts)) model->toggleDraft(d.id);
    EXPECT_EQ(state().acceptedDrafts, 0);
    model->confirmDrafts();  // nothing ticked: disabled, and ignored
    EXPECT_EQ(state().drafts.size(), 2u);

    const QUuid goal = model->addGoal(GoalHorizon::Short);
    model->setGoalText(goal, QStringLiteral("run 5k"));
    model->openGoalSchedule(goal);
    model->scheduleGoal();
    // The first call closed the popover, so this one has no goal to schedule: two tasks and one
    // goal make three events.
    model->scheduleGoal();
    EXPECT_EQ(calendar().stored.size(), 3u);
}

TEST_F(JournalFixture, AFailedConfirmationKeepsTheDraftsWithItsLine) {
    writeTonight(QStringLiteral("- one"));
    model->draftTasks();
    // Turned on after drafting, so only the write itself fails.
    calendar().failWrites = true;
    model->confirmDrafts();
    // The drafts stay when nothing could be written, which lets the user try again without
    // drafting anew.
    EXPECT_EQ(state().drafts.size(), 1u);
    EXPECT_EQ(state().draftStatus, QStringLiteral("No tasks could be put on your calendar \u2014 try again."));
}

// --- goals

TEST_F(JournalFixture, GoalsLiveInTheirColumns) {
    const QUuid run = model->addGoal(GoalHorizon::Short);
    // A new goal has no text, is not done and has no calendar label.
    EXPECT_EQ(state().shortGoals, (std::vector<GoalRow>{{run, QString(), false, std::nullopt}}));
    model->setGoalText(run, QStringLiteral("run 5k"));
    const QUuid book = model->addGoal(GoalHorizon::Long);
    model->setGoalText(book, QStringLiteral("write the book"));
    model->toggleGoalDone(book);
    EXPECT_EQ(state().shortGoals.size(), 1u);
    EXPECT_EQ(state().longGoals, (std::vector<GoalRow>{{book, QStringLiteral("write the book"), true, std::nullopt}}));
    // Removing the goal from the long column leaves the short one untouched, as the two lists are
    // kept by horizon.
    model->removeGoal(book);
    EXPECT_TRUE(state().longGoals.empty());
}

TEST_F(JournalFixture, AGoalGoesOnTheCalendarAndIsRescheduledInPlace) {
    const QUuid run = model->addGoal(GoalHorizon::Short);
    // The blanks around the text must not reach the event's title.
    model->setGoalText(run, QStringLiteral("  run 5k  "));
    model->openGoalSchedule(run);
    EXPECT_EQ(state().schedulingGoal, run);
    EXPECT_EQ(state().goalDate, rig.at(2026, 3, 5, 9));  // tomorrow at 09:00
    model->scheduleGoal();
    EXPECT_FALSE(state().schedulingGoal.has_value());
    // ASSERT, because the event is read by index next.
    ASSERT_EQ(calendar().stored.size(), 1u);
    EXPECT_EQ(calendar().stored[0].title, QStringLiteral("run 5k"));
    EXPECT_EQ(state().shortGoals[0].scheduledLabel, QStringLiteral("tomorrow 9am"));

    model->openGoalSchedule(run);
    EXPECT_EQ(state().goalDate, rig.at(2026, 3, 5, 9));  // the goal's own date this time
    // Sets the date in the popover; the event moves with scheduleGoal().
    model->setGoalDate(rig.at(2026, 3, 7, 18));
    model->scheduleGoal();
    ASSERT_EQ(calendar().stored.size(), 1u);  // moved, not doubled
    EXPECT_EQ(*calendar().stored[0].start, rig.at(2026, 3, 7, 18));
    EXPECT_EQ(state().shortGoals[0].scheduledLabel, QStringLiteral("Sat 6pm"));

    // Takes the event off the calendar and the label off the goal, but keeps the goal.
    model->unscheduleGoal(run);
    EXPECT_TRUE(calendar().stored.empty());
    EXPECT_FALSE(state().shortGoals[0].scheduledLabel.has_value());
}

TEST_F(JournalFixture, ABlankGoalOrAClosedPopoverPutsNothingOnTheCalendar) {
    const QUuid blank = model->addGoal(GoalHorizon::Short);
    model->setGoalText(blank, QStringLiteral("   "));
    model->openGoalSchedule(blank);
    // With a blank text the popover still closes, as after a normal press, but no event is made.
    model->scheduleGoal();
    EXPECT_FALSE(state().schedulingGoal.has_value());
    EXPECT_TRUE(calendar().stored.empty());

    // The same goal now has a text, so nothing but the closed popover can stop it below.
    model->setGoalText(blank, QStringLiteral("stretch"));
    model->openGoalSchedule(blank);
    model->closeGoalSchedule();
    model->scheduleGoal();  // the popover is gone: nothing to put on the calendar
    EXPECT_TRUE(calendar().stored.empty());
}

TEST_F(JournalFixture, DeletingAScheduledGoalLeavesItsEvent) {
    const QUuid run = model->addGoal(GoalHorizon::Long);
    model->setGoalText(run, QStringLiteral("run a marathon"));
    model->openGoalSchedule(run);
    model->scheduleGoal();
    // Deleting the goal keeps its event, while unscheduleGoal() removes it.
    model->removeGoal(run);
    EXPECT_TRUE(state().longGoals.empty());
    EXPECT_EQ(calendar().stored.size(), 1u);
}

TEST_F(JournalFixture, WithoutCalendarAccessNoGoalIsScheduledButOneCanBeTakenOff) {
    const QUuid run = model->addGoal(GoalHorizon::Short);
    model->setGoalText(run, QStringLiteral("run 5k"));
    model->openGoalSchedule(run);
    // Scheduled while access is still granted, so that there is something to take off later.
    model->scheduleGoal();
    rig.grantAccess(false);
    rig.planner.refreshAuthState();
    EXPECT_FALSE(state().calendarAuthorized);
    // Without access the popover does not open at all, so scheduleGoal() would have no goal to act
    // on.
    model->openGoalSchedule(run);
    EXPECT_FALSE(state().schedulingGoal.has_value());
    // Clearing the goal's own label must work without access to the calendar.
    model->unscheduleGoal(run);
    EXPECT_FALSE(state().shortGoals[0].scheduledLabel.has_value());
}

// --- the wind-down block

TEST_F(JournalFixture, TheVoiceLineSaysWhoSpeaks) {
    struct Case {
        std::vector<SpeechVoice> voices;
        // Whether the fake platform offers better voice tiers. The line's flag is true only where
        // tiers exist and the voice is still a standard one.
        bool tiers;
        // Empty when no fitting voice is installed: a German voice alone gives no line, the same
        // as none.
        std::optional<VoiceLine> line;
    };
    const SpeechVoice standard = soundtest::voice("gmw/en-US", "English (America)", "en-US");
    const SpeechVoice premium = soundtest::voice("ava", "Ava", "en-US", VoiceQuality::premium);
    const Case cases[] = {
        {{standard}, false, VoiceLine{QStringLiteral("English (America)"), false}},  // no better tier to get
        {{standard}, true, VoiceLine{QStringLiteral("English (America)"), true}},
        {{premium}, true, VoiceLine{QStringLiteral("Ava"), false}},
        {{soundtest::voice("de", "German", "de-DE")}, false, std::nullopt},
        {{}, false, std::nullopt},
    };
    night();
    for (const Case& c : cases) {
        rig.speech->installed = c.voices;
        rig.speech->tiers = c.tiers;
        // The fake's voices change behind the model's back, so it has to be told to look again.
        model->refresh();
        EXPECT_EQ(windDown().voice, c.line) << c.voices.size();
    }
}

TEST_F(JournalFixture, ANarrationIsMadeShownAndStartedOver) {
    const QUuid goal = model->addGoal(GoalHorizon::Short);
    // Set before the narration is made, since the finished block names the goal that it
    // visualizes.
    model->setGoalText(goal, QStringLiteral("Finish the report"));
    night();
    EXPECT_EQ(windDown().stage, WindDownStage::Idle);
    model->createWindDown();
    EXPECT_EQ(windDown().stage, WindDownStage::Generating);
    EXPECT_EQ(windDown().status, WindDownModel::composingStatus());
    EXPECT_FALSE(windDown().voice.has_value());  // no voice line while it renders
    model->createWindDown();  // a second press while it runs starts nothing
    finishRender();

    EXPECT_EQ(windDown().stage, WindDownStage::Ready);
    EXPECT_TRUE(windDown().readyLine.startsWith(QStringLiteral("Your meditation is ready · ")));
    EXPECT_EQ(windDown().readyLine, QStringLiteral("Your meditation is ready · ") + rig.windDown.durationText());
    EXPECT_EQ(windDown().visualizes, QStringLiteral("Visualizes: Finish the report"));
    // Counts what one narration asks of the synthesizer, to be compared after the next one.
    const std::size_t spoken = rig.speech->requests().size();
    EXPECT_GT(spoken, 0u);
    model->createWindDown();  // ready: the create button is gone
    finishRender();
    // One more press gives exactly one more narration. Had the press during the first render
    // started another, the first count would hold two narrations and the total would not be its
    // double.
    EXPECT_EQ(rig.speech->requests().size(), spoken * 2);  // pressed again only when asked

    // Returns the block to the state before the first press, with no status left over.
    model->startOver();
    EXPECT_EQ(windDown().stage, WindDownStage::Idle);
    EXPECT_TRUE(windDown().status.isEmpty());
}

TEST_F(JournalFixture, WithoutAVoiceTheBlockStaysIdleWithItsMessage) {
    // Set before narrate(), as the render asks for speech while it runs.
    rig.speech->canSpeak = false;
    narrate();
    EXPECT_EQ(windDown().stage, WindDownStage::Idle);  // samples present but empty: no result card
    EXPECT_EQ(windDown().status, QStringLiteral("Couldn't render audio — no speech voice is available."));
}

TEST_F(JournalFixture, TheNarrationGoesToTheGeneratorEachTimeItIsAsked) {
    // Listens from before the narration is made, so a post sent too early would be counted as
    // well.
    HubRecorder posts(rig.hub, notify::loadNarration);
    narrate();
    model->openInGenerator();
    model->openInGenerator();
    ASSERT_EQ(posts.posts().size(), 2u);
    const auto first = posts.posts()[0].second.value<std::shared_ptr<NarrationTrack>>();
    const auto second = posts.posts()[1].second.value<std::shared_ptr<NarrationTrack>>();
    // A payload of another type would come out of the QVariant as a null pointer, so both are
    // checked before they are used.
    ASSERT_TRUE(first && second);
    // Each request posts its own track object, and the equal samples below show that it is the
    // same narration.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->samples, second->samples);
    EXPECT_EQ(windDown().stage, WindDownStage::Ready);
}

TEST_F(JournalFixture, SavingAsksForAFileOnceAndSaysWhenNothingWasWritten) {
    narrate();
    EXPECT_EQ(model->suggestedAudioName(), QStringLiteral("Wind-Down 2026-03-04.m4a"));
    QStringList asked;
    // What the panel returns; without a value it stands for a cancelled panel.
    std::optional<QString> answer;
    // Plays the save panel: it records the suggested name and, while still open, presses save a
    // second time.
    auto chooser = [&](const QString& name) -> std::optional<QString> {
        asked << name;
        EXPECT_TRUE(windDown().saving);
        // The saving flag is already up here, so the inner call has to return without using its
        // chooser.
        model->saveAudio([&](const QString&) {  // a second press while the panel is open
            ADD_FAILURE() << "a second save panel";
            return answer;
        });
        return answer;
    };

    model->saveAudio(chooser);  // cancelled
    EXPECT_EQ(asked, QStringList{QStringLiteral("Wind-Down 2026-03-04.m4a")});
    EXPECT_FALSE(windDown().saving);
    // Cancelling is no failure, so no failure line may appear.
    EXPECT_FALSE(windDown().saveFailed);

    LogCapture log;
    // The folder does not exist, so the file cannot be opened for writing and the save has to
    // report it.
    answer = rig.temp.file(QStringLiteral("missing folder/night.wav"));
    model->saveAudio(chooser);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(windDown().saveFailed);
    EXPECT_EQ(log.lines.filter(QStringLiteral("WindDown save failed: ")).size(), 1) << log.lines.join(' ').toStdString();

    // The ending is in capitals: the format is picked without regard to case, and a good save
    // clears the failure line.
    answer = rig.temp.file(QStringLiteral("night.WAV"));
    model->saveAudio(chooser);
    EXPECT_FALSE(windDown().saveFailed);
    QFile written(*answer);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(4), QByteArray("RIFF"));
    // Mono 16-bit: two bytes a sample after the 44-byte header.
    EXPECT_EQ(written.size(), qint64(44 + 2 * rig.windDown.samples()->size()));
}

TEST_F(JournalFixture, AFailedSaveLineGoesWithANewNarration) {
    narrate();
    // A path through folders that do not exist makes the save fail at once.
    model->saveAudio([&](const QString&) { return std::optional(rig.temp.file(QStringLiteral("no/such/folder.wav"))); });
    ASSERT_TRUE(windDown().saveFailed);
    model->startOver();
    model->createWindDown();
    finishRender();
    EXPECT_FALSE(windDown().saveFailed);

    // Starting over drops the narration, so saving has nothing to write and must not even ask for
    // a file.
    model->startOver();
    model->saveAudio([](const QString&) -> std::optional<QString> {
        ADD_FAILURE() << "no narration: no panel";
        return std::nullopt;
    });
}

}  // namespace
}  // namespace nb::test
