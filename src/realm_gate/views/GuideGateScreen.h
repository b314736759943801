#pragma once
// The guide as the Wizard Gate's guide screen: built each time the gate moves to the guide route, it
// starts at the interview unless the gate asks for the offer, applies that rule again every time the
// gate is shown on it, its commit moves the wallpaper to the new quest's place, and its end returns
// the gate to its default screen.

#include "realm_gate/GuideInterview.h"
#include "realm_gate/views/GateView.h"

namespace nb {

GateScreenFactory guideGateScreen(GuideInterviewModel::Services services);

}  // namespace nb
