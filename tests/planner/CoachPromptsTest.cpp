// Coach prompts: the daily rotation per place, skipping and hiding, the stored record, and the
// card's behaviour (questions, answers, reviews of stale entries, the confirmation flash).
#include "PlannerTestSupport.h"

#include "planner/PlannerPrompts.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using test::PlannerRig;
using test::stamp;

// Exercises the prompt engine and the card on top of it, with a clock and a queue that the tests
// move by hand. The rig holds one planner, one engine and one store, so everything in a test sees
// the same state. The engine picks a prompt from a place's pool; the card turns it into a
// question, passes the answer or review to the planner and shows a confirmation. A card test
// usually brings the wanted prompt up with showPrompt, acts, then advances the queue until the
// confirmation has run out.
struct CoachRig : PlannerRig {
    std::unique_ptr<PromptEngine> engine;
    explicit CoachRig(bool granted = true) {
        make(granted, test::Backend::Fake);
        planner->setAutoPinToday(false);
        engine = std::make_unique<PromptEngine>(*defaults, clock, dates);
    }
    // Builds a new engine from the same defaults, so only what the old one stored carries over. A
    // card is handed the engine that exists when it is made, so create cards after this call, not
    // before.
    void reload() { engine = std::make_unique<PromptEngine>(*defaults, clock, dates); }
    std::unique_ptr<CoachCard> card(const QString& location, const std::vector<CoachPrompt>& pool) {
        return std::make_unique<CoachCard>(location, pool, *engine, *planner, queue);
    }
    // Looks the engine's current prompt up in the pool by id. The result is -1 both when there is
    // no prompt and when its id is not in this pool.
    int index(const QString& location, const std::vector<CoachPrompt>& pool) const {
        std::optional<CoachPrompt> p = engine->prompt(location, pool);
        if (!p) return -1;
        for (std::size_t i = 0; i < pool.size(); ++i)
            if (pool[i].id == p->id) return int(i);
        return -1;
    }
};

// The sizes and the order matter beyond this test: the day's prompt is picked modulo the pool
// size, and later tests rely on which id follows which.
TEST(PromptPoolsTest, PoolsHoldTheirPrompts) {
    EXPECT_EQ(PromptPools::dumpTop().size(), 8u);
    EXPECT_EQ(PromptPools::dumpMid().size(), 6u);
    EXPECT_EQ(PromptPools::calendarGrid().size(), 5u);
    EXPECT_EQ(PromptPools::calendarDay().size(), 5u);
    EXPECT_EQ(PromptPools::dumpMid()[0].target, CoachTarget::reviewOldest());
    EXPECT_EQ(PromptPools::dumpTop()[6].target, CoachTarget::capture(DumpHorizon::Month));
    EXPECT_EQ(PromptPools::calendarDay()[4].placeholder, QStringLiteral("e.g. breather 12:45pm"));
}

TEST(PromptEngineTest, EachPlaceRotatesDailyAndOnSkips) {
    CoachRig r;
    const std::vector<CoachPrompt>& pool = PromptPools::dumpTop();
    int today = r.index(coachLocation::dumpTop, pool);
    // With no skips stored, the position is the day number modulo the pool size of 8; a day later
    // it is one further, and 7 goes back to 0.
    EXPECT_EQ(today, int(dayOrdinal(r.dates, r.clock.now()) % 8));
    r.clock.advance(86400);
    EXPECT_EQ(r.index(coachLocation::dumpTop, pool), (today + 1) % 8);
    // Skipping from the last prompt wraps to the first.
    while (r.index(coachLocation::dumpTop, pool) != 7) r.engine->advance(coachLocation::dumpTop);
    r.engine->advance(coachLocation::dumpTop);
    EXPECT_EQ(r.index(coachLocation::dumpTop, pool), 0);
    EXPECT_FALSE(r.engine->prompt(coachLocation::dumpTop, {}));
}

