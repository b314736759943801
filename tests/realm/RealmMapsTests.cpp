// The realm's map and stage tables, the journey route and the goal lines.

#include "realm/RealmMaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace nb {
namespace {

bool inUnit(MapPoint p) { return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1; }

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

TEST(RealmMaps, GeneratedRoadsRunFromLeftToRight) {
    for (const auto* table : {&Wakelands::maps(), &WizardRealm::stages()})
        for (const WakeMapSpec& row : *table) {
            if (row.name == QStringLiteral("The Temple Steps")) continue;
            EXPECT_NEAR(row.path.front().x, 0.08, 1e-12);
            EXPECT_NEAR(row.path.back().x, 0.92, 1e-12);
            EXPECT_NEAR(row.path[1].x - row.path[0].x, 0.06, 1e-12);
        }
}

TEST(RealmMaps, OnlyLedgerfallFallsToItsEnd) {
    int falling = 0;
    for (const auto* table : {&Wakelands::maps(), &WizardRealm::stages()})
        for (const WakeMapSpec& row : *table)
            if (row.path.back().y < row.path.front().y) {
                ++falling;
                EXPECT_EQ(row.name, QStringLiteral("Ledgerfall Terraces"));
            }
    EXPECT_EQ(falling, 1);
    EXPECT_NEAR(Wakelands::maps()[7].path[0].y, 0.58 + 0.05 * std::sin(2 * M_PI * 0.15), 1e-12);
}

TEST(RealmMaps, RowsSpotChecked) {
    const auto& maps = Wakelands::maps();
    const auto& stages = WizardRealm::stages();
    EXPECT_EQ(maps[0].name, QStringLiteral("The Waymeet"));
    EXPECT_EQ(maps[0].fragment, QStringLiteral("f_wk_waymeet"));
    EXPECT_EQ(maps[6].fragment, QStringLiteral("f_wk_shared0"));
    EXPECT_EQ(maps[14].name, QStringLiteral("The Long Meantime"));
    EXPECT_EQ(maps[1].affinity, (QStringList{"study", "read", "learn", "research"}));
    EXPECT_EQ(maps[5].affinity.size(), 6);
    EXPECT_EQ(maps[2].camp, (MapPoint{0.12, 0.12}));
    EXPECT_EQ(maps[13].dragonPerch, (MapPoint{0.05, 0.85}));
    EXPECT_EQ(maps[3].dragonBand, 0.18);
    EXPECT_EQ(maps[0].prompts.start, QStringLiteral("Every road here was somebody's list. This one is yours."));
    EXPECT_EQ(stages[7].name, QStringLiteral("The Riverlands"));
    EXPECT_EQ(stages[7].dragonPerch, (MapPoint{-1, -1}));
    EXPECT_EQ(stages[11].path.front(), (MapPoint{0.1, 0.095}));
    EXPECT_EQ(stages[11].path.back(), (MapPoint{0.5, 0.568}));
    EXPECT_EQ(stages[11].dragonPerch, (MapPoint{0.565, 0.6}));
    EXPECT_EQ(stages[12].fragment, QStringLiteral("f_wz_castle"));
    EXPECT_EQ(stages[13].prompts.final,
              QString::fromUtf8("Tolliver: “Toll's paid, gate's open, and I'm only a LITTLE sorry to see you go.”"));
    EXPECT_EQ(stages[14].prompts.overdue,
              QStringLiteral("The rain comes whether the row is picked or not. It waters; it doesn't judge."));
}

TEST(RealmMaps, AffinityOnlyOnMapsOneToEleven) {
    const auto& maps = Wakelands::maps();
    for (int i = 0; i < 15; ++i) EXPECT_EQ(maps[i].affinity.isEmpty(), i == 0 || i >= 12) << i;
    for (const WakeMapSpec& row : WizardRealm::stages()) EXPECT_TRUE(row.affinity.isEmpty());
    for (const WakeMapSpec& row : maps)
        for (const QString& w : row.affinity) EXPECT_EQ(w, w.toLower());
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

TEST(RealmMaps, JourneyRoute) {
    const std::vector<int>& route = WizardRealm::journeyRoute();
    ASSERT_EQ(route.size(), 25u);
    EXPECT_EQ(route.front(), 95);
    EXPECT_EQ(route[12], 107);
    EXPECT_EQ(route[13], 110);
    EXPECT_EQ(route.back(), 121);
    for (int off : {108, 109, 122, 123, 124}) EXPECT_EQ(std::count(route.begin(), route.end(), off), 0);
}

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

TEST(GoalLines, StagesRepeatTheLines) {
    const QString goals = QStringLiteral("first; second");
    EXPECT_EQ(WizardRealm::goalForStage(5, goals), QStringLiteral("second"));
    EXPECT_EQ(WizardRealm::goalForStage(4, goals), QStringLiteral("first"));
    EXPECT_EQ(WizardRealm::goalForStage(-1, goals), QStringLiteral("second")) << "wraps, never indexes outside";
    EXPECT_FALSE(WizardRealm::goalForStage(0, QString()));
    EXPECT_FALSE(WizardRealm::goalForStage(3, QStringLiteral(" ; , ")));
}

}  // namespace
}  // namespace nb
