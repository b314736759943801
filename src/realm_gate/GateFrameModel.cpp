/*
 * Recomputes the frame's state from the gate's route whenever that changes; the header buttons
 * follow from the route alone.
 */
#include "realm_gate/GateFrameModel.h"

namespace nb {

GateFrameModel::GateFrameModel(GateModel& gate, QObject* parent) : ui::ScreenModel<GateFrameState>(parent), gate_(gate) {
    recomputeOn(&gate_, &GateModel::routeChanged);
}

GateFrameState GateFrameModel::compute() const {
    const GateRoute route = gate_.route();
    return {route, gateShowsBack(route), gateShowsSettingsButton(route)};
}

}  // namespace nb
