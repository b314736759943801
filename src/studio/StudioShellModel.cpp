/*
 * Derives the studio window's bar from the router's current screen and the generator's mode,
 * recomputing when either changes. It also carries work between screens: a generator session to
 * the export screen, and a narration heard on the hub to the generator.
 */
#include "studio/StudioShellModel.h"

#include <memory>

namespace nb {

QString studioTitle(StudioScreen screen, GeneratorMode mode) {
    switch (screen) {
    case StudioScreen::binaural:
        switch (mode) {
        case GeneratorMode::producer: return QStringLiteral("Producer Mode");
        case GeneratorMode::isochronic: return QStringLiteral("Isochronic Generator");
        case GeneratorMode::binaural: break;
        }
        // Reached by the binaural mode, which breaks out of the inner switch.
        return QStringLiteral("Binaural Generator");
    case StudioScreen::videoExport: return QStringLiteral("Export Video");
    case StudioScreen::planner: return QStringLiteral("Brain Dump & Schedule");
    case StudioScreen::settings: return QStringLiteral("Settings");
    case StudioScreen::quickKeys: return QStringLiteral("Quick Keys");
    }
    return {};
}

StudioShellModel::StudioShellModel(StudioRouter& router, BinauralModel& audioModel, Services services,
                                   QObject* parent)
    : ScreenModel(parent), router_(router), audioModel_(audioModel), services_(services) {
    recomputeOn(&router_, &StudioRouter::stackChanged);
    recomputeOn(&audioModel_, &BinauralModel::genModeChanged);
    services_.hub.observe(notify::loadNarration, this,
                          [this](const std::shared_ptr<NarrationTrack>& track) { loadNarration(track); });
}

StudioBarState StudioShellModel::compute() const {
    StudioBarState s;
    s.current = router_.current();
    s.title = studioTitle(s.current, audioModel_.genMode());
    s.hasBack = router_.stack().size() >= 2;
    // On the generator's own screen the label stays empty.
    if (s.current != StudioScreen::binaural)
        s.generatorButton = audioModel_.genMode() == GeneratorMode::binaural ? QStringLiteral("Binaural")
                                                                             : QStringLiteral("Generator");
    s.hasVideo = s.current != StudioScreen::videoExport;
    s.hasSettings = s.current != StudioScreen::settings;
    return s;
}

void StudioShellModel::sendToVideo() {
    BinauralModel& generator = router_.binaural();
    // The audio is set before the push, so the export model already holds it when the screen
    // changes. Pushing never cuts the stack back, so Back returns to the screen the user came
    // from.
    router_.exportModel().setPendingAudio(PendingAudioTrack{generator.config(), generator.summary()});
    router_.push(StudioScreen::videoExport);
}

void StudioShellModel::loadNarration(const std::shared_ptr<NarrationTrack>& track) {
    if (!track) return;
    router_.binaural().setPendingNarration(track);
    // Unlike push, this cuts the stack back to the generator, dropping the screens above it.
    router_.show(StudioScreen::binaural);
}

}  // namespace nb