TEST(PromptEngineTest, HidingLastsForTheDayAndThePlaceOnly) {
    CoachRig r;
    r.engine->hide(coachLocation::dumpTop);
    EXPECT_FALSE(r.engine->prompt(coachLocation::dumpTop, PromptPools::dumpTop()));
    EXPECT_TRUE(r.engine->prompt(coachLocation::dumpMid, PromptPools::dumpMid()));
    // One second past the next midnight is enough: hiding is tied to the calendar day, not to 24
    // hours.
    r.clock.set(r.at(2026, 3, 5, 0, 0, 1));
    EXPECT_TRUE(r.engine->prompt(coachLocation::dumpTop, PromptPools::dumpTop()));
}

TEST(PromptEngineTest, TheSwitchAndOffsetsAreRemembered) {
    CoachRig r;
    r.engine->setPromptsEnabled(false);
    EXPECT_FALSE(r.engine->prompt(coachLocation::calDay, PromptPools::calendarDay()));
    // This skip happens while prompts are switched off and must still be counted; it comes back as
    // offset 1 after the reloads.
    r.engine->advance(coachLocation::calDay);
    r.reload();
    EXPECT_FALSE(r.engine->promptsEnabled());
    r.engine->setPromptsEnabled(true);
    r.reload();
    EXPECT_TRUE(r.engine->prompt(coachLocation::calDay, PromptPools::calendarDay()));
    EXPECT_EQ(r.engine->offsets().at(coachLocation::calDay), 1);

    // A record without "dismissedOn" is not a record: defaults, and the data is kept aside.
    QByteArray partial = R"({"enabled":false,"offsets":{"calDay":4}})";
    // The fragment says disabled, with an offset of 4. The defaults are enabled with no offsets,
    // so a field taken over from it would show in the checks below.
    r.defaults->set(PromptEngine::stateKey, partial);
    r.reload();
    EXPECT_TRUE(r.engine->promptsEnabled());
    EXPECT_TRUE(r.engine->offsets().empty());
    EXPECT_EQ(r.defaults->data(PromptEngine::stateKey + QStringLiteral("_corrupt")), partial);
}

// Sets the place's offset so that today's prompt is the one with the given id.
void showPrompt(CoachRig& r, const QString& location, const std::vector<CoachPrompt>& pool, const char* id) {
    // Each pass moves one prompt on, and the bound ends the search after one round if the id is
    // not in the pool. The prompt is dereferenced unchecked, so the pool must not be empty and the
    // place must be neither hidden nor switched off.
    for (std::size_t n = 0; n < pool.size() && r.engine->prompt(location, pool)->id != QLatin1String(id); ++n)
        r.engine->advance(location);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(r.engine->prompt(location, pool)->id, QLatin1String(id));
}

TEST(CoachCardTest, DayAndFreeHoursFillTheQuestion) {
    CoachRig r;
    auto card = r.card(coachLocation::calGrid, PromptPools::calendarGrid());
    showPrompt(r, coachLocation::calGrid, PromptPools::calendarGrid(), "best1");
    card->setContextDay(r.at(2026, 3, 5));
    // The event takes 9:00 to 16:00, 7 hours, out of the 12 an empty day counts, which leaves 5.
    // It is created after the card got its day, so the question must be worked out from the
    // planner when asked.
    r.planner->createEvent(QStringLiteral("busy"), r.at(2026, 3, 5, 9), false, 7 * 60);
    EXPECT_EQ(card->question(), QStringLiteral("tomorrow has about 5 open hours. What deserves the best one?"));
    card->setContextDay(r.at(2026, 3, 7));
    EXPECT_EQ(card->question(), QStringLiteral("Saturday has about 12 open hours. What deserves the best one?"));
    card->setContextDay(r.today(8));
    EXPECT_TRUE(card->question().startsWith(QStringLiteral("today has about")));
}

