// sound-bench: what the sound sessions cost on this machine.
//   sound-bench [--seconds N] [--live-seconds N] [--block N] [--sox-runs N]
//
// Offline: three sessions rendered for N seconds (default 300) at 44,100 Hz stereo on this one thread,
// as the audio export renders them (blocks of 16,384 frames), in multiples of real time: the render alone
// (CPU time of the thread; building the sounds, which bakes their loops, is timed apart) and the whole
// export to a 16-bit WAV file, both from the same sound seed. Beside them, in the same run, sox generates
// the same length of a two-tone stereo 16-bit WAV file several times (default 5): the floor of any
// renderer, given as the median CPU time and the spread of the runs. Without sox the comparison is left
// out.
//
// Live: the playback callback with every sound on, pulled through the engine's manual-pull twin of the
// audio output in blocks of 512 frames (a typical device buffer), each render call timed; its CPU time is
// given as a share of the block's real-time budget (the block's length of audio).

#include "platform/MainQueue.h"
#include "sound/AudioExporter.h"
#include "sound/BinauralEngine.h"
#include "sound/LayerLibrary.h"
#include "sound/SessionRenderer.h"

#include <QFile>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kRate = 44100;
constexpr std::int64_t kExportBlock = nb::AudioExporter::blockFrames;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Timing {
    double cpu = 0, wall = 0;
};

template <typename Work>
Timing timed(Work&& work) {
    const double cpu0 = threadSeconds(), wall0 = wallSeconds();
    work();
    return {threadSeconds() - cpu0, wallSeconds() - wall0};
}

double factor(double audioSeconds, double cost) { return cost > 0 ? audioSeconds / cost : INFINITY; }

struct Session {
    const char* label;
    nb::BinauralConfig config;
};

std::vector<Session> offlineSessions() {
    nb::BinauralConfig plain;  // binaural 178.75 / 181.25 Hz, no sounds
    nb::BinauralConfig full;
    full.ambiences = {"rain", "wind"};
    full.layers = {"gong"};
    nb::BinauralConfig tanpura;  // the drone alone, as "--tanpura-wav" renders it
    tanpura.beatFreq = 10;
    tanpura.carrier = 200;
    tanpura.beatVol = 0;
    tanpura.layers = {"tanpura"};
    return {{"binaural, no sounds", plain},
            {"binaural + rain + wind + gong", full},
            {"tanpura alone", tanpura}};
}

struct OfflineResult {
    Timing build, render, exportWav;
    bool exported = false;
};

// Render and export draw their sounds from the same seed, so both columns time the same audio.
constexpr std::uint64_t kSeed = 1;

OfflineResult measureOffline(const nb::BinauralConfig& config, double seconds, const QString& wavPath) {
    OfflineResult result;
    {
        nb::ScopedSoundSeed seed(kSeed);
        std::optional<nb::SessionRenderer> renderer;
        result.build = timed([&] { renderer.emplace(config, seconds, true); });
        result.render = timed([&] {
            while (renderer->next(kExportBlock)) {
            }
        });
    }
    nb::ScopedSoundSeed seed(kSeed);
    nb::AudioExporter::Config exportConfig;
    exportConfig.url = wavPath;
    exportConfig.session = config;
    exportConfig.seconds = seconds;
    exportConfig.format = nb::AudioFormat::wav;
    nb::AudioExportResult written;
    result.exportWav = timed([&] { written = nb::AudioExporter::run(exportConfig, nullptr); });
    result.exported = written.ok;
    if (!written.ok) std::fprintf(stderr, "export failed: %s\n", written.error.toUtf8().constData());
    return result;
}

// sox writing the same length of a two-tone stereo 16-bit WAV: nothing when sox is absent.
struct SoxResult {
    bool present = false;
    bool ok = false;
    Timing cost;  // cpu: the child's user and system time
    std::string problem;
};

