#pragma once
// The calendar folders on disk, shared by the store's files and by nothing else: the folders and
// their metadata, the event files and their identity, and the index a reading makes of them all.

#include "planner/ICalendarCodec.h"

#include <QStringList>

#include <sys/inotify.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nb::vdir {

constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;  // larger files are not one event
constexpr uint32_t kNoticeMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                                 IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

// A folder or file name the store takes: not hidden, no separator, not too long.
bool validName(const QString& name);

// A file's identity on disk: inode, size and nanosecond modification time, so that a rename over
// the file or a write in place is always seen.
struct FileKey {
    qint64 inode = -1, size = -1, seconds = 0, nanoseconds = 0;
    bool operator==(const FileKey&) const = default;
};

std::optional<FileKey> regularFileKey(const QString& path);
bool isLink(const QString& path);
// A regular event file's bytes; nothing for a link or a file too large to be one event.
QByteArray readEventFile(const QString& path);
// The file read and prepared; null when it holds no event this store can read.
std::shared_ptr<const Parsed> readEvent(const QString& path, const FileKey& key, const DateContext& context);

// The calendar in a folder directly under the root, with its displayname, color and rights.
std::optional<CalendarInfo> calendarAt(const QString& root, const QString& folder);
// Every calendar under the root, in folder name order.
std::vector<CalendarInfo> calendarsAt(const QString& root);
// The event files of a folder, in name order.
QStringList eventFilesIn(const QString& folder);

}  // namespace nb::vdir

namespace nb {

struct VdirCalendarStore::Index {
    struct File {
        QString name;  // "<stem>.ics"
        vdir::FileKey key;
        std::shared_ptr<const Parsed> parsed;  // null: not an event this store can read
    };
    struct Calendar {
        CalendarInfo info;
        std::vector<File> files;  // in name order
    };
    std::vector<Calendar> calendars;  // in folder name order

    bool sameAs(const Index& o) const {
        if (calendars.size() != o.calendars.size()) return false;
        for (std::size_t i = 0; i < calendars.size(); ++i) {
            const Calendar &a = calendars[i], &b = o.calendars[i];
            if (!(a.info == b.info) || a.files.size() != b.files.size()) return false;
            for (std::size_t j = 0; j < a.files.size(); ++j)
                if (a.files[j].name != b.files[j].name || !(a.files[j].key == b.files[j].key)) return false;
        }
        return true;
    }
    const Calendar* calendar(const QString& folder) const {
        for (const Calendar& c : calendars)
            if (c.info.id == folder) return &c;
        return nullptr;
    }
    const File* file(const QString& folder, const QString& name) const {
        const Calendar* c = calendar(folder);
        if (!c) return nullptr;
        auto it = std::lower_bound(c->files.begin(), c->files.end(), name,
                                   [](const File& f, const QString& n) { return f.name < n; });
        return it != c->files.end() && it->name == name ? &*it : nullptr;
    }
};

}  // namespace nb

namespace nb::vdir {

using Index = VdirCalendarStore::Index;

// Reads every calendar folder under the root, taking each file that has not changed since
// `previous` from it. Runs on the store's reading thread: it touches no parsed file of `previous`.
// Each folder is watched (on `notices`) before it is listed, so a change after the listing is heard.
std::shared_ptr<const Index> readIndex(const QString& root, const Index& previous, const DateContext& context,
                                       int notices);

}  // namespace nb::vdir
