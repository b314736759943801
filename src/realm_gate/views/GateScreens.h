#pragma once
// The gate's screens for its route switch: each route's model, built with the route's starting
// values and owned by its screen's widget, under the widget that draws it.

#include "realm_gate/GateServices.h"
#include "realm_gate/views/GateView.h"

namespace nb {

// Every route's screen but the guide's.
GateScreens gateScreens(GateStores stores);

}  // namespace nb
