#include "platform/OutputFile.h"

#include "platform/PrivateFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

namespace nb {
namespace {

QString systemReason(int code) { return QString::fromStdString(std::generic_category().message(code)); }

QString cannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("cannot write %1: %2").arg(path, reason);
}

// What a non-regular file is, in the words of a file manager.
const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

QString notRegular(const QString& path, const char* kind) {
    return cannotWrite(path, QStringLiteral("it is %1, not a regular file").arg(QLatin1String(kind)));
}

QString randomLetters() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    for (int i = 0; i < 6; ++i) text += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    return text;
}

QString temporaryName(const QString& destination) { return destination + QLatin1Char('.') + randomLetters(); }

// The folder part of a path as written (no ".." resolved: a link before it must be followed first).
QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// ---- The program's own files ------------------------------------------------------------------------

// A file as the system knows it, whatever its names.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identityOf(const QString& path, bool followLinks) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if ((followLinks ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0) return std::nullopt;
    return Identity{info.st_dev, info.st_ino};
}

std::optional<QString> realPath(const QString& path) {
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), resolved)) return std::nullopt;
    return QFile::decodeName(resolved);
}

struct ProtectedPaths {
    std::mutex mutex;
    QStringList paths;
};

ProtectedPaths& protectedPaths() {
    static ProtectedPaths instance;
    return instance;
}

// Where an output at `path` would go: the file it would replace (when there is one) and each folder
// above the place it takes, from the nearest up to the root.
struct Place {
    std::optional<Identity> file;
    std::vector<Identity> folders;
};

Place placeOf(const QString& path) {
    Place place;
    place.file = identityOf(path, true);
    const auto real = place.file ? realPath(path) : std::nullopt;
    std::optional<QString> folder = real ? std::optional(folderOf(*real)) : realPath(folderOf(path));
    if (!folder) return place;  // no folder to write into: the open fails with the system's reason
    for (QString at = *folder;; at = folderOf(at)) {
        if (auto id = identityOf(at, false)) place.folders.push_back(*id);
        if (at == QLatin1String("/")) break;
    }
    return place;
}

// Every file and folder within `folder`, links not followed: another name for any of them is refused.
std::vector<Identity> contentsOf(const QString& folder) {
    std::vector<Identity> found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (auto id = identityOf(it.next(), false)) found.push_back(*id);
    return found;
}

bool contains(const std::vector<Identity>& ids, const Identity& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}


// ---- Named temporaries, where unnamed files are refused ---------------------------------------------

// A temporary's note is a file in the notes folder named "PID-START-RANDOM" (the writer's process id and
// start time) holding the temporary's path: a note whose writer has ended names a leftover.
struct NotesFolder {
    std::mutex mutex;
    QString path;
};

NotesFolder& notesFolder() {
    static NotesFolder instance;
    return instance;
}

// When a process started, in clock ticks since boot: with its id, a process the system will not reuse.
QString startTimeOf(const QString& pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray text = stat.readAll();
    // After the command's name in parentheses: the state is field 3, the start time field 22.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? QString::fromLatin1(fields[19]) : QString();
}

QString thisProcess() {
    static const QString stamp = [] {
        const QString pid = QString::number(::getpid());
        return pid + QLatin1Char('-') + startTimeOf(pid);
    }();
    return stamp;
}

