/*
 * Renders a session block by block into an audio file and builds the file's default name.
 * exportAudio() moves the request to a pool thread, where run() pulls blocks from the renderer,
 * passes them to the writer and checks for cancellation between them; progress and the result are
 * posted back to the main queue. The destination changes only when the writer finishes, so each
 * earlier return just drops the writer. The naming helpers turn odd numbers into a plain fallback
 * instead of failing.
 */
#include "sound/AudioExporter.h"

#include "platform/MainQueue.h"
#include "sound/SessionRenderer.h"
#include "sound/WavFormat.h"

#include <QStringList>
#include <QThreadPool>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace nb {
namespace {

bool isCancelled(const AudioExporter::Config& config) { return config.cancel && config.cancel->isCancelled(); }

QString shortestDecimal(double value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (ec != std::errc()) return QStringLiteral("0");
    return QString::fromLatin1(text, int(end - text));
}

QString beatText(double beat) {
    if (!std::isfinite(beat)) return QStringLiteral("0");
    // Hundredths are enough for a name: 7.8349 becomes 7.83.
    const double b = std::round(beat * 100) / 100;
    return shortestDecimal(b == 0 ? 0.0 : b);  // no "-0"
}

// Rounds down to whole minutes, with a minimum of one: 45 s gives "1min", 3,600 s "1h" and 5,400 s
// "1h30m". The clamp keeps the integer conversion in range.
QString lengthText(double seconds) {
    const double whole = std::isfinite(seconds) ? std::trunc(std::clamp(seconds, -1e12, 1e12)) : 0;
    const auto s = std::int64_t(whole);
    if (s < 3600) return QString::number(std::max<std::int64_t>(s / 60, 1)) + QStringLiteral("min");
    QString text = QString::number(s / 3600) + QStringLiteral("h");
    if (s % 3600 >= 60) text += QString::number((s % 3600) / 60) + QStringLiteral("m");
    return text;
}

QString joined(const std::set<std::string>& names) {
    QStringList parts;
    for (const std::string& name : names) parts << QString::fromStdString(name);  // a set is sorted
    return parts.join(QLatin1Char('+'));
}

}  // namespace

AudioExportResult AudioExporter::run(const Config& config, const std::function<void(double)>& onProgress) {
    // Refused before anything is built or rendered: the WAV size fields are 32 bits.
    const auto frames = std::uint64_t(SessionRenderer::framesFor(config.seconds));
    if (config.format == AudioFormat::wav && frames > wav::maxFrames) {
        return AudioExportResult::failure(AudioFileWriter::wavTooLongMessage());
    }
    SessionRenderer renderer(config.session, config.seconds, true);
    QString error;
    auto writer = AudioFileWriter::open(config.url, config.format, error);
    if (!writer) return AudioExportResult::failure(error);

    int lastStep = -1;
    bool cancelled = false;
    while (auto block = renderer.next(blockFrames)) {
        // Checked after rendering and before writing, so a cancel waits for at most the block in
        // hand: 16,384 frames, about 0.37 s of audio.
        if (isCancelled(config)) {
            cancelled = true;
            break;
        }
        if (!writer->write(block->left.data(), block->right.data(), block->frames(), error)) {
            return AudioExportResult::failure(error);  // the writer discards its unfinished file
        }
        const double fraction = double(renderer.rendered()) / double(renderer.totalFrames());
        // 200 steps make 0.5 % each; a block that stays within the same step reports nothing.
        const int step = int(fraction * 200);
        if (step != lastStep) {
            lastStep = step;
            if (onProgress) onProgress(fraction);
        }
    }
    // Asked once more because a cancel may arrive after the last block, and finish() would replace
    // the destination.
    if (cancelled || isCancelled(config)) return AudioExportResult::failure(AudioExportResult::cancelledMessage());
    // The renderer also returns no block when it stops early, so the count tells a complete
    // session from a short one.
    if (renderer.rendered() < renderer.totalFrames()) {
        return AudioExportResult::failure(QStringLiteral("not enough memory to render the session"));
    }
    if (!writer->finish(error)) return AudioExportResult::failure(error);
    return AudioExportResult::success(config.url);
}

void AudioExporter::exportAudio(Config config, MainQueue& queue, QObject* context,
                                std::function<void(double)> onProgress,
                                std::function<void(const AudioExportResult&)> onComplete) {
    QThreadPool::globalInstance()->start([config = std::move(config), main = MainPoster(context, queue),
                                          onProgress = std::move(onProgress), onComplete = std::move(onComplete)] {
        auto report = [&](double fraction) {
            if (onProgress) main.post([onProgress, fraction] { onProgress(fraction); });
        };
        AudioExportResult result;
        // An exception must not leave the pool's thread. Both handlers turn it into a failure, so
        // the completion is still posted.
        try {
            result = run(config, report);
        } catch (const std::exception& e) {
            result = AudioExportResult::failure(QString::fromUtf8(e.what()));
        } catch (...) {
            result = AudioExportResult::failure(QStringLiteral("the export stopped unexpectedly"));
        }
        main.post([onComplete, result] {
            if (onComplete) onComplete(result);
        });
    });
}

// After the fixed prefix, a 6 Hz binaural session with wind, no layers and 1,800 s as AAC reads
// "theta-6hz-wind-30min.m4a". An empty ambience set is written as "none", while empty layers and
// the binaural mode are left out.
QString AudioExporter::filename(const BinauralConfig& config, double seconds, AudioFormat format) {
    QString name = QStringLiteral("Nimbrelune-") + Bands::forFreq(config.beatFreq).key + QLatin1Char('-') +
                   beatText(config.beatFreq) + QStringLiteral("hz");
    if (config.mode == ToneMode::isochronic) name += QStringLiteral("-isochronic");
    name += QLatin1Char('-') + (config.ambiences.empty() ? QStringLiteral("none") : joined(config.ambiences));
    if (!config.layers.empty()) name += QLatin1Char('-') + joined(config.layers);
    name += QLatin1Char('-') + lengthText(seconds) + QLatin1Char('.') + fileExtension(format);
    return name;
}

}  // namespace nb
