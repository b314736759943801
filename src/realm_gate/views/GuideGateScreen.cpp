/*
 * Adapts the guide's view to the gate by adding the gate's scene focus and its way back to the
 * guide's services, and by passing each showing on to the guide's model.
 */
#include "realm_gate/views/GuideGateScreen.h"

#include "realm_gate/views/GuideInterviewView.h"

#include <QPointer>

namespace nb {

namespace {
// A start of another type counts as starting at the interview.
bool startsAtInterview(const GateStart& start) {
    const auto* guide = std::get_if<GuideStart>(&start);
    return !guide || guide->startAtInterview;
}
}  // namespace

GateScreenFactory guideGateScreen(GuideInterviewModel::Services services) {
    return [services](const GateScreenContext& context, const GateStart& start) {
        GateModel& gate = context.model;
        GuideInterviewModel::Services withFocus = services;
        withFocus.focusScene = context.focusScene;
        auto* view = new ZizadoruvGuideView(withFocus, [&gate] { gate.goToDefault(); }, startsAtInterview(start));
        QPointer<ZizadoruvGuideView> shown(view);
        return GateScreen{view, [shown](const GateStart& again) {
                              // The QPointer is null once the view has been deleted, so a late
                              // call does nothing.
                              if (!shown) return;
                              shown->model().setStartAtInterview(startsAtInterview(again));
                              shown->model().appear();
                          }};
    };
}

}  // namespace nb
