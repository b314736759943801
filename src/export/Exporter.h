#pragma once
// The scene video exporter: renders a list of wallpaper scenes one after another into an H.264 MP4 file,
// with transitions between them, a fade-in from black and a fade-out to black, and optionally a
// soundtrack rendered from a sound session. Offline and as fast as the GPU and the encoder allow: the
// frames are drawn on a thread of their own (with its own GPU context, so the wallpaper keeps drawing)
// while the previous frames are read back and encoded on another.

#include "export/ExportTimeline.h"
#include "scenes/FramePlan.h"
#include "sound/BinauralConfig.h"
#include "sound/ExportCancelToken.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace nb {

class MainQueue;

// Why an export did not produce its file; `text` is what callers show.
struct ExportError {
    enum class Kind { setup, writer };  // setup: it could not be prepared; writer: writing failed or was cancelled
    Kind kind = Kind::setup;
    QString text;

    static ExportError setup(QString text) { return {Kind::setup, std::move(text)}; }
    static ExportError writer(QString text) { return {Kind::writer, std::move(text)}; }
    const QString& description() const { return text; }
    bool operator==(const ExportError&) const = default;
};

struct ExportResult {
    std::optional<QString> url;        // the written file, on success
    std::optional<ExportError> error;  // otherwise
    bool ok() const { return url.has_value(); }
};

struct Exporter {
    static constexpr double bitsPerPixel = 0.15;       // average video bit rate = width × height × fps × this
    static constexpr int audioChunkFrames = 8192;      // soundtrack pulled in blocks of at most this
    static constexpr std::int64_t maxFrames = 1 << 30;

    struct Config {
        QString url;  // output file; an existing regular file there is replaced only on success
        double seconds = 30;
        int fps = 30;
        int width = 1920;   // even
        int height = 1080;  // even
        double fade = 2;    // transition between neighbouring scenes, seconds
        TransitionType transitionType = TransitionType::crossfade;
        std::vector<int> scenes;  // indices into SceneLibrary::scenes(), in play order
        double startFade = 1;
        double endFade = 1;
        std::optional<BinauralConfig> audio;  // the soundtrack's session; none = no sound track
        ExportCancelTokenPtr cancel;          // none = cannot be cancelled
    };

    // Frames of the video: the whole part of seconds × fps, at least 1.
    static std::int64_t totalFrames(const Config& config);
    static std::int64_t bitRate(const Config& config);
    // The first setting that cannot be exported ("fps", "seconds", "width", …), or empty.
    static QString invalidField(const Config& config);
    static TimelinePoint timeline(double t, const Config& config);
    // The passes of frame `index`, drawn over opaque black: scene A, and scene B while it is visible.
    static FramePlan framePlan(const Config& config, std::int64_t index);

    // Set-up runs on the calling (main) thread, the encoder opening on a thread beside it; the frames are
    // then written on the export's own threads.
    // Both callbacks run on `queue`, and only while `context` lives (none: always): progress once per
    // written frame (frames written / total, the last call 1.0), completion exactly once after it.
    static void exportVideo(Config config, MainQueue& queue, QObject* context, std::function<void(double)> onProgress,
                            std::function<void(const ExportResult&)> onComplete);

    // Waits until the threads of every export have ended (an export still running goes on to its end,
    // so its owner cancels it first). Called before the program ends: no export thread outlives main().
    static void waitForThreads();

    // For the command line: runs the export, turning the main event loop (which runs `queue`) until it
    // completes; prints a line each time the tens digit of the percent changes, then "✓ wrote PATH" or
    // "✗ MESSAGE" on standard error. True when the file was written.
    static bool runBlocking(const Config& config, MainQueue& queue);
};

}  // namespace nb
