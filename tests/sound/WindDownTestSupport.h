#pragma once
// The planner stores the wind-down script reads, on the planner tests' rig with an in-memory calendar
// (access granted): Wednesday 4 March 2026, 11:00 in Berlin.

#include "planner/PlannerTestSupport.h"

#include "planner/JournalStore.h"
#include "sound/WindDownScript.h"

namespace soundtest {

struct WindDownStores {
    nb::test::PlannerRig rig;
    nb::PlannerStore& planner = rig.make(true, nb::test::Backend::Fake);
    nb::JournalStore journal{*rig.defaults, rig.clock, rig.dates, planner};

    nb::WindDownComposer::Sources sources() const { return {journal, planner, rig.dates, rig.clock}; }
};

}  // namespace soundtest
