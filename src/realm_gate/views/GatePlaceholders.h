#pragma once
// The gate's screens as far as they are built: every route shows a plain panel that names its screen
// as not built yet; the intro and the realm settings also show their character choice, over the value
// their route starts them on.

#include "platform/Defaults.h"
#include "realm_gate/views/GateView.h"

#include <functional>

namespace nb {

// A route's screen that is not built yet: a plain panel naming it.
GateScreen placeholderScreen(GateRoute route);

// Every route's screen for now. redrawRealm rebuilds the quest buffer of the realm scene on show.
GateScreens placeholderGateScreens(Defaults& defaults, std::function<void()> redrawRealm);

}  // namespace nb
