#pragma once
// The generator model as far as the studio shell uses it: the generator mode its title follows, the
// session it sends to the video export (with its one-line summary) and the narration waiting for the
// next session. The generator screen brings the rest of the model (tuning, playback, audio export).
// One instance lives in the studio router for the life of the process; nothing of it is stored.

#include "sound/BinauralConfig.h"

#include <QObject>
#include <QString>

#include <memory>

namespace nb {

enum class GeneratorMode { binaural = 0, isochronic = 1, producer = 2 };

class BinauralModel : public QObject {
    Q_OBJECT
public:
    explicit BinauralModel(QObject* parent = nullptr) : QObject(parent) {}

    GeneratorMode genMode() const { return genMode_; }
    void setGenMode(GeneratorMode mode);

    // The tone, sounds and levels of the session as set; config() adds the mode and the narration.
    const BinauralConfig& session() const { return session_; }
    void setSession(BinauralConfig session) { session_ = std::move(session); }

    // The session of the current settings: producer mode plays the isochronic pulse.
    BinauralConfig config() const;
    // One line describing the session, the caption of its track in a video export.
    QString summary() const;

    const std::shared_ptr<NarrationTrack>& pendingNarration() const { return pendingNarration_; }
    void setPendingNarration(std::shared_ptr<NarrationTrack> track);

    // A frequency as shown: rounded to 0.01 Hz, whole values without a decimal point.
    static QString fmtHz(double hz);

signals:
    void genModeChanged();
    void pendingNarrationChanged();

private:
    GeneratorMode genMode_ = GeneratorMode::binaural;
    BinauralConfig session_;
    std::shared_ptr<NarrationTrack> pendingNarration_;
};

}  // namespace nb
