// The three realm stores wired together, as the program wires them.

#include "RealmFakes.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestStore.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

TEST(RealmWiring, StageQuestsFollowTheirCampaign) {
    auto defaults = Defaults::inMemory();
    DateContext dates = test::utcDates();
    FixedClock clock(test::at(dates, 2024, 3, 4, 9));
    NotificationHub hub;
    test::FakeNotes notes;
    MannaStore manna(*defaults, dates, hub);
    CampaignStore campaigns(*defaults, clock, hub, manna);
    QuestStore quests(*defaults, clock, dates, hub, notes, manna, &campaigns);
    manna.setCredit(&campaigns);
    campaigns.setQuests(&quests);

    const SavedCampaign first = campaigns.startCampaign(1, 1, {}, {}, {});
    const QUuid note = notes.add(QStringLiteral("stage"), {QStringLiteral("a"), QStringLiteral("b")}).id;
    std::optional<Quest> stage = quests.bindStage(note, 0);
    ASSERT_TRUE(stage);
    EXPECT_EQ(campaigns.current()->stageQuests.at(0), stage->id);
    EXPECT_EQ(quests.stageQuest(0)->id, stage->id);

    EXPECT_EQ(manna.awardOnTime(notes.list[0].items[0].id, clock.now()), 25);
    EXPECT_EQ(campaigns.current()->mannaEarned, 25);

    manna.noteSeenToday(clock.now());
    clock.advance(86400);
    manna.noteSeenToday(clock.now());
    auto gate = campaigns.gateStatus(clock.now(), 1);
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->threshold, 134) << "two days seen at 0.67";

    campaigns.startCampaign(1, 2, {}, {}, {});
    EXPECT_TRUE(quests.quest(stage->id)->retired);
    EXPECT_FALSE(quests.quest(stage->id)->userFolded);
    EXPECT_FALSE(quests.stageQuest(0));

    campaigns.resumeArchived(first.id);
    EXPECT_FALSE(quests.quest(stage->id)->retired);
    EXPECT_EQ(quests.stageQuest(0)->id, stage->id);
    EXPECT_EQ(campaigns.current()->mannaEarned, 25);
}

TEST(RealmWiring, TheGateCountsADamagedStartDate) {
    auto defaults = Defaults::inMemory();
    DateContext dates = test::utcDates();
    FixedClock clock(test::at(dates, 2024, 3, 4, 9));
    NotificationHub hub;
    MannaStore manna(*defaults, dates, hub);
    CampaignStore campaigns(*defaults, clock, hub, manna);
    SavedCampaign c = campaigns.startCampaign(0, 1, {}, {}, {});
    c.startedAt = test::at(dates, 1, 1, 1);
    campaigns.replaceState(c, {});
    EXPECT_EQ(manna.workingDays(c.startedAt, clock.now()), 738951);

    auto gate = campaigns.gateStatus(clock.now(), 7);
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->threshold, 469) << "seen on no day: the minimum of 7 days at 0.67";
    for (int d = 0; d < 3; ++d) manna.noteSeenToday(clock.now() - d * 86400.0);
    EXPECT_EQ(campaigns.gateStatus(clock.now(), 1)->threshold, 201) << "three days seen";
}

}  // namespace
}  // namespace nb