TEST(CoachCardTest, AnswersBecomeEntriesOrEvents) {
    CoachRig r;
    auto card = r.card(coachLocation::dumpMid, PromptPools::dumpMid());
    showPrompt(r, coachLocation::dumpMid, PromptPools::dumpMid(), "deadline1");
    card->setAnswer(QStringLiteral("   "));
    card->submit();
    EXPECT_EQ(card->answer(), QStringLiteral("   "));  // only spaces: nothing happens
    EXPECT_FALSE(card->confirmation());

    // The answer is trimmed, but its date words stay in the title. Friday is read from Wednesday 4
    // March, hence the 6th at 10:00.
    card->setAnswer(QStringLiteral(" taxes friday 10am "));
    card->submit();
    EXPECT_EQ(card->answer(), QString());
    EXPECT_EQ(card->confirmation(), QStringLiteral("On your calendar \u2713"));
    std::vector<PlannerEvent> friday = r.planner->events(r.at(2026, 3, 6));
    ASSERT_EQ(friday.size(), 1u);
    EXPECT_EQ(friday[0].title, QStringLiteral("taxes friday 10am"));
    EXPECT_EQ(stamp(r.dates, friday[0].start), QStringLiteral("2026-03-06T10:00"));

    // The confirmation shows for 1.6 s, then the place moves on.
    r.queue.advance(1.5);
    EXPECT_TRUE(card->confirmation());
    // 1.5 + 0.2 = 1.7 s passes the 1.6 s mark; costume1 follows deadline1 in the pool.
    r.queue.advance(0.2);
    EXPECT_FALSE(card->confirmation());
    EXPECT_EQ(r.engine->prompt(coachLocation::dumpMid, PromptPools::dumpMid())->id, QStringLiteral("costume1"));
}

TEST(CoachCardTest, WithoutAccessAScheduleAnswerGoesToThisWeek) {
    CoachRig r(false);
    auto card = r.card(coachLocation::dumpMid, PromptPools::dumpMid());
    showPrompt(r, coachLocation::dumpMid, PromptPools::dumpMid(), "deadline1");
    card->setAnswer(QStringLiteral("taxes friday 10am"));
    card->submit();
    EXPECT_EQ(card->confirmation(), QStringLiteral("Saved to This Week \u2713 (allow Calendar access to schedule)"));
    ASSERT_EQ(r.planner->items(DumpHorizon::Week).size(), 1u);
    EXPECT_EQ(r.planner->items()[0].text, QStringLiteral("taxes friday 10am"));
}

TEST(CoachCardTest, CaptureAnswersNameTheirHorizon) {
    CoachRig r;
    auto card = r.card(coachLocation::dumpTop, PromptPools::dumpTop());
    showPrompt(r, coachLocation::dumpTop, PromptPools::dumpTop(), "try1");
    card->setAnswer(QStringLiteral("pottery"));
    card->submit();
    // The horizon comes from the prompt's target, not from the answer, and the confirmation names
    // it.
    EXPECT_EQ(card->confirmation(), QStringLiteral("Saved to This Month \u2713"));
    EXPECT_EQ(r.planner->items(DumpHorizon::Month).size(), 1u);
}

TEST(CoachCardTest, WithNothingStaleTheReviewAsksForSomethingNew) {
    // The engine stands on review1, but with no stale entry the card resolves it to a substitute
    // with its own question and placeholder, whose answer is captured under Beyond.
    CoachRig r;
    auto card = r.card(coachLocation::dumpMid, PromptPools::dumpMid());
    showPrompt(r, coachLocation::dumpMid, PromptPools::dumpMid(), "review1");
    EXPECT_EQ(card->question(), QStringLiteral("Nothing's gathering dust \u2014 nice. Anything new on your mind?"));
    EXPECT_EQ(card->resolvedPrompt()->placeholder, QStringLiteral("park it\u2026"));
    EXPECT_FALSE(card->showsReviewActions());
    card->setAnswer(QStringLiteral("a someday idea"));
    card->submit();
    EXPECT_EQ(card->confirmation(), QStringLiteral("Saved to Beyond \u2713"));
    EXPECT_EQ(r.planner->items(DumpHorizon::Beyond).size(), 1u);
}

