// The realm's map and stage tables, the journey route and the goal lines.

#include "realm/RealmMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace nb {
namespace {

// Points are fractions of the scene's width and height, with the edges included.
bool inUnit(MapPoint p) { return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1; }

// Holds both tables to fifteen rows with fifteen road points each, sizes that later tests rely on
// when they index. The perch is not checked here because it may lie outside the scene on purpose.
TEST(RealmMaps, EveryRowHasAFullRoadInsideTheScene) {
    for (const auto* table : {&Wakelands::maps(), &WizardRealm::stages()}) {
        ASSERT_EQ(table->size(), 15u);
        for (const WakeMapSpec& row : *table) {
            EXPECT_EQ(row.path.size(), 15u) << row.name.toStdString();
            for (MapPoint p : row.path) EXPECT_TRUE(inUnit(p)) << row.name.toStdString();
            EXPECT_TRUE(inUnit(row.camp)) << row.name.toStdString();
            EXPECT_TRUE(inUnit(row.dragonSource)) << row.name.toStdString();
            EXPECT_TRUE(row.dragonBand >= 0 && row.dragonBand <= 1);
            for (const QString& line : {row.prompts.start, row.prompts.mid, row.prompts.final, row.prompts.overdue})
                EXPECT_FALSE(line.isEmpty()) << row.name.toStdString();
        }
    }
}

// A road falls when its last point has a smaller y than its first. The counter is needed as well
// as the name check, which would pass unnoticed if no road fell at all.
TEST(RealmMaps, OnlyLedgerfallFallsToItsEnd) {
    int falling = 0;
    for (const auto* table : {&Wakelands::maps(), &WizardRealm::stages()})
        for (const WakeMapSpec& row : *table)
            if (row.path.back().y < row.path.front().y) {
                ++falling;
                EXPECT_EQ(row.name, QStringLiteral("Ledgerfall Terraces"));
            }
    EXPECT_EQ(falling, 1);
}

TEST(RealmMaps, RowsSpotChecked) {
    const auto& maps = Wakelands::maps();
    const auto& stages = WizardRealm::stages();
    EXPECT_EQ(maps[0].prompts.start, QStringLiteral("Every road here was somebody's list. This one is yours."));
    // The pair -1, -1 marks a map without a perch, so it must not be used as a position.
    EXPECT_EQ(stages[7].dragonPerch, (MapPoint{-1, -1}));
    EXPECT_EQ(stages[13].prompts.final,
              QString::fromUtf8("Tolliver: “Toll's paid, gate's open, and I'm only a LITTLE sorry to see you go.”"));
    EXPECT_EQ(stages[14].prompts.overdue,
              QStringLiteral("The rain comes whether the row is picked or not. It waters; it doesn't judge."));
}

double distance(MapPoint a, MapPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool isTempleSteps(const WakeMapSpec& row) { return row.name == QStringLiteral("The Temple Steps"); }

// Every road but the temple steps' is walked from the left edge to the right in even strides; the
// zigzag of the steps is checked point by point below.
TEST(RealmMaps, EveryRoadIsWalkedLeftToRightInEvenStrides) {
    for (const auto* table : {&Wakelands::maps(), &WizardRealm::stages()})
        for (const WakeMapSpec& row : *table) {
            SCOPED_TRACE(row.name.toStdString());
            ASSERT_EQ(row.path.size(), 15u);
            // Measures the straight distance, not just x. The temple steps come closest to the
            // limit: from 0.3, 0.115 to 0.55, 0.135 is about 0.251.
            for (std::size_t k = 1; k < row.path.size(); ++k)
                EXPECT_LT(distance(row.path[k - 1], row.path[k]), 0.26) << k;  // no leap between stops
            // Skipped only after the leap check, which therefore covers the zigzag too.
            if (isTempleSteps(row)) continue;
            EXPECT_LT(row.path.front().x, 0.15);
            EXPECT_GT(row.path.back().x, 0.85);
            // The first gap sets the stride and the others must match it within rounding. Starting
            // left of 0.15 and ending right of 0.85 over fourteen gaps makes the stride more than
            // 0.05.
            const double stride = row.path[1].x - row.path[0].x;
            EXPECT_GT(stride, 0);
            for (std::size_t k = 1; k < row.path.size(); ++k)
                EXPECT_NEAR(row.path[k].x - row.path[k - 1].x, stride, 1e-9) << k;
        }
}

// The camp stands where the road sets out; the dragon perches inside the scene, or nowhere.
TEST(RealmMaps, TheCampStandsAtTheRoadsStartAndTheDragonInsideTheScene) {
    for (const auto* table : {&Wakelands::maps(), &WizardRealm::stages()})
        for (const WakeMapSpec& row : *table) {
            SCOPED_TRACE(row.name.toStdString());
            // Only closeness to the first stop is asked for, so the camp may stand beside the
            // road.
            EXPECT_LT(distance(row.camp, row.path.front()), 0.15);
            if (row.dragonPerch != MapPoint{-1, -1}) EXPECT_TRUE(inUnit(row.dragonPerch));
        }
    int withoutPerch = 0;
    // Each comparison adds 0 or 1. Together with the spot check of stage 7, a count of one means
    // that no other stage lacks a perch.
    for (const WakeMapSpec& row : WizardRealm::stages()) withoutPerch += row.dragonPerch == MapPoint{-1, -1};
    EXPECT_EQ(withoutPerch, 1);
}

// Each map has its own name and its own scene; the two campaigns draw from their own scenes.
TEST(RealmMaps, NamesAndScenesAreEachMapsOwn) {
    std::set<QString> names, fragments;
    for (const WakeMapSpec& row : Wakelands::maps()) {
        EXPECT_TRUE(row.fragment.startsWith(QStringLiteral("f_wk_"))) << row.fragment.toStdString();
        names.insert(row.name);
        fragments.insert(row.fragment);
    }
    for (const WakeMapSpec& row : WizardRealm::stages()) {
        EXPECT_TRUE(row.fragment.startsWith(QStringLiteral("f_wz_"))) << row.fragment.toStdString();
        names.insert(row.name);
        fragments.insert(row.fragment);
    }
    // A set drops repeats, so thirty entries from two tables of fifteen prove that no name is
    // shared, even between the tables.
    EXPECT_EQ(names.size(), 30u);
    EXPECT_EQ(fragments.size(), 30u);
    EXPECT_EQ(Wakelands::maps().front().name, QStringLiteral("The Waymeet"));
    EXPECT_EQ(WizardRealm::stages().front().name, QStringLiteral("Saltmeet Crossing"));
}

// x swings from 0.1 out to 0.78, back to 0.2, out to 0.74, back to 0.4 and ends at 0.5, while y
// rises at every step. The values are compared exactly, so the table must hold these same numbers.
TEST(RealmMaps, TheTempleStepsZigzag) {
    const MapPoint steps[15] = {{0.1, 0.095}, {0.3, 0.115},  {0.55, 0.135}, {0.78, 0.155}, {0.62, 0.195},
                                {0.38, 0.225}, {0.2, 0.255}, {0.36, 0.295}, {0.58, 0.325}, {0.74, 0.355},
                                {0.58, 0.395}, {0.4, 0.425}, {0.46, 0.475}, {0.5, 0.525},  {0.5, 0.568}};
    for (int k = 0; k < 15; ++k) EXPECT_EQ(WizardRealm::stages()[11].path[k], steps[k]) << k;
}

// Binding searches note titles for these words. Some belong to two maps, such as "health" on 4 and
// 6 and "rest" on 6 and 11, where the lower free one is taken. Maps with an empty list can be
// reached only by the fallback. The order of the words is compared too.
TEST(RealmMaps, AffinityWordsOfEveryMap) {
    const QStringList words[15] = {
        {},
        {"study", "read", "learn", "research"},
        {"build", "make", "project", "code"},
        {"errand", "admin", "appointment"},
        {"health", "habit", "gym"},
        {"write", "music", "art", "creative", "mix", "record"},
        {"health", "rest"},
        {"tax", "budget", "finance", "pay"},
        {"email", "call", "message", "reply"},
        {"clean", "chore", "home", "organize"},
        {"plan", "trip", "travel", "prep"},
        {"sleep", "rest", "journal", "unwind"},
        {},
        {},
        {},
    };
    for (int i = 0; i < 15; ++i) EXPECT_EQ(Wakelands::maps()[i].affinity, words[i]) << i;
}

// A stage is chosen by its index through bindStage and not by the title, so words here would have
// no use in binding.
TEST(RealmMaps, NoStageHasAffinityWords) {
    for (const WakeMapSpec& row : WizardRealm::stages()) EXPECT_TRUE(row.affinity.isEmpty());
}

TEST(RealmMaps, NamesAndFragmentsAreUnique) {
    std::set<QString> names, fragments;
    for (const auto* table : {&Wakelands::maps(), &WizardRealm::stages()})
        for (const WakeMapSpec& row : *table) {
            names.insert(row.name);
            fragments.insert(row.fragment);
        }
    EXPECT_EQ(names.size(), 30u);
    EXPECT_EQ(fragments.size(), 30u);
}

// The route fits two runs of scenes: 95 to 107 take slots 0 to 12, and 110 to 121 take slots 13 to
// 24, which makes 25. The checks at slots 12 and 13 pin the jump between them.
TEST(RealmMaps, JourneyRoute) {
    const std::vector<int>& route = WizardRealm::journeyRoute();
    ASSERT_EQ(route.size(), 25u);
    EXPECT_EQ(route.front(), 95);
    EXPECT_EQ(route[12], 107);
    EXPECT_EQ(route[13], 110);
    EXPECT_EQ(route.back(), 121);
    for (int off : {108, 109, 122, 123, 124}) EXPECT_EQ(std::count(route.begin(), route.end(), off), 0);
}

// Commas, semicolons and line feeds separate goals; spaces and tabs around a goal are trimmed and
// empty pieces dropped. A carriage return is neither a separator nor trimmed, so "one\r\ntwo"
// keeps it on the first goal.
TEST(GoalLines, Splitting) {
    struct Case {
        QString text;
        QStringList goals;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral(" ,; \n\t ,"), {}},
        {QStringLiteral("  run a 10k ;  learn Dutch,\twrite a book  "), {"run a 10k", "learn Dutch", "write a book"}},
        {QStringLiteral("one\r\ntwo"), {"one\r", "two"}},
        {QStringLiteral("no\rsplit"), {"no\rsplit"}},
        {QStringLiteral("a,,b"), {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(WizardRealm::goalList(c.text), c.goals) << c.text.toStdString();
}

// The stage index wraps around the number of goals: with two, stage 5 gives index 1 and stage 4
// index 0. For -1 the plain C++ remainder would be -1, so the result has to be brought back into
// range.
TEST(GoalLines, StagesRepeatTheLines) {
    const QString goals = QStringLiteral("first; second");
    EXPECT_EQ(WizardRealm::goalForStage(5, goals), QStringLiteral("second"));
    EXPECT_EQ(WizardRealm::goalForStage(4, goals), QStringLiteral("first"));
    EXPECT_EQ(WizardRealm::goalForStage(-1, goals), QStringLiteral("second")) << "wraps, never indexes outside";
    // Without goals there is nothing to divide by, so the answer is unset. Text made only of
    // separators counts as no goals too.
    EXPECT_FALSE(WizardRealm::goalForStage(0, QString()));
    EXPECT_FALSE(WizardRealm::goalForStage(3, QStringLiteral(" ; , ")));
}

}  // namespace
}  // namespace nb
