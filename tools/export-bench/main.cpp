// export-bench: how much the scene exporter's pipeline costs over its parts. Exports a scene (at
// 1280 × 720 unless told), 30 fps, 300 frames (libx264 preset medium), then, in the same run, renders the
// same frames without encoding (written raw to a RAM folder) and has the ffmpeg command encode those raw
// BGRA frames with the same preset, rate control, threads and colour conversion (bilinear, as the writer's:
// the same yuv420p pictures reach libx264 byte for byte). The export overlaps its stages, so it should run nearly
// as fast as the slower of the two: prints the frames per second of each and export / min(render, ffmpeg),
// then T_export / (T_render + T_ffmpeg) and the CPU seconds of each, without and with the soundtrack (the
// session rendered too, and AAC at 192 kbit/s): the median of three rounds (--rounds), after an untimed
// warm-up, with every round's ratio and the machine's load average beside it. On a machine whose cores are
// all busy the parts cannot run side by side, and the export takes as long as their CPU time together:
// the ratio is then near CPU ffmpeg / (CPU render + CPU ffmpeg), which is printed too.
// Then the seconds per frame of each cinematic scene at 640 × 360 with supersampling 2, and of the liquid
// renderer.
//
// With --command PROGRAM it compares the export as a whole command instead, start-up included:
// `PROGRAM --export out.mp4 --seconds S --fps 30 --width W --height H --scene NAME` (5 s unless told) against
// the same ffmpeg command fed the command's own frames (fade from black and to black included), drawn as the
// export draws them: each started as a process, in turn, --rounds times after a warm-up pair.
//
//   export-bench [--scene NAME] [--frames N] [--size WIDTHxHEIGHT] [--rounds N] [--ram DIR]
//                [--command PROGRAM [--seconds S]]

#include "export/CinematicRenderer.h"
#include "export/Exporter.h"
#include "export/LiquidRenderer.h"
#include "export/VideoWriter.h"
#include "platform/GpuContext.h"
#include "platform/GpuReadback.h"
#include "platform/GpuTarget.h"
#include "platform/MainQueue.h"
#include "scenes/SceneExecutor.h"
#include "scenes/SceneShaders.h"
#include "scenes/catalogue/SceneLibrary.h"
#include "sound/SessionRenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <sys/resource.h>
#include <sys/time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <optional>

using namespace nb;

namespace {

int benchWidth = 1280, benchHeight = 720;  // from --size, set once before the first round
constexpr int kFps = 30;

struct Cost {
    double wall = 0;
    double cpu = 0;  // user + system seconds of this process, or of the child processes
};

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

double cpuNow(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

template <typename Work>
Cost measure(int who, Work work) {
    const double cpu = cpuNow(who);
    const auto start = std::chrono::steady_clock::now();
    if (!work()) return {-1, -1};
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), cpuNow(who) - cpu};
}

Exporter::Config benchConfig(const QString& path, int scene, int frames, bool withAudio) {
    Exporter::Config c;
    c.url = path;
    c.seconds = double(frames) / kFps;
    c.fps = kFps;
    c.width = benchWidth;
    c.height = benchHeight;
    c.scenes = {scene};
    c.startFade = 0;  // every frame is the one scene at full alpha, as the raw render draws it
    c.endFade = 0;
    if (withAudio) {
        BinauralConfig session;
        session.ambiences = {"rain"};
        c.audio = session;
    }
    return c;
}

// The export's frame loop only: from the end of its set-up (the call returns) to its completion.
std::optional<Cost> timeExport(const Exporter::Config& config) {
    bool done = false, ok = false;
    double cpu = 0;
    std::chrono::steady_clock::time_point start;
    auto finished = [&](const ExportResult& result) {
        ok = result.ok();
        if (!ok) std::fprintf(stderr, "export failed: %s\n", qPrintable(result.error->description()));
        done = true;
    };
    Exporter::exportVideo(config, MainQueue::shared(), nullptr, nullptr, finished);
    start = std::chrono::steady_clock::now();
    cpu = cpuNow(RUSAGE_SELF);
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!ok) return std::nullopt;
    return Cost{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                cpuNow(RUSAGE_SELF) - cpu};
}