bool isTemporaryName(const QString& path) {
    static const QRegularExpression pattern(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    return pattern.match(path).hasMatch();
}

// Notes `temporary` (as an absolute path) before it is made; the note's path, or empty when no notes are
// kept.
QString noteTemporary(const QString& temporary) {
    std::lock_guard lock(notesFolder().mutex);
    if (notesFolder().path.isEmpty() || !files::makePrivateFolder(notesFolder().path)) return {};
    const QString note = QDir(notesFolder().path).filePath(thisProcess() + QLatin1Char('-') + randomLetters());
    // The note names an export's path: the user's alone, like the folder.
    const int fd = ::open(QFile::encodeName(note).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          files::privateFileMode);
    if (fd < 0) return {};
    const QByteArray text = QFile::encodeName(QFileInfo(temporary).absoluteFilePath());
    const bool written = ::write(fd, text.constData(), std::size_t(text.size())) == ssize_t(text.size());
    ::close(fd);
    if (!written) {
        ::unlink(QFile::encodeName(note).constData());
        return {};
    }
    return note;
}

void removeNote(QString& note) {
    if (!note.isEmpty()) ::unlink(QFile::encodeName(note).constData());
    note.clear();
}

// Removes the temporaries that the notes of ended writers name (regular files with a temporary's name
// only), and those notes.
void removeLeftovers(const QString& folder) {
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QStringList parts = entry.fileName().split(QLatin1Char('-'));
        if (parts.size() != 3) continue;
        if (!parts[1].isEmpty() && startTimeOf(parts[0]) == parts[1]) continue;  // still writing
        QFile note(entry.filePath());
        const QString temporary = note.open(QIODevice::ReadOnly) ? QFile::decodeName(note.read(PATH_MAX)) : QString();
        struct stat info {};
        const QByteArray name = QFile::encodeName(temporary);
        if (isTemporaryName(temporary) && ::lstat(name.constData(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(name.constData());
        ::unlink(QFile::encodeName(entry.filePath()).constData());
    }
}

// A new name beside `destination` that `take` (an exclusive create or link, failing with EEXIST when
// the name is in use) makes, noted first. The name and its note, or nothing with errno set.
std::optional<std::pair<QString, QString>> takeTemporaryName(const QString& destination,
                                                             const std::function<bool(const QByteArray&)>& take) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temporary = temporaryName(destination);
        QString note = noteTemporary(temporary);
        if (take(QFile::encodeName(temporary))) return std::pair{temporary, note};
        const int why = errno;
        removeNote(note);
        errno = why;
        if (why != EEXIST) return std::nullopt;
    }
    errno = EEXIST;
    return std::nullopt;
}

}  // namespace

std::optional<QString> OutputFile::ownFileRefusal(const QString& path) {
    QStringList owned;
    {
        std::lock_guard lock(protectedPaths().mutex);
        owned = protectedPaths().paths;
    }
    if (owned.isEmpty()) return std::nullopt;
    const Place place = placeOf(path);
    const QString overOwn = QStringLiteral("refusing to write over Nimbrelune's own file: %1").arg(path);
    for (const QString& own : owned) {
        const auto id = identityOf(own, true);
        if (!id) continue;  // not made yet: nothing of it to replace
        const bool folder = QFileInfo(own).isDir();
        if (place.file && (*place.file == *id || (folder && contains(contentsOf(own), *place.file)))) return overOwn;
        if (folder && contains(place.folders, *id))
            return QStringLiteral("refusing to write into Nimbrelune's own folder %1: %2").arg(own, path);
    }
    return std::nullopt;
}

void OutputFile::noteTemporariesIn(const QString& folder) {
    if (!folder.isEmpty()) removeLeftovers(folder);
    std::lock_guard lock(notesFolder().mutex);
    notesFolder().path = folder;
}

void OutputFile::protect(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    std::lock_guard lock(protectedPaths().mutex);
    if (!protectedPaths().paths.contains(clean)) protectedPaths().paths << clean;
}

std::optional<QString> OutputFile::refusal(const QString& path) {
    if (path.isEmpty()) return QStringLiteral("no destination file");
    if (auto own = ownFileRefusal(path)) return own;
    const QByteArray name = QFile::encodeName(path);
    struct stat link {};
    if (lstat(name.constData(), &link) != 0) return std::nullopt;  // nothing there yet
    struct stat target {};
    if (stat(name.constData(), &target) != 0) {
        return errno == ENOENT ? notRegular(path, "a symbolic link to nothing") : cannotWrite(path, systemReason(errno));
    }
    if (S_ISREG(target.st_mode)) return std::nullopt;
    return notRegular(path, kindOf(target.st_mode));
}

