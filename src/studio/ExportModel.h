#pragma once
// The export model as far as the studio shell uses it: the sound session attached as the soundtrack
// of the next video exports. The export screen brings the rest of the model (scenes, sizes, the
// running export). One instance lives in the studio router for the life of the process.

#include "sound/BinauralConfig.h"

#include <QObject>
#include <QString>

#include <optional>

namespace nb {

// A sound session to render as the soundtrack of the next video export; fixed when made.
struct PendingAudioTrack {
    BinauralConfig config;
    QString summary;
};

class ExportModel : public QObject {
    Q_OBJECT
public:
    explicit ExportModel(QObject* parent = nullptr) : QObject(parent) {}

    const std::optional<PendingAudioTrack>& pendingAudio() const { return pendingAudio_; }
    // Replaces any track attached before; none detaches it.
    void setPendingAudio(std::optional<PendingAudioTrack> track) {
        pendingAudio_ = std::move(track);
        emit pendingAudioChanged();
    }

signals:
    void pendingAudioChanged();

private:
    std::optional<PendingAudioTrack> pendingAudio_;
};

}  // namespace nb
