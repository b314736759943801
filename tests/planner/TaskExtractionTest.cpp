// Task extraction: the sentence test, the extraction of proposals from a night page and the
// store that confirms them.
#include "PlannerTestSupport.h"

#include "planner/NightTaskExtractor.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using test::PlannerRig;
using test::stamp;

// Checks how the text of a night page becomes calendar events, in three layers that build on each
// other. actionable() decides whether one sentence is a task and strips it to a title. extract()
// splits a page into sentences and gives each proposal a start, worked out from the rig's clock
// and detector. NightSchedulizer holds the proposals between run() and confirm(), which writes the
// ticked ones. The clock stands at Wednesday 4 March 2026, 11:00, so tasks without a date start on
// 5 March.
TEST(ActionableTest, SentencesAndTheirTitles) {
    struct Case {
        const char* sentence;
        const char* title;  // nullptr: no task
    };
    // A bullet is enough without an opening phrase or verb, as in "star bullet", though "- ok"
    // still gives nothing. One leading "maybe" or "and" is skipped, but "and maybe" together is
    // not. "pick up the kids" passes while "pick the kids up" does not, and a comma straight after
    // "call" ends the match. Titles keep their own capitals and lose punctuation at the end.
    const Case cases[] = {
        {"Tomorrow I need to finish the chorus mix", "finish the chorus mix"},
        {"I should also clean the studio.", "clean the studio"},
        {"I'm grateful for the rain sounds tonight.", nullptr},
        {"- call the dentist tuesday 10am", "call the dentist tuesday 10am"},
        {"\u2022 anything at all", "anything at all"},
        {"* star bullet", "star bullet"},
        {"\u2013 dash bullet", "dash bullet"},
        {"I need to sleep", "sleep"},
        {"and maybe call mom", nullptr},
        {"maybe call mom", "call mom"},
        {"and call mom", "call mom"},
        {"pick up the kids", "pick up the kids"},
        {"pick the kids up", nullptr},
        {"- ok", nullptr},
        {"call, then rest", nullptr},
        {"  Call Mom!!  ", "Call Mom"},
        {"remember to water the ferns;", "water the ferns"},
        {"tomorrow, email the landlord", "email the landlord"},
        {"tomorrow", nullptr},
        {"I want to be happy", "be happy"},
        {"follow up with Sam", "follow up with Sam"},
        {"", nullptr},
        {"   ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        std::optional<QString> title = NightTaskExtractor::actionable(QString::fromUtf8(c.sentence));
        if (!c.title) {
            EXPECT_FALSE(title) << title->toStdString();
            continue;
        }
        // A failed ASSERT leaves the whole test, so the dereference below never sees an empty
        // optional.
        ASSERT_TRUE(title);
        EXPECT_EQ(title->toStdString(), c.title);
    }
}

TEST(ActionableTest, LongTitlesAreCutToEightyCharacters) {
    // "write " is 6 characters and the run of x is 74, so the cut at 80 falls exactly before "
    // tail".
    QString words = QStringLiteral("write ") + QString(74, QLatin1Char('x')) + QStringLiteral(" tail words here");
    std::optional<QString> title = NightTaskExtractor::actionable(words);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->size(), 80);
    // Here the text before the blank is 6 + 73 = 79 characters. The 80th is the blank itself,
    // which the trim removes.
    QString spaced = QStringLiteral("write ") + QString(73, QLatin1Char('x')) + QStringLiteral(" more");
    EXPECT_EQ(NightTaskExtractor::actionable(spaced)->size(), 79);  // cut, then trimmed at the end
}

// A planner with calendar access on a fake backend. The today note is switched off so that these
// tests see nothing but tasks and events.
struct ExtractRig : PlannerRig {
    ExtractRig() {
        make(true, test::Backend::Fake);
        planner->setAutoPinToday(false);
    }
    std::vector<TaskProposal> extract(const QString& text) { return NightTaskExtractor::extract(text, clock.now(), *detector); }
};

TEST(TaskExtractionTest, UndatedTasksFillTomorrowsHours) {
    ExtractRig r;
    QString text;
    // The number keeps the titles distinct, since repeated titles would be dropped.
    for (int i = 0; i < 12; ++i) text += QStringLiteral("- task number %1\n").arg(i);
    std::vector<TaskProposal> out = r.extract(text);
    // Twelve lines yield eight proposals, one for each hour from 9:00 to 16:00 (9 + 7); the last
    // four lines are left out.
    ASSERT_EQ(out.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(stamp(r.dates, out[i].start), QString::asprintf("2026-03-05T%02d:00", 9 + i));
        EXPECT_FALSE(out[i].allDay);
        EXPECT_EQ(out[i].durationMinutes, 60);
        EXPECT_TRUE(out[i].accepted);
    }
}