TEST(CoachCardTest, StaleMeansOpenUnscheduledAndOlderThanFiveDays) {
    CoachRig r;
    Date now = r.clock.now();
    // Gives an entry its age: the clock goes back to the wanted moment while the item is added,
    // then returns to now.
    auto addAt = [&](Date created, const QString& text) {
        r.clock.set(created);
        QUuid id = r.planner->addItem(DumpHorizon::Week, text);
        r.clock.set(now);
        return id;
    };
    // 432000 s is 5 x 86400. The age must exceed five days, so exactly five is not yet stale.
    addAt(now - 432000, QStringLiteral("exactly five days"));
    // 900000 s is over ten days, so age alone would qualify this entry and the two after it; being
    // done, scheduled or blank is what rules each of them out.
    QUuid done = addAt(now - 900000, QStringLiteral("done"));
    r.planner->toggleDone(done);
    QUuid scheduled = addAt(now - 900000, QStringLiteral("scheduled"));
    r.planner->schedule(scheduled, r.today(15), false);
    addAt(now - 900000, QStringLiteral(" \t"));
    auto card = r.card(coachLocation::dumpMid, PromptPools::dumpMid());
    EXPECT_FALSE(card->staleItem());

    // One second past the limit. The card already exists, so it has to search again when asked,
    // and 432001 s still reads as 5 days in the question.
    QUuid stale = addAt(now - 432001, QStringLiteral("call the bank"));
    ASSERT_TRUE(card->staleItem());
    EXPECT_EQ(card->staleItem()->id, stale);
    showPrompt(r, coachLocation::dumpMid, PromptPools::dumpMid(), "review2");
    EXPECT_EQ(card->question(), QStringLiteral("\u201Ccall the bank\u201D has waited 5 days. Do it, park it, or let it go?"));
    EXPECT_TRUE(card->showsReviewActions());

    card->review(CoachCard::Review::DoToday);
    EXPECT_EQ(card->confirmation(), QStringLiteral("On today's calendar \u2713"));
    // The stale entry was added last, so it is the one at the back.
    const DumpItem& item = r.planner->items().back();
    ASSERT_TRUE(item.scheduledAt);
    EXPECT_EQ(*item.scheduledAt, r.today(9));  // as "call the bank 9am" resolves today
    std::vector<PlannerEvent> today = r.planner->events(r.today(0));
    EXPECT_EQ(today.front().title, QStringLiteral("call the bank"));
    EXPECT_FALSE(today.front().isAllDay);
}

TEST(CoachCardTest, ReviewActionsParkOrLetGo) {
    struct Case {
        CoachCard::Review action;
        bool granted;
        const char* flash;
    };
    const Case cases[] = {
        {CoachCard::Review::DoToday, false, "Moved to This Week \u2713"},
        {CoachCard::Review::Park, true, "Parked \u2014 out of the way \u2713"},
        {CoachCard::Review::LetGo, true, "Gone. Lighter already \u2713"},
    };
    for (const Case& c : cases) {
        CoachRig r(c.granted);
        r.clock.set(r.clock.now() - 6 * 86400.0);
        QUuid id = r.planner->addItem(DumpHorizon::Month, QStringLiteral("old thing"));
        r.clock.set(r.clock.now() + 6 * 86400.0);
        auto card = r.card(coachLocation::dumpMid, PromptPools::dumpMid());
        showPrompt(r, coachLocation::dumpMid, PromptPools::dumpMid(), "review1");
        card->review(c.action);
        EXPECT_EQ(card->confirmation(), QString::fromUtf8(c.flash));
        if (c.action == CoachCard::Review::LetGo) {
            EXPECT_TRUE(r.planner->items().empty());
        } else {
            ASSERT_EQ(r.planner->items().size(), 1u);
            // The entry is moved, not deleted and added anew, so its id stays the same.
            EXPECT_EQ(r.planner->items()[0].id, id);
            EXPECT_EQ(r.planner->items()[0].horizon, c.action == CoachCard::Review::Park ? DumpHorizon::Beyond : DumpHorizon::Week);
        }
        // Advancing by exactly the flash time is enough to end it, and a review moves the place on
        // just as an answer does.
        r.queue.advance(CoachCard::flashSeconds);
        EXPECT_EQ(r.engine->prompt(coachLocation::dumpMid, PromptPools::dumpMid())->id, QStringLiteral("three1"));
    }
}

