// Every value the planner's stores keep in the defaults domain: one that no longer reads (a
// record that does not decode, or a value of the wrong kind) is copied to its key plus
// "_corrupt" before the store's next save replaces it, so the user's data is never lost.
#include "PlannerTestSupport.h"

#include "planner/HabitStore.h"
#include "planner/JournalStore.h"
#include "planner/PlannerPrompts.h"
#include "planner/SuggestEngine.h"

#include <gtest/gtest.h>

#include <functional>

namespace nb {
namespace {

using test::Backend;
using test::PlannerRig;

// Plants a value the owning store cannot read under one key, opens the stores over it, has them
// save, and compares the key and its copy with what was planted. A table supplies the key, the bad
// value and the change that triggers the save, and each case runs in a rig of its own. Opening the
// stores twice over the same defaults stands for a restart. Two further tests cover the fallback
// to default settings and the absence of copies for good data. This prompt grants access within
// the call, so no user is needed.
struct AnswerAtOnce : CalendarAccessPrompt {
    void ask(std::function<void(bool)> answer) override { answer(true); }
};

// The planner's stores over one defaults domain, opened on demand.
struct StoresRig : PlannerRig {
    // Members are destroyed in reverse order and before those of the base, so suggest goes before
    // the journal it was built on, and both go before the planner.
    std::unique_ptr<JournalStore> journal;
    std::unique_ptr<HabitStore> habits;
    std::unique_ptr<PromptEngine> prompts;
    std::unique_ptr<SuggestEngine> suggest;
    AnswerAtOnce prompt;

    // May be called again on the same rig: new stores replace the old ones over the same defaults.
    // Passing false does not record a refusal; make() then leaves the access key untouched,
    // whatever it holds.
    void openAll(bool granted = true) {
        make(granted, Backend::Fake);
        // make() has just built a new planner, so the prompt has to be set on every opening.
        planner->setAccessPrompt(&prompt);
        journal = std::make_unique<JournalStore>(*defaults, clock, dates, *planner);
        habits = std::make_unique<HabitStore>(*defaults, clock, dates);
        prompts = std::make_unique<PromptEngine>(*defaults, clock, dates);
        // Comes last because it needs the planner and notes from make() as well as the journal
        // made above.
        suggest = std::make_unique<SuggestEngine>(*planner, *journal, *notes, *defaults);
    }
};

// Wraps the JSON as bytes. A plain string literal given to DefaultsValue makes text instead, which
// several cases use as the wrong kind of value.
DefaultsValue data(const char* json) { return DefaultsValue(QByteArray(json)); }

struct Case {
    const char* name;
    QString key;
    // Either bytes whose record does not decode or a value of another kind than the store keeps.
    DefaultsValue unreadable;
    // A change that makes the store that owns the key save it.
    std::function<void(StoresRig&)> change;
};

// The changes take the rig as an argument because each case gets its own rig, made after this
// table.
std::vector<Case> cases() {
    // Serves the today pin cases too: the planner's save after a new item also replaces an
    // unreadable pin setting.
    auto addItem = [](StoresRig& r) { r.planner->addItem(DumpHorizon::Week, QStringLiteral("x")); };
    auto writePage = [](StoresRig& r) { r.journal->setText(JournalPeriod::Night, QStringLiteral("x"), r.clock.now()); };
    auto addHabit = [](StoresRig& r) { r.habits->addHabit(HabitKind::Build, QStringLiteral("x")); };
    auto deny = [](StoresRig& r) { r.suggest->recordDenied({QStringLiteral("x")}); };
    using A = DefaultsValue::Array;
    return {
        {"brain dump, bad record", PlannerStore::brainDumpKey, data(R"([{"done":"yes"}])"), addItem},
        {"brain dump, text instead of data", PlannerStore::brainDumpKey, DefaultsValue(R"([{"text":"call mum"}])"), addItem},
        {"today pin, a number", PlannerStore::autoPinTodayKey, DefaultsValue(0), addItem},
        {"today pin, text", PlannerStore::autoPinTodayKey, DefaultsValue("false"), addItem},
        {"calendar answer, a number", PlannerStore::calendarAccessKey, DefaultsValue(1),
         [](StoresRig& r) {
             r.planner->requestCalendarAccess();
             // The prompt answers at once, but work the planner has put on the rig's queue runs
             // only here, ahead of the checks.
             r.queue.runPending();
         }},
        {"journal days, bad record", JournalStore::daysKey, data(R"({"2026-03-04":{"night":5}})"), writePage},
        {"journal days, an array", JournalStore::daysKey, DefaultsValue(A{DefaultsValue("night")}), writePage},
        {"journal goals, text", JournalStore::goalsKey, DefaultsValue("[]"),
         [](StoresRig& r) { r.journal->addGoal(GoalHorizon::Long, QStringLiteral("x")); }},
        {"journal offsets, bad record", JournalStore::offsetsKey, data(R"({"night":"two"})"),
         [](StoresRig& r) { r.journal->shufflePrompt(JournalPeriod::Night); }},
        {"habits, a dictionary", HabitStore::habitsKey, DefaultsValue(DefaultsValue::Dict{}), addHabit},
        {"habit checks, bad record", HabitStore::checksKey, data(R"({"2026-03-04":[1]})"),
         [](StoresRig& r) { r.habits->toggleCheck(json::newUuid(), r.clock.now()); }},
        {"coach prompts, text", PromptEngine::stateKey, DefaultsValue(R"({"enabled":false})"),
         [](StoresRig& r) { r.prompts->advance(coachLocation::dumpTop); }},
        {"denied titles, text", SuggestEngine::deniedKey, DefaultsValue("call mom"), deny},
        {"denied titles, a number among them", SuggestEngine::deniedKey, DefaultsValue(A{DefaultsValue("a"), DefaultsValue(5)}), deny},
        {"dismissed suggestions, a flag", SuggestEngine::dismissedKey, DefaultsValue(true),
         [](StoresRig& r) { r.suggest->recordWallDismissed({QStringLiteral("x")}); }},
    };
}

TEST(StoredDataTest, UnreadableValuesAreKeptAsideBeforeTheyAreReplaced) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        StoresRig r;
        // Must come before openAll(), so that the stores meet the bad value when they are made.
        r.defaults->set(c.key, c.unreadable);
        // Access is not granted here, as that would write true over the planted value in the
        // calendar answer case before the planner could see it.
        r.openAll(false);
        EXPECT_EQ(r.defaults->value(c.key), c.unreadable);  // opening writes nothing over it
        c.change(r);
        EXPECT_EQ(r.defaults->value(c.key + QStringLiteral("_corrupt")), c.unreadable);
        std::optional<DefaultsValue> now = r.defaults->value(c.key);
        ASSERT_TRUE(now);
        EXPECT_NE(*now, c.unreadable);  // the store saved its own value

