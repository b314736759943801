#pragma once
// A full disk for a test: a tiny tmpfs mounted over a folder in a child process of its own (a private
// user and mount namespace, so no privileges are needed and nothing outside the child sees it).

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace fulldisk {

constexpr const char* kSize = "size=32k";

namespace detail {
inline bool writeText(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// In the child: its own namespaces with the same user, and the tmpfs over `folder`.
inline bool mountTiny(const QByteArray& folder) {
    const std::string uid = std::to_string(getuid()), gid = std::to_string(getgid());
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    writeText("/proc/self/setgroups", "deny");
    if (!writeText("/proc/self/uid_map", uid + " " + uid + " 1") ||
        !writeText("/proc/self/gid_map", gid + " " + gid + " 1"))
        return false;
    mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    return mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, kSize) == 0;
}
}  // namespace detail

// Runs work(folder) in a forked child that sees `folder` (an existing, empty folder) as a file system of
// 32 KiB, so that writing more fails with "No space left on device"; returns the text the work returned.
// Nothing when this system cannot give a process its own mount namespace. The child has only the calling
// thread: the work must not hand anything to other threads.
inline std::optional<std::string> run(const QString& folder, const std::function<std::string(const QString&)>& work) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "no child process";
    if (pid == 0) {
        ::close(pipeEnds[0]);
        if (!detail::mountTiny(QFile::encodeName(folder))) _exit(3);
        const std::string result = work(folder);
        const bool sent = ::write(pipeEnds[1], result.data(), result.size()) == ssize_t(result.size());
        _exit(sent ? 0 : 4);
    }
    ::close(pipeEnds[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        result.append(buffer, std::size_t(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child process failed: " + result;
    return result;
}

}  // namespace fulldisk

// Skips the test when no full disk can be made here.
#define FULL_DISK_OR_SKIP(result)                                                              \
    if (!(result)) GTEST_SKIP() << "this system gives a process no mount namespace of its own"
