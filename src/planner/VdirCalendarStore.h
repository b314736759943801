#pragma once
// The user's calendars as a vdir: one folder per calendar under a root, one iCalendar (.ics)
// file per event, and the metadata files `displayname` and `color`, as CalDAV sync tools keep
// them. A calendar is read-only when its folder is not writable or holds a file `readonly`.
//
// Event identifiers are "<calendar folder>/<file name without .ics>"; an occurrence of a
// recurring event adds "#<its original start in Unix seconds>". New files are named after a
// generated UID, and every write goes to a temporary file renamed over the target.

#include "planner/CalendarStore.h"
#include "platform/DateContext.h"

#include <QDateTime>
#include <QFileSystemWatcher>

#include <map>
#include <memory>

namespace nb {

class VdirCalendarStore : public CalendarStore {
    Q_OBJECT
public:
    VdirCalendarStore(QString root, const Clock& clock, const DateContext& context, QObject* parent = nullptr);
    ~VdirCalendarStore() override;

    // $XDG_DATA_HOME/nimbrelune/calendars/
    static QString defaultRoot();
    // The folder made for new events when the root holds no writable calendar.
    static constexpr const char* defaultFolder = "default";

    // Bounds on the work a read does, whatever the files hold. A series is expanded at most this
    // far, over all its rules and dates together, from shortly before the range (a rule with a COUNT
    // counts from its start: a plain step by arithmetic, any other rule walked within this bound);
    // a read expands at most this many occurrences in all; a file's time zones may change at most
    // this often. An event past a bound is skipped and logged.
    static constexpr int maxSeriesOccurrences = 10000;
    static constexpr int maxReadOccurrences = 100000;
    static constexpr int maxZoneChanges = 10000;

    QString root() const { return root_; }
    std::vector<CalendarInfo> calendars() const;

    bool usable() const override;
    std::optional<CalendarInfo> defaultCalendar() override;
    std::optional<QString> create(const NewEvent& event, QString* error) override;
    bool save(const StoredEvent& event, QString* error) override;
    bool remove(const QString& id, QString* error) override;
    std::optional<StoredEvent> event(const QString& id) override;
    std::vector<StoredEvent> events(Date from, Date to) override;

    struct Parsed;

private:
    struct EventRef;
    std::optional<EventRef> resolve(const QString& id) const;
    std::optional<CalendarInfo> calendarInfo(const QString& folder) const;
    std::shared_ptr<Parsed> parsed(const QString& path);
    // Adds the file's events overlapping [from, to); `budget` is what is left of the read's bound.
    void expandFile(const QString& path, const QString& idPrefix, const CalendarInfo& calendar, Date from, Date to,
                    int& budget, std::vector<StoredEvent>& out);
    // Writes only to a regular file (or a new one) in a real folder directly inside the root.
    bool writeFile(const QString& path, const QByteArray& bytes, QString* error);
    void watchFolders();
    void onFolderChanged();

    QString root_;
    const Clock& clock_;
    const DateContext& context_;
    QFileSystemWatcher watcher_;
    struct CacheEntry {
        QDateTime modified;
        qint64 size = -1;
        std::shared_ptr<Parsed> parsed;
    };
    std::map<QString, CacheEntry> cache_;
};

}  // namespace nb
