// The habit progress view's model without widgets: which habits get a chip and a card, each
// card's completion text and its day squares as a table over dates. The rig's clock stands on
// Wednesday 4 March 2026, 11:00 in Berlin.

#include "planner_screens/PlannerScreensRig.h"

#include "planner_screens/HabitProgressModel.h"

#include <gtest/gtest.h>

namespace nb::test {
namespace {

// Builds a habit store and the progress model over it, and gives tests short ways to add habits
// and read the resulting cards. Table tests create a fresh world per case so habits do not pile
// up, while the fixture inherits the same helpers for tests that tell one story. Dates are given
// as days before the rig's clock, so moving the clock changes what a later daysAgo() means. The
// model is declared after the rig because it is built from the rig's store, clock and calendar.
struct ProgressWorld {
    PlannerScreensRig rig;
    HabitProgressModel model{rig.habits, rig.clock, rig.dates};

    // Counts in calendar days from now; a negative number gives a day in the future, which the
    // table of spans uses for a habit not yet begun.
    Date daysAgo(int n) const { return rig.dates.addingDays(rig.clock.now(), -n); }
    // setHabits() takes the complete list, so the new habit is appended to a copy of the present
    // one. Ticks are set after that, by identifier. In pinned, 2 stands for Monday, 4 for
    // Wednesday and 7 for Saturday.
    QUuid seed(const QString& name, int createdDaysAgo, std::vector<int> pinned = {}, std::vector<int> checked = {},
               int daysPerWeek = 7, bool shown = true) {
        Habit h;
        h.name = name;
        h.daysPerWeek = daysPerWeek;
        h.pinnedDays = std::move(pinned);
        h.createdAt = daysAgo(createdDaysAgo);
        h.showInProgress = shown;
        std::vector<Habit> all = rig.habits.habits();
        all.push_back(h);
        rig.habits.setHabits(all);
        for (int n : checked) rig.habits.toggleCheck(h.id, daysAgo(n));
        return h.id;
    }
    const HabitProgressState& state() const { return model.state().current(); }
    // The first card; at() throws if there is none, so a test without cards fails instead of
    // reading past the end.
    const HabitProgressCard& card() const { return state().cards.at(0); }
    std::vector<QString> helps() const {
        std::vector<QString> out;
        for (const HabitDaySquare& q : card().squares) out.push_back(q.help);
        return out;
    }
};

struct ProgressFixture : ::testing::Test, ProgressWorld {};

// A chip needs a name that is not blank, and a card needs the habit to be shown as well. In the
// last case "read" and "run" get chips, but only "read" gets a card.
TEST(HabitProgress, OnlyNamedHabitsGetAChipAndOnlyShownOnesACard) {
    struct Case {
        std::vector<std::pair<QString, bool>> habits;  // name, shown
        int chips, cards;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{{QString(), true}, {QStringLiteral(" \t "), true}}, 0, 0},  // blank names: the empty state
        {{{QStringLiteral("\n"), true}}, 1, 1},                       // a line break is not trimmed
        {{{QStringLiteral("read"), false}, {QStringLiteral("run"), false}}, 2, 0},
        {{{QStringLiteral("read"), true}, {QStringLiteral("  "), true}, {QStringLiteral("run"), false}}, 2, 1},
    };
    for (const Case& c : cases) {
        ProgressWorld w;
        for (const auto& [name, shown] : c.habits) w.seed(name, 3, {}, {}, 7, shown);
        EXPECT_EQ(int(w.state().chips.size()), c.chips);
        EXPECT_EQ(int(w.state().cards.size()), c.cards);
    }
}

// Hiding a habit removes its card but keeps its chip, which is the way to bring the card back.
TEST_F(ProgressFixture, AChipShowsOrHidesItsCard) {
    const QUuid read = seed(QStringLiteral("read"), 3);
    const QUuid run = seed(QStringLiteral("run"), 3);
    model.toggleShown(read);
    ASSERT_EQ(state().chips.size(), 2u);
    EXPECT_EQ(state().chips[0], (HabitChip{read, QStringLiteral("read"), false}));
    EXPECT_EQ(state().chips[1], (HabitChip{run, QStringLiteral("run"), true}));
    ASSERT_EQ(state().cards.size(), 1u);
    EXPECT_EQ(card().id, run);
    model.toggleShown(read);
    ASSERT_EQ(state().cards.size(), 2u);
    EXPECT_EQ(state().cards[0].id, read);  // back in the store's order
}

// The day of creation counts, so a habit made n days ago is tracked for n + 1 days. Squares stop
// at 84, and the span text appears once there are more days than squares: 83 days ago gives 84 and
// no text, 84 days ago gives 85 and the text. Completion still covers the whole time, so a check
// on the oldest day, which has no square, reads 1/85.
TEST(HabitProgress, SquaresSpanAndCompletionByTrackedDays) {
    struct Case {
        int created;  // days ago; negative: in the future
        std::vector<int> checked;
        std::size_t squares;
        QString first;  // the oldest square's day
        std::optional<QString> span;
        QString completion;
    };
    const Case cases[] = {
        {0, {}, 1, QStringLiteral("2026-03-04"), std::nullopt, QStringLiteral("0/1 \u00b7 0%")},
        {0, {0}, 1, QStringLiteral("2026-03-04"), std::nullopt, QStringLiteral("1/1 \u00b7 100%")},
        {6, {0, 2, 4}, 7, QStringLiteral("2026-02-26"), std::nullopt, QStringLiteral("3/7 \u00b7 43%")},
        {83, {}, 84, QStringLiteral("2025-12-11"), std::nullopt, QStringLiteral("0/84 \u00b7 0%")},
        {84, {84}, 84, QStringLiteral("2025-12-11"), QStringLiteral("last 84 days (tracking for 85)"),
         QStringLiteral("1/85 \u00b7 1%")},
        {400, {}, 84, QStringLiteral("2025-12-11"), QStringLiteral("last 84 days (tracking for 401)"),
         QStringLiteral("0/401 \u00b7 0%")},
        {-1, {}, 0, QString(), std::nullopt, QStringLiteral("0/1 \u00b7 0%")},
    };
    for (const Case& c : cases) {
        ProgressWorld w;
        w.seed(QStringLiteral("read"), c.created, {}, c.checked);
        SCOPED_TRACE(c.created);
        const HabitProgressCard& card = w.card();
        ASSERT_EQ(card.squares.size(), c.squares);
        EXPECT_EQ(card.span, c.span);
        EXPECT_EQ(card.completion, c.completion);
        // A habit that starts tomorrow has no squares, and front() or back() on an empty vector is
        // undefined.
        if (c.squares == 0) continue;
        EXPECT_EQ(w.rig.dates.dayKey(card.squares.front().day), c.first);
        EXPECT_TRUE(card.squares.back().today);
        EXPECT_EQ(w.rig.dates.dayKey(card.squares.back().day), QStringLiteral("2026-03-04"));
        for (std::size_t i = 0; i + 1 < card.squares.size(); ++i) EXPECT_FALSE(card.squares[i].today);
    }
}

TEST_F(ProgressFixture, PinnedWeekdaysMakeTheOtherDaysOffDays) {
    // Monday and Wednesday pinned, from Thursday 26 February; checked on Tuesday, an off-day, and
    // on Monday 2 March.
    seed(QStringLiteral("bass"), 6, {2, 4}, {1, 2});
    // Oldest day first. The tick takes the place of the off-day note: 3 March is an unpinned
    // Tuesday, but being checked it shows the tick alone.
    const std::vector<QString> expected{
        QStringLiteral("2026-02-26 (off-day)"), QStringLiteral("2026-02-27 (off-day)"),
        QStringLiteral("2026-02-28 (off-day)"), QStringLiteral("2026-03-01 (off-day)"),
        QStringLiteral("2026-03-02 \u2713"),    QStringLiteral("2026-03-03 \u2713"),
        QStringLiteral("2026-03-04"),
    };
    EXPECT_EQ(helps(), expected);
    const std::vector<HabitDaySquare>& q = card().squares;
    EXPECT_FALSE(q[5].scheduled);
    EXPECT_TRUE(q[5].checked);  // a checked off-day is filled
    EXPECT_TRUE(q[6].scheduled);
    EXPECT_FALSE(q[6].checked);
    // Off-day checks count as done against the two pinned days of the span.
    EXPECT_EQ(card().completion, QStringLiteral("2/2 \u00b7 100%"));
    EXPECT_EQ(card().frequency, QStringLiteral("Mon\u00b7Wed"));
}

TEST_F(ProgressFixture, WithoutPinsNoDayIsAnOffDay) {
    // Three days a week is a goal without fixed days, so it must not turn any square into an
    // off-day.
    seed(QStringLiteral("read"), 10, {}, {3}, 3);
    for (const HabitDaySquare& q : card().squares) {
        EXPECT_TRUE(q.scheduled);
        EXPECT_FALSE(q.help.endsWith(QStringLiteral("(off-day)")));
    }
}

TEST(HabitProgress, PercentRoundsHalvesUpAndIsNotCapped) {
    struct Case {
        int done, target, percent;
    };
    // 1/8 is 12.5 and goes up to 13, 139/200 is 69.5 and goes up to 70, while 1388/2000 is 69.4
    // and goes down to 69. More done than planned passes 100, as in 5/4, and a target of 0 is
    // counted as 1, so 3/0 gives 300 and not a division by zero.
    const Case cases[] = {{2, 3, 67}, {1, 8, 13}, {139, 200, 70}, {1388, 2000, 69}, {0, 1, 0},
                          {5, 7, 71}, {5, 4, 125}, {3, 0, 300}};
    for (const Case& c : cases)
        EXPECT_EQ(completionPercent({c.done, c.target}), c.percent) << c.done << "/" << c.target;
    EXPECT_EQ(completionText({5, 7}), QStringLiteral("5/7 \u00b7 71%"));
}

TEST(HabitProgress, SeventyPercentIsStrong) {
    struct Case {
        int checks;
        bool strong;
    };
    // Ten tracked days, every day due.
    for (const Case& c : {Case{7, true}, Case{6, false}, Case{10, true}}) {
        ProgressWorld w;
        std::vector<int> checked;
        for (int n = 0; n < c.checks; ++n) checked.push_back(n);
        w.seed(QStringLiteral("read"), 9, {}, checked);
        EXPECT_EQ(w.card().strong, c.strong) << c.checks;
    }
}

// Made on 2 March, the habit has three squares. One minute past midnight on the 5th a fourth is
// added, and the check made on the 4th stays at index 2, which is no longer today.
TEST_F(ProgressFixture, TheSquaresFollowTheDayAndTheChecks) {
    const QUuid id = seed(QStringLiteral("read"), 2);
    rig.habits.toggleCheck(id, rig.clock.now());
    EXPECT_TRUE(card().squares.back().checked);
    rig.clock.set(rig.at(2026, 3, 5, 0, 1));
    model.refresh();
    ASSERT_EQ(card().squares.size(), 4u);
    EXPECT_EQ(rig.dates.dayKey(card().squares.back().day), QStringLiteral("2026-03-05"));
    EXPECT_FALSE(card().squares.back().checked);
    EXPECT_TRUE(card().squares[2].checked);
    EXPECT_FALSE(card().squares[2].today);
}

TEST_F(ProgressFixture, APinnedHabitsTargetCountsThePinnedDaysSoFarAndIsNeverBelowOne) {
    // Pinned to Monday and Saturday, made on Sunday 1 March, checked on its Monday only. Until a pinned
    // day has come the target is 1, so its first Sunday reads 0/1; it becomes 2 on the first Saturday.
    rig.clock.set(rig.at(2026, 3, 1, 10, 0));
    const QUuid id = seed(QStringLiteral("run"), 0, {2, 7});
    struct Day {
        int date;
        bool checkIt;
        const char* completion;
        bool scheduled;
    };
    // The target rises on pinned days and holds in between: 1 on Monday the 2nd, 2 on Saturday the
    // 7th, still 2 on Sunday, 3 on Monday the 9th. With one check that reads 100%, 50%, 50% and
    // 33%.
    const Day week[] = {
        {1, false, "0/1 \u00b7 0%", false},   // Sunday
        {2, true, "1/1 \u00b7 100%", true},   // Monday
        {3, false, "1/1 \u00b7 100%", false},
        {6, false, "1/1 \u00b7 100%", false}, // Friday
        {7, false, "1/2 \u00b7 50%", true},   // Saturday
        {8, false, "1/2 \u00b7 50%", false},  // the next Sunday
        {9, false, "1/3 \u00b7 33%", true},
    };
    // The days must run in date order, because one habit is carried through the loop and later
    // rows count the check made on the 2nd.
    for (const Day& d : week) {
        rig.clock.set(rig.at(2026, 3, d.date, 10, 0));
        if (d.checkIt) rig.habits.toggleCheck(id, rig.clock.now());
        model.refresh();
        EXPECT_EQ(card().completion, QString::fromUtf8(d.completion)) << "March " << d.date;
        EXPECT_EQ(card().squares.back().scheduled, d.scheduled) << "March " << d.date;
        EXPECT_TRUE(card().squares.back().today) << "March " << d.date;
    }
}

}  // namespace
}  // namespace nb::test
