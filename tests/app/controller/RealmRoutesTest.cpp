// The Wizard Gate's route into the realm: which scene it opens on, and whether the guide offers itself.
#include "app/AppFakes.h"
#include "app/controller/RealmRoutes.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

SavedCampaign campaignAt(int stage, bool finished) {
    SavedCampaign c;
    c.checkpoint.stageIndex = stage;
    if (finished) c.completedAt = Date{1000};
    return c;
}

TEST(RealmEntry, CampaignThenQuestThenFirstMap) {
    struct Case {
        std::optional<SavedCampaign> campaign;
        std::optional<int> questScene;
        int scene;
    };
    const Case cases[] = {
        {campaignAt(5, false), 100, 115},
        {campaignAt(11, false), std::nullopt, 121},
        {campaignAt(14, false), std::nullopt, 121},  // at most the last stage
        {campaignAt(-3, false), std::nullopt, 110},  // stored data out of range
        {campaignAt(5, true), 101, 101},             // a finished campaign: the first quest's place
        {campaignAt(5, true), std::nullopt, 95},
        {std::nullopt, std::nullopt, 95},
    };
    for (const Case& c : cases) EXPECT_EQ(realmEntryScene(c.campaign, c.questScene), c.scene);
    EXPECT_EQ(realmEntryScene(nullptr, nullptr), realmScenes::maps.lower);
}

class FakeGate : public WizardGateLink {
public:
    bool guideOffered() const override { return offered; }
    void showGuideOffer() override { opened.push_back("guide offer"); }
    void show() override { opened.push_back("gate"); }
    bool offered = false;
    std::vector<std::string> opened;
};

TEST(RealmEntry, TheGateEntersTheRealmOnceAndOffersTheGuideFirst) {
    test::ControllerRig rig;
    FakeGate gate;
    AppController::Neighbours n;
    n.gate = &gate;
    auto c = rig.make(n);
    c->launch();
    c->scenes().select(12);
    rig.status.trigger("wizardRealm");
    EXPECT_EQ(c->scenes().sceneIndex(), realmScenes::maps.lower);  // no campaign, no quest
    EXPECT_EQ(c->scenes().wallpaperReturn(), (SceneChoice{12, false, std::nullopt}));
    EXPECT_EQ(gate.opened, std::vector<std::string>{"guide offer"});

    gate.offered = true;
    c->scenes().select(realmScenes::castle);  // within the realm: the scene stays
    c->realm().openWizardGate();
    EXPECT_EQ(c->scenes().sceneIndex(), realmScenes::castle);
    EXPECT_EQ(gate.opened, (std::vector<std::string>{"guide offer", "gate"}));
    EXPECT_EQ(c->scenes().wallpaperReturn(), (SceneChoice{12, false, std::nullopt}));
}

}  // namespace
}  // namespace nb
