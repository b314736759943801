#pragma once
// The state of the gate's frame: the route on show and which header buttons it has.

#include "realm_gate/GateModel.h"
#include "ui/ScreenModel.h"

namespace nb {

struct GateFrameState {
    GateRoute route = GateRoute::intro;
    bool showsBack = false;
    bool showsSettings = true;
    bool operator==(const GateFrameState&) const = default;
};

class GateFrameModel : public ui::ScreenModel<GateFrameState> {
public:
    explicit GateFrameModel(GateModel& gate, QObject* parent = nullptr);

    // Back: the default screen (the campaign status with a campaign, else the intro).
    void back() { gate_.goToDefault(); }
    void openSettings() { gate_.setRoute(GateRoute::settings); }

protected:
    GateFrameState compute() const override;

private:
    GateModel& gate_;
};

}  // namespace nb