std::unique_ptr<OutputFile> OutputFile::create(const QString& path, QString& error) {
    if (auto refused = refusal(path)) {
        error = *refused;
        return nullptr;
    }
    // Through a symbolic link the file it points to is replaced, and the link stays.
    const QFileInfo info(path);
    const QString destination = info.isSymLink() ? info.canonicalFilePath() : path;
    // A file replaced keeps its mode; a new one gets the umask. A temporary that replaces a file starts
    // with no rights for others, so nobody opens it before it has the mode it keeps.
    const bool replacing = QFileInfo::exists(destination);
    const mode_t opening = replacing ? files::privateFileMode : 0666;
    auto withMode = [&](int fd) {
        if (fd >= 0 && replacing && ::fchmod(fd, files::keptMode(destination, files::privateFileMode)) != 0) {
            const int why = errno;
            ::close(fd);
            errno = why;
            return -1;
        }
        return fd;
    };
    // Unnamed until complete: a kill leaves nothing behind. Some file systems refuse unnamed files.
    const int unnamed = withMode(
        ::open(QFile::encodeName(folderOf(destination)).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, opening));
    if (unnamed >= 0) return std::unique_ptr<OutputFile>(new OutputFile(path, destination, QString(), unnamed));
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        error = cannotWrite(path, systemReason(errno));
        return nullptr;
    }
    int fd = -1;
    const auto named = takeTemporaryName(destination, [&](const QByteArray& name) {
        const int made = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, opening);
        if ((fd = withMode(made)) < 0 && made >= 0) ::unlink(name.constData());
        return fd >= 0;
    });
    if (!named) {
        error = cannotWrite(path, systemReason(errno));
        return nullptr;
    }
    std::unique_ptr<OutputFile> file(new OutputFile(path, destination, named->first, fd));
    file->note_ = named->second;
    return file;
}

OutputFile::OutputFile(const QString& path, const QString& destination, const QString& temporary, int fd)
    : path_(path), destination_(destination), temporary_(temporary), fd_(fd) {
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
    removeNote(note_);
    if (isOpen()) QIODevice::close();
}

bool OutputFile::fail(int code) {
    if (failure_.isEmpty()) {
        failureCode_ = code;
        failure_ = cannotWrite(path_, systemReason(code));
        setErrorString(failure_);
    }
    return false;
}

bool OutputFile::failWith(const QString& reason) {
    if (failure_.isEmpty()) {
        failure_ = reason;
        setErrorString(failure_);
    }
    return false;
}

qint64 OutputFile::size() const {
    struct stat info {};
    return fd_ >= 0 && fstat(fd_, &info) == 0 ? qint64(info.st_size) : 0;
}

bool OutputFile::seek(qint64 pos) {
    if (!failure_.isEmpty() || fd_ < 0) return false;
    if (lseek(fd_, off_t(pos), SEEK_SET) < 0) return fail(errno);
    return QIODevice::seek(pos);
}

qint64 OutputFile::readData(char*, qint64) { return -1; }

qint64 OutputFile::writeData(const char* data, qint64 size) {
    if (!failure_.isEmpty() || fd_ < 0) return -1;  // nothing after a failure: the file is lost anyway
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, std::size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            fail(n < 0 ? errno : EIO);
            return -1;
        }
        done += n;
    }
    return done;
}

// Gives the unnamed data a name: the destination's when nothing is there, else a temporary name that
// is renamed over the destination at once.
bool OutputFile::nameData() {
    const QByteArray data = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd_);
    const QByteArray destination = QFile::encodeName(destination_);
    if (::linkat(AT_FDCWD, data.constData(), AT_FDCWD, destination.constData(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) return fail(errno);
    const auto named = takeTemporaryName(destination_, [&](const QByteArray& name) {
        return ::linkat(AT_FDCWD, data.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
    });
    if (!named) return fail(errno);
    std::tie(temporary_, note_) = *named;  // removed by discard() when the rename is refused
    return true;
}

bool OutputFile::commit() {
    if (fd_ < 0) return false;
    if (failure_.isEmpty() && fsync(fd_) != 0) fail(errno);
    // The destination is looked at again: something may have taken its place while the data was written.
    if (failure_.isEmpty()) {
        if (auto refused = refusal(path_)) failWith(*refused);
    }
    const bool unnamed = temporary_.isEmpty();
    if (failure_.isEmpty() && unnamed) nameData();
    const int closed = ::close(fd_);
    fd_ = -1;
    if (failure_.isEmpty() && closed != 0) fail(errno);
    const QByteArray destination = QFile::encodeName(destination_);
    if (failure_.isEmpty() && !temporary_.isEmpty() &&
        ::rename(QFile::encodeName(temporary_).constData(), destination.constData()) != 0) {
        fail(errno);
    }
    if (!failure_.isEmpty()) {
        discard();
        return false;
    }
    temporary_.clear();
    removeNote(note_);
    QIODevice::close();
    return true;
}

}  // namespace nb
