// Tonight's wind-down script from fixture stores: which goals, events and brain dump items become task
// lines, their order, repeats and the limit of five, and the shape of the script around them.
#include "WindDownTestSupport.h"

#include <gtest/gtest.h>

using namespace nb;
using namespace nb::test;

namespace {

// Fills the journal, planner and fake calendar, composes a script from them and checks both the
// chosen tasks and the segments around them. ScriptRig adds the entries, with defaults that
// qualify as tasks: open, this week, and tomorrow at a set time. spoken() and silence() then split
// the script into its lines and its total pause. Since lines and pauses alternate, spoken line n
// is segment 2n, and the indexes in the tests count spoken lines.
struct ScriptRig : WindDownStores {
    void goal(const QString& text, bool done = false) {
        const QUuid id = journal.addGoal(GoalHorizon::Short, text);
        if (done) journal.toggleGoalDone(id);
    }
    void item(const QString& text, DumpHorizon horizon = DumpHorizon::Week, bool done = false) {
        const QUuid id = planner.addItem(horizon, text);
        if (done) planner.toggleDone(id);
    }
    // An event on the day `days` after today (Wednesday 4 March 2026), at 10:00.
    void event(const QString& title, int days = 1, bool allDay = false) {
        const Date start = rig.at(2026, 3, 4 + days, 10);
        // Written straight into the fake calendar without going through the planner; each event
        // lasts one hour, 3600 seconds.
        rig.fake->create(NewEvent{title, FakeCalendar::calendarInfo().id, allDay, start, start + 3600}, nullptr);
    }
    WindDownScript compose() const { return WindDownComposer::composeTonight(sources()); }
};

QStringList spoken(const WindDownScript& script) {
    QStringList lines;
    for (const ScriptSegment& segment : script.segments) {
        if (const auto* speak = std::get_if<SpeakSegment>(&segment)) lines << speak->text;
    }
    return lines;
}

// Adds up the pauses alone; the time taken by speech is not part of it.
double silence(const WindDownScript& script) {
    double seconds = 0;
    for (const ScriptSegment& segment : script.segments) {
        if (const auto* pause = std::get_if<PauseSegment>(&segment)) seconds += pause->seconds;
    }
    return seconds;
}

}  // namespace

TEST(WindDownScript, WithoutTasksTheScriptTakesItsQuietBranch) {
    ScriptRig s;
    // None of these four entries qualifies: the items lie beyond this week, and the events are
    // today and in two days rather than tomorrow.
    s.item(QStringLiteral("Plan the trip"), DumpHorizon::Month);
    s.item(QStringLiteral("Learn Welsh"), DumpHorizon::Beyond);
    s.event(QStringLiteral("Dentist"), 0);
    s.event(QStringLiteral("Standup"), 2);
    const WindDownScript script = s.compose();
    EXPECT_TRUE(script.visualized.isEmpty());
    // 26 spoken lines, each with its pause.
    ASSERT_EQ(script.segments.size(), 52u);
    EXPECT_DOUBLE_EQ(silence(script), 114);
    const QStringList lines = spoken(script);
    EXPECT_EQ(lines.first(), "Welcome. Let this be the moment you set the day down.");
    EXPECT_EQ(lines[19], "Picture tomorrow, unfolding gently. You move through it calm, clear, and unhurried.");
    EXPECT_EQ(script.segments[script.segments.size() - 2], ScriptSegment(SpeakSegment{"Good night."}));
    EXPECT_EQ(script.segments.back(), ScriptSegment(PauseSegment{2}));
    // Every spoken line is followed by exactly one pause.
    for (std::size_t i = 0; i < script.segments.size(); ++i)
        EXPECT_EQ(std::holds_alternative<PauseSegment>(script.segments[i]), i % 2 == 1) << i;
}

