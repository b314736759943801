// Times what a scene switch costs the agent's renderer at 1920x1080 (software GL: every cost is CPU):
// creating the renderer, the first frame of a scene reached by the auto-cycle (its program prepared
// ahead), the first frame of a scene chosen by hand, and a later frame of the same scene. Prints
// milliseconds of wall time, each frame drawn to the end (glFinish).
#include "platform/GpuContext.h"
#include "platform/GpuTarget.h"
#include "scenes/SceneRenderer.h"

#include <QCoreApplication>

#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString error;
    nb::gpu::ShareGroup* group = nb::gpu::ShareGroup::instance(&error);
    if (!group || !group->makeCurrent()) return std::fprintf(stderr, "no GPU: %s\n", qPrintable(error)), 1;
    auto target = nb::gpu::RenderTarget::create(1920, 1080, nb::gpu::RenderTarget::Format::RGBA8, &error);
    if (!target) return std::fprintf(stderr, "no target: %s\n", qPrintable(error)), 1;

    double clock = 1;
    double start = seconds();
    auto renderer = nb::SceneRenderer::create([&] { return clock; });
    if (!renderer) return std::fprintf(stderr, "no renderer\n"), 1;
    std::printf("renderer creation      %8.1f ms\n", 1000 * (seconds() - start));
    auto frame = [&](const char* label, double at) {
        clock = at;
        const double t0 = seconds();
        renderer->draw(target->ref());
        glFinish();
        std::printf("%-22s %8.1f ms\n", label, 1000 * (seconds() - t0));
    };
    renderer->setCycleScenes({0, 54});  // Lofi Dusk, then Hanging Gardens
    renderer->setAutoCycle(true);
    frame("first frame (dusk)", 1);
    frame("second frame (dusk)", 1.1);
    std::this_thread::sleep_for(std::chrono::seconds(2));  // room for linking ahead
    frame("later frame (dusk)", 1.2);
    frame("cycled to gardens", 15.5);
    frame("next gardens frame", 15.6);
    renderer->setAutoCycle(false);
    renderer->setSceneIndex(124);  // Palisade Valley, chosen by hand
    frame("chosen valley", 15.7);
    frame("next valley frame", 15.8);
    return 0;
}
