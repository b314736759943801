// scene-bench: what a scene renderer costs on this machine.
//   scene-bench [--frames N] [--size WxH] [--scenes LIST] [--only-creation]
// Measures the creation of one renderer and its first frame (Lofi Dusk at 1920 x 1080: the library of its
// pack compiled and its program linked) twice: cold, in a child process with an empty driver shader cache
// (MESA_SHADER_CACHE_DIR pointed at a fresh folder), and warm, in a second child reusing that cache. Then, in this process, the per-frame cost of each scene (default 1440 x 810, a
// few frames each on a clock that moves 1/15 s a frame, timed to glFinish): wall and core milliseconds, and the least core milliseconds of one
// frame. A quest scene is timed in its poster view and again with a quest shown (word 3 set, nobody on the
// path), which draws its full program. LIST picks scenes: "40,95-124". Prints a table.
//   scene-bench --creation-only   (internal: one creation, prints "creation SECONDS FIRST-FRAME-SECONDS")

#include "platform/GpuContext.h"
#include "platform/GpuTarget.h"
#include "scenes/SceneRenderer.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <numeric>
#include <optional>
#include <cstdio>
#include <vector>

namespace {

int creationOnly() {
    QElapsedTimer timer;
    timer.start();
    auto renderer = nb::SceneRenderer::create();
    const double seconds = timer.nsecsElapsed() / 1e9;
    QString error;
    auto target = nb::gpu::RenderTarget::create(1920, 1080, nb::gpu::RenderTarget::Format::RGBA8, &error);
    if (!renderer || !target) {
        std::fprintf(stderr, "scene-bench: no renderer %s\n", qPrintable(error));
        return 1;
    }
    renderer->setAutoCycle(false);
    renderer->setSceneIndex(0);
    renderer->draw(target->ref());
    nb::gpu::finish();
    std::printf("creation %.4f %.4f\n", seconds, timer.nsecsElapsed() / 1e9);
    return 0;
}

// "40,95-124" as scene indices; nothing when a part is not an index or a range within the catalogue.
std::optional<std::vector<int>> parseSceneList(const QString& text) {
    std::vector<int> scenes;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        bool okA = false, okB = false;
        const int a = ends[0].toInt(&okA);
        const int b = ends.size() == 2 ? ends[1].toInt(&okB) : a;
        if (!okA || (ends.size() == 2 && !okB) || ends.size() > 2 || a < 0 || b < a ||
            b >= nb::catalogue::sceneCount)
            return std::nullopt;
        for (int s = a; s <= b; ++s) scenes.push_back(s);
    }
    return scenes;
}

// CPU time of this process on every core, in milliseconds (a software rasteriser draws on worker threads of
// the process, so this is what a frame costs the machine, whatever else runs beside it).
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The first frame's milliseconds; of `frames` more, the mean in milliseconds and core-milliseconds, and the
// least core-milliseconds one of them took (the figure other load on the machine disturbs least).
struct FrameCost {
    double first = 0, steady = 0, steadyCore = 0, bestCore = 0;
};

// The renderers' clock: it moves on by one frame of the wallpaper's 15 per second before each draw, so a run
// draws the same frames whatever the machine's speed (a scene's slow layer, drawn once in 10 s of the clock,
// costs its share within 150 frames).
double benchClock = 0;
void nextFrame(nb::SceneRenderer& renderer, const nb::gpu::FramebufferRef& target) {
    benchClock += 1.0 / 15;
    renderer.draw(target);
}

FrameCost timeFrames(nb::SceneRenderer& renderer, const nb::gpu::FramebufferRef& target, int frames) {
    QElapsedTimer timer;
    timer.start();
    nextFrame(renderer, target);
    nb::gpu::finish();
    FrameCost cost;
    cost.first = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const double cpu0 = processCpuMs();
    cost.bestCore = 1e300;
    for (int f = 0; f < frames; ++f) {
        const double before = processCpuMs();
        nextFrame(renderer, target);
        nb::gpu::finish();
        cost.bestCore = std::min(cost.bestCore, processCpuMs() - before);
    }
    cost.steady = timer.nsecsElapsed() / 1e6 / frames;
    cost.steadyCore = (processCpuMs() - cpu0) / frames;
    return cost;
}