TEST(TaskExtractionTest, DatedTasksTakeNoSlot) {
    ExtractRig r;
    std::vector<TaskProposal> out = r.extract(QStringLiteral(
        "- call the dentist tuesday 10am\nI need to buy milk. Call Mom. call mom!\nI'm tired. buy 2.5 kg of rice\n- pay rent 2pm"));
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].title, QStringLiteral("call the dentist tuesday 10am"));
    // The next Tuesday after Wednesday 4 March is the 10th.
    EXPECT_EQ(stamp(r.dates, out[0].start), QStringLiteral("2026-03-10T10:00"));
    EXPECT_EQ(out[0].sourceLine, QStringLiteral("- call the dentist tuesday 10am"));
    EXPECT_EQ(out[1].title, QStringLiteral("buy milk"));
    // The dentist comes first on the page but has its own time, so the first undated task still
    // gets 9:00.
    EXPECT_EQ(stamp(r.dates, out[1].start), QStringLiteral("2026-03-05T09:00"));
    EXPECT_EQ(out[2].title, QStringLiteral("Call Mom"));  // the repeat is dropped
    EXPECT_EQ(stamp(r.dates, out[2].start), QStringLiteral("2026-03-05T10:00"));
    EXPECT_EQ(out[3].title, QStringLiteral("buy 2"));  // a decimal point splits the sentence
    EXPECT_EQ(out[4].title, QStringLiteral("pay rent 2pm"));
    // 14:00 is still ahead of the clock's 11:00, yet today is not chosen.
    EXPECT_EQ(stamp(r.dates, out[4].start), QStringLiteral("2026-03-05T14:00"));  // a bare time lands tomorrow
    EXPECT_EQ(out[4].whenLabel(*r.detector), QStringLiteral("tomorrow 2pm"));
}

TEST(TaskExtractionTest, ADayWithoutATimeIsAllDay) {
    ExtractRig r;
    std::vector<TaskProposal> out = r.extract(QStringLiteral("- dentist friday"));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].allDay);
    // Without a time the start is the beginning of that day, here Friday 6 March.
    EXPECT_EQ(out[0].start, r.at(2026, 3, 6));
    EXPECT_EQ(out[0].whenLabel(*r.detector), QStringLiteral("Fri \u00B7 all-day"));
}

TEST(TaskExtractionTest, ATimeLaterInTheSentenceKeepsItsDay) {
    ExtractRig r;
    // The "and" does not split the sentence, so the gift stays in the same title. "Tomorrow" is
    // cut from the title but still counts for the date.
    std::vector<TaskProposal> out = r.extract(
        QStringLiteral("Tomorrow I need to email Anna about the budget at 10am and buy a birthday gift for Mum"));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].title, QStringLiteral("email Anna about the budget at 10am and buy a birthday gift for Mum"));
    EXPECT_FALSE(out[0].allDay);
    EXPECT_EQ(stamp(r.dates, out[0].start), QStringLiteral("2026-03-05T10:00"));
    EXPECT_EQ(out[0].whenLabel(*r.detector), QStringLiteral("tomorrow 10am"));
}

TEST(NightSchedulizerTest, RunAndEdit) {
    ExtractRig r;
    NightSchedulizer s(*r.planner);
    s.run(QStringLiteral("I'm grateful for today."));
    EXPECT_TRUE(s.proposals().empty());
    EXPECT_EQ(s.status(), QStringLiteral("No clear tasks found \u2014 phrases like \u201CI need to\u2026\u201D or lines "
                                         "starting with a dash work best."));
    // A new run replaces the proposals and clears the message left by the previous one.
    s.run(QStringLiteral("- dentist friday\n- buy milk"));
    ASSERT_EQ(s.proposals().size(), 2u);
    EXPECT_FALSE(s.status());
    QUuid first = s.proposals()[0].id;
    // Giving an all-day proposal a start turns it into a timed one of 60 minutes.
    s.setStart(first, r.at(2026, 3, 6, 8));
    EXPECT_FALSE(s.proposals()[0].allDay);
    EXPECT_EQ(s.proposals()[0].durationMinutes, 60);
    s.toggle(first);
    EXPECT_FALSE(s.proposals()[0].accepted);
    // An id that matches no proposal changes nothing.
    s.remove(json::newUuid());
    EXPECT_EQ(s.proposals().size(), 2u);
    s.remove(first);
    EXPECT_EQ(s.proposals().size(), 1u);
}

