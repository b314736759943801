/*
 * Serves calendar events from .ics files kept in one folder per calendar under root_, and writes
 * changes back to them. Listings and lookups answer from index_, a snapshot that is replaced whole
 * and not edited in place, so the reader thread can compare with an old one while the main thread
 * moves on. Folder notices lead to readFolders, whose background result comes back through adopt.
 * The program's own changes check the disk afresh, write or delete the file, then update the index
 * at once through wrote and readNow; readsNow_ makes adopt throw away a reading that began before
 * such a change.
 */
#include "planner/VdirCalendarStore.h"

#include "planner/VdirFolders.h"
#include "platform/MainQueue.h"
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QUuid>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace nb {

// An identifier taken apart. "work/ABC" means the file ABC.ics in folder work;
// "work/ABC#1700000000" means the occurrence whose original start is that Unix second, with
// "work/ABC" as prefix.
struct VdirCalendarStore::EventRef {
    QString folder;
    QString path;
    QString prefix;  // the identifier without an occurrence
    std::optional<long long> occurrence;
};

using namespace vdir;

VdirCalendarStore::VdirCalendarStore(QString root, const Clock& clock, const DateContext& context, MainQueue& queue,
                                     QObject* parent)
    : CalendarStore(parent), root_(QDir::cleanPath(std::move(root))), clock_(clock), context_(context), queue_(queue),
      index_(std::make_shared<Index>()) {
    quietLibical();
    reader_.setMaxThreadCount(1);
    // Non-blocking matters: onNotices reads until nothing is left, and a blocking descriptor would
    // hang the main loop there.
    notifyFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);  // without it, the folders are read once
    if (notifyFd_ >= 0) {
        notices_ = new QSocketNotifier(notifyFd_, QSocketNotifier::Read, this);
        connect(notices_, &QSocketNotifier::activated, this, &VdirCalendarStore::onNotices);
    }
    readFolders();
}

// The order matters: the reader task uses notifyFd_ and this, so it must finish first, and the
// notifier must go before its descriptor is closed.
VdirCalendarStore::~VdirCalendarStore() {
    reader_.waitForDone();
    delete notices_;
    if (notifyFd_ >= 0) ::close(notifyFd_);
}

QString VdirCalendarStore::defaultRoot() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data)) data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/nimbrelune/calendars/");
}

// Not a pure query: a missing root is created here. Something other than a folder at that path
// makes it unusable.
bool VdirCalendarStore::usable() const {
    QFileInfo info(root_);
    if (info.exists()) return info.isDir();
    return files::makePrivateFolder(root_);
}

// Runs at most one reading at a time. Requests that arrive during one only set readAgain_, so a
// burst of notices costs one more pass, started by adopt.
void VdirCalendarStore::readFolders() {
    if (reading_) {
        readAgain_ = true;
        return;
    }
    reading_ = true;
    readAgain_ = false;
    // Watched before the reading starts, so a change made during it still raises a notice.
    // Repeated on each pass because the root may have appeared since.
    watch(root_);
    // The task gets copies of the root, the context and the snapshot pointer, so it reads no
    // member that the main thread may replace meanwhile.
    reader_.start([root = root_, previous = index_, context = DateContext(context_), readsNow = readsNow_,
                   notices = notifyFd_, main = MainPoster(this, queue_), this] {
        std::shared_ptr<const Index> index = readIndex(root, *previous, context, notices);
        main.post([this, index, readsNow] { adopt(index, readsNow); });
    });
}

void VdirCalendarStore::adopt(std::shared_ptr<const Index> index, std::uint64_t readsNowBefore) {
    reading_ = false;
    // For example, readsNow_ was 4 when the reading began and a save has made it 5: the result is
    // dropped and a new reading starts.
    if (readsNow_ != readsNowBefore) {
        // A file was put in memory meanwhile (a write of this program): this reading may predate it.
        readFolders();
        return;
    }
    // Compared before index_ is replaced. The first reading is announced even when it found
    // nothing, because the today-schedule note is held back until the calendar has been read.
    const bool first = !firstReadIn_, differs = !index->sameAs(*index_);
    firstReadIn_ = true;
    index_ = std::move(index);
    if (first || differs) emit changed();
    if (readAgain_) readFolders();
}

void VdirCalendarStore::watch(const QString& folder) {
    if (notifyFd_ >= 0 && QFileInfo(folder).isDir())
        inotify_add_watch(notifyFd_, QFile::encodeName(folder).constData(), kNoticeMask);
}

void VdirCalendarStore::onNotices() {
    // What changed is not looked at: the reading compares every file with what it knew.
    alignas(inotify_event) char buffer[16384];
    while (::read(notifyFd_, buffer, sizeof buffer) > 0) {
    }
    readFolders();
}

