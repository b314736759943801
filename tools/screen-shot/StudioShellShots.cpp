// The studio window's shell: its top bar over each screen, the screens' bodies left blank (each screen
// has shots of its own).

#include "studio/views/StudioView.h"
#include "ui/ScreenRegistry.h"

namespace {

using nb::GeneratorMode;
using nb::StudioScreen;

// The router, its store and the view of one shot, torn down together.
struct ShellShot {
    explicit ShellShot(nb::MainQueue& queue) : router(queue) {}
    nb::StudioRouter router;
    std::unique_ptr<nb::StudioView> view;
};

nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
    auto shot = std::make_shared<ShellShot>(context.queue);
    nb::StudioRouter& router = shot->router;
    shot->view = std::make_unique<nb::StudioView>(
        router, router.binaural(), nb::StudioShellModel::Services{context.hub},
        [](StudioScreen, nb::StudioShellModel&) { return new QWidget; });
    nb::StudioShellModel& shell = shot->view->shell();
    if (state == QLatin1String("producer")) router.binaural().setGenMode(GeneratorMode::producer);
    if (state == QLatin1String("videoExport")) shell.sendToVideo();
    if (state == QLatin1String("planner")) {
        router.binaural().setGenMode(GeneratorMode::isochronic);
        router.show(StudioScreen::planner);
    }
    if (state == QLatin1String("settings")) router.show(StudioScreen::settings);
    if (state == QLatin1String("backStack")) {
        router.show(StudioScreen::settings);
        shell.openQuickKeys();
    }
    nb::ui::Shot result;
    result.widget = shot->view.get();
    result.owner = shot;
    return result;
}

const nb::ui::ScreenRegistration registration{
    {QStringLiteral("studio.shell"),
     {QStringLiteral("generator"), QStringLiteral("producer"), QStringLiteral("videoExport"), QStringLiteral("planner"),
      QStringLiteral("settings"), QStringLiteral("backStack")},
     build}};

}  // namespace
