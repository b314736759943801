#include "app/RouterStudio.h"

#include "studio/QuickKeysScreen.h"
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
                                        HotKeyManager& hotKeys, NotificationHub& hub, MainQueue& queue) {
    return [&customization, &trust, &hotKeys, &hub, &queue](StudioScreen screen, StudioShellModel& shell) -> QWidget* {
        switch (screen) {
        case StudioScreen::settings:
            return new SettingsView(customization, trust, hub, queue, [&shell] { shell.openQuickKeys(); });
        case StudioScreen::quickKeys: return new QuickKeysScreen(hotKeys, queue);
        default: return nullptr;
        }
    };
}

}  // namespace nb