bool measureCreation(const QString& self, const QString& cacheDir, double* seconds, double* firstFrame) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MESA_SHADER_CACHE_DIR"), cacheDir);
    env.insert(QStringLiteral("MESA_SHADER_CACHE_DISABLE"), QStringLiteral("false"));
    env.insert(QStringLiteral("MESA_GLSL_CACHE_DISABLE"), QStringLiteral("false"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {QStringLiteral("--creation-only")});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) return false;
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 3) return false;
    *seconds = words[1].toDouble();
    *firstFrame = words[2].toDouble();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--creation-only"))) return creationOnly();

    int frames = 4;
    int width = 1440, height = 810;
    bool creationOnlyTable = false;
    std::vector<int> scenes(nb::catalogue::sceneCount);
    std::iota(scenes.begin(), scenes.end(), 0);
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--frames") && i + 1 < args.size()) {
            frames = std::clamp(args[++i].toInt(), 1, 1000);
        } else if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            bool okW = false, okH = false;
            if (wh.size() == 2) {
                width = wh[0].toInt(&okW);
                height = wh[1].toInt(&okH);
            }
            if (!okW || !okH || width < 1 || height < 1 || width > 8192 || height > 8192) {
                std::fprintf(stderr, "scene-bench: --size needs WxH within 1..8192\n");
                return 2;
            }
        } else if (args[i] == QLatin1String("--scenes") && i + 1 < args.size()) {
            const auto list = parseSceneList(args[++i]);
            if (!list) {
                std::fprintf(stderr, "scene-bench: --scenes needs indices or ranges within 0..%d, e.g. 40,95-124\n",
                             nb::catalogue::sceneCount - 1);
                return 2;
            }
            scenes = *list;
        } else if (args[i] == QLatin1String("--only-creation")) {
            creationOnlyTable = true;
        } else {
            std::fprintf(stderr, "usage: scene-bench [--frames N] [--size WxH] [--scenes LIST] [--only-creation]\n");
            return 2;
        }
    }

    QTemporaryDir cache;
    double cold = 0, coldFirst = 0, warm = 0, warmFirst = 0;
    if (!measureCreation(app.applicationFilePath(), cache.path(), &cold, &coldFirst) ||
        !measureCreation(app.applicationFilePath(), cache.path(), &warm, &warmFirst)) {
        std::fprintf(stderr, "scene-bench: the renderer could not be created\n");
        return 1;
    }
    QString error;
    nb::gpu::ShareGroup* group = nb::gpu::ShareGroup::instance(&error);
    if (!group) {
        std::fprintf(stderr, "scene-bench: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("GPU: %s (%s, %s)\n", qPrintable(group->rendererName()), qPrintable(group->versionText()),
                qPrintable(group->platformName()));
    std::printf("renderer creation, and its first frame drawn (Lofi Dusk at 1920x1080, from creation):\n");
    std::printf("  cold shader cache  %7.3f s   (first frame after %.3f s)\n", cold, coldFirst);
    std::printf("  warm shader cache  %7.3f s   (first frame after %.3f s)\n", warm, warmFirst);
    if (creationOnlyTable) return 0;

    group->makeCurrent();
    auto renderer = nb::SceneRenderer::create([] { return benchClock; });
    auto target = nb::gpu::RenderTarget::create(width, height, nb::gpu::RenderTarget::Format::RGBA8, &error);
    if (!renderer || !target) {
        std::fprintf(stderr, "scene-bench: %s\n", qPrintable(error));
        return 1;
    }
    renderer->setAutoCycle(false);
    std::printf("\nper-frame cost at %dx%d (first frame includes the driver's shader variant build; "
                "steady = mean of %d more frames):\n", width, height, frames);
    std::printf("%5s  %-28s %10s %10s %10s %10s %17s\n", "index", "scene", "first ms", "steady ms", "core-ms",
                "best core", "quest shown best");
    nb::QuestBuffer shown = nb::SceneLibrary::posterQuestBuffer();
    shown[3] = 1;
    std::vector<double> steadyAll;
    for (int s : scenes) {
        renderer->setSceneIndex(s);
        renderer->setQuestBuffer(nb::SceneLibrary::posterQuestBuffer());
        const FrameCost poster = timeFrames(*renderer, target->ref(), frames);
        steadyAll.push_back(poster.steady);
        std::printf("%5d  %-28s %10.1f %10.1f %10.1f %10.1f", s, qPrintable(nb::SceneLibrary::scenes()[s].name),
                    poster.first, poster.steady, poster.steadyCore, poster.bestCore);
        if (nb::SceneLibrary::isQuestScene(s)) {
            renderer->setQuestBuffer(shown);
            std::printf(" %17.1f", timeFrames(*renderer, target->ref(), frames).bestCore);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    std::sort(steadyAll.begin(), steadyAll.end());
    std::printf("steady frame: median %.1f ms, worst %.1f ms\n", steadyAll[steadyAll.size() / 2], steadyAll.back());
    return 0;
}