TEST(CoachCardTest, TheBackToBackPromptWaitsForADayWithSomethingOnIt) {
    CoachRig r;
    auto card = r.card(coachLocation::calDay, PromptPools::calendarDay());
    showPrompt(r, coachLocation::calDay, PromptPools::calendarDay(), "buffer1");
    card->setContextDay(r.at(2026, 3, 7));
    EXPECT_EQ(card->resolvedPrompt()->id, QStringLiteral("deep1")) << "nothing scheduled: the next prompt, round the pool";
    r.planner->createEvent(QStringLiteral("standup"), r.at(2026, 3, 7, 9), false, 30);
    // Passing over buffer1 did not change the place's offset: as soon as the day holds an event,
    // the same offset gives buffer1 again.
    EXPECT_EQ(card->resolvedPrompt()->id, QStringLiteral("buffer1"));
}

TEST(CoachCardTest, SkipAndHide) {
    CoachRig r;
    auto card = r.card(coachLocation::calDay, PromptPools::calendarDay());
    showPrompt(r, coachLocation::calDay, PromptPools::calendarDay(), "buffer1");
    card->skip();
    EXPECT_EQ(card->resolvedPrompt()->id, QStringLiteral("deep1"));
    card->hide();
    EXPECT_FALSE(card->resolvedPrompt());
    EXPECT_EQ(card->question(), QString());
}

TEST(CoachCardTest, WhenTheCalendarTakesNothingTheAnswerAndThePromptStay) {
    CoachRig r;
    // Access is granted but writes fail. Unlike the case without access, nothing is saved to the
    // week instead, and the typed text stays for another try.
    r.fake->failWrites = true;
    auto card = r.card(coachLocation::dumpMid, PromptPools::dumpMid());
    showPrompt(r, coachLocation::dumpMid, PromptPools::dumpMid(), "deadline1");
    card->setAnswer(QStringLiteral("taxes friday 10am"));
    card->submit();
    EXPECT_EQ(card->confirmation(), QStringLiteral("Not added to your calendar \u2014 try again"));
    EXPECT_EQ(card->answer(), QStringLiteral("taxes friday 10am"));
    EXPECT_TRUE(r.planner->items().empty());
    // By now the message has gone, and the prompt must not have moved on as it does after a
    // success.
    r.queue.advance(CoachCard::flashSeconds + 0.1);
    EXPECT_FALSE(card->confirmation());
    EXPECT_EQ(card->resolvedPrompt()->id, QStringLiteral("deadline1"));

    r.fake->failWrites = false;
    // The kept answer is submitted again without being set anew; this time it is cleared and
    // exactly one event results.
    card->submit();
    EXPECT_EQ(card->confirmation(), QStringLiteral("On your calendar \u2713"));
    EXPECT_EQ(card->answer(), QString());
    EXPECT_EQ(r.planner->events(r.at(2026, 3, 6)).size(), 1u);
}

TEST(CoachCardTest, AReviewThatCannotScheduleLeavesTheItem) {
    CoachRig r;
    r.clock.set(r.clock.now() - 6 * 86400.0);
    QUuid id = r.planner->addItem(DumpHorizon::Month, QStringLiteral("old thing"));
    r.clock.set(r.clock.now() + 6 * 86400.0);
    r.fake->failWrites = true;
    auto card = r.card(coachLocation::dumpMid, PromptPools::dumpMid());
    showPrompt(r, coachLocation::dumpMid, PromptPools::dumpMid(), "review1");
    card->review(CoachCard::Review::DoToday);
    EXPECT_EQ(card->confirmation(), QStringLiteral("Not added to your calendar \u2014 try again"));
    ASSERT_EQ(r.planner->items().size(), 1u);
    EXPECT_EQ(r.planner->items()[0].id, id);
    // A failed write leaves no mark on the entry: same id, same horizon, no event id. It therefore
    // still counts as stale, and the review actions are offered again after the flash.
    EXPECT_EQ(r.planner->items()[0].horizon, DumpHorizon::Month);
    EXPECT_FALSE(r.planner->items()[0].scheduledEventID);
    r.queue.advance(CoachCard::flashSeconds + 0.1);
    EXPECT_EQ(card->resolvedPrompt()->id, QStringLiteral("review1"));
    EXPECT_TRUE(card->showsReviewActions());
}

}  // namespace
}  // namespace nb
