/*
 * Turns the folders under a calendar root into an Index, re-parsing only files whose identity on
 * disk has changed. readIndex drives it: it lists the calendars, watches each folder, lists its
 * event files, and compares each file's key with the one in the previous index. A match shares the
 * earlier parse, and a difference goes through readEvent. Links are refused at each step, and
 * input that can't be used gives an empty value, not an error.
 */
#include "planner/VdirFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <unordered_map>

namespace nb::vdir {
namespace {

// Metadata is cut at 1024 bytes. A missing file, a link and an unopenable file all give empty
// bytes, which calendarAt treats like an absent file. isFile() follows links, so isSymLink() has
// to be asked as well.
QByteArray readSmallFile(const QString& path) {
    QFileInfo info(path);
    if (!info.isFile() || info.isSymLink()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(1024);
}

QColor parseColor(const QByteArray& raw) {
    QString s = QString::fromUtf8(raw).trimmed();
    if (s.size() == 9 && s.startsWith(QLatin1Char('#'))) {  // #RRGGBBAA, as vdir colours may be
        bool ok = false;
        uint v = s.mid(1).toUInt(&ok, 16);
        if (!ok) return {};
        // Alpha comes last here, while Qt reads nine-character names as #AARRGGBB, so the bytes
        // are split by hand: #3366CC80 gives red 51, green 102, blue 204, alpha 128.
        return QColor(int((v >> 24) & 0xFF), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
    }
    if (s.size() == 7 && s.startsWith(QLatin1Char('#'))) return QColor::fromString(s);
    return {};
}

}  // namespace

// Refusing a leading dot and any slash also rules out "..", so a name joined to the root stays
// directly inside it.
bool validName(const QString& name) {
    return !name.isEmpty() && name.size() <= 255 && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QChar(0));
}

std::optional<FileKey> regularFileKey(const QString& path) {
    struct stat st {};
    // lstat describes a link itself and not its target, so a link fails the S_ISREG test and gets
    // no key.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileKey{qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
}

bool isLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QByteArray readEventFile(const QString& path) {
    QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() > kMaxFileBytes) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // The read is bounded again because the file may have grown since its size was checked.
    return f.read(kMaxFileBytes);
}

std::shared_ptr<const Parsed> readEvent(const QString& path, const FileKey& key, const DateContext& context) {
    if (key.size > kMaxFileBytes) return nullptr;
    std::shared_ptr<Parsed> p = parseEventFile(readEventFile(path));
    // Preparation happens while the event is still private to this call; callers only get it as
    // const.
    if (p) prepare(*p, context);
    return p;
}

std::optional<CalendarInfo> calendarAt(const QString& root, const QString& folder) {
    if (!validName(folder)) return std::nullopt;
    QString path = root + QLatin1Char('/') + folder;
    QFileInfo info(path);
    if (!info.isDir() || info.isSymLink()) return std::nullopt;
    CalendarInfo c;
    c.id = folder;
    // Only the first line counts: "Work\nold" gives "Work". A blank result falls back to the
    // folder name.
    c.title = QString::fromUtf8(readSmallFile(path + QStringLiteral("/displayname"))).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (c.title.isEmpty()) c.title = folder;
    c.color = parseColor(readSmallFile(path + QStringLiteral("/color")));
    c.allowsModifications = info.isWritable() && !QFileInfo::exists(path + QStringLiteral("/readonly"));
    return c;
}

std::vector<CalendarInfo> calendarsAt(const QString& root) {
    std::vector<CalendarInfo> out;
    QDir dir(root);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        if (std::optional<CalendarInfo> info = calendarAt(root, name)) out.push_back(*info);
    return out;
}

QStringList eventFilesIn(const QString& folder) {
    QStringList out;
    // Name order is needed by Index::file, which finds files by binary search.
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::NoSymLinks, QDir::Name))
        if (validName(file.chopped(4))) out << file;
    return out;
}

std::shared_ptr<const Index> readIndex(const QString& root, const Index& previous, const DateContext& context,
                                       int notices) {
    // Keys look like "work/standup.ics". The values point into `previous`, which must stay alive
    // and unchanged during the call.
    std::unordered_map<QString, const Index::File*> known;
    for (const Index::Calendar& c : previous.calendars)
        for (const Index::File& f : c.files) known.emplace(c.info.id + QLatin1Char('/') + f.name, &f);
    auto index = std::make_shared<Index>();
    for (const CalendarInfo& info : calendarsAt(root)) {
        Index::Calendar calendar{info, {}};
        const QString folder = root + QLatin1Char('/') + info.id;
        // Watching a folder again on the same descriptor updates its existing watch, so repeated
        // readings add no duplicates. A negative `notices` means no watching.
        if (notices >= 0) inotify_add_watch(notices, QFile::encodeName(folder).constData(), kNoticeMask);
        for (const QString& name : eventFilesIn(folder)) {
            const QString path = folder + QLatin1Char('/') + name;
            // The key is taken before the content is read. If the file changes in between, the
            // older key is stored, so the next reading sees a difference and parses it again.
            const std::optional<FileKey> key = regularFileKey(path);
            if (!key) continue;
            auto was = known.find(info.id + QLatin1Char('/') + name);
            // A null parse is carried over too, so an unreadable file is not tried again until its
            // key changes.
            if (was != known.end() && was->second->key == *key) calendar.files.push_back(*was->second);
            else calendar.files.push_back({name, *key, readEvent(path, *key, context)});
        }
        index->calendars.push_back(std::move(calendar));
    }
    return index;
}

}  // namespace nb::vdir
