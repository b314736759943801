#pragma once
// The services a gate model or view is built on: in-memory settings, a fixed clock, and a campaign
// store that holds a campaign only when a test starts one.

#include "realm/CampaignStore.h"
#include "realm/RealmFakes.h"
#include "realm_gate/GateModel.h"
#include "realm_gate/GateStart.h"
#include "support/ServiceRig.h"

namespace nb::test {

struct GateFixture {
    ServiceRig rig;
    FakeDays days;
    CampaignStore campaigns{*rig.defaults, rig.clock, rig.hub, days};
    GateModel model{campaigns};

    GateStartSources sources() { return {*rig.defaults, rig.clock, rig.dates, campaigns}; }
    void startCampaign() {
        campaigns.startCampaign(0, 1, QStringLiteral("Ship the album"), QString(), QString());
    }
};

}  // namespace nb::test