// The export's frames of `config`, drawn as it draws them and read back, appended raw (BGRA, bottom row
// first) to `rawPath`.
bool renderRaw(const Exporter::Config& config, const QString& rawPath) {
    QString error;
    gpu::ShareGroup* group = gpu::ShareGroup::instance(&error);
    if (!group || !group->makeCurrent()) return std::fprintf(stderr, "no GPU: %s\n", qPrintable(error)), false;
    const ScenePipelines* pipelines = ScenePipelines::shared({});
    auto target = gpu::RenderTarget::create(config.width, config.height, gpu::RenderTarget::Format::RGBA8, &error);
    auto ring = gpu::ReadbackRing::create(config.width, config.height, 3, &error);
    QFile raw(rawPath);
    if (!pipelines || !target || !ring || !raw.open(QIODevice::WriteOnly)) {
        return std::fprintf(stderr, "cannot render: %s\n", qPrintable(error)), false;
    }
    std::vector<std::uint8_t> pixels(ring->frameBytes());
    auto collect = [&] {
        return ring->collect(pixels.data(), &error) &&
               raw.write(reinterpret_cast<const char*>(pixels.data()), qint64(pixels.size())) == qint64(pixels.size());
    };
    const SceneExecutor executor(*pipelines);
    for (std::int64_t i = 0; i < Exporter::totalFrames(config); ++i) {
        if (ring->full() && !collect()) return false;
        executor.draw(Exporter::framePlan(config, i), target->ref());
        if (!ring->start(target->ref(), &error)) return false;
    }
    while (!ring->empty())
        if (!collect()) return false;
    return true;
}

bool renderSoundtrack(double length, const QString& rawPath) {
    BinauralConfig session;
    session.ambiences = {"rain"};
    SessionRenderer renderer(session, length, true);
    QFile raw(rawPath);
    if (!raw.open(QIODevice::WriteOnly)) return false;
    std::vector<float> interleaved;
    while (auto block = renderer.next(Exporter::audioChunkFrames)) {
        interleaved.resize(std::size_t(block->frames()) * 2);
        for (std::int64_t i = 0; i < block->frames(); ++i) {
            interleaved[std::size_t(i) * 2] = block->left[std::size_t(i)];
            interleaved[std::size_t(i) * 2 + 1] = block->right[std::size_t(i)];
        }
        raw.write(reinterpret_cast<const char*>(interleaved.data()), qint64(interleaved.size() * sizeof(float)));
    }
    return true;
}

bool ffmpegEncode(const QString& video, const std::optional<QString>& audio, std::int64_t bitRate, const QString& out) {
    QStringList args = {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s",
                        QStringLiteral("%1x%2").arg(benchWidth).arg(benchHeight), "-r", QString::number(kFps), "-i", video};
    if (audio) args << QStringList{"-f", "f32le", "-ar", "44100", "-ac", "2", "-i", *audio};
    args << QStringList{"-vf", "vflip", "-sws_flags", "bilinear", "-c:v", "libx264", "-preset", "medium", "-b:v", QString::number(bitRate),
                        "-maxrate", QString::number(VideoWriter::peakBitRate(bitRate)),
                        "-bufsize", QString::number(VideoWriter::bufferBits(bitRate)), "-nal-hrd", "cbr",
                        "-pix_fmt", "yuv420p"};
    if (audio) args << QStringList{"-c:a", "aac", "-b:a", "192k"};
    args << out;
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed (is it installed?)\n");
        return false;
    }
    return true;
}

// The one-minute load average (runnable threads of the whole machine).
double loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readLine().split(' ').value(0).toDouble() : 0;
}

