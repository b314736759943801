// Each route's starting values, read afresh from the stored settings and the route model.

#include "GateFixture.h"

#include "realm/QuestDirectorMemory.h"

#include <gtest/gtest.h>

namespace {

using namespace nb;

// Checks the values each route's screen opens with, as gateStart works them out from the stored
// defaults, the clock, the calendar, the campaign store and the route model. The result is a
// variant, so each test picks out the alternative that belongs to its route, and std::get throws
// if gateStart returned another one. Stored values are bounded on the way in, so odd data still
// yields a start the screen can show.
TEST(GateStart, StoredCharacterStartsTheIntroAndTheSettingsOnZeroOrOne) {
    struct Case {
        std::optional<std::int64_t> stored;
        int character;
    };
    // The last value has its low 32 bits all zero: narrowed to int before clamping it would give
    // 0, so the clamp has to come first.
    const Case cases[] = {{std::nullopt, 0}, {0, 0}, {1, 1}, {7, 1}, {-3, 0}, {std::int64_t(1) << 40, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        // A fresh fixture per case keeps one case's stored value out of the next, above all out of
        // an absent one.
        test::GateFixture f;
        if (c.stored) f.rig.defaults->set(DirectorMemory::characterKey, DefaultsValue(*c.stored));
        EXPECT_EQ(std::get<IntroStart>(gateStart(GateRoute::intro, f.model, f.sources())).character, c.character);
        EXPECT_EQ(std::get<SettingsStart>(gateStart(GateRoute::settings, f.model, f.sources())).character,
                  c.character);
    }
}

TEST(GateStart, SettingsThresholdStartsAtTheDefaultOrTheClampedStoredValue) {
    struct Case {
        std::optional<double> stored;
        double pct;
    };
    // A stored 0.0 counts as not set and gives 0.67, while 0.01 and -1 rise to the floor of 0.05
    // and 2.5 drops to 1.0.
    const Case cases[] = {{std::nullopt, 0.67}, {0.0, 0.67}, {0.3, 0.3}, {2.5, 1.0}, {0.01, 0.05}, {-1, 0.05},
                          {1.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        test::GateFixture f;
        if (c.stored) f.rig.defaults->set(CampaignStore::thresholdKey, DefaultsValue(*c.stored));
        const SettingsStart start = std::get<SettingsStart>(gateStart(GateRoute::settings, f.model, f.sources()));
        EXPECT_DOUBLE_EQ(start.pct, c.pct);
        EXPECT_EQ(start.dayNames, (QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    }
}

TEST(GateStart, QuestBuilderStartsEmptyWithTodaysDeadlineAndTheClampedPendingStage) {
    struct Case {
        std::optional<int> pending;
        std::optional<int> stageBinding;
    };
    // Clamping applies only to a stage that is set: 12 becomes 11 and -1 becomes 0, but no stage
    // stays no stage.
    const Case cases[] = {{std::nullopt, std::nullopt}, {0, 0}, {4, 4}, {11, 11}, {12, 11}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending ? std::to_string(*c.pending) : "free");
        test::GateFixture f;
        f.model.setPendingStage(c.pending);
        const auto start = std::get<QuestBuilderStart>(gateStart(GateRoute::newQuest, f.model, f.sources()));
        EXPECT_EQ(start.stageBinding, c.stageBinding);
        EXPECT_TRUE(start.title.isEmpty());
        // Three blank task lines, not an empty list.
        EXPECT_EQ(start.tasks, QStringList(3, QString()));
        EXPECT_TRUE(start.deadlineOn);
        EXPECT_TRUE(start.reward.isEmpty());
        EXPECT_EQ(start.deadline, f.rig.at(2026, 3, 14, 23, 59)) << "today at 23:59:00 of the rig's calendar";
    }
}

TEST(GateStart, TodaysDeadlineFollowsTheLocalCalendarNearMidnight) {
    test::GateFixture f;
    const DateContext berlin(QStringLiteral("Europe/Berlin"), QStringLiteral("de_DE"));
    // 23:30 UTC on 14 March is already 00:30 on the 15th in Berlin.
    f.rig.clock.set(f.rig.at(2026, 3, 14, 23, 30));
    // Built by hand to swap in the Berlin calendar while keeping the fixture's clock and stores.
    const GateStartSources sources{*f.rig.defaults, f.rig.clock, berlin, f.campaigns};
    const auto start = std::get<QuestBuilderStart>(gateStart(GateRoute::newQuest, f.model, sources));
    EXPECT_EQ(start.deadline, berlin.date(DateParts{2026, 3, 15, 23, 59, 0}));
}

TEST(GateStart, CampaignBuilderGuideAndTheOtherRoutes) {
    test::GateFixture f;
    EXPECT_EQ(gateStart(GateRoute::campaign, f.model, f.sources()), GateStart(CampaignBuilderStart{}));
    const auto campaign = std::get<CampaignBuilderStart>(gateStart(GateRoute::campaign, f.model, f.sources()));
    EXPECT_EQ(campaign.characterID, 0);
    EXPECT_FALSE(campaign.committed);

    // The flag works in reverse: an offer to make means the guide doesn't start at the interview.
    f.model.setGuideShouldOffer(true);
    EXPECT_FALSE(std::get<GuideStart>(gateStart(GateRoute::guide, f.model, f.sources())).startAtInterview);
    f.model.setGuideShouldOffer(false);
    EXPECT_TRUE(std::get<GuideStart>(gateStart(GateRoute::guide, f.model, f.sources())).startAtInterview);

    for (GateRoute r : {GateRoute::continueRun, GateRoute::bindExisting, GateRoute::oracle, GateRoute::summary})
        EXPECT_TRUE(std::holds_alternative<std::monostate>(gateStart(r, f.model, f.sources())));
}

}  // namespace
