#pragma once
// The user's calendars as a vdir: one folder per calendar under a root, one iCalendar (.ics)
// file per event, and the metadata files `displayname` and `color`, as CalDAV sync tools keep
// them. A calendar is read-only when its folder is not writable or holds a file `readonly`.
//
// Event identifiers are "<calendar folder>/<file name without .ics>"; an occurrence of a
// recurring event adds "#<its original start in Unix seconds>". New files are named after a
// generated UID, and every write goes to a temporary file renamed over the target.
//
// The folders are read into memory on a thread of the store's own: once when the store is made,
// and again whenever the kernel reports a change in the root or a calendar folder, re-parsing
// only the files that changed. Reads answer from memory on the caller's thread; `changed` is
// announced when the first reading is in, and after each later one that found a difference. The
// store's own writes go to disk and into memory at once.

#include "planner/CalendarStore.h"
#include "platform/DateContext.h"

#include <QThreadPool>

#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace nb {

class MainQueue;

class VdirCalendarStore : public CalendarStore {
    Q_OBJECT
public:
    // Readings run on a worker thread and are taken in on `queue`.
    VdirCalendarStore(QString root, const Clock& clock, const DateContext& context, MainQueue& queue,
                      QObject* parent = nullptr);
    // Waits for a reading in progress.
    ~VdirCalendarStore() override;

    // $XDG_DATA_HOME/nimbrelune/calendars/
    static QString defaultRoot();
    // The folder made for new events when the root holds no writable calendar.
    static constexpr const char* defaultFolder = "default";

    // Bounds on the work a read does, whatever the files hold. A series is expanded at most this
    // far, over all its rules and dates together, from shortly before the range (a rule with a COUNT
    // counts from its start: a plain step by arithmetic, any other rule walked within this bound,
    // once per version of the file); a read expands at most this many occurrences in all; a file's
    // time zones may change at most this often. An event past a bound is skipped and logged.
    //
    // Whether a series recurs more often than a read expands is one rule of the series alone, not of
    // the range read: more than maxSeriesOccurrences within the longest read (the month grid's six
    // weeks, longestReadDays) from its start, so that every reader (the month grid, the day panel,
    // the guide) skips the same series.
    static constexpr int maxSeriesOccurrences = 10000;
    static constexpr int longestReadDays = 42;
    static constexpr int maxReadOccurrences = 100000;
    static constexpr int maxZoneChanges = 10000;

    QString root() const { return root_; }
    // The calendars as last read.
    std::vector<CalendarInfo> calendars() const;

    bool usable() const override;
    bool hasRead() const override { return firstReadIn_; }
    std::optional<CalendarInfo> defaultCalendar() override;
    std::optional<QString> create(const NewEvent& event, QString* error) override;
    bool save(const StoredEvent& event, QString* error) override;
    bool remove(const QString& id, QString* error) override;
    std::optional<StoredEvent> event(const QString& id) override;
    std::vector<StoredEvent> events(Date from, Date to) override;

    struct Parsed;
    struct Index;

private:
    struct EventRef;
    std::optional<EventRef> resolve(const QString& id) const;
    // Starts a reading of the folders, or asks for one more after the reading in progress.
    void readFolders();
    void adopt(std::shared_ptr<const Index> index, std::uint64_t readsNowBefore);
    // The file as it is now, in memory at once (after a write of this program, or a lookup that
    // cannot wait for the first reading).
    void readNow(const QString& folder, const QString& fileName);
    // Writes only to a regular file (or a new one) in a real folder directly inside the root.
    bool writeFile(const QString& path, const QByteArray& bytes, QString* error);
    // After a write of this program to a file: memory updated, the change announced.
    void wrote(const QString& folder, const QString& path);
    void watch(const QString& folder);
    void onNotices();

    QString root_;
    const Clock& clock_;
    const DateContext& context_;
    MainQueue& queue_;
    std::shared_ptr<const Index> index_;
    bool firstReadIn_ = false;
    bool reading_ = false;
    bool readAgain_ = false;
    std::uint64_t readsNow_ = 0;  // files put in memory by readNow(): a reading that began before one is redone
    int notifyFd_ = -1;
    QSocketNotifier* notices_ = nullptr;
    QThreadPool reader_;
};

}  // namespace nb
