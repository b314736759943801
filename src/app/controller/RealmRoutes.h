#pragma once
// Where the Wizard Gate opens the realm when the wallpaper shows no realm scene yet.

#include "realm/Campaign.h"

#include <optional>

namespace nb {

class CampaignStore;
class QuestStore;

// The stage of an unfinished campaign (the last stage at most), else the scene of the first active
// quest's journey, else the first Wakelands map.
int realmEntryScene(const std::optional<SavedCampaign>& campaign, std::optional<int> firstQuestScene);
// The same from the stores; an absent store counts as empty.
int realmEntryScene(const CampaignStore* campaigns, const QuestStore* quests);

}  // namespace nb
