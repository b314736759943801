// calendar-bench: how long the Calendar tab holds the main thread over a large calendar folder.
//   calendar-bench [--events N] [--never K] [--minutely M]
//
// Writes N events (default 5,000; one in ten weekly, one in fifty yearly) into one calendar of a
// temporary vdir, opens the planner's calendar store and the Calendar tab's model over it, and prints:
// the time the opening holds the main thread, the wall time until the tab shows the events and the
// longest the main thread went unanswered meanwhile, and the median and longest of twelve month
// changes. Then the same over a folder with K (default 5) copies of a rule that never occurs
// (the 31st of April, June, September and November) beside one plain event, and over one with M
// (default 40) series that recur every minute beside one plain event, with the rows of today's list.

#include "notes/CustomizationWriter.h"
#include "notes/NoteStore.h"
#include "planner/DumpDateDetector.h"
#include "planner/HabitStore.h"
#include "planner/PlannerStore.h"
#include "planner/VdirCalendarStore.h"
#include "planner_screens/CalendarTabModel.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) * 1e-6; }

int usage() {
    std::fprintf(stderr, "usage: calendar-bench [--events N] [--never K] [--minutely M]\n");
    return 2;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray eventFile(int i, const QByteArray& lines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VEVENT\r\nUID:bench-" + QByteArray::number(i) +
           "\r\nSUMMARY:Event " + QByteArray::number(i) + "\r\n" + lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// N events over 2026: timed ones between 08:00 and 18:00 UTC, every tenth weekly, every fiftieth yearly.
bool fillBusy(const QString& folder, int count) {
    const QDate first(2026, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QDate day = first.addDays((i * 7919) % 365);
        const QByteArray stamp = day.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "T" +
                                 QByteArray::number(8 + i % 10).rightJustified(2, '0') + "0000Z";
        QByteArray lines = "DTSTART:" + stamp + "\r\nDURATION:PT" + QByteArray::number(30 + 15 * (i % 3)) + "M\r\n";
        if (i % 10 == 0) lines += "RRULE:FREQ=WEEKLY\r\n";
        else if (i % 50 == 1) lines += "RRULE:FREQ=YEARLY\r\n";
        if (!writeFile(folder + QStringLiteral("/e%1.ics").arg(i, 5, 10, QLatin1Char('0')), eventFile(i, lines)))
            return false;
    }
    return true;
}

bool fillNever(const QString& folder, int copies) {
    for (int i = 0; i < copies; ++i)
        if (!writeFile(folder + QStringLiteral("/never%1.ics").arg(i),
                       eventFile(i, "DTSTART:20260301T090000Z\r\nDURATION:PT1H\r\n"
                                    "RRULE:FREQ=MONTHLY;BYMONTHDAY=31;BYMONTH=4,6,9,11\r\n")))
            return false;
    return writeFile(folder + QStringLiteral("/plain.ics"),
                     eventFile(copies, "DTSTART:20260304T150000Z\r\nDURATION:PT1H\r\n"));
}

bool fillMinutely(const QString& folder, int copies) {
    for (int i = 0; i < copies; ++i)
        if (!writeFile(folder + QStringLiteral("/minutely%1.ics").arg(i),
                       eventFile(i, "DTSTART:20260301T000000Z\r\nDURATION:PT1M\r\nRRULE:FREQ=MINUTELY\r\n")))
            return false;
    return writeFile(folder + QStringLiteral("/plain.ics"),
                     eventFile(copies, "DTSTART:20260304T150000Z\r\nDURATION:PT1H\r\n"));
}

bool showsEvents(const nb::CalendarTabState& state) {
    return std::any_of(state.cells.begin(), state.cells.end(), [](const auto& c) { return !c.chips.empty(); });
}

// The stores and the tab over one calendar root, at Wednesday 4 March 2026, 11:00 in Berlin.
struct World {
    nb::DateContext context{QStringLiteral("Europe/Berlin"), QStringLiteral("en_US")};
    nb::FixedClock clock;
    std::unique_ptr<nb::Defaults> defaults = nb::Defaults::inMemory();
    nb::NotificationHub hub;
    nb::VirtualMainQueue queue;
    std::unique_ptr<nb::VdirCalendarStore> calendar;
    std::unique_ptr<nb::CustomizationWriter> notesWriter;  // the notes store's one writer
    std::unique_ptr<nb::NoteStore> notes;
    std::unique_ptr<nb::DumpDateDetector> detector;
    std::unique_ptr<nb::PlannerStore> planner;
    std::unique_ptr<nb::HabitStore> habits;
    std::unique_ptr<nb::CalendarTabModel> tab;

    explicit World(const QString& root) {
        nb::DateParts now;
        now.year = 2026;
        now.month = 3;
        now.day = 4;
        now.hour = 11;
        clock.set(context.date(now));
        defaults->set(nb::PlannerStore::calendarAccessKey, true);
        // The calendar's readings come in on the event loop.
        calendar = std::make_unique<nb::VdirCalendarStore>(root, clock, context, nb::MainQueue::shared());
        notesWriter = std::make_unique<nb::CustomizationWriter>(*defaults, hub);
        notes = std::make_unique<nb::NoteStore>(*notesWriter, clock);
        detector = std::make_unique<nb::DumpDateDetector>(clock, context);
        planner = std::make_unique<nb::PlannerStore>(
            nb::PlannerStore::Services{*defaults, clock, context, hub, queue, *calendar, *notes, *detector});
        // The planner's own change notices run on its queue; the tab hears them from there.
        QObject::connect(calendar.get(), &nb::CalendarStore::changed, planner.get(), [this] { queue.runPending(); },
                         Qt::QueuedConnection);
        habits = std::make_unique<nb::HabitStore>(*defaults, clock, context);
        tab = std::make_unique<nb::CalendarTabModel>(*planner, *habits, clock, context);
    }
};

void bench(const char* name, const QString& root) {
    QElapsedTimer open;
    open.start();
    World world(root);
    const bool shownAtOnce = showsEvents(world.tab->state().current());
    const double openMs = msSince(open);

    // Until the tab shows the events, with a heartbeat that measures how long the loop went unanswered.
    double longestGap = 0;
    QElapsedTimer beat;
    beat.start();
    QTimer heart;
    QObject::connect(&heart, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, msSince(beat));
        beat.restart();
    });
    heart.start(1);
    while (!showsEvents(world.tab->state().current()) && open.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double loadedMs = msSince(open);
    heart.stop();

    const std::size_t todayRows = world.tab->state().current().events.size();
    std::vector<double> steps;
    for (int i = 0; i < 12; ++i) {
        QElapsedTimer step;
        step.start();
        world.tab->step(1);
        (void)world.tab->state().current();
        steps.push_back(msSince(step));
    }
    std::sort(steps.begin(), steps.end());
    std::printf("%s: open %.1f ms%s; events shown after %.1f ms (main thread unanswered at most %.1f ms); "
                "month change median %.2f ms, longest %.2f ms; today's list %zu rows\n",
                name, openMs, shownAtOnce ? " (events shown at once)" : "", loadedMs, longestGap, steps[steps.size() / 2],
                steps.back(), todayRows);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int events = 5000, never = 5, minutely = 40;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        int* option = !std::strcmp(argv[i], "--events")     ? &events
                      : !std::strcmp(argv[i], "--never")    ? &never
                      : !std::strcmp(argv[i], "--minutely") ? &minutely
                                                            : nullptr;
        if (option && hasValue) {
            char* end = nullptr;
            const long n = std::strtol(argv[i + 1], &end, 10);
            if (*end || n < 0 || n > 1000000) return usage();
            *option = int(n);
            ++i;
        } else {
            return usage();
        }
    }

    QTemporaryDir busy, sparse, dense;
    const QString busyFolder = busy.filePath(QStringLiteral("bench")), neverFolder = sparse.filePath(QStringLiteral("bench")),
                  minutelyFolder = dense.filePath(QStringLiteral("bench"));
    if (!busy.isValid() || !sparse.isValid() || !dense.isValid() || !QDir().mkpath(busyFolder) ||
        !QDir().mkpath(neverFolder) || !QDir().mkpath(minutelyFolder) || !fillBusy(busyFolder, events) ||
        !fillNever(neverFolder, never) || !fillMinutely(minutelyFolder, minutely)) {
        std::fprintf(stderr, "✗ cannot write the calendar folders\n");
        return 1;
    }
    bench(QStringLiteral("%1 events").arg(events).toUtf8().constData(), busy.path());
    bench(QStringLiteral("%1 never-occurring rules").arg(never).toUtf8().constData(), sparse.path());
    bench(QStringLiteral("%1 minute-by-minute series").arg(minutely).toUtf8().constData(), dense.path());
    return 0;
}
