// The one-instance lock: held, refused while another holds it, and taken over once the holder
// is gone, also when it died without cleaning up.
#include "platform/InstanceLock.h"
#include "support/TempDir.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>

namespace nb {
namespace {

using State = InstanceLock::State;

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(InstanceLock, OneHolderAtATime) {
    TempDir tmp;
    const QString path = tmp.file(QStringLiteral("nimbrelune.lock"));
    auto first = std::make_unique<InstanceLock>(path);
    ASSERT_EQ(first->state(), State::held) << first->error().toStdString();
    EXPECT_EQ(contents(path), QByteArray::number(qint64(::getpid())) + '\n');
    EXPECT_EQ(QFile(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    EXPECT_EQ(InstanceLock(path).state(), State::heldElsewhere);
    EXPECT_EQ(InstanceLock(path).state(), State::heldElsewhere);  // a refusal takes nothing
    first.reset();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(InstanceLock(path).state(), State::held);
}

TEST(InstanceLock, TakesOverTheLockOfAProcessThatDied) {
    TempDir tmp;
    const QString path = tmp.file(QStringLiteral("nimbrelune.lock"));
    const QByteArray name = QFile::encodeName(path);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {  // another agent: takes the lock, writes its id and waits to be killed
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(fd, "4242\n", 5) != 5) ::_exit(1);
        if (::write(ready[1], "y", 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(InstanceLock(path).state(), State::heldElsewhere);

    ::kill(holder, SIGKILL);  // a crash: nothing is cleaned up, the file stays with its id
    ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
    EXPECT_EQ(contents(path), "4242\n");
    InstanceLock next(path);
    EXPECT_EQ(next.state(), State::held);
    EXPECT_EQ(contents(path), QByteArray::number(qint64(::getpid())) + '\n');
}

TEST(InstanceLock, AFolderThatCannotHoldTheFileFails) {
    TempDir tmp;
    const QString path = tmp.file(QStringLiteral("missing/nimbrelune.lock"));
    InstanceLock lock(path);
    EXPECT_EQ(lock.state(), State::failed);
    EXPECT_TRUE(lock.error().startsWith(path)) << lock.error().toStdString();
}

}  // namespace
}  // namespace nb
