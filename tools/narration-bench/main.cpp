// narration-bench: how fast the wind-down narration is spoken on this machine.
//   narration-bench [--runs N] [--out PATH]
//
// Composes tonight's script with five task lines from in-memory stores (the longest script, about five
// minutes of audio), speaks it with espeak-ng at 44,100 Hz on this one thread as the wind-down model's
// job does, N times (default 3), and prints the audio length, the median time of a render and the
// resulting multiple of real time. With --out the last narration is saved (WAV for a
// ".wav" path, else AAC) so it can be heard.

#include "notes/CustomizationWriter.h"
#include "notes/NoteStore.h"
#include "planner/DumpDateDetector.h"
#include "planner/JournalStore.h"
#include "planner/PlannerStore.h"
#include "planner/VdirCalendarStore.h"
#include "planner/WindDownComposer.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "sound/WindDownSynth.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int usage() {
    std::fprintf(stderr, "usage: narration-bench [--runs N] [--out PATH]\n");
    return 2;
}

// Tonight's script with five task lines, from stores that live in memory and a calendar folder of their own.
nb::WindDownScript longestScript(const QString& calendarRoot) {
    auto defaults = nb::Defaults::inMemory();
    const nb::DateContext& context = nb::DateContext::system();
    nb::Clock& clock = nb::Clock::system();
    nb::NotificationHub hub;
    nb::VirtualMainQueue queue;
    nb::VdirCalendarStore calendar(calendarRoot, clock, context, nb::MainQueue::shared());  // read on the event loop
    nb::CustomizationWriter notesWriter(*defaults, hub);
    nb::NoteStore notes(notesWriter, clock);
    nb::DumpDateDetector detector(clock, context);
    nb::PlannerStore planner({*defaults, clock, context, hub, queue, calendar, notes, detector});
    nb::JournalStore journal(*defaults, clock, context, planner);
    for (const char* goal : {"Finish the quarterly report", "Call the bank about the mortgage",
                             "Go for a long run before breakfast"})
        journal.addGoal(nb::GoalHorizon::Short, QString::fromUtf8(goal));
    planner.addItem(nb::DumpHorizon::Week, QStringLiteral("Book the train tickets for the weekend"));
    planner.addItem(nb::DumpHorizon::Week, QStringLiteral("Water the plants on the balcony"));
    return nb::WindDownComposer::composeTonight({journal, planner, context, clock});
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 3;
    QString out;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (*end || n < 1 || n > 100) return usage();
            runs = int(n);
        } else if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
            out = QString::fromLocal8Bit(argv[++i]);
        } else {
            return usage();
        }
    }

    QTemporaryDir calendars;
    const nb::WindDownScript script = longestScript(calendars.path());
    const auto synth = nb::SpeechSynth::system();
    const QString locale = nb::DateContext::system().locale();
    const auto voice = nb::WindDownSynth::bestVoice(*synth, locale);
    std::printf("script: %zu segments, %lld task lines; voice: %s\n", script.segments.size(),
                static_cast<long long>(script.visualized.size()),
                voice ? voice->name.toUtf8().constData() : "(none)");

    std::vector<double> walls;
    std::vector<float> samples;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        samples = nb::WindDownSynth::render(script, 44100, *synth, locale);
        walls.push_back(double(timer.nsecsElapsed()) * 1e-9);
    }
    if (samples.empty()) {
        std::fprintf(stderr, "✗ no speech voice is available\n");
        return 1;
    }
    const double audio = double(samples.size()) / 44100;
    const double wall = median(walls);
    std::printf("audio: %.1f s (%d:%02d)\n", audio, int(audio) / 60, int(audio) % 60);
    std::printf("render: median of %d runs %.3f s: %.0fx real time\n", runs, wall, audio / wall);
    std::printf("target: faster than 20x real time: %s\n", audio / wall > 20 ? "met" : "NOT met");

    std::fflush(stdout);
    if (!out.isEmpty()) {
        QString error;
        if (!nb::WindDownSynth::save(samples, 44100, out, error)) {
            std::fprintf(stderr, "✗ %s\n", error.toUtf8().constData());
            return 1;
        }
        std::fprintf(stderr, "✓ wrote %s\n", out.toUtf8().constData());
    }
    return 0;
}
