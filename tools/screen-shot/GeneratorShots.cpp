// The generator screen in its modes, playing, exporting and with the frequency library open; sound goes
// to the manual-pull output, so no device is opened.

#include "sound/BinauralModel.h"
#include "sound/views/GeneratorView.h"
#include "ui/ScreenRegistry.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>

namespace {

using nb::GeneratorMode;

// Runs the generator screen on a real sound model whose output gives up samples only when pulled
// by hand. Modes, layers and the library are set on the model before the view is made; hovering,
// playing and exporting come after. The holder owns the model, the view and the export's folder,
// and its destructor must end a running export before they go.
struct GeneratorShot {
    explicit GeneratorShot(nb::MainQueue& queue) {
        auto out = std::make_unique<nb::ManualAudioOutput>();
        // Taken before the move, which leaves the unique pointer empty; the model owns the output
        // from then on.
        output = out.get();
        model = std::make_unique<nb::BinauralModel>(std::move(out), queue);
    }
    ~GeneratorShot() {
        // The view goes first, so the events delivered below do not reach it.
        screen.reset();
        // Asked to stop before the wait, which is limited to 10000 ms.
        model->cancelExport();
        // The export's thread reports its end on the main queue: let it end and deliver that, so no call is
        // left queued when the tool exits.
        QThreadPool::globalInstance()->waitForDone(10000);
        QCoreApplication::sendPostedEvents();
    }
    QTemporaryDir folder;
    nb::ManualAudioOutput* output;
    std::unique_ptr<nb::BinauralModel> model;
    std::unique_ptr<QWidget> screen;
};

nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
    auto shot = std::make_shared<GeneratorShot>(context.queue);
    nb::BinauralModel& g = *shot->model;
    g.toggleAmbience("rain");
    g.toggleLayer("bowl");
    if (state == QLatin1String("isochronic")) {
        g.setGenMode(GeneratorMode::isochronic);
        // Silence: 44100 * 245 zero samples at 44100 per second last 245 seconds, or 4:05.
        g.setPendingNarration(std::make_shared<nb::NarrationTrack>(std::vector<float>(44100 * 245), 44100, 0.92, 6));
    }
    if (state == QLatin1String("producer")) {
        g.setGenMode(GeneratorMode::producer);
        g.toggleTempoMode();
        g.toggleMetronome();
        g.setWave(nb::ToneWave::warmSquare);
    }
    if (state == QLatin1String("library")) {
        g.toggleLibrary();
        // Both ids must exist, since the lookups are dereferenced unchecked.
        g.tuneLibraryBeat(*nb::FrequencyLibrary::byId(9));
        g.toggleLibraryCarrier(*nb::FrequencyLibrary::byId(59));
    }
    shot->screen.reset(nb::makeGeneratorView(g, {}));
    auto* screen = static_cast<nb::GeneratorView*>(shot->screen.get());
    if (state == QLatin1String("library")) screen->model().hoverRow(9);
    if (state == QLatin1String("playing")) {
        g.selectDuration(600);
        g.play();
        std::vector<float> left, right;
        // 60 * 1024 = 61440 frames, about 1.4 seconds at 44100 Hz.
        for (int i = 0; i < 60; ++i) shot->output->pull(1024, left, right);  // past the fade-in
        g.adjustVolume("rain", +1);
    }
    if (state == QLatin1String("exporting")) {
        g.setExportHours(2);
        const QString path = shot->folder.filePath(QStringLiteral("long.m4a"));
        // Set before the export starts, so the path is answered without a dialog.
        g.setSaveChooser([path](const QString&, const QString&, nb::AudioFormat) { return std::optional(path); });
        g.exportAudio();
    }
    nb::ui::Shot result;
    result.widget = shot->screen.get();
    result.owner = shot;
    if (state == QLatin1String("exporting")) {
        result.settleSeconds = 10;
        // The export runs on its own thread; 0.02 of two hours is 144 seconds of sound.
        result.ready = [&g] { return g.exportProgress() >= 0.02; };
    }
    return result;
}

const nb::ui::ScreenRegistration registration{
    {QStringLiteral("studio.generator"),
     {QStringLiteral("binaural"), QStringLiteral("isochronic"), QStringLiteral("producer"), QStringLiteral("playing"),
      QStringLiteral("exporting"), QStringLiteral("library")},
     build}};

}  // namespace
