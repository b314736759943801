// icon-bench: what reading the desktop icons costs on this machine.
//   icon-bench [--walks N]
//
// Reads the desktop's icon source N times (default 10) on a worker thread, as the light network's
// poll does, and prints the file manager, the icons found and the wall time of one read (median and
// slowest). Then the screen grouping and the spanning web for 64 icons on one screen, the work done
// per screen on every poll, as the median of 1,000 runs.

#include "platform/Screens.h"
#include "scenes/DesktopIconSources.h"
#include "scenes/DesktopIconTracker.h"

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
    return 0;
}
