// The studio's video export screen in its states: the exporter stands in by a runner that reports
// at once, so a running, saved or failed export is shown without rendering one.

#include "export/views/ExportView.h"
#include "scenes/catalogue/SceneNumbers.h"
#include "ui/ScreenRegistry.h"

namespace {

using nb::ExportResult;

struct ExportShot {
    std::unique_ptr<nb::ExportModel> model;
    std::unique_ptr<nb::ExportView> screen;
};

// Reports what the state shows: a run at 42 %, or a finished one with its outcome.
nb::ExportModel::Runner runnerFor(const QString& state) {
    return [state](nb::Exporter::Config config, QObject*, std::function<void(double)> onProgress,
                   std::function<void(const ExportResult&)> onComplete) {
        if (state == QLatin1String("rendering")) return onProgress(0.42);
        onProgress(1.0);
        if (state == QLatin1String("done")) return onComplete(ExportResult{config.url, std::nullopt});
        onComplete(ExportResult{std::nullopt, nb::ExportError::writer(QStringLiteral("Output path is a directory"))});
    };
}

nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
    auto shot = std::make_shared<ExportShot>();
    shot->model = std::make_unique<nb::ExportModel>(runnerFor(state));
    nb::ExportModel& model = *shot->model;
    if (state != QLatin1String("idle")) {
        model.selectOnly(nb::catalogue::packs[1]);
        model.setIncluded(14, false);
        model.setSeconds(90);
        model.setPresetIndex(4);
        model.setPendingAudio(nb::PendingAudioTrack{
            nb::BinauralConfig(), QStringLiteral("Binaural · 10 Hz alpha on a 200 Hz carrier · rain, soft pad, "
                                                 "tanpura drone · narration from tonight's wind-down")});
    }
    if (state == QLatin1String("rendering") || state == QLatin1String("done") || state == QLatin1String("failed"))
        model.startExport(QStringLiteral("/home/user/Videos/") +
                          nb::ExportModel::proposedFileName(context.clock.now(), context.dates));
    shot->screen = std::make_unique<nb::ExportView>(model, context.clock, context.dates,
                                                    [](QWidget*, const QString&) { return std::nullopt; });
    nb::ui::Shot out;
    out.widget = shot->screen.get();
    out.owner = shot;
    return out;
}

const nb::ui::ScreenRegistration registration{
    {QStringLiteral("studio.export"),
     {QStringLiteral("idle"), QStringLiteral("withSound"), QStringLiteral("rendering"), QStringLiteral("done"),
      QStringLiteral("failed")},
     build}};

}  // namespace
