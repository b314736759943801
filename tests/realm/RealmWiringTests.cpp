// The three realm stores wired together, as the program wires them.

#include "RealmFakes.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestStore.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

// The stores depend on each other in a ring. Manna goes into the campaigns and the campaigns go
// into the quests at construction, while the two links back, setCredit and setQuests, are made
// afterwards because their targets do not exist earlier. With both links set, the first test
// follows one stage quest through binding, an award, a new campaign and a resumed one. The second
// test makes neither link and looks only at how the gate's threshold is derived from days.
TEST(RealmWiring, StageQuestsFollowTheirCampaign) {
    test::ServiceRig rig(test::utcDates(), DateParts{2024, 3, 4, 9});
    test::FakeNotes notes;
    MannaStore manna(*rig.defaults, rig.dates, rig.hub);
    CampaignStore campaigns(*rig.defaults, rig.clock, rig.hub, manna);
    QuestStore quests(*rig.defaults, rig.clock, rig.dates, rig.hub, notes, manna, &campaigns);
    manna.setCredit(&campaigns);
    campaigns.setQuests(&quests);

    const SavedCampaign first = campaigns.startCampaign(1, 1, {}, {}, {});
    const QUuid note = notes.add(QStringLiteral("stage"), {QStringLiteral("a"), QStringLiteral("b")}).id;
    std::optional<Quest> stage = quests.bindStage(note, 0);
    ASSERT_TRUE(stage);
    EXPECT_EQ(campaigns.current()->stageQuests.at(0), stage->id);
    EXPECT_EQ(quests.stageQuest(0)->id, stage->id);

    EXPECT_EQ(manna.awardOnTime(notes.list[0].items[0].id, rig.clock.now()), 25);
    EXPECT_EQ(campaigns.current()->mannaEarned, 25);

    // A step of 86400 seconds moves the UTC clock from 4 to 5 March, so two different days are
    // seen: 2 x 67 = 134, above the minimum of 1 day passed to gateStatus.
    manna.noteSeenToday(rig.clock.now());
    rig.clock.advance(86400);
    manna.noteSeenToday(rig.clock.now());
    auto gate = campaigns.gateStatus(rig.clock.now(), 1);
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->threshold, 134) << "two days seen at 0.67";

    // Starting another campaign retires the old stage quest without marking it as folded by the
    // user, and stage 0 of the new campaign has no quest yet.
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
    test::ServiceRig rig(test::utcDates(), DateParts{2024, 3, 4, 9});
    MannaStore manna(*rig.defaults, rig.dates, rig.hub);
    CampaignStore campaigns(*rig.defaults, rig.clock, rig.hub, manna);
    SavedCampaign c = campaigns.startCampaign(0, 1, {}, {}, {});
    c.startedAt = test::at(rig.dates, 1, 1, 1);
    campaigns.replaceState(c, {});
    EXPECT_EQ(manna.workingDays(c.startedAt, rig.clock.now()), 738951);

    auto gate = campaigns.gateStatus(rig.clock.now(), 7);
    ASSERT_TRUE(gate);
    EXPECT_EQ(gate->threshold, 469) << "seen on no day: the minimum of 7 days at 0.67";
    // The days are marked newest first, 4, 3 and 2 March; 3 x 67 = 201 follows the days seen, not
    // the 738951 working days.
    for (int d = 0; d < 3; ++d) manna.noteSeenToday(rig.clock.now() - d * 86400.0);
    EXPECT_EQ(campaigns.gateStatus(rig.clock.now(), 1)->threshold, 201) << "three days seen";
}

}  // namespace
}  // namespace nb