// The export as a whole command, start-up included (`program --export`, as a user runs it), against the
// ffmpeg command encoding the same frames (the command's own: fade from black and to black) drawn ahead into
// RAM: both started as processes, in turn, `rounds` times. Prints each pair with the load, then the medians.
int compareWholeCommand(const QString& program, const QString& sceneName, int scene, double seconds, int rounds,
                        const QDir& folder) {
    Exporter::Config config = benchConfig(folder.filePath(QStringLiteral("command.mp4")), scene, 1, false);
    config.seconds = seconds;
    config.startFade = 1;  // as the command exports
    config.endFade = 1;
    const QString rawVideo = folder.filePath(QStringLiteral("command.bgra"));
    if (!renderRaw(config, rawVideo)) return 1;
    const QStringList args = {QStringLiteral("--export"), config.url, QStringLiteral("--seconds"), QString::number(seconds),
                              QStringLiteral("--fps"), QString::number(kFps), QStringLiteral("--width"),
                              QString::number(benchWidth), QStringLiteral("--height"), QString::number(benchHeight),
                              QStringLiteral("--scene"), sceneName};
    auto runExport = [&] {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, args);
        return child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    };
    std::printf("the whole command: %s --export, %.1f s, against ffmpeg on its %lld frames\n", qPrintable(program), seconds,
                (long long)Exporter::totalFrames(config));
    std::vector<Cost> exports, encodes;
    for (int round = 0; round <= rounds; ++round) {  // round 0 warms both up, untimed
        const Cost exported = measure(RUSAGE_CHILDREN, runExport);
        const Cost encoded = measure(RUSAGE_CHILDREN, [&] {
            return ffmpegEncode(rawVideo, std::nullopt, Exporter::bitRate(config), folder.filePath(QStringLiteral("ffmpeg.mp4")));
        });
        if (exported.wall < 0 || encoded.wall < 0) return std::fprintf(stderr, "a command failed\n"), 1;
        if (round == 0) continue;
        exports.push_back(exported);
        encodes.push_back(encoded);
        std::printf("  round %d: export %.2f s (CPU %.1f s), ffmpeg %.2f s (CPU %.1f s), ffmpeg / export %.3f (load %.0f)\n",
                    round, exported.wall, exported.cpu, encoded.wall, encoded.cpu, encoded.wall / exported.wall, loadAverage());
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    auto each = [&](const std::vector<Cost>& costs, double Cost::*field) {
        std::vector<double> values;
        for (const Cost& c : costs) values.push_back(c.*field);
        return values;
    };
    // The ratio is taken pair by pair (a pair runs at one moment's load), then its median.
    std::vector<double> wallRatios, cpuRatios;
    for (std::size_t i = 0; i < exports.size(); ++i) {
        wallRatios.push_back(encodes[i].wall / exports[i].wall);
        cpuRatios.push_back(encodes[i].cpu / exports[i].cpu);
    }
    std::printf("median of %d: export %.2f s (CPU %.1f s), ffmpeg %.2f s (CPU %.1f s); ffmpeg / export: wall %.3f, CPU %.3f\n",
                rounds, median(each(exports, &Cost::wall)), median(each(exports, &Cost::cpu)), median(each(encodes, &Cost::wall)),
                median(each(encodes, &Cost::cpu)), median(wallRatios), median(cpuRatios));
    return 0;
}

// The export's speed against the slower of its parts, each in frames per second.
double overlapRatio(const Cost& exported, const Cost& render, const Cost& ffmpeg) {
    return std::max(render.wall, ffmpeg.wall) / exported.wall;
}

