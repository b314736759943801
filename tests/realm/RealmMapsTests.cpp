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
    EXPECT_EQ(stages[7].dragonPerch, (MapPoint{-1, -1}));
    EXPECT_EQ(stages[13].prompts.final,
              QString::fromUtf8("Tolliver: “Toll's paid, gate's open, and I'm only a LITTLE sorry to see you go.”"));
    EXPECT_EQ(stages[14].prompts.overdue,
              QStringLiteral("The rain comes whether the row is picked or not. It waters; it doesn't judge."));
}

// Every row's geometry as the tables give it: the road's four numbers (all 0 for the fixed
// road of the temple steps), then camp, smoke source, band and perch.
struct GeometryRow {
    const char* name;
    const char* fragment;
    double phase, slope, base, amplitude;
    MapPoint camp, dragonSource;
    double dragonBand;
    MapPoint dragonPerch;
};

const GeometryRow geometry[30] = {
    {"The Waymeet", "f_wk_waymeet", 0.1, 0.16, 0.28, 0.05, {0.13, 0.22}, {0.82, 0.62}, 0.72, {0.86, 0.4}},
    {"Paper Meridian", "f_wk_meridian", 0.35, 0.42, 0.2, 0.06, {0.1, 0.16}, {0.8, 0.7}, 0.78, {0.9, 0.66}},
    {"Kilnworks Ascent", "f_wk_kilnworks", 0.7, 0.5, 0.16, 0.045, {0.12, 0.12}, {0.86, 0.76}, 0.8, {0.88, 0.72}},
    {"Saltglass Causeway", "f_wk_saltglass", 0.2, 0.04, 0.34, 0.015, {0.08, 0.26}, {0.88, 0.2}, 0.18, {0.9, 0.34}},
    {"Orchard of Hours", "f_wk_orchard", 0.55, 0.16, 0.24, 0.07, {0.14, 0.18}, {0.84, 0.3}, 0.66, {0.82, 0.24}},
    {"Thrum Hollow", "f_wk_thrum", 0.85, 0.04, 0.32, 0.02, {0.1, 0.2}, {0.9, 0.74}, 0.76, {0.92, 0.62}},
    {"The Standing Rain", "f_wk_shared0", 0.42, 0.16, 0.26, 0.06, {0.12, 0.2}, {0.84, 0.66}, 0.7, {0.86, 0.52}},
    {"Ledgerfall Terraces", "f_wk_shared1", 0.15, -0.36, 0.58, 0.05, {0.1, 0.64}, {0.86, 0.18}, 0.24, {0.88, 0.3}},
    {"The Unsent City", "f_wk_shared2", 0.63, 0.3, 0.22, 0.065, {0.12, 0.16}, {0.82, 0.72}, 0.74, {0.86, 0.68}},
    {"Mosslight Undercroft", "f_wk_shared3", 0.9, 0.1, 0.3, 0.08, {0.14, 0.24}, {0.8, 0.28}, 0.6, {0.84, 0.22}},
    {"Cartographer's Spine", "f_wk_shared4", 0.28, 0.2, 0.36, 0.04, {0.08, 0.3}, {0.88, 0.7}, 0.74, {0.9, 0.62}},
    {"Vesper Shoals", "f_wk_shared5", 0.48, 0.06, 0.28, 0.055, {0.12, 0.22}, {0.84, 0.24}, 0.2, {0.86, 0.28}},
    {"Gloamway Bridges", "f_wk_shared6", 0.05, 0.08, 0.4, 0.075, {0.1, 0.34}, {0.86, 0.56}, 0.52, {0.88, 0.48}},
    {"The Almanac Gate", "f_wk_almanac", 0.75, 0.22, 0.24, 0.03, {0.16, 0.2}, {0.06, 0.8}, 0.9, {0.05, 0.85}},
    {"The Long Meantime", "f_wk_meantime", 0.6, 0.08, 0.3, 0.05, {0.12, 0.24}, {0.7, 0.4}, 0.55, {0.74, 0.36}},
    {"Saltmeet Crossing", "f_wz_stage0", 0.15, 0.06, 0.3, 0.03, {0.1, 0.24}, {0.88, 0.55}, 0.8, {0.9, 0.45}},
    {"The Fogwood", "f_wz_stage1", 0.42, 0.18, 0.22, 0.06, {0.12, 0.16}, {0.82, 0.6}, 0.75, {0.87, 0.52}},
    {"Granite Stair", "f_wz_stage2", 0.73, 0.52, 0.14, 0.05, {0.1, 0.1}, {0.85, 0.8}, 0.84, {0.88, 0.74}},
    {"Longgrass Plains", "f_wz_stage3", 0.28, 0.08, 0.3, 0.07, {0.14, 0.24}, {0.84, 0.66}, 0.78, {0.86, 0.42}},
    {"The Cinder Desert", "f_wz_stage4", 0.91, 0.08, 0.26, 0.04, {0.11, 0.2}, {0.8, 0.58}, 0.74, {0.88, 0.38}},
    {"Mesa Country", "f_wz_stage5", 0.55, 0.4, 0.18, 0.06, {0.12, 0.14}, {0.84, 0.72}, 0.82, {0.55, 0.78}},
    {"Terrace Fields", "f_wz_stage6", 0.33, 0.36, 0.2, 0.04, {0.13, 0.15}, {0.82, 0.68}, 0.76, {0.87, 0.64}},
    {"The Riverlands", "f_wz_stage7", 0.62, 0.16, 0.24, 0.08, {0.1, 0.18}, {0.86, 0.62}, 0.8, {-1, -1}},
    {"The Hidden Valley", "f_wz_stage8", 0.48, 0.14, 0.24, 0.05, {0.12, 0.18}, {0.8, 0.56}, 0.72, {0.86, 0.5}},
    {"Foothill Shrines", "f_wz_stage9", 0.81, 0.44, 0.16, 0.04, {0.11, 0.12}, {0.84, 0.74}, 0.8, {0.88, 0.7}},
    {"Temple Approach", "f_wz_stage10", 0.05, 0.04, 0.3, 0.02, {0.1, 0.24}, {0.85, 0.6}, 0.78, {0.89, 0.44}},
    {"The Temple Steps", "f_wz_stage11", 0, 0, 0, 0, {0.12, 0.12}, {0.82, 0.76}, 0.82, {0.565, 0.6}},  // fixed road
    {"The Stormcourt Castle", "f_wz_castle", 0.66, 0.3, 0.22, 0.05, {0.11, 0.16}, {0.84, 0.7}, 0.8, {0.84, 0.62}},
    {"Tolliver's Mines", "f_wz_mines", 0.24, 0.28, 0.2, 0.05, {0.13, 0.14}, {0.8, 0.6}, 0.7, {0.78, 0.34}},
    {"Palisade Valley", "f_wz_valley", 0.37, 0.1, 0.24, 0.04, {0.14, 0.2}, {0.5, 0.8}, 0.78, {0.5, 0.74}},
};

