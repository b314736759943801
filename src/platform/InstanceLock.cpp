#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace nb {
namespace {

QString systemError(const QString& path, int error) {
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

InstanceLock::InstanceLock(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Not inherited by programs started later: they would hold the lock after we are gone.
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = systemError(path, errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd_);
        fd_ = -1;
        if (why == EWOULDBLOCK) state_ = State::heldElsewhere;
        else error_ = systemError(path, why);
        return;
    }
    state_ = State::held;
    // The id is for people looking; the lock holds without it.
    QFile file;
    if (file.open(fd_, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) && file.resize(0))
        file.write(QByteArray::number(qint64(::getpid())) + '\n');
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

QString InstanceLock::agentPath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("nimbrelune.lock"));
}

}  // namespace nb
