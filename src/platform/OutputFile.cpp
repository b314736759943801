#include "platform/OutputFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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

QString temporaryName(const QString& destination) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = destination + QLatin1Char('.');
    for (int i = 0; i < 6; ++i) name += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    return name;
}

}  // namespace

std::optional<QString> OutputFile::refusal(const QString& path) {
    if (path.isEmpty()) return QStringLiteral("no destination file");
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString temporary = temporaryName(destination);
        const int fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return std::unique_ptr<OutputFile>(new OutputFile(path, destination, temporary, fd));
        if (errno != EEXIST) {
            error = cannotWrite(path, systemReason(errno));
            return nullptr;
        }
    }
    error = cannotWrite(path, systemReason(EEXIST));
    return nullptr;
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

bool OutputFile::commit() {
    if (fd_ < 0 || temporary_.isEmpty()) return false;
    if (failure_.isEmpty() && fsync(fd_) != 0) fail(errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (failure_.isEmpty() && closed != 0) fail(errno);
    // The destination is looked at again: something may have taken its place while the data was written.
    if (failure_.isEmpty()) {
        if (auto refused = refusal(path_)) {
            failure_ = *refused;
            setErrorString(failure_);
        }
    }
    const QByteArray temporary = QFile::encodeName(temporary_);
    if (failure_.isEmpty() && ::rename(temporary.constData(), QFile::encodeName(destination_).constData()) != 0) {
        fail(errno);
    }
    if (!failure_.isEmpty()) {
        discard();
        return false;
    }
    temporary_.clear();
    QIODevice::close();
    return true;
}

}  // namespace nb