SoxResult measureSox(double seconds, double leftHz, double rightHz, const std::string& path) {
    SoxResult result;
    const std::string length = std::to_string(seconds), left = std::to_string(leftHz), right = std::to_string(rightHz);
    std::vector<std::string> args = {"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth",
                                     length, "sine", left, "sine", right};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const double wall0 = wallSeconds();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "sox", nullptr, nullptr, argv.data(), environ);
    if (spawned == ENOENT) return result;  // not installed
    result.present = true;
    if (spawned != 0) {
        result.problem = std::string("could not start sox: ") + std::strerror(spawned);
        return result;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        result.problem = "lost track of sox";
        return result;
    }
    result.cost.wall = wallSeconds() - wall0;
    result.cost.cpu = double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) * 1e-6 +
                      double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) * 1e-6;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!result.ok) result.problem = "sox failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    return result;
}

// sox run `runs` times in a row: the median CPU time and the spread around it, so one unlucky run (a
// cold cache, a busy neighbour) does not decide the comparison.
struct SoxRuns {
    SoxResult last;  // present, ok and problem of the runs; its cost is the last run's
    std::vector<double> cpu;  // every successful run's CPU seconds, sorted
    double median() const {
        const std::size_t n = cpu.size();
        return n % 2 ? cpu[n / 2] : (cpu[n / 2 - 1] + cpu[n / 2]) / 2;
    }
};

SoxRuns measureSoxRuns(int runs, double seconds, double leftHz, double rightHz, const std::string& path) {
    SoxRuns result;
    for (int i = 0; i < runs; ++i) {
        result.last = measureSox(seconds, leftHz, rightHz, path);
        if (!result.last.ok) break;
        result.cpu.push_back(result.last.cost.cpu);
    }
    std::sort(result.cpu.begin(), result.cpu.end());
    return result;
}

// Every sound the generator has, at once: the live callback's worst case.
nb::BinauralConfig everySound() {
    nb::BinauralConfig c;
    for (const auto& [name, recipe] : nb::AmbienceLibrary::specs()) c.ambiences.insert(name);
    for (const std::string& name : nb::LayerLibrary::order()) c.layers.insert(name);
    c.metronome = true;
    std::vector<float> speech(std::size_t(kRate * 30));
    nb::Rand rng(7);
    for (float& s : speech) s = float(0.2 * rng.bipolar());
    c.narration = std::make_shared<nb::NarrationTrack>(std::move(speech), kRate, 0.92, 0.0);
    return c;
}

struct LiveResult {
    double build = 0;
    double mean = 0, p99 = 0, worst = 0;  // CPU seconds per block
    std::size_t blocks = 0;
};

LiveResult measureLive(double seconds, unsigned long block) {
    LiveResult result;
    nb::ScopedSoundSeed seed(2);
    nb::VirtualMainQueue queue;  // the session's timers never fire: time does not move
    auto output = std::make_unique<nb::ManualAudioOutput>();
    nb::ManualAudioOutput* pull = output.get();
    nb::BinauralEngine engine(std::move(output), queue);
    result.build = timed([&] { engine.play(everySound(), 3600); }).wall;

    std::vector<float> left(block), right(block);
    float* channels[2] = {left.data(), right.data()};
    std::vector<double> costs;
    const auto blocks = std::size_t(std::ceil(seconds * kRate / double(block)));
    costs.reserve(blocks);
    for (std::size_t i = 0; i < blocks; ++i) {
        const double t0 = threadSeconds();
        pull->pullInto(channels, 2, block);
        costs.push_back(threadSeconds() - t0);
    }
    engine.stop(true);
    result.blocks = costs.size();
    double sum = 0;
    for (double c : costs) sum += c;
    result.mean = sum / double(costs.size());
    std::sort(costs.begin(), costs.end());
    result.p99 = costs[std::min(costs.size() - 1, std::size_t(double(costs.size()) * 0.99))];
    result.worst = costs.back();
    return result;
}