std::vector<CalendarInfo> VdirCalendarStore::calendars() const {
    std::vector<CalendarInfo> out;
    for (const Index::Calendar& c : index_->calendars) out.push_back(c.info);
    return out;
}

// Picks the folder named defaultFolder if it can be written, else the first writable calendar. It
// creates one only when there are none at all; if all are read-only the caller gets nothing.
std::optional<CalendarInfo> VdirCalendarStore::defaultCalendar() {
    if (!usable()) return std::nullopt;
    // Asked before a write, so from the folders as they are now.
    std::vector<CalendarInfo> all = calendarsAt(root_);
    for (const CalendarInfo& c : all)
        if (c.id == QLatin1String(defaultFolder) && c.allowsModifications) return c;
    for (const CalendarInfo& c : all)
        if (c.allowsModifications) return c;
    if (!all.empty()) return std::nullopt;  // only read-only calendars
    QString path = root_ + QLatin1Char('/') + QLatin1String(defaultFolder);
    if (!files::makePrivateFolder(path)) return std::nullopt;
    QString unused;
    writeFile(path + QStringLiteral("/displayname"), QByteArrayLiteral("Personal\n"), &unused);
    std::optional<CalendarInfo> made = calendarAt(root_, QLatin1String(defaultFolder));
    if (made) readNow(made->id, QString());
    return made;
}

// Looks at the disk, not the index, so an event file that another program just removed gives
// nothing. So does a missing or leading slash, an invalid name or a symbolic link.
std::optional<VdirCalendarStore::EventRef> VdirCalendarStore::resolve(const QString& id) const {
    int slash = int(id.indexOf(QLatin1Char('/')));
    if (slash <= 0) return std::nullopt;
    QString folder = id.left(slash), rest = id.mid(slash + 1);
    if (!validName(folder)) return std::nullopt;
    auto fileOf = [&](const QString& stem) -> std::optional<QString> {
        if (!validName(stem)) return std::nullopt;
        QString path = root_ + QLatin1Char('/') + folder + QLatin1Char('/') + stem + QStringLiteral(".ics");
        QFileInfo info(path);
        if (!info.isFile() || info.isSymLink()) return std::nullopt;
        return path;
    };
    // The whole rest is tried as a file name first, since a name may hold a # itself: with a#5.ics
    // present, "work/a#5" is that file, not occurrence 5 of a.ics.
    if (std::optional<QString> path = fileOf(rest)) return EventRef{folder, *path, id, std::nullopt};
    int hash = int(rest.lastIndexOf(QLatin1Char('#')));
    if (hash <= 0) return std::nullopt;
    bool ok = false;
    long long at = rest.mid(hash + 1).toLongLong(&ok);
    if (!ok) return std::nullopt;
    QString stem = rest.left(hash);
    if (std::optional<QString> path = fileOf(stem)) return EventRef{folder, *path, folder + QLatin1Char('/') + stem, at};
    return std::nullopt;
}

// Rereads one file, or only the calendar when fileName is empty, into a copy of the index. The
// copy is needed because a background reading may be using the current one.
void VdirCalendarStore::readNow(const QString& folder, const QString& fileName) {
    // Raised first, so that a reading already under way is discarded by adopt.
    ++readsNow_;
    auto index = std::make_shared<Index>(*index_);
    auto calendar = std::find_if(index->calendars.begin(), index->calendars.end(),
                                 [&](const Index::Calendar& c) { return c.info.id == folder; });
    if (calendar == index->calendars.end()) {
        std::optional<CalendarInfo> info = calendarAt(root_, folder);
        if (!info) return;
        // Calendars stay sorted by folder and files by name; the binary searches here rely on it.
        calendar = index->calendars.insert(
            std::lower_bound(index->calendars.begin(), index->calendars.end(), folder,
                             [](const Index::Calendar& c, const QString& f) { return c.info.id < f; }),
            Index::Calendar{*info, {}});
        watch(root_);
        watch(root_ + QLatin1Char('/') + folder);
    }
    if (!fileName.isEmpty()) {
        std::vector<Index::File>& files = calendar->files;
        auto at = std::lower_bound(files.begin(), files.end(), fileName,
                                   [](const Index::File& f, const QString& n) { return f.name < n; });
        // The old entry goes first; if the path no longer holds a regular file none is inserted,
        // which is how a deleted event leaves the index.
        if (at != files.end() && at->name == fileName) at = files.erase(at);
        const QString path = root_ + QLatin1Char('/') + folder + QLatin1Char('/') + fileName;
        if (std::optional<FileKey> key = regularFileKey(path)) files.insert(at, {fileName, *key, readEvent(path, *key, context_)});
    }
    index_ = std::move(index);
}

void VdirCalendarStore::wrote(const QString& folder, const QString& path) {
    readNow(folder, QFileInfo(path).fileName());
    // Announced as a change notice from the folder would be: on a later turn of the loop.
    MainPoster(this, queue_).post([this] { emit changed(); });
}