TEST(WindDownScript, OpenGoalsTomorrowsTimedEventsAndThisWeeksItemsBecomeTaskLines) {
    ScriptRig s;
    s.goal(QStringLiteral("  Finish the report\t"));
    s.goal(QStringLiteral("finish the REPORT "));  // a repeat in other case and blanks
    s.goal(QStringLiteral("Call mum"), true);      // done
    s.goal(QStringLiteral(" \t "));                // blank
    s.event(QStringLiteral("Team lunch"));
    s.event(QStringLiteral("Holiday"), 1, true);  // all-day
    s.item(QStringLiteral("call THE bank."));
    s.item(QStringLiteral("Team Lunch"));  // repeats the event
    s.item(QStringLiteral("Water plants"), DumpHorizon::Week, true);
    const WindDownScript script = s.compose();
    // Blanks around a title are removed, and repeats are found regardless of case, even between an
    // event and an item. The first spelling is the one kept.
    EXPECT_EQ(script.visualized, (QStringList{"Finish the report", "Team lunch", "call THE bank."}));
    // Each task adds three spoken lines and three pauses, so three tasks make 56 + 18 = 74
    // segments.
    EXPECT_EQ(script.segments.size(), 56u + 6 * 3);
    // Each task brings 11.5 seconds of pause, here 123 + 34.5 = 157.5.
    EXPECT_DOUBLE_EQ(silence(script), 123 + 11.5 * 3);
    const QStringList lines = spoken(script);
    EXPECT_EQ(lines[19], "Now, picture tomorrow. Not with worry — with ease.");
    EXPECT_EQ(lines[21], "Picture yourself beginning: Finish the report.");
    EXPECT_EQ(lines[22], "You are calm. Focused. It flows more easily than you expected.");
    EXPECT_EQ(lines[27], "Picture yourself beginning: call THE bank..");  // its own full stop stays
    EXPECT_EQ(lines[30], "Every one of them, handled — not with strain, but with a steady, quiet rhythm.");
}

TEST(WindDownScript, AtMostFiveLinesGoalsFirstThenEventsThenItems) {
    ScriptRig s;
    for (const char* text : {"Goal one", "Goal two", "Goal three"}) s.goal(QString::fromUtf8(text));
    s.item(QStringLiteral("Item one"));
    s.item(QStringLiteral("Item two"));
    s.event(QStringLiteral("Event one"));
    s.event(QStringLiteral("Event two"));
    // Added last, yet it takes fourth place: order goes by kind first and by insertion only within
    // a kind. That leaves one place for an event and none for the items.
    s.goal(QStringLiteral("Goal four"));  // a sixth candidate, dropped though it is a goal
    const WindDownScript script = s.compose();
    EXPECT_EQ(script.visualized,
              (QStringList{"Goal one", "Goal two", "Goal three", "Goal four", "Event one"}));
    EXPECT_EQ(script.segments.size(), 56u + 6 * 5);
}

TEST(WindDownScript, OneTaskAndAnUntitledEvent) {
    ScriptRig s;
    // An event without a title still becomes a task line. The expected sentence is built from the
    // script's own text, so the test does not fix the wording used for it.
    s.event(QString());
    const WindDownScript script = s.compose();
    ASSERT_EQ(script.visualized.size(), 1);
    const QStringList lines = spoken(script);
    EXPECT_EQ(lines[21], "Picture yourself beginning: " + script.visualized[0] + ".");
    // No singular form after a single task.
    EXPECT_EQ(lines[24], "Every one of them, handled — not with strain, but with a steady, quiet rhythm.");
    EXPECT_EQ(script.segments.size(), 62u);
}

TEST(WindDownScript, WithoutCalendarAccessEventsAreLeftOut) {
    PlannerRig rig;
    // Built by hand because ScriptRig always has calendar access.
    PlannerStore& planner = rig.make(false, Backend::Fake);
    JournalStore journal{*rig.defaults, rig.clock, rig.dates, planner};
    const Date start = rig.at(2026, 3, 5, 10);
    // Tomorrow at a set time, so this event would be chosen if access were granted.
    rig.fake->create(NewEvent{"Team lunch", FakeCalendar::calendarInfo().id, false, start, start + 3600}, nullptr);
    // A long-term goal counts as well as the short-term ones used above.
    journal.addGoal(GoalHorizon::Long, QStringLiteral("Run a marathon"));
    const WindDownScript script = WindDownComposer::composeTonight({journal, planner, rig.dates, rig.clock});
    EXPECT_EQ(script.visualized, QStringList{"Run a marathon"});
}
