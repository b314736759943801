/*
 * Picks a realm scene from saved progress: the store overload looks up the current campaign and
 * the first active quest, and the other ranks them.
 */
#include "app/controller/RealmRoutes.h"

#include "realm/CampaignStore.h"
#include "realm/QuestStore.h"
#include "scenes/catalogue/SceneNumbers.h"

#include <algorithm>

namespace nb {

int realmEntryScene(const std::optional<SavedCampaign>& campaign, std::optional<int> firstQuestScene) {
    // Stage index 2 gives places.lower + 2; a negative index counts as 0 and one past lastStage as
    // lastStage.
    if (campaign && !campaign->completedAt)
        return realmScenes::places.lower + std::clamp(campaign->checkpoint.stageIndex, 0, realmScenes::lastStage);
    if (firstQuestScene) return *firstQuestScene;
    return realmScenes::maps.lower;
}

int realmEntryScene(const CampaignStore* campaigns, const QuestStore* quests) {
    std::optional<int> questScene;
    if (quests) {
        const std::vector<Quest> active = quests->active();
        if (!active.empty()) questScene = quests->journey(active.front()).scene;
    }
    return realmEntryScene(campaigns ? campaigns->current() : std::nullopt, questScene);
}

}  // namespace nb