void report(const char* label, const Cost& exported, const Cost& render, const Cost& ffmpeg, int frames) {
    const double serial = render.wall + ffmpeg.wall;
    std::printf("%s\n", label);
    std::printf("  export %.1f fps, render alone %.1f fps, ffmpeg from a pipe %.1f fps\n", frames / exported.wall,
                frames / render.wall, frames / ffmpeg.wall);
    std::printf("  export / min(render, ffmpeg) = %.3f\n", overlapRatio(exported, render, ffmpeg));
    std::printf("  T_export %.2f s, CPU %.1f s\n", exported.wall, exported.cpu);
    std::printf("  T_render %.2f s, CPU %.1f s;  T_ffmpeg %.2f s, CPU %.1f s\n", render.wall, render.cpu, ffmpeg.wall,
                ffmpeg.cpu);
    std::printf("  T_export / (T_render + T_ffmpeg) = %.3f\n", exported.wall / serial);
    std::printf("  CPU export / (render + ffmpeg)    = %.3f\n", exported.cpu / (render.cpu + ffmpeg.cpu));
    std::printf("  bound with every core busy: CPU ffmpeg / (CPU render + CPU ffmpeg) = %.3f\n",
                ffmpeg.cpu / (render.cpu + ffmpeg.cpu));
}

// Wall seconds per frame: the mean of `count` frames after one that warms the driver up.
template <typename Frame>
double secondsPerFrame(int count, Frame&& frame) {
    frame(0);
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= count; ++i) frame(i);
    return timer.nsecsElapsed() / 1e9 / count;
}

