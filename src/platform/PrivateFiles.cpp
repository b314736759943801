/*
 * Creates missing folders level by level and replaces files by writing a temporary beside the
 * target and renaming it into place. replacePrivateFile asks keptMode for the final mode before it
 * opens anything, sends the bytes through writeAll and hands the errno of the step that failed to
 * fail for the caller's message. It does not create the folder the file goes into, so
 * makePrivateFolder has to run first where that folder may be missing.
 */
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nb::files {
namespace {

QString reason(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

bool fail(QString* error, const QString& what, int code) {
    if (error) *error = what + QStringLiteral(": ") + reason(code);
    return false;
}

bool writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        // write may take fewer bytes than offered: if 4096 of 10000 go out, the next round offers
        // the remaining 5904 from offset 4096.
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, and the caller reads errno after a failure.
            if (n == 0) errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

}  // namespace

bool makePrivateFolder(const QString& folder) {
    // Cleaning drops a trailing slash; with it, path() of "/a/b/" would give "/a/b" again instead
    // of the parent.
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    struct stat info {};
    if (::stat(QFile::encodeName(clean).constData(), &info) == 0) return S_ISDIR(info.st_mode);
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !makePrivateFolder(parent)) return false;
    // mkdir's mode passes the umask, which only takes rights away: 0700 stays 0700 under any usual one,
    // and the mode is set outright in case the umask took the user's own.
    if (::mkdir(QFile::encodeName(clean).constData(), privateFolderMode) != 0) return errno == EEXIST && QFileInfo(clean).isDir();
    ::chmod(QFile::encodeName(clean).constData(), privateFolderMode);
    return true;
}

mode_t keptMode(const QString& path, mode_t fresh) {
    struct stat info {};
    // Masks off the file type bits, so 0100644 becomes 0644.
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    return fresh;
}

bool replacePrivateFile(const QString& path, const QByteArray& bytes, QString* error) {
    // Through a symbolic link the file it points to is replaced, and the link stays.
    const QFileInfo info(path);
    const QString destination = info.isSymLink() ? info.canonicalFilePath() : path;
    // The canonical path is empty when a link points to nothing.
    if (destination.isEmpty()) return fail(error, QStringLiteral("cannot write ") + path, ENOENT);
    const mode_t mode = keptMode(destination, privateFileMode);
    QString temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = destination + QLatin1Char('.') +
                    QString::number(QRandomGenerator::global()->generate() % (36u * 36 * 36 * 36 * 36 * 36), 36)
                        .rightJustified(6, QLatin1Char('0'));
        // O_EXCL refuses a name that exists, even as a link, so no other file is overwritten; only
        // that clash earns another name.
        fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateFileMode);
        if (fd < 0 && errno != EEXIST) return fail(error, QStringLiteral("cannot write ") + path, errno);
    }
    if (fd < 0) return fail(error, QStringLiteral("cannot write ") + path, EEXIST);
    const QByteArray name = QFile::encodeName(temporary);
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // Kept now because close and unlink may overwrite errno.
    const int why = errno;
    if (::close(fd) != 0 && written) {
        const int closing = errno;
        ::unlink(name.constData());
        return fail(error, QStringLiteral("cannot write ") + path, closing);
    }
    if (!written || ::rename(name.constData(), QFile::encodeName(destination).constData()) != 0) {
        const int code = written ? errno : why;
        ::unlink(name.constData());
        return fail(error, QStringLiteral("cannot write ") + path, code);
    }
    return true;
}

}  // namespace nb::files
