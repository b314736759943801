// icon-bench: what reading the desktop icons costs on this machine.
//   icon-bench [--walks N]
//
// Reads the desktop's icon source N times (default 10) on a worker thread, as the light network's
// poll does, and prints the file manager, the icons found and the wall time of one read (median and
// slowest). Then the screen grouping and the spanning web for 64 icons on one screen, the work done
// per screen on every poll, as the median of 1,000 runs. Last, what one upkeep costs the main thread
// with 64 icons (the reading applied: nodes, edges, buffers, the vanished-icon check), with the
// automatic web and with 63 manual links, an icon vanishing and coming back every other poll.

#include "app/controller/LightNetworkUpkeep.h"
#include "notes/DesktopModes.h"
#include "notes/SceneSettingsStore.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "platform/Screens.h"
#include "scenes/DesktopIconSources.h"
#include "scenes/DesktopIconTracker.h"
#include "scenes/SceneRenderer.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The main thread's share of one upkeep: the reading arrives and is applied. The read itself (the
// worker's share) runs before the clock starts.
double upkeepMilliseconds(const std::vector<nb::DesktopIcon>& icons, bool manualLinks) {
    auto defaults = nb::Defaults::inMemory();
    nb::FixedClock clock;
    nb::NotificationHub hub;
    nb::CustomizationWriter writer(*defaults, hub);
    nb::SceneSettingsStore settings(writer);
    nb::DesktopModes modes(settings, hub);
    settings.setLightNetworkEnabled(true);
    if (manualLinks) {
        std::vector<nb::ManualEdge> links;
        for (size_t i = 1; i < icons.size(); ++i) links.push_back({icons[i - 1].title, icons[i].title});
        settings.setManualNetworkEdges(links);
    }
    nb::VirtualMainQueue queue;
    nb::SceneRenderer renderer;
    nb::ScreenInfo screen;
    screen.geometry = QRect(0, 0, 1920, 1080);
    screen.frame = QRectF(0, 0, 1920, 1080);
    auto source = std::make_shared<nb::FakeDesktopIconSource>();
    source->reading.trusted = true;
    nb::LightNetworkDesktop desktop;
    desktop.icons = source;
    desktop.runOffMain = [](std::function<void()> job) { job(); };
    nb::LightNetworkUpkeep upkeep({settings, modes, queue, [&] { return std::vector<nb::ScreenInfo>{screen}; },
                                   [&] { return std::vector<nb::SceneRenderer*>{&renderer}; }, [] {}},
                                  desktop);
    std::vector<double> times;
    for (int run = 0; run < 1000; ++run) {
        source->reading.icons = icons;
        if (run % 2) source->reading.icons.pop_back();
        upkeep.update();
        const auto start = Clock::now();
        queue.runPending();
        times.push_back(millisecondsSince(start));
    }
    return median(times);
}

}  // namespace

int main(int argc, char** argv) {
    int walks = 10;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--walks") == 0) walks = std::clamp(std::atoi(argv[i + 1]), 1, 1000);
    QGuiApplication app(argc, argv);

    std::unique_ptr<nb::DesktopIconSource> source = nb::systemDesktopIconSource();
    std::vector<double> times;
    nb::DesktopIconReading last;
    std::thread worker([&] {
        for (int i = 0; i < walks; ++i) {
            const auto start = Clock::now();
            last = source->read();
            times.push_back(millisecondsSince(start));
        }
    });
    worker.join();
    std::printf("file manager: %s, trusted: %s, icons: %zu\n",
                last.fileManager.isEmpty() ? "none" : last.fileManager.toUtf8().constData(),
                last.trusted ? "true" : "false", last.icons.size());
    std::printf("one read: median %.1f ms, slowest %.1f ms (%d reads)\n", median(times),
                *std::max_element(times.begin(), times.end()), walks);

    std::vector<nb::DesktopIcon> icons;
    for (int i = 0; i < 64; ++i) icons.push_back({QString::number(i), {80.0 + 104 * (i % 16), 60.0 + 104 * (i / 16)}});
    const std::vector<QRectF> frames = {QRectF(0, 0, 1920, 1080)};
    std::vector<double> perScreen;
    std::size_t edges = 0;
    for (int run = 0; run < 1000; ++run) {
        const auto start = Clock::now();
        auto map = nb::DesktopIconTracker::groupByScreen(icons, frames);
        std::vector<QPointF> points;
        for (const nb::DesktopIcon& icon : map[0]) points.push_back(icon.point);
        edges += nb::DesktopIconTracker::mstEdges(points).size();
        perScreen.push_back(millisecondsSince(start));
    }
    std::printf("grouping and web, 64 icons: median %.3f ms (%zu edges per run)\n", median(perScreen), edges / 1000);

    std::vector<nb::DesktopIcon> rootIcons;  // the same grid as the file manager gives it (y down)
    for (const nb::DesktopIcon& icon : icons) rootIcons.push_back({icon.title, {icon.point.x(), 1080 - icon.point.y()}});
    std::printf("one upkeep on the main thread, 64 icons: median %.3f ms (automatic web), %.3f ms (63 manual links)\n",
                upkeepMilliseconds(rootIcons, false), upkeepMilliseconds(rootIcons, true));
    return 0;
}
