#pragma once
// Audio export: renders a whole session to an M4A (AAC) or 16-bit WAV file on a background thread,
// faster than real time, reporting progress and completion on the main queue. A cancelled or failed
// export leaves an existing file at the destination untouched and no partial file behind.

#include "sound/AudioFileWriter.h"
#include "sound/BinauralConfig.h"
#include "sound/ExportCancelToken.h"

#include <QObject>
#include <QString>

#include <functional>

namespace nb {

class MainQueue;

struct AudioExportResult {
    bool ok = false;
    QString path;   // the written file, when ok
    QString error;  // what went wrong, otherwise

    static AudioExportResult success(const QString& path) { return {true, path, {}}; }
    static AudioExportResult failure(const QString& error) { return {false, {}, error}; }
    static QString cancelledMessage() { return QStringLiteral("Export cancelled"); }
};

struct AudioExporter {
    static constexpr std::int64_t blockFrames = 16384;

    struct Config {
        QString url;  // destination file path
        BinauralConfig session;
        double seconds = 0;
        AudioFormat format = AudioFormat::aac;
        ExportCancelTokenPtr cancel;  // none: cannot be cancelled
    };

    // Returns at once. Both callbacks run on `queue`, and only while `context` lives (none: always);
    // onComplete exactly once, after the last progress report. Progress is the exact fraction rendered,
    // reported in steps of 0.5 %. Called on the main thread.
    static void exportAudio(Config config, MainQueue& queue, QObject* context, std::function<void(double)> onProgress,
                            std::function<void(const AudioExportResult&)> onComplete);

    // The export itself, on the calling thread; `onProgress` is called on that thread.
    static AudioExportResult run(const Config& config, const std::function<void(double)>& onProgress);

    // The default file name describing the session: band, beat, mode, sounds, length and extension.
    static QString filename(const BinauralConfig& config, double seconds, AudioFormat format);
};

}  // namespace nb