// Reads no files. Those that could not be parsed are passed over, and chopped(4) cuts ".ics" from
// the name, so a1.ics in work gives the prefix work/a1. An empty or reversed range gives nothing.
std::vector<StoredEvent> VdirCalendarStore::events(Date from, Date to) {
    std::vector<StoredEvent> out;
    if (!(to > from)) return out;
    int budget = maxReadOccurrences;
    for (const Index::Calendar& calendar : index_->calendars)
        for (const Index::File& file : calendar.files)
            if (file.parsed && mayList(*file.parsed, from, to))
                listFile(*file.parsed, calendar.info.id + QLatin1Char('/') + file.name.chopped(4), calendar.info, from, to,
                         context_, budget, out);
    return out;
}

std::optional<StoredEvent> VdirCalendarStore::event(const QString& id) {
    // Looked up before a write or a link is dropped, so before the first reading its file is read now.
    if (!firstReadIn_)
        if (std::optional<EventRef> ref = resolve(id)) readNow(ref->folder, QFileInfo(ref->path).fileName());
    const int slash = int(id.indexOf(QLatin1Char('/')));
    if (slash <= 0) return std::nullopt;
    const QString folder = id.left(slash), rest = id.mid(slash + 1);
    const Index::Calendar* calendar = index_->calendar(folder);
    if (!calendar) return std::nullopt;
    // The whole file's identifier, or one occurrence of it.
    QString stem = rest;
    std::optional<long long> at;
    const Index::File* file = index_->file(folder, rest + QStringLiteral(".ics"));
    if (!file) {
        const int hash = int(rest.lastIndexOf(QLatin1Char('#')));
        bool ok = false;
        if (hash > 0) at = rest.mid(hash + 1).toLongLong(&ok);
        if (!ok) return std::nullopt;
        stem = rest.left(hash);
        file = index_->file(folder, stem + QStringLiteral(".ics"));
    }
    if (!validName(stem) || !file || !file->parsed) return std::nullopt;
    const Parsed& p = *file->parsed;
    const QString prefix = folder + QLatin1Char('/') + stem;
    if (!p.skipped.isEmpty()) {
        logSkipped(p, prefix, p.skipped);
        return std::nullopt;
    }
    if (!at) return p.first ? std::optional(placed(*p.first, prefix, calendar->info)) : std::nullopt;
    // A moved occurrence keeps the identifier of its original start, so it is matched by that and
    // not by where it is now.
    for (const Parsed::Moved& m : p.moved)
        if (m.originalStart == *at) return placed(m.event, prefix, calendar->info);
    // An occurrence of the series: expand it around its original start.
    std::vector<StoredEvent> found;
    int budget = maxReadOccurrences;
    const Date start = Date::fromUnix(double(*at));
    listFile(p, prefix, calendar->info, start - 2 * kDay, start + 2 * kDay, context_, budget, found);
    for (StoredEvent& e : found)
        if (e.id == id) return e;
    return std::nullopt;
}

bool VdirCalendarStore::writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    // A link to a folder or file elsewhere is never followed: the write is refused.
    const QString folder = QFileInfo(path).absolutePath();
    // lstat describes the link itself, where stat would follow it, so a linked calendar folder
    // fails the directory test.
    struct stat st {};
    const bool realFolder = ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    // The folder must sit directly in the root: root/work/a.ics passes, root/a.ics does not. Both
    // sides are canonical, so the root itself may be reached through a link.
    if (!realFolder || isLink(path) || QFileInfo(folder).canonicalPath() != QFileInfo(root_).canonicalFilePath()) {
        if (error) *error = QStringLiteral("not a calendar folder: ") + folder;
        return false;
    }
    return files::replacePrivateFile(path, bytes, error);
}