// The cinematic scenes at 640 × 360 with supersampling 2, and the liquid renderer (one simulation step and
// one frame presented and read back) at 640 × 360 and 1920 × 1080.
bool reportOfflineRenderers() {
    for (const CinematicScene& scene : CinematicLibrary::scenes()) {
        auto renderer = CinematicRenderer::create(scene, 640, 360, 2);
        if (!renderer) return false;
        QString error;
        const double s = secondsPerFrame(5, [&](int k) { renderer->renderFrame(float(k) / kFps, &error); });
        std::printf("cinematic \"%s\" 640x360, supersampling 2: %.3f s per frame\n", qPrintable(scene.name), s);
    }
    for (const auto& [w, h] : {std::pair{640, 360}, std::pair{1920, 1080}}) {
        const auto [simW, simH] = liquidSimulationSize(w, h);
        auto sim = LiquidSimulation::create(LiquidLibrary::scenes().front(), simW, simH);
        QString error;
        auto frame = sim ? gpu::RenderTarget::create(w, h, gpu::RenderTarget::Format::RGBA8, &error) : nullptr;
        if (!frame) return false;
        const double s = secondsPerFrame(30, [&](int) {
            sim->step();
            sim->present(1, *frame);
            offline::readFrame(*frame, &error);
        });
        std::printf("liquid \"%s\" %dx%d (simulated at %dx%d): %.4f s per frame\n",
                    qPrintable(LiquidLibrary::scenes().front().name), w, h, simW, simH, s);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it is measured, also into a file
    const QStringList args = app.arguments();
    auto option = [&](const char* flag, const QString& fallback) {
        const int at = int(args.indexOf(QLatin1String(flag)));
        return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
    };
    const QString sceneName = option("--scene", QStringLiteral("Lofi Dusk"));
    const int frames = option("--frames", QStringLiteral("300")).toInt();
    const int rounds = option("--rounds", QStringLiteral("3")).toInt();
    const QString ram = option("--ram", QStringLiteral("/dev/shm"));
    const QStringList size = option("--size", QStringLiteral("1280x720")).split(QLatin1Char('x'));
    benchWidth = size.size() == 2 ? size[0].toInt() : 0;
    benchHeight = size.size() == 2 ? size[1].toInt() : 0;
    int scene = -1;
    for (int i = 0; i < catalogue::sceneCount; ++i)
        if (SceneLibrary::scenes()[std::size_t(i)].name.compare(sceneName, Qt::CaseInsensitive) == 0) scene = i;
    const auto badSide = [](int side) { return side < 2 || side % 2 != 0 || side > 8192; };
    if (scene < 0 || frames < 1 || rounds < 1 || rounds > 100 || badSide(benchWidth) || badSide(benchHeight)) {
        std::fprintf(stderr, "usage: export-bench [--scene NAME] [--frames N] [--size WIDTHxHEIGHT] [--rounds N] [--ram DIR]"
                             " [--command PROGRAM [--seconds S]]\n");
        return 2;
    }
    QDir folder(ram + QStringLiteral("/export-bench-%1").arg(QCoreApplication::applicationPid()));
    if (!folder.mkpath(QStringLiteral("."))) return std::fprintf(stderr, "cannot use %s\n", qPrintable(ram)), 1;
    if (const QString program = option("--command", {}); !program.isEmpty()) {
        const int status = compareWholeCommand(program, sceneName, scene, option("--seconds", QStringLiteral("5")).toDouble(),
                                               rounds, folder);
        folder.removeRecursively();
        return status;
    }
    const QString rawVideo = folder.filePath(QStringLiteral("frames.bgra")), rawAudio = folder.filePath(QStringLiteral("sound.f32"));
    std::printf("scene \"%s\", %dx%d @ %d fps, %d frames, libx264 preset medium, %lld bit/s\n", qPrintable(sceneName),
                benchWidth, benchHeight, kFps, frames,
                (long long)Exporter::bitRate(benchConfig({}, scene, frames, false)));

    // A short round first, untimed: the driver compiles each shader on its first draw, and both ways
    // should start from the same warm state.
    timeExport(benchConfig(folder.filePath(QStringLiteral("warm.mp4")), scene, 30, true));
    renderRaw(benchConfig({}, scene, 30, false), rawVideo);

    int status = 0;
    for (const bool withAudio : {false, true}) {
        // Rounds alternate the three measurements; the median round (by export / min(render, ffmpeg)) is
        // reported.
        struct Round {
            std::array<Cost, 3> costs;
            double load;  // at its end
        };
        std::vector<Round> done;
        for (int round = 0; round < rounds && status == 0; ++round) {
            const Exporter::Config config =
                benchConfig(folder.filePath(QStringLiteral("export.mp4")), scene, frames, withAudio);
            const auto exported = timeExport(config);
            const Cost render = measure(RUSAGE_SELF, [&] {
                return renderRaw(config, rawVideo) && (!withAudio || renderSoundtrack(config.seconds, rawAudio));
            });
            const Cost ffmpeg = measure(RUSAGE_CHILDREN, [&] {
                return ffmpegEncode(rawVideo, withAudio ? std::optional(rawAudio) : std::nullopt,
                                    Exporter::bitRate(config), folder.filePath(QStringLiteral("ffmpeg.mp4")));
            });
            if (!exported || render.wall < 0 || ffmpeg.wall < 0) status = 1;
            else done.push_back({{*exported, render, ffmpeg}, loadAverage()});
        }
        if (status != 0) break;
        auto ratio = [](const Round& r) { return overlapRatio(r.costs[0], r.costs[1], r.costs[2]); };
        std::printf("%s; export / min(render, ffmpeg) of every round in order (load average):",
                    withAudio ? "with soundtrack" : "video only");
        for (const Round& r : done) std::printf(" %.3f (%.0f)", ratio(r), r.load);
        std::printf("\n");
        std::sort(done.begin(), done.end(), [&](const Round& a, const Round& b) { return ratio(a) < ratio(b); });
        const auto& median = done[done.size() / 2].costs;
        std::printf("%s, median of %d rounds (%.3f .. %.3f)\n", withAudio ? "with soundtrack" : "video only", rounds,
                    ratio(done.front()), ratio(done.back()));
        report(withAudio ? "with soundtrack (rain bed, AAC 192 kbit/s)" : "video only", median[0], median[1], median[2],
               frames);
    }
    if (!reportOfflineRenderers()) status = 1;
    folder.removeRecursively();
    return status;
}
