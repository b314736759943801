// The planner screen's models without widgets: the shell and its access banner, the Brain Dump
// tab's schedule popover, the keystone and suggestion cards' commit rules, Today's Update.

#include "planner_screens/PlannerScreensRig.h"

#include "planner_screens/BrainDumpModel.h"
#include "planner_screens/KeystoneCardModel.h"
#include "planner_screens/PlannerShellModel.h"
#include "planner_screens/ScheduleCardModel.h"
#include "planner_screens/TodaysUpdateModel.h"

#include <gtest/gtest.h>

namespace nb::test {
namespace {

// Drives the planner's models directly, with no widgets. A test acts on a model or on the planner
// beneath it, then reads the model's state().current() and what reached the fake calendar, the
// notes or the habits. Delayed work waits in the rig's queue: runPending() delivers answers such
// as the consent prompt's, and advance() moves time on for marks that fade. Every test gets a rig
// of its own, so no stored data passes between them. The expected dates follow from the rig's
// today, Wednesday 4 March 2026.
const QString allowTitle = QStringLiteral("Allow Calendar Access\u2026");
const QString settingsTitle = QStringLiteral("Open Privacy Settings\u2026");

TEST(AccessBanner, FollowsTheAnswerAndItsButtonAsks) {
    struct Case {
        std::optional<bool> stored;  // the consent on file
        std::optional<QString> button;
    };
    // Consent that was never asked for offers the prompt, a refusal offers the settings, and a
    // grant leaves no banner.
    const Case cases[] = {{std::nullopt, allowTitle}, {false, settingsTitle}, {true, std::nullopt}};
    for (const Case& c : cases) {
        // The rig starts without access. An answer is stored only where the case has one, so the
        // first case really is "not asked yet".
        PlannerScreensRig rig(false);
        if (c.stored) rig.grantAccess(*c.stored);
        // Makes the planner take in the stored answer before the banner is worked out from it.
        rig.planner.refreshAuthState();
        std::optional<AccessBanner> banner = accessBanner(rig.planner);
        ASSERT_EQ(banner.has_value(), c.button.has_value());
        if (banner) EXPECT_EQ(banner->button, *c.button);
    }
}

TEST(AccessBanner, AllowingAsksOnceAndTheBannerGoes) {
    PlannerScreensRig rig(false);
    pressAccessBanner(rig.planner);
    // The answer to the prompt arrives through the queue, so the banner is checked only after it
    // has run.
    rig.queue.runPending();
    EXPECT_EQ(rig.prompt.asked, 1);
    EXPECT_FALSE(accessBanner(rig.planner).has_value());
}

TEST(AccessBanner, AfterARefusalTheButtonAsksAgain) {
    PlannerScreensRig rig(false);
    rig.prompt.grant = false;
    pressAccessBanner(rig.planner);
    rig.queue.runPending();
    ASSERT_EQ(accessBanner(rig.planner)->button, settingsTitle);
    rig.prompt.grant = true;
    // The button now reads as a way to the settings, yet pressing it still asks first, and this
    // time the answer is yes. That makes two prompts in all.
    pressAccessBanner(rig.planner);
    rig.queue.runPending();
    EXPECT_EQ(rig.prompt.asked, 2);
    EXPECT_FALSE(accessBanner(rig.planner).has_value());
}

TEST(PlannerShell, TabsSuggestionsAndSwitches) {
    PlannerScreensRig rig;
    PlannerShellModel shell(rig.stores());
    // A new shell starts on the Brain Dump tab with morning hours left out and prompts on.
    EXPECT_EQ(shell.state().current(), (PlannerShellState{PlannerTab::BrainDump, false, true}));

    shell.showTab(2);
    // Indexes outside the tabs, 4 and -1, are ignored and not pulled to the nearest tab, so the
    // shell stays on Habits from index 2.
    shell.showTab(4);
    shell.showTab(-1);
    EXPECT_EQ(shell.state().current().tab, PlannerTab::Habits);

    SignalCount runs(&rig.suggest, &ScheduleSuggest::changed);
    shell.setIncludeMorning(true);  // before any run: only the setting
    EXPECT_EQ(runs.count, 0);
    EXPECT_TRUE(shell.state().current().includeMorning);

    shell.runSuggestions();
    EXPECT_EQ(shell.state().current().tab, PlannerTab::Calendar);
    EXPECT_TRUE(rig.suggest.hasRun());
    // The count is kept because one run may signal more than once; the check below asks only that
    // it grows.
    const int afterRun = runs.count;
    shell.setIncludeMorning(false);  // after a run: the suggestions follow at once
    EXPECT_GT(runs.count, afterRun);
    // Asks only that the setting was stored as a boolean, not which value it holds.
    EXPECT_EQ(rig.defaults->value(SuggestEngine::morningKey)->asBool() != nullptr, true);

    shell.toggleCoach();
    EXPECT_FALSE(shell.state().current().promptsEnabled);
}

struct BrainDumpFixture : ::testing::Test {
    PlannerScreensRig rig;
    BrainDumpModel model{rig.stores()};
    // Returns a reference into the current state, so call it again after each change and don't
    // keep the result. Horizon 0 is the Week list the tests fill, and lines keep the order they
    // were added in. The indexes are not checked.
    const DumpLine& line(int horizon, int index) const {
        return model.state().current().horizons[std::size_t(horizon)].lines[std::size_t(index)];
    }
};

TEST_F(BrainDumpFixture, LinesShowTheirDateAndOpenCount) {
    const QUuid dated = rig.planner.addItem(DumpHorizon::Week, QStringLiteral("ship the demo friday"));
    rig.planner.toggleDone(rig.planner.addItem(DumpHorizon::Week, QStringLiteral("done thing")));
    rig.planner.addItem(DumpHorizon::Week, QStringLiteral("call the bank"));
    // The empty row a new line starts as, or one of spaces, is nothing to do yet.
    rig.planner.addItem(DumpHorizon::Week, QString());
    rig.planner.addItem(DumpHorizon::Week, QStringLiteral("  "));
    // Of the five lines, the finished one and the two blank ones don't count, which leaves the
    // demo and the bank.
    EXPECT_EQ(model.state().current().horizons[0].openCount, 2);
    ASSERT_TRUE(line(0, 0).detected.has_value());
    // A day without a time reads as the suggestion shows it, and its chip makes the same event.
    EXPECT_EQ(line(0, 0).whenLabel, QStringLiteral("Fri \u00B7 all-day"));

    // Turns the date found in the text into an event: the line swaps its detected date for a
    // scheduled one, and Friday with no time becomes an all-day event on 6 March.
    model.scheduleDetected(dated);
    EXPECT_FALSE(line(0, 0).detected.has_value());
    ASSERT_TRUE(line(0, 0).scheduledAt.has_value());
    ASSERT_EQ(rig.fake->stored.size(), 1u);
    EXPECT_TRUE(rig.fake->stored[0].allDay);
    EXPECT_EQ(rig.fake->stored[0].start, rig.at(2026, 3, 6));

    rig.planner.addItem(DumpHorizon::Week, QStringLiteral("dentist friday 2pm"));
    EXPECT_EQ(line(0, 5).whenLabel, QStringLiteral("Fri 2pm"));  // after the two blank lines
}

TEST_F(BrainDumpFixture, ThePopoverOpensAtTheEventTheDateOrTomorrowNine) {
    const QUuid plain = rig.planner.addItem(DumpHorizon::Week, QStringLiteral("water plants"));
    const QUuid dated = rig.planner.addItem(DumpHorizon::Week, QStringLiteral("dentist friday 2pm"));
    // With no event and no date in the text, the popover falls back to 09:00 tomorrow, 5 March.
    model.openSchedule(plain);
    EXPECT_EQ(stamp(rig.dates, model.state().current().scheduleDate), QStringLiteral("2026-03-05T09:00"));
    EXPECT_EQ(model.state().current().schedulingItem, plain);
    // The text's own date comes before that fallback, so this one opens on Friday 6 March at
    // 14:00.
    model.openSchedule(dated);
    EXPECT_EQ(stamp(rig.dates, model.state().current().scheduleDate), QStringLiteral("2026-03-06T14:00"));
    EXPECT_EQ(model.state().current().schedulingItem, dated);  // one popover: the id is replaced

    // Midnight picked in the popover is still a timed event.
    model.setScheduleDate(rig.at(2026, 3, 9));
    // The popover's route always means a picked time here, unlike scheduleDetected(), which makes
    // midnight an all-day event.
    model.confirmSchedule();
    EXPECT_FALSE(model.state().current().schedulingItem.has_value());
    ASSERT_EQ(rig.fake->stored.size(), 1u);
    EXPECT_FALSE(rig.fake->stored[0].allDay);
    // The line now has an event, and its time wins over the "friday 2pm" still in the text.
    model.openSchedule(dated);
    EXPECT_EQ(stamp(rig.dates, model.state().current().scheduleDate), QStringLiteral("2026-03-09T00:00"));
    // Closing without confirming writes nothing, so the calendar still holds one event.
    model.closeSchedule();
    EXPECT_FALSE(model.state().current().schedulingItem.has_value());
    EXPECT_EQ(rig.fake->stored.size(), 1u);
}

TEST_F(BrainDumpFixture, APinnedLineSaysSoForAMomentAndPinningAgainMakesAnotherNote) {
    const QUuid rent = rig.planner.addItem(DumpHorizon::Week, QStringLiteral("pay rent"));
    const QUuid blank = rig.planner.addItem(DumpHorizon::Week, QStringLiteral("  "));
    model.pin(blank);
    EXPECT_FALSE(line(0, 1).justPinned) << "a blank line pins nothing";
    EXPECT_TRUE(rig.root.notes.notes().empty());

    model.pin(rent);
    EXPECT_TRUE(line(0, 0).justPinned);
    EXPECT_FALSE(line(0, 1).justPinned);
    ASSERT_EQ(rig.root.notes.notes().size(), 1u);
    EXPECT_EQ(rig.root.notes.notes()[0].text, QStringLiteral("pay rent"));
    // The two steps land 0.1 seconds before and 0.1 after the mark's end, so the test still holds
    // if pinnedSeconds is changed.
    rig.queue.advance(BrainDumpModel::pinnedSeconds - 0.1);
    EXPECT_TRUE(line(0, 0).justPinned);
    rig.queue.advance(0.2);
    EXPECT_FALSE(line(0, 0).justPinned);

    model.pin(rent);  // pinned on purpose a second time
    EXPECT_EQ(rig.root.notes.notes().size(), 2u);
}

TEST_F(BrainDumpFixture, AMidnightChipIsAllDay) {
    // Midnight is judged to the minute: 00:00:30 counts and 00:01 does not.
    EXPECT_TRUE(model.isMidnight(rig.at(2026, 3, 6, 0, 0, 30)));
    EXPECT_FALSE(model.isMidnight(rig.at(2026, 3, 6, 0, 1)));
    // A written "12am" gives the same moment as a day with no time, so its chip also makes an
    // all-day event.
    const QUuid id = rig.planner.addItem(DumpHorizon::Week, QStringLiteral("taxes friday 12am"));
    ASSERT_TRUE(line(0, 0).detected && model.isMidnight(*line(0, 0).detected));
    model.scheduleDetected(id);
    ASSERT_EQ(rig.fake->stored.size(), 1u);
    EXPECT_TRUE(rig.fake->stored[0].allDay);
}

TEST(KeystoneCard, AddsOneTrimmedHabitAndConfirmsForAMoment) {
    PlannerScreensRig rig;
    // Two cards over the same habits store, the first to build a habit and the second to quit one.
    KeystoneCardModel build(keystoneQuestions()[0], rig.stores());
    KeystoneCardModel quit(keystoneQuestions()[1], rig.stores());

    build.setAnswer(QStringLiteral(" \t "));
    EXPECT_FALSE(build.state().current().canAdd);
    // commit() refuses a blank answer by itself and doesn't rely on the button being disabled.
    build.commit();
    EXPECT_TRUE(rig.habits.habits().empty());

    build.setAnswer(QStringLiteral("  stretch  "));
    quit.setAnswer(QStringLiteral("doomscrolling"));
    build.commit();
    // The first press has emptied the answer and put up the confirmation, so this one must add no
    // second habit.
    build.commit();  // a second press while the first shows its confirmation
    ASSERT_EQ(rig.habits.habits().size(), 1u);
    EXPECT_EQ(rig.habits.habits()[0].name, QStringLiteral("stretch"));
    EXPECT_EQ(build.state().current().answer, QString());
    EXPECT_EQ(build.state().current().confirmation,
              QStringLiteral("Added to Habits \u00b7 Keep Doing \u2014 check it off daily"));
    EXPECT_EQ(quit.state().current().answer, QStringLiteral("doomscrolling"));  // the cards are independent

    quit.commit();
    EXPECT_EQ(quit.state().current().confirmation,
              QStringLiteral("Added to Habits \u00b7 Stop Doing \u2014 check it off daily"));
    // No queue time has passed since the commits, so these steps place the end of the confirmation
    // between 2.1 and 2.3 seconds.
    rig.queue.advance(2.1);
    EXPECT_TRUE(build.state().current().confirmation.has_value());
    rig.queue.advance(0.2);
    EXPECT_FALSE(build.state().current().confirmation.has_value());
    EXPECT_EQ(rig.habits.habits().size(), 2u);
}

// A calendar that, while an event is being created, lets the test press the add button again.
struct ReentrantCalendar : FakeCalendar {
    std::function<void()> duringCreate;
    std::optional<QString> create(const NewEvent& e, QString* error) override {
        if (duringCreate) duringCreate();
        return FakeCalendar::create(e, error);
    }
};

struct ScheduleCardFixture : ::testing::Test {
    PlannerScreensRig rig;
    ScheduleCardModel card{rig.stores()};
    // Puts the notes in the Week list of the planner; the card shows nothing of them until
    // rescan() runs.
    void dump(std::initializer_list<const char*> lines) {
        for (const char* l : lines) rig.planner.addItem(DumpHorizon::Week, QString::fromUtf8(l));
    }
};

TEST_F(ScheduleCardFixture, ShownOnlyAfterARunOrWithAStatus) {
    EXPECT_FALSE(card.state().current().visible);
    // A scan that finds nothing still shows the card, because it has a status to tell, but not as
    // a success.
    card.rescan();
    const ScheduleCardState& s = card.state().current();
    EXPECT_TRUE(s.visible);
    EXPECT_TRUE(s.rows.empty());
    EXPECT_EQ(s.status, QStringLiteral("Nothing new to suggest \u2014 every actionable note is already scheduled or was dismissed."));
    EXPECT_FALSE(s.statusIsSuccess);
}

TEST_F(ScheduleCardFixture, TheCountFollowsTheTicksAndTheClockTogglesItsPopover) {
    dump({"call the bank", "book flights"});
    card.rescan();
    ASSERT_EQ(card.state().current().rows.size(), 2u);
    // Walks a copy of the rows, since toggle() changes the state that holds them. Rows start
    // ticked, so one toggle each brings the count from 2 to 0.
    for (const SuggestRow& r : std::vector(card.state().current().rows)) card.toggle(r.id);
    EXPECT_EQ(card.state().current().acceptedCount, 0);
    EXPECT_FALSE(card.state().current().canConfirm);
    const QUuid first = card.state().current().rows[0].id;
    card.toggle(first);
    EXPECT_EQ(card.state().current().acceptedCount, 1);
    EXPECT_TRUE(card.state().current().canConfirm);

    // Pressing the same clock twice opens the time popover and then closes it.
    card.toggleEditingTime(first);
    EXPECT_EQ(card.state().current().editingTime, first);
    card.toggleEditingTime(first);
    EXPECT_FALSE(card.state().current().editingTime.has_value());
}

TEST(ScheduleCard, AddingActsOnceAndIsDisabledWhileItRuns) {
    auto calendar = std::make_unique<ReentrantCalendar>();
    // Taken before the calendar moves into the rig. Moving the pointer leaves the object where it
    // is, so the reference still reaches it.
    ReentrantCalendar& reentrant = *calendar;
    PlannerScreensRig rig(true, std::move(calendar));
    ScheduleCardModel card(rig.stores());
    for (const char* l : {"call the bank", "book flights"}) rig.planner.addItem(DumpHorizon::Week, QString::fromUtf8(l));
    card.rescan();
    // Counted before confirm(), which takes the added rows off the card.
    const std::size_t proposals = card.state().current().rows.size();
    ASSERT_EQ(proposals, 2u);

    std::vector<bool> enabledDuring;
    // Runs once for each event being created, noting whether the button is enabled and then
    // pressing it. A press that got through would create further events.
    reentrant.duringCreate = [&] {
        enabledDuring.push_back(card.state().current().canConfirm);
        card.confirm();  // a second click while the first is still adding
    };
    card.confirm();
    EXPECT_EQ(reentrant.stored.size(), proposals);
    // Checks two things at once: the hook ran once per proposal, and the button was disabled each
    // time, so two proposals give {false, false}.
    EXPECT_EQ(enabledDuring, std::vector<bool>(proposals, false));
    EXPECT_TRUE(card.state().current().statusIsSuccess);
    reentrant.duringCreate = nullptr;
    card.confirm();  // nothing is left to add
    EXPECT_EQ(reentrant.stored.size(), proposals);
}

TEST_F(ScheduleCardFixture, TheSuccessMarkOnlyWhenSomethingWasCreated) {
    dump({"call the bank"});
    card.rescan();
    // Makes the calendar refuse new events until it is switched back.
    rig.fake->failWrites = true;
    card.confirm();
    // Refers to the card's state, so it is read before the next confirm() changes that state.
    const ScheduleCardState& failed = card.state().current();
    EXPECT_FALSE(failed.statusIsSuccess);
    EXPECT_EQ(failed.rows.size(), 1u);  // kept for another try
    rig.fake->failWrites = false;
    // The row kept its tick through the failure, so a second press adds it with no new toggle.
    card.confirm();
    EXPECT_TRUE(card.state().current().statusIsSuccess);
    EXPECT_EQ(card.state().current().status, QStringLiteral("1 event added to your calendar \u2713"));
}

TEST(TodaysUpdate, SectionsInOrderWithTheirRows) {
    Digest d;
    EXPECT_TRUE(todaysUpdate(d).allClear);
    // Filled in the reverse of the order expected below, which shows that todaysUpdate() sets the
    // order: reminders, events, ideas, checklists.
    d.checklists = {{QStringLiteral("Groceries"), 1}};
    d.ideas = {{QStringLiteral("call the bank"), QStringLiteral("Wallpaper note")}};
    d.events = {{QStringLiteral("Dentist"), QStringLiteral("tomorrow 10am")}};
    d.reminders = {QStringLiteral("Water the plants")};
    const TodaysUpdateState s = todaysUpdate(d);
    EXPECT_FALSE(s.allClear);
    ASSERT_EQ(s.sections.size(), 4u);
    EXPECT_EQ(s.sections[0].heading, QStringLiteral("Ringing now"));
    EXPECT_EQ(s.sections[0].rows[0], (UpdateRow{QStringLiteral("Water the plants"), std::nullopt}));
    EXPECT_EQ(s.sections[1].rows[0], (UpdateRow{QStringLiteral("Dentist"), QStringLiteral("tomorrow 10am")}));
    EXPECT_EQ(s.sections[2].note, QStringLiteral("Use Schedule Suggest to put these on the calendar."));
    // A checklist's number of open items becomes the row's detail, here 1 as "1 left".
    EXPECT_EQ(s.sections[3].rows[0].detail, QStringLiteral("1 left"));
    EXPECT_FALSE(s.sections[3].note.has_value());
}

TEST(TodaysUpdate, ASnapshotUntilRefresh) {
    PlannerScreensRig rig;
    TodaysUpdateModel model(rig.engine, rig.clock);
    // The model takes its digest when it is built, and at that point there is nothing to report.
    EXPECT_TRUE(model.state().current().allClear);
    // The new event falls at 15:00 today, so it belongs in the update, but the model goes on
    // showing its old digest until refreshDigest().
    rig.planner.createEvent(QStringLiteral("Dentist"), rig.today(15), false, 30);
    EXPECT_TRUE(model.state().current().allClear);
    model.refreshDigest();
    ASSERT_EQ(model.state().current().sections.size(), 1u);
    EXPECT_EQ(model.state().current().sections[0].rows[0].title, QStringLiteral("Dentist"));
}

}  // namespace
}  // namespace nb::test
