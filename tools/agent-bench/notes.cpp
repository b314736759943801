// Times the note layer of one 1920x1080 screen built from scratch, as the wallpaper builds it at its
// start, for the note counts given (default 1000 10000): notes of three short lines at random places,
// in eight colours and four sizes, as tools/agent-bench/run seeds them (the same every run). Prints
// the milliseconds of the reload, of measuring and placing every label, and of composing the layer,
// the labels composed and the layer's size, and the resident memory after each count. Used where the
// stored notes are too many for the store to load (it keeps more than a wall can show aside).
// Usage: agent-bench-notes [--layer FILE.png] [count…]; --layer writes the last count's layer, to
// compare two builds' pictures.
#include "SeededNotes.h"
#include "notes/CustomizationStores.h"
#include "notes/views/DesktopFiles.h"
#include "notes/views/NoteOverlayView.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Notifications.h"

#include <QApplication>
#include <QFile>

#include <chrono>
#include <cstdio>

namespace {

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

long residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& row : status.readAll().split('\n'))
        if (row.startsWith("VmRSS:")) return row.mid(6).trimmed().split(' ').front().toLong() / 1024;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<int> counts;
    QString layerFile;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--layer" && i + 1 < argc)
            layerFile = QString::fromLocal8Bit(argv[++i]);
        else
            counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty()) counts = {1000, 10000};
    for (int count : counts) {
        auto defaults = nb::Defaults::inMemory();
        nb::FixedClock clock{nb::Date{800000000}};
        nb::NotificationHub hub;
        nb::CustomizationStores stores(*defaults, clock, hub);
        nb::NoteStore& store = stores.notes;
        store.setNotes(nb::bench::seededNotes(count));
        nb::DesktopFiles files{{QString(), QString()}};
        nb::NoteOverlayView view(store, files);
        view.resize(QSize(1920, 1080));

        auto start = std::chrono::steady_clock::now();
        view.reload();
        const double reload = millisecondsSince(start);
        start = std::chrono::steady_clock::now();
        const std::size_t placed = view.labelFrames().size();
        const double measured = millisecondsSince(start);
        start = std::chrono::steady_clock::now();
        const QImage& layer = view.layer().image;
        const double composed = millisecondsSince(start);
        std::printf("%6d notes: reload %7.1f ms   measure and place %7.1f ms (%zu labels)   compose %7.1f ms "
                    "(%dx%d layer)   rss %ld MiB\n",
                    count, reload, measured, placed, composed, layer.width(), layer.height(), residentMiB());
        if (!layerFile.isEmpty() && count == counts.back()) layer.save(layerFile);
    }
    return 0;
}
