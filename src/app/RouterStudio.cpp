#include "app/RouterStudio.h"

#include "studio/SettingsView.h"

namespace nb {

RouterStudioContent::RouterStudioContent(StudioRouter& router, StudioShellModel::Services services,
                                         StudioContentFactory screens)
    : router_(router), services_(services), screens_(std::move(screens)) {}

QWidget* RouterStudioContent::makeView() {
    return new StudioView(router_, router_.binaural(), services_, screens_);
}

void RouterStudioContent::setIsochronic(bool tempo) {
    // The tempo preset's beat and rhythm belong to the generator screen; its mode is set here.
    router_.binaural().setGenMode(tempo ? GeneratorMode::producer : GeneratorMode::isochronic);
}

StudioContentFactory builtStudioScreens(CustomizationStore& customization, AccessibilityTrust& trust,
                                        NotificationHub& hub, MainQueue& queue) {
    return [&customization, &trust, &hub, &queue](StudioScreen screen, StudioShellModel& shell) -> QWidget* {
        if (screen != StudioScreen::settings) return nullptr;
        return new SettingsView(customization, trust, hub, queue, [&shell] { shell.openQuickKeys(); });
    };
}

}  // namespace nb
