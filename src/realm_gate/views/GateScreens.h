#pragma once
// The gate's screens for its route switch: each route's model, built with the route's starting
// values and owned by its screen's widget, under the widget that draws it.

#include "realm_gate/GateServices.h"
#include "realm_gate/RealmSettings.h"
#include "realm_gate/views/GateView.h"

namespace nb {

// What the screens are built on besides the route's own context.
struct GateStores {
    Defaults& defaults;
    const Clock& clock;
    const DateContext& dates;
    CustomizationStore& notes;
    QuestStore& quests;
    CampaignStore& campaigns;
    MannaStore& manna;
    Oracle& oracle;
    QuestDirector& director;
    std::function<void(const QString& text)> speak;  // a banner line by the Zizadoruv
    GuidanceSetting guidance;
};

// Every route's screen but the guide's.
GateScreens gateScreens(GateStores stores);

}  // namespace nb
