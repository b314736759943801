#pragma once
// A planner on in-memory defaults, a fixed clock and zone, a private hub, a virtual main queue
// and a calendar folder of its own.

#include "support/Printers.h"
#include "support/ServiceRig.h"
#include "support/TempDir.h"

#include "notes/CustomizationWriter.h"
#include "notes/NoteStore.h"
#include "planner/DumpDateDetector.h"
#include "planner/PlannerStore.h"
#include "planner/VdirCalendarStore.h"
#include "platform/Log.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace nb::test {

inline const QString berlin = QStringLiteral("Europe/Berlin");
inline const QString english = QStringLiteral("en_US");

// "YYYY-MM-DDTHH:MM" of an instant in the context's zone.
inline QString stamp(const DateContext& context, Date d) {
    DateParts p = context.parts(d);
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d", p.year, p.month, p.day, p.hour, p.minute);
}

inline Date local(const DateContext& context, int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return context.date(DateParts{y, mo, d, h, mi, s});
}

// Counts a signal's emissions; wait() runs the event loop until one more arrives (or gives up).
struct SignalCount {
    int count = 0;
    QObject receiver;
    template <class Sender, class Signal>
    SignalCount(Sender* sender, Signal signal) {
        QObject::connect(sender, signal, &receiver, [this] { ++count; });
    }
    bool wait(int milliseconds) {
        int before = count;
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (count > before) loop.quit();
        });
        timeout.start(milliseconds);
        poll.start(10);
        loop.exec();
        return count > before;
    }
};

// Captures the log lines written while it lives.
struct LogCapture {
    QStringList lines;
    LogCapture() {
        setLogSink([this](const QString& line) { lines << line; });
    }
    ~LogCapture() { setLogSink(nullptr); }
};

// An in-memory calendar for the stores whose rules sit on top of the bridge. Events live in one
// writable calendar; switches make it lose its default calendar or fail every write.
class FakeCalendar : public CalendarStore {
public:
    std::vector<StoredEvent> stored;  // in creation order
    bool hasDefaultCalendar = true;
    bool failWrites = false;
    std::optional<int> createsAllowed;  // creations fail once this many were made
    int created = 0;
    int rangeReads = 0;  // calls of events(from, to)

    static CalendarInfo calendarInfo() { return {QStringLiteral("fake"), QStringLiteral("Fake"), QColor(), true}; }

    bool usable() const override { return true; }
    std::optional<CalendarInfo> defaultCalendar() override {
        return hasDefaultCalendar ? std::optional(calendarInfo()) : std::nullopt;
    }
    std::optional<QString> create(const NewEvent& e, QString* error) override {
        if (failWrites || (createsAllowed && created >= *createsAllowed)) return fail<std::optional<QString>>(error);
        StoredEvent s;
        s.id = QStringLiteral("fake/%1").arg(++created);
        s.title = e.title;
        s.start = e.start;
        s.end = e.end;
        s.allDay = e.allDay;
        s.calendar = calendarInfo();
        stored.push_back(s);
        return s.id;
    }
    bool save(const StoredEvent& e, QString* error) override {
        StoredEvent* s = find(e.id);
        if (failWrites || !s) return fail<bool>(error);
        *s = e;
        return true;
    }
    bool remove(const QString& id, QString* error) override {
        if (failWrites || !find(id)) return fail<bool>(error);
        std::erase_if(stored, [&](const StoredEvent& e) { return e.id == id; });
        return true;
    }
    std::optional<StoredEvent> event(const QString& id) override {
        StoredEvent* s = find(id);
        return s ? std::optional(*s) : std::nullopt;
    }
    std::vector<StoredEvent> events(Date from, Date to) override {
        ++rangeReads;
        std::vector<StoredEvent> out;
        for (const StoredEvent& e : stored)
            if (spanOverlaps(*e.start, e.end.value_or(*e.start), from, to)) out.push_back(e);
        return out;
    }
    // Removes an event as another program would.
    void deleteElsewhere(const QString& id) { std::erase_if(stored, [&](const StoredEvent& e) { return e.id == id; }); }

private:
    StoredEvent* find(const QString& id) {
        auto it = std::find_if(stored.begin(), stored.end(), [&](const StoredEvent& e) { return e.id == id; });
        return it == stored.end() ? nullptr : &*it;
    }
    template <class Result>
    static Result fail(QString* error) {
        if (error) *error = QStringLiteral("disk full");
        return Result{};
    }
};

// Where a rig's events live: calendar folders on disk, or the fake.
enum class Backend { Folders, Fake };

// The planner tests' services: Wednesday 4 March 2026, 11:00 in Berlin.
struct PlannerServices : ServiceRig {
    PlannerServices() : ServiceRig(DateContext(berlin, english), DateParts{2026, 3, 4, 11, 0}) {}
    Date today(int h, int mi = 0) const { return at(2026, 3, 4, h, mi); }
};

struct PlannerRig : PlannerServices {
    TempDir temp;
    HubRecorder posts{hub, notify::plannerChanged, notify::customizationChanged};
    std::unique_ptr<VdirCalendarStore> calendar;  // with Backend::Folders
    std::unique_ptr<FakeCalendar> fake;           // with Backend::Fake
    std::unique_ptr<CustomizationWriter> notesWriter;  // the notes store's one writer
    std::unique_ptr<NoteStore> notes;
    std::unique_ptr<DumpDateDetector> detector;
    std::unique_ptr<PlannerStore> planner;

    QString root() const { return temp.file(QStringLiteral("calendars")); }

    void grantAccess(bool granted = true) { defaults->set(PlannerStore::calendarAccessKey, granted); }

    // Builds the stores; access is granted unless told otherwise. The calendar folders are read
    // before the planner is made, so that it starts with them and nothing is left on its queue.
    PlannerStore& make(bool granted = true, Backend backend = Backend::Folders) {
        if (granted) grantAccess();
        if (backend == Backend::Folders) {
            calendar = std::make_unique<VdirCalendarStore>(root(), clock, dates, MainQueue::shared());
            EXPECT_TRUE(SignalCount(calendar.get(), &CalendarStore::changed).wait(10000)) << "the folders were not read";
        } else {
            fake = std::make_unique<FakeCalendar>();
        }
        notesWriter = std::make_unique<CustomizationWriter>(*defaults, hub);
        notes = std::make_unique<NoteStore>(*notesWriter, clock);
        detector = std::make_unique<DumpDateDetector>(clock, dates);
        planner = reopen();
        notes->setTodayPin(planner.get());
        return *planner;
    }
    CalendarStore& store() { return fake ? static_cast<CalendarStore&>(*fake) : *calendar; }
    // A second planner over the same defaults and calendar, as after a restart.
    std::unique_ptr<PlannerStore> reopen() {
        return std::make_unique<PlannerStore>(
            PlannerStore::Services{*defaults, clock, dates, hub, queue, store(), *notes, *detector});
    }

    // Writes a calendar folder with optional metadata.
    QString addCalendar(const QString& name, const QString& color = {}, bool readOnly = false) {
        QString path = root() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        if (!color.isEmpty()) write(path + QStringLiteral("/color"), color.toUtf8());
        if (readOnly) write(path + QStringLiteral("/readonly"), {});
        return path;
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// An iCalendar file around the given VEVENT lines.
inline QByteArray ics(const QByteArray& eventLines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n" + eventLines +
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

}  // namespace nb::test
