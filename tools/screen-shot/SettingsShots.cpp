// The studio's settings screen in its states, over a desktop whose trust answer is fixed: the
// seeded settings as they stand, the light network on with and without trust, both edit modes on,
// and the notes-sheet request.

#include "notes/CustomizationStores.h"
#include "studio/SettingsTrust.h"
#include "studio/StudioRouter.h"
#include "studio/views/SettingsView.h"
#include "ui/ScreenRegistry.h"

namespace {

struct SettingsShot {
    explicit SettingsShot(nb::MainQueue& queue) : router(queue) {}
    nb::FixedClock clock;
    std::unique_ptr<nb::CustomizationStores> stores;
    nb::StudioRouter router;
    std::unique_ptr<nb::DesktopIconTrust> trust;
    std::unique_ptr<nb::SettingsView> view;
};

nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
    auto shot = std::make_shared<SettingsShot>(context.queue);
    shot->clock.set(context.clock.now());
    shot->stores = std::make_unique<nb::CustomizationStores>(context.defaults, shot->clock, context.hub);
    auto desktop = std::make_unique<nb::FakeDesktopIconSource>();
    desktop->reading.trusted = state != QLatin1String("untrusted");
    desktop->reading.fileManager = QStringLiteral("caja");
    shot->trust = std::make_unique<nb::DesktopIconTrust>(std::move(desktop), context.queue);

    nb::SceneSettingsStore& store = shot->stores->sceneSettings;
    nb::DesktopModes& modes = shot->stores->modes;
    if (state == QLatin1String("trusted") || state == QLatin1String("untrusted")) {
        store.setLightNetworkEnabled(true);
        store.setLightNetworkDesign(state == QLatin1String("trusted") ? 4 : 2);
        store.setManualNetworkEdges({nb::ManualEdge{QStringLiteral("Projects"), QStringLiteral("Notes.txt")}});
        store.setAudioReactEnabled(state == QLatin1String("trusted"));
    } else if (state == QLatin1String("editing")) {
        modes.setNoteEditModeOn(true);
        modes.setEditModeOn(true);
    }
    shot->view = std::make_unique<nb::SettingsView>(store, modes, shot->router, *shot->trust, context.hub, context.queue, [] {});
    if (state == QLatin1String("notesStudio")) shot->view->model().openNotesStudio();

    nb::ui::Shot out;
    out.widget = shot->view.get();
    out.owner = shot;
    // Drawn once the first trust answer is in (the card depends on it).
    nb::SettingsModel* model = &shot->view->model();
    out.ready = [model] { return model->state().current().trusted.has_value(); };
    out.settleSeconds = 3;
    return out;
}

const nb::ui::ScreenRegistration registration{
    {QStringLiteral("studio.settings"),
     {QStringLiteral("default"), QStringLiteral("trusted"), QStringLiteral("untrusted"), QStringLiteral("editing"),
      QStringLiteral("notesStudio")},
     build}};

}  // namespace