std::optional<double> positiveOption(int argc, char** argv, const char* flag, double fallback, double most) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], flag) != 0) continue;
        char* end = nullptr;
        const double v = std::strtod(argv[i + 1], &end);
        if (end == argv[i + 1] || *end != '\0' || !std::isfinite(v) || v <= 0 || v > most) return std::nullopt;
        return v;
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const auto seconds = positiveOption(argc, argv, "--seconds", 300, 36000);
    const auto liveSeconds = positiveOption(argc, argv, "--live-seconds", 60, 36000);
    const auto block = positiveOption(argc, argv, "--block", 512, 65536);
    const auto soxRuns = positiveOption(argc, argv, "--sox-runs", 5, 100);
    if (!seconds || !liveSeconds || !block || !soxRuns) {
        std::fprintf(stderr, "usage: sound-bench [--seconds N] [--live-seconds N] [--block N] [--sox-runs N]\n");
        return 2;
    }
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "sound-bench: no temporary folder\n");
        return 1;
    }

    std::printf("Offline render: %.0f s of audio at 44,100 Hz stereo on one thread\n", *seconds);
    std::printf("(render: CPU time of the blocks alone; WAV export: the whole job, sounds built and a 16-bit\n"
                " file written; multiples of real time, higher is faster)\n\n");
    std::printf("  %-34s %9s %10s %12s %14s\n", "session", "build s", "render s", "render xRT", "WAV export xRT");
    double plainExport = 0, fullRender = 0;
    const auto sessions = offlineSessions();
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        const QString path = scratch.filePath(QStringLiteral("session-%1.wav").arg(i));
        const OfflineResult r = measureOffline(sessions[i].config, *seconds, path);
        QFile::remove(path);
        const double renderX = factor(*seconds, r.render.cpu);
        const double exportX = factor(*seconds, r.exportWav.cpu);
        if (i == 0) plainExport = exportX;
        if (i == 1) fullRender = renderX;
        std::printf("  %-34s %9.2f %10.3f %11.0f× %13.0f×%s\n", sessions[i].label, r.build.wall, r.render.cpu, renderX,
                    exportX, r.exported ? "" : "  (export failed)");
    }

    const double leftHz = sessions[0].config.carrier - sessions[0].config.beatFreq / 2;
    const double rightHz = sessions[0].config.carrier + sessions[0].config.beatFreq / 2;
    const std::string soxPath = scratch.filePath(QStringLiteral("sox.wav")).toStdString();
    const SoxRuns sox = measureSoxRuns(int(std::max(1.0, std::round(*soxRuns))), *seconds, leftHz, rightHz, soxPath);
    if (!sox.last.present) {
        std::printf("  %-34s sox is absent (not installed): no comparison\n", "sox, two tones");
    } else if (!sox.last.ok) {
        std::printf("  %-34s %s\n", "sox, two tones", sox.last.problem.c_str());
    } else {
        const double median = sox.median();
        std::printf("  %-34s %9s %10s %12s %13.0f×  (median of %zu runs: %.3f s CPU, spread %.3f–%.3f s, %.0f %%)\n",
                    "sox, two tones, 16-bit WAV", "-", "-", "-", factor(*seconds, median), sox.cpu.size(), median,
                    sox.cpu.front(), sox.cpu.back(), 100 * (sox.cpu.back() - sox.cpu.front()) / median);
    }
    std::printf("\n");
    if (sox.last.ok) {
        std::printf("  plain binaural export against sox's median: %.2f× sox's speed (target: at least 1×)\n",
                    plainExport / factor(*seconds, sox.median()));
    }
    std::printf("  two beds and a layer: %.0f× real time (target: at least 100× on one core)\n\n", fullRender);

    const auto frames = (unsigned long)(*block);
    const LiveResult live = measureLive(*liveSeconds, frames);
    const double budget = double(frames) / kRate;
    auto share = [&](double cpu) { return 100 * cpu / budget; };
    std::printf("Live playback callback, every sound on (%zu beds, %zu layers, metronome, narration):\n",
                nb::AmbienceLibrary::specs().size(), nb::LayerLibrary::order().size());
    std::printf("  %.0f s of audio in %zu blocks of %lu frames through the manual-pull output; sounds built in %.2f s\n",
                *liveSeconds, live.blocks, frames, live.build);
    std::printf("  budget %.2f ms per block; render CPU per block: mean %.3f ms (%.1f %%), 99th percentile %.3f ms "
                "(%.1f %%), worst %.3f ms (%.1f %%)\n",
                budget * 1e3, live.mean * 1e3, share(live.mean), live.p99 * 1e3, share(live.p99), live.worst * 1e3,
                share(live.worst));
    std::printf("  share of one core: %.1f %% (target: below 10 %%)\n", share(live.mean));
    return 0;
}