TEST(RealmMaps, GeometryTables) {
    for (int i = 0; i < 30; ++i) {
        const GeometryRow& g = geometry[i];
        const WakeMapSpec& row = i < 15 ? Wakelands::maps()[i] : WizardRealm::stages()[i - 15];
        SCOPED_TRACE(g.name);
        EXPECT_EQ(row.name, QString::fromUtf8(g.name));
        EXPECT_EQ(row.fragment, QString::fromUtf8(g.fragment));
        EXPECT_EQ(row.camp, g.camp);
        EXPECT_EQ(row.dragonSource, g.dragonSource);
        EXPECT_EQ(row.dragonBand, g.dragonBand);
        EXPECT_EQ(row.dragonPerch, g.dragonPerch);
        if (g.phase == 0 && g.slope == 0) continue;
        for (int k = 0; k < 15; ++k) {
            const double t = k / 14.0;
            EXPECT_NEAR(row.path[k].x, 0.08 + 0.84 * t, 1e-12) << k;
            const double wave = std::sin(2 * M_PI * (3.1 * t + g.phase));
            EXPECT_NEAR(row.path[k].y, g.base + g.slope * t + g.amplitude * wave, 1e-12) << k;
        }
    }
}

TEST(RealmMaps, TheTempleStepsZigzag) {
    const MapPoint steps[15] = {{0.1, 0.095}, {0.3, 0.115},  {0.55, 0.135}, {0.78, 0.155}, {0.62, 0.195},
                                {0.38, 0.225}, {0.2, 0.255}, {0.36, 0.295}, {0.58, 0.325}, {0.74, 0.355},
                                {0.58, 0.395}, {0.4, 0.425}, {0.46, 0.475}, {0.5, 0.525},  {0.5, 0.568}};
    for (int k = 0; k < 15; ++k) EXPECT_EQ(WizardRealm::stages()[11].path[k], steps[k]) << k;
}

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