std::optional<QString> VdirCalendarStore::create(const NewEvent& e, QString* error) {
    std::optional<CalendarInfo> calendar = calendarAt(root_, e.calendarId);
    if (!calendar) {
        if (error) *error = QStringLiteral("no calendar named ") + e.calendarId;
        return std::nullopt;
    }
    if (!calendar->allowsModifications) {
        if (error) *error = QStringLiteral("the calendar is read-only");
        return std::nullopt;
    }
    // One UUID serves as file name, UID property and identifier, so the event can be found again
    // from the value returned.
    QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QString path = root_ + QLatin1Char('/') + calendar->id + QLatin1Char('/') + uid + QStringLiteral(".ics");
    if (QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("an event file with that name exists");
        return std::nullopt;
    }
    Component root(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(root.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(root.get(), icalproperty_new_prodid("-//Nimbrelune//Planner//EN"));
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_created(utcTime(clock_.now())));
    stamp(event, clock_.now());
    setTitle(event, e.title);
    setSpan(event, e.allDay, e.start, e.end, context_);
    icalcomponent_add_component(root.get(), event);
    if (!writeFile(path, serialize(root.get()), error)) return std::nullopt;
    wrote(calendar->id, path);
    return calendar->id + QLatin1Char('/') + uid;
}

// Edits the file as it is on disk now, not the indexed copy, so what another program changed since
// the last reading is kept and a failed write leaves the index untouched.
bool VdirCalendarStore::save(const StoredEvent& e, QString* error) {
    auto fail = [error](const QString& message) {
        if (error) *error = message;
        return false;
    };
    std::optional<EventRef> ref = resolve(e.id);
    if (!ref) return fail(QStringLiteral("no such event"));
    std::optional<CalendarInfo> calendar = calendarAt(root_, ref->folder);
    if (!calendar || !calendar->allowsModifications) return fail(QStringLiteral("the calendar is read-only"));
    if (!e.start) return fail(QStringLiteral("the event has no start"));
    std::shared_ptr<Parsed> p = parseEventFile(readEventFile(ref->path));  // a private copy to edit
    if (!p || !p->master || !zonesBounded(p->root.get())) return fail(QStringLiteral("the event file cannot be read"));

    icalcomponent* target = p->master;
    if (ref->occurrence) {
        std::optional<Span> span = spanOf(p->master, context_);
        if (!span) return fail(QStringLiteral("the event has no start"));
        Date at = Date::fromUnix(double(*ref->occurrence));
        target = nullptr;
        // An occurrence changed before already has an override, which is edited again instead of
        // adding a second one for the same start.
        for (icalcomponent* o : p->overrides)
            if (std::fabs(toDate(icalcomponent_get_recurrenceid(o), context_) - at) < 1.0) target = o;
        if (!target) {
            if (icalcomponent_isa(p->root.get()) != ICAL_VCALENDAR_COMPONENT)
                return fail(QStringLiteral("the event file holds no calendar"));
            // This occurrence alone: a copy of the series that replaces it.
            target = icalcomponent_new_clone(p->master);
            // Left in, these would make the copy repeat like the series.
            for (icalproperty_kind k : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY})
                removeAll(target, k);
            // Must have the kind of value the series start has: a date for an all-day event, else
            // a time, given here in UTC. Otherwise the override would not match its occurrence.
            icaltimetype rid = span->allDay ? localDate(at, context_) : utcTime(at);
            icalcomponent_add_property(target, icalproperty_new_recurrenceid(rid));
            icalcomponent_add_component(p->root.get(), target);
        }
    }
    setSpan(target, e.allDay, *e.start, e.end.value_or(*e.start), context_);
    if (e.title) setTitle(target, *e.title);
    bumpSequence(target);
    stamp(target, clock_.now());
    if (!writeFile(ref->path, serialize(p->root.get()), error)) return false;
    wrote(ref->folder, ref->path);
    return true;
}

// Without an occurrence the whole file goes, and with it the series; with one, the file is
// rewritten with that date excluded.
bool VdirCalendarStore::remove(const QString& id, QString* error) {
    auto fail = [error](const QString& message) {
        if (error) *error = message;
        return false;
    };
    std::optional<EventRef> ref = resolve(id);
    if (!ref) return fail(QStringLiteral("no such event"));
    std::optional<CalendarInfo> calendar = calendarAt(root_, ref->folder);
    if (!calendar || !calendar->allowsModifications) return fail(QStringLiteral("the calendar is read-only"));
    if (!ref->occurrence) {
        QFile f(ref->path);
        if (!f.remove()) return fail(f.errorString());
        wrote(ref->folder, ref->path);
        return true;
    }
    std::shared_ptr<Parsed> p = parseEventFile(readEventFile(ref->path));
    if (!p || !p->master || !zonesBounded(p->root.get())) return fail(QStringLiteral("the event file cannot be read"));
    std::optional<Span> span = spanOf(p->master, context_);
    if (!span) return fail(QStringLiteral("the event has no start"));
    Date at = Date::fromUnix(double(*ref->occurrence));
    // An override is a component of its own and would still show the occurrence after the
    // exclusion. Removing only detaches it from the root, so it must be freed as well.
    for (icalcomponent* o : p->overrides) {
        if (std::fabs(toDate(icalcomponent_get_recurrenceid(o), context_) - at) >= 1.0) continue;
        icalcomponent_remove_component(p->root.get(), o);
        icalcomponent_free(o);
    }
    icaltimetype ex = span->allDay ? localDate(at, context_) : utcTime(at);
    icalcomponent_add_property(p->master, icalproperty_new_exdate(ex));
    stamp(p->master, clock_.now());
    if (!writeFile(ref->path, serialize(p->root.get()), error)) return false;
    wrote(ref->folder, ref->path);
    return true;
}

}  // namespace nb
