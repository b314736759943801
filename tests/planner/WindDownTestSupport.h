#pragma once
// The planner stores the wind-down script reads, on the planner tests' rig with an in-memory calendar
// (access granted): Wednesday 4 March 2026, 11:00 in Berlin.

#include "planner/PlannerTestSupport.h"

#include "planner/JournalStore.h"
#include "planner/WindDownComposer.h"

namespace nb::test {

struct WindDownStores {
    PlannerRig rig;
    nb::PlannerStore& planner = rig.make(true, Backend::Fake);
    nb::JournalStore journal{*rig.defaults, rig.clock, rig.dates, planner};

    nb::WindDownComposer::Sources sources() const { return {journal, planner, rig.dates, rig.clock}; }
};

}  // namespace nb::test