        // Opened again, the store reads its own value and leaves the copy alone.
        r.openAll(false);
        EXPECT_EQ(r.defaults->value(c.key), now);
        // A second copy made at this point would replace the user's original value with the
        // store's own.
        EXPECT_EQ(r.defaults->value(c.key + QStringLiteral("_corrupt")), c.unreadable);
    }
}

TEST(StoredDataTest, WhatWasUnreadableStartsFromTheDefaults) {
    StoresRig r;
    // Each planted value would give the opposite result if it were read leniently: pin off, access
    // granted, prompts off, title denied. The checks below therefore show that it was ignored.
    r.defaults->set(PlannerStore::autoPinTodayKey, DefaultsValue("false"));
    r.defaults->set(PlannerStore::calendarAccessKey, DefaultsValue(1));
    r.defaults->set(PromptEngine::stateKey, DefaultsValue(R"({"enabled":false,"offsets":{},"dismissedOn":{}})"));
    r.defaults->set(SuggestEngine::deniedKey, DefaultsValue("call the vet"));
    r.openAll(false);
    EXPECT_TRUE(r.planner->autoPinToday());
    EXPECT_EQ(r.planner->authorizationStatus(), 0);  // not asked yet
    EXPECT_TRUE(r.prompts->promptsEnabled());
    // Writes a proper false over the number, which the planner then takes up through
    // refreshAuthState().
    r.grantAccess(false);
    r.planner->refreshAuthState();
    r.planner->addItem(DumpHorizon::Week, QStringLiteral("call the vet"));
    EXPECT_EQ(r.suggest->scheduleProposals(r.clock.now()).size(), 1u);  // nothing reads as denied

    // The strings of an array that also holds something else still count.
    r.defaults->set(SuggestEngine::deniedKey, DefaultsValue(DefaultsValue::Array{DefaultsValue(7), DefaultsValue("call the vet")}));
    EXPECT_TRUE(r.suggest->scheduleProposals(r.clock.now()).empty());
    // Saving keeps the strings and drops the rest: 7 and "call the vet" become "call the vet" and
    // "buy stamps".
    r.suggest->recordDenied({QStringLiteral("buy stamps")});
    EXPECT_EQ(r.suggest->scheduleProposals(r.clock.now()).size(), 0u);
    EXPECT_EQ(r.defaults->value(SuggestEngine::deniedKey),
              DefaultsValue(DefaultsValue::Array{DefaultsValue("call the vet"), DefaultsValue("buy stamps")}));
}

TEST(StoredDataTest, ReadableValuesAreNeverCopied) {
    StoresRig r;
    // Grants access, which also gives the calendar key a readable value for the loop at the end.
    r.openAll();
    r.planner->addItem(DumpHorizon::Week, QStringLiteral("call the vet"));
    r.planner->setAutoPinToday(false);
    r.journal->setText(JournalPeriod::Night, QStringLiteral("page"), r.clock.now());
    r.journal->addGoal(GoalHorizon::Short, QStringLiteral("goal"));
    r.journal->shufflePrompt(JournalPeriod::Night);
    QUuid habit = r.habits->addHabit(HabitKind::Quit, QStringLiteral("sugar"));
    r.habits->toggleCheck(habit, r.clock.now());
    r.prompts->hide(coachLocation::calDay);
    r.suggest->recordDenied({QStringLiteral("a")});
    r.suggest->recordWallDismissed({QStringLiteral("b")});
    // The second opening reads back what the first stores wrote, and the two calls after it save
    // over lists that already exist.
    r.openAll();
    r.suggest->recordDenied({QStringLiteral("c")});
    r.suggest->recordWallDismissed({QStringLiteral("d")});
    for (const QString& key : {PlannerStore::brainDumpKey, PlannerStore::autoPinTodayKey, PlannerStore::calendarAccessKey,
                               JournalStore::daysKey, JournalStore::goalsKey, JournalStore::offsetsKey, HabitStore::habitsKey,
                               HabitStore::checksKey, PromptEngine::stateKey, SuggestEngine::deniedKey, SuggestEngine::dismissedKey}) {
        // Without this check a key that was never written would pass the next one for no good
        // reason.
        EXPECT_TRUE(r.defaults->contains(key)) << key.toStdString();
        EXPECT_FALSE(r.defaults->contains(key + QStringLiteral("_corrupt"))) << key.toStdString();
    }
    // Off is not the default, so this shows that the saved value was really read and not just left
    // uncopied.
    EXPECT_FALSE(r.planner->autoPinToday());
    EXPECT_EQ(r.habits->habits().size(), 1u);
}

}  // namespace
}  // namespace nb