TEST(NightSchedulizerTest, ConfirmingWritesTheTickedOnes) {
    {
        ExtractRig r;
        NightSchedulizer s(*r.planner);
        s.run(QStringLiteral("- one\n- two"));
        // Proposals start ticked, so one toggle unticks each of them.
        s.toggle(s.proposals()[0].id);
        s.toggle(s.proposals()[1].id);
        s.confirm();  // nothing ticked
        EXPECT_TRUE(s.proposals().empty());
        EXPECT_FALSE(s.status());
        EXPECT_TRUE(r.planner->items().empty());
    }
    {
        ExtractRig r;
        NightSchedulizer s(*r.planner);
        s.run(QStringLiteral("- one"));
        s.confirm();
        EXPECT_EQ(s.status(), QStringLiteral("1 task on your calendar \u2713 \u2014 sleep on it."));
        EXPECT_EQ(r.planner->events(r.at(2026, 3, 5)).size(), 1u);
        EXPECT_TRUE(s.proposals().empty());
    }
    {
        ExtractRig r;
        r.grantAccess(false);
        // The planner has to learn of the lost access before confirm(), which then saves to the
        // week's brain dump instead of the calendar.
        r.planner->refreshAuthState();
        NightSchedulizer s(*r.planner);
        s.run(QStringLiteral("- one\n- two\n- three"));
        s.toggle(s.proposals()[2].id);
        s.confirm();
        EXPECT_EQ(s.status(), QStringLiteral("Saved 2 to This Week \u2014 allow Calendar access to schedule directly."));
        ASSERT_EQ(r.planner->items(DumpHorizon::Week).size(), 2u);
        // Saved items keep the order of the page.
        EXPECT_EQ(r.planner->items()[1].text, QStringLiteral("two"));
    }
}

TEST(NightSchedulizerTest, WhenTheCalendarTakesNothingTheProposalsStayForARetry) {
    // No calendar for new events, or every write failing: nothing is on the calendar.
    for (bool noDefault : {true, false}) {
        SCOPED_TRACE(noDefault ? "no default calendar" : "failing writes");
        ExtractRig r;
        NightSchedulizer s(*r.planner);
        s.run(QStringLiteral("- one\n- two\n- three"));
        s.toggle(s.proposals()[2].id);
        // A copy, taken after the untick, so the comparison below also covers which proposals are
        // ticked.
        std::vector<TaskProposal> before = s.proposals();
        // Just one cause is active in each pass: first there is no default calendar while writes
        // work, then the calendar exists but writes fail.
        r.fake->hasDefaultCalendar = !noDefault;
        r.fake->failWrites = !noDefault;
        s.confirm();
        EXPECT_EQ(s.status(), QStringLiteral("No tasks could be put on your calendar \u2014 try again."));
        EXPECT_FALSE(s.status()->contains(QChar(0x2713)));
        EXPECT_EQ(s.proposals(), before);
        EXPECT_TRUE(r.planner->items().empty());  // not moved to the brain dump either

        r.fake->hasDefaultCalendar = true;
        r.fake->failWrites = false;
        // The retry needs no new run(). The third task is still unticked, so two events are
        // written.
        s.confirm();
        EXPECT_EQ(s.status(), QStringLiteral("2 tasks on your calendar \u2713 \u2014 sleep on it."));
        EXPECT_TRUE(s.proposals().empty());
        EXPECT_EQ(r.planner->events(r.at(2026, 3, 5)).size(), 2u);
    }
}

TEST(NightSchedulizerTest, APartlyFailedConfirmCountsWhatWasWritten) {
    ExtractRig r;
    NightSchedulizer s(*r.planner);
    s.run(QStringLiteral("- one\n- two"));
    // The first create succeeds and the second fails. One success is enough to empty the list,
    // unlike the test above where nothing was written.
    r.fake->createsAllowed = 1;
    s.confirm();
    EXPECT_EQ(s.status(), QStringLiteral("1 task on your calendar \u2713 \u2014 sleep on it."));
    EXPECT_TRUE(s.proposals().empty());
}

}  // namespace
}  // namespace nb
