/*
 * Holds the answers of the campaign form and turns them into a running campaign. The setters store
 * a value and refresh the state built by compute(); setOut() starts the campaign in the store and
 * creates the quest builder for its stage.
 */
#include "realm_gate/CampaignBuilder.h"

#include "planner/PlannerTypes.h"
#include "platform/Defaults.h"
#include "realm/CampaignStore.h"
#include "realm/QuestDirectorMemory.h"
#include "realm/RealmMaps.h"

using namespace Qt::StringLiterals;

namespace nb {

CampaignBuilder::CampaignBuilder(GateServices gate, const CampaignBuilderStart& start, QObject* parent)
    : ScreenModel(parent),
      gate_(std::move(gate)),
      characterID_(start.characterID),
      goals12_(start.goals12),
      goals5_(start.goals5),
      wish_(start.wish),
      committed_(start.committed) {
    recomputeOn(&gate_.campaigns, &CampaignStore::currentChanged);
}

CampaignBuilderState CampaignBuilder::compute() const {
    CampaignBuilderState s;
    s.characterID = characterID_;
    s.goals12 = goals12_;
    s.goals5 = goals5_;
    s.wish = wish_;
    s.commitTitle = u"Set out for "_s + WizardRealm::stages().front().name;
    s.canGo = !isBlank(goals12_) && !committed_;
    // A model opened with committed already true has no stage builder, so it can neither go nor
    // count as set out.
    s.setOut = committed_ && gate_.campaigns.current().has_value() && stageBuilder_;
    return s;
}

void CampaignBuilder::setCharacter(int index) {
    characterID_ = index;
    refresh();
}

void CampaignBuilder::setGoals12(const QString& text) {
    goals12_ = text;
    refresh();
}

void CampaignBuilder::setGoals5(const QString& text) {
    goals5_ = text;
    refresh();
}

void CampaignBuilder::setWish(const QString& text) {
    wish_ = text;
    refresh();
}

void CampaignBuilder::setOut() {
    if (committed_ || isBlank(goals12_)) return;
    // Set before the store is touched, so a second call returns above.
    committed_ = true;
    DirectorMemory::setCharacter(gate_.defaults, characterID_ > 0 ? 1 : 0);
    const std::optional<SavedCampaign>& running = gate_.campaigns.current();
    // After a finished campaign 3 comes 4; with no campaign, or an unfinished one, the number is
    // 1.
    const std::int64_t number = running && running->completedAt ? running->campaignNumber + 1 : 1;
    const SavedCampaign started = gate_.campaigns.startCampaign(characterID_, number, goals12_, goals5_, wish_);
    // The stage's builder starts as the quest builder always does, bound to the new campaign's stage.
    const GateStartSources sources{gate_.defaults, gate_.clock, gate_.dates, gate_.campaigns};
    QuestBuilderStart start = std::get<QuestBuilderStart>(gateStart(GateRoute::newQuest, gate_.model, sources));
    // Written after gateStart(), so it replaces whatever stage the usual starting values carry.
    start.stageBinding = started.checkpoint.stageIndex;
    stageBuilder_ = std::make_unique<QuestBuilder>(gate_, start);
    // Needed although the store has its own signal: a recompute before this point still finds no
    // stage builder.
    refresh();
}

}  // namespace nb
