/*
 * Renders sound without playing it, in two ways. The export command hands a session to the audio
 * exporter and turns an event loop until its completion has run. The drone command drives the
 * mixer directly into two memory buffers, times that one call, then measures the samples and
 * writes them as a WAV file. Both check their options before any rendering; figures go to standard
 * output, failures to standard error.
 */
#include "app/commands/SoundCommands.h"

#include "platform/MainQueue.h"
#include "platform/OutputFile.h"
#include "sound/AudioExporter.h"
#include "sound/SessionDSP.h"
#include "sound/WavFormat.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

#include <locale.h>

#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>

namespace nb {
namespace {

constexpr double kRate = 44100;

// Flushed on each call, so that these lines keep their order with those of printErr even when
// standard output is a pipe or a file and would be buffered in blocks.
void printOut(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void printErr(const QString& text) {
    std::fputs(text.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

// printf with the C conventions whatever the user's locale (Qt adopts the environment's locale, which
// may write a decimal comma).
QString cFormat(const char* format, ...) {
    // Created once and kept for the life of the process. uselocale changes the calling thread
    // only, and the previous locale must be put back before returning, or later formatting on this
    // thread would use the C conventions.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const locale_t previous = uselocale(cLocale);
    char text[512];
    va_list args;
    va_start(args, format);
    // Text beyond 511 bytes is cut off, not overrun.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    uselocale(previous);
    return QString::fromUtf8(text);
}

// One sample is the shortest render that is not empty.
const ValueRange& exportSeconds() {
    static const ValueRange range{1 / kRate, maxExportSeconds,
                             QStringLiteral("give a length from one sample (1/44100 s) to %1 s").arg(maxExportSeconds)};
    return range;
}

// Has no practical upper bound: a length too great for a WAV file is refused later by
// runTanpuraWav as a failed job (1), not as a usage error (2).
const ValueRange& tanpuraSeconds() {
    static const ValueRange range{1 / kRate, std::numeric_limits<double>::max(),
                             QStringLiteral("give a length of one sample (1/44100 s) or more")};
    return range;
}

// Both channels must have the same length: the size of `left` sets the frame count in the header
// and the number of samples read from `right`. On false, `error` holds the reason.
bool writeWav(const QString& path, const std::vector<float>& left, const std::vector<float>& right, QString& error) {
    wav::Bytes bytes = wav::header(left.size());
    wav::appendFrames(bytes, left.data(), right.data(), left.size());
    auto file = OutputFile::create(path, error);  // named only when complete
    if (!file) return false;
    // A short write counts as a failure, and commit() is then not reached.
    if (file->write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size()) &&
        file->commit()) {
        return true;
    }
    error = file->failure();
    return false;
}

}  // namespace

QString exportAudioUsage() {
    return QStringLiteral(
        "usage: --export-audio <out.m4a|out.wav> [--seconds N --beat N --carrier N --amb name "
        "--layers a,b]");
}

QString tanpuraWavUsage() { return QStringLiteral("usage: --tanpura-wav [out.wav|none] [--seconds N --baseline]"); }

int runExportAudio(const QStringList& args) {
    QString problem;
    const auto path = outputPath(args, QStringLiteral("--export-audio"), &problem);
    if (!path) return usageError(exportAudioUsage(), problem);
    // The suffix is compared in lower case, so "take.WAV" gives a WAV file; any other suffix, or
    // none, gives AAC.
    const AudioFormat format =
        QFileInfo(*path).suffix().toLower() == QLatin1String("wav") ? AudioFormat::wav : AudioFormat::aac;
    // A WAV file longer than its size fields allow is the export's to refuse, with its own message.
    const auto seconds = decimalOption(args, "--seconds", 30, exportSeconds(), &problem);
    if (!seconds) return usageError(exportAudioUsage(), problem);
    // audioConfigFromCLI below has no way to report a problem, so unusable session values have to
    // be refused here.
    if (!sessionOptionsUsable(args, &problem)) return usageError(exportAudioUsage(), problem);

    AudioExporter::Config config;
    config.url = QFileInfo(*path).absoluteFilePath();
    config.session = audioConfigFromCLI(args);
    config.seconds = *seconds;
    config.format = format;

    // The event loop needs an application object; this variable keeps it until after the loop is
    // gone.
    auto app = ensureApplication();
    // `finished`, not the end of exec(), decides when to stop waiting: a completion that ran
    // before exec() would have its quit() lost, and an exec() ended by something else is entered
    // again. The completion writes to these locals by reference, so the function must not return
    // before it has run.
    bool finished = false, succeeded = false;
    QEventLoop loop;
    AudioExporter::exportAudio(config, MainQueue::shared(), nullptr, nullptr, [&](const AudioExportResult& result) {
        if (result.ok) {
            printErr(QStringLiteral("✓ wrote ") + result.path + QLatin1Char('\n'));
            succeeded = true;
        } else {
            printErr(QStringLiteral("✗ ") + result.error + QLatin1Char('\n'));
        }
        finished = true;
        loop.quit();
    });
    while (!finished) loop.exec();  // turns the main loop until the completion has run
    return succeeded ? 0 : 1;
}

// Renders and times first; the path "none" stops there with 0. Otherwise the samples are measured
// and the file is written, and the result is 1 when writing failed, the level clipped or a sample
// was not finite. A clipped render therefore still leaves its file behind.
int runTanpuraWav(const QStringList& args) {
    // Without a path (the command argument last) the drone goes to "tanpura.wav"; an empty one is no path.
    QString problem;
    const auto given = outputPath(args, QStringLiteral("--tanpura-wav"), &problem);
    const bool last = args.indexOf(QStringLiteral("--tanpura-wav")) == args.size() - 1;
    if (!given && !last) return usageError(tanpuraWavUsage(), problem);
    const QString path = given.value_or(QStringLiteral("tanpura.wav"));
    const auto seconds = decimalOption(args, "--seconds", 40, tanpuraSeconds(), &problem);
    if (!seconds) return usageError(tanpuraWavUsage(), problem);
    // Compared as seconds, before the conversion to a frame count: a huge length would overflow
    // the integer and the buffers.
    if (*seconds > double(wav::maxFrames) / kRate) {
        printErr(QStringLiteral("✗ ") + AudioFileWriter::wavTooLongMessage() + QLatin1Char('\n'));
        return 1;
    }
    const bool baseline = hasFlag(args, QStringLiteral("--baseline"));

    BinauralConfig session;
    session.beatFreq = 10;
    session.carrier = 200;
    // With --baseline the layers stay at the configuration's default, which gives a timing to hold
    // against the drone's.
    if (!baseline) session.layers = {"tanpura"};
    session.beatVol = 0;
    session.ambVol = 0.27;
    SessionDSP dsp(session, kRate);
    dsp.beginFadeIn(0.05);

    // 40 s give 1,764,000 frames, and at two floats a frame about 14 MB. Lengths up to the WAV
    // limit get this far, so running out of memory is caught and reported.
    const auto frames = std::int64_t(*seconds * kRate);
    std::vector<float> left, right;
    try {
        left.assign(std::size_t(frames), 0.0f);
        right.assign(std::size_t(frames), 0.0f);
    } catch (const std::bad_alloc&) {
        printErr(QStringLiteral("✗ not enough memory for %1 s of audio\n").arg(*seconds));
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    dsp.render(frames, left.data(), right.data());
    // The lower bound keeps the divisions below from dividing by zero when the clock shows no time
    // passed. 40 s rendered in 0.1 s print as 0.250% and 400× faster.
    const double cpu = std::max(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1e-9);
    printOut(cFormat("pure DSP render: %.0fs audio in %.3fs CPU  →  %.3f%% of one core realtime (%.0f× faster)\n",
                     *seconds, cpu, cpu / *seconds * 100, *seconds / cpu));
    if (path == QLatin1String("none")) return 0;

    double peak = 0, sum = 0;
    bool nonFinite = false;
    // Level and similarity are taken from the left channel only. A sample that is not finite is
    // left out of the sums, since one NaN would spoil the whole RMS, but it still turns the exit
    // code to 1.
    for (float s : left) {
        if (!std::isfinite(s)) {
            nonFinite = true;
            continue;
        }
        peak = std::max(peak, double(std::fabs(s)));
        sum += double(s) * s;
    }
    QString writeError;
    const bool written = writeWav(path, left, right, writeError);

    const double rms = frames > 0 ? std::sqrt(sum / double(frames)) : 0;
    const bool clip = peak > 0.999;
    auto word = [](bool yes) { return yes ? "YES" : "no"; };
    printOut(cFormat("tanpura: %.0fs  peak=%.3f  rms=%.4f  clip=%s  nan=%s\n", *seconds, peak, rms, word(clip),
                     word(nonFinite)));
    // Ten seconds at 44,100 samples a second. The offsets below are 10, 12, 20 and 30 s in
    // samples; the last window ends at 1,764,000, exactly the end of the default 40 s render, so a
    // shorter one does not hold it in full.
    constexpr std::int64_t window = 441000;
    auto similarity = [&](std::int64_t b) { return ncc(0, b, window, frames, left); };
    printOut(
        cFormat("self-similarity NCC(0–10s vs …):  @10s=%.3f  @12s(old loop point)=%.3f  @20s=%.3f  "
                "@30s=%.3f\n",
                similarity(441000), similarity(529200), similarity(882000), similarity(1323000)));
    // Reported only now, so that the figures are printed even when the file could not be written.
    if (!written) {
        printErr(QStringLiteral("✗ ") + writeError + QLatin1Char('\n'));
        return 1;
    }
    printOut(QStringLiteral("(1.0 = identical/looping; low = non-repeating.  → ") + path + QStringLiteral(")\n"));
    return clip || nonFinite ? 1 : 0;
}

}  // namespace nb
