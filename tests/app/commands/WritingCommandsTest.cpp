// The writing commands as the real program runs them: none writes over the program's own files, and a
// full disk or a file-size limit fails the job with the system's reason, leaves nothing behind and (in
// the sanitized build) leaks nothing, instead of ending the program.
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

// How the program ended: "exit N" (or "signal N") and what it wrote on standard error.
struct Finished {
    std::string end;
    QString err;
};

// Runs the program headless, its settings, calendars and lock in `home`, and at most `fileSizeLimit`
// bytes a file when one is given. Only fork and exec in the child: this may run in a full-disk child.
Finished runProgram(const QString& home, const QStringList& args, std::optional<rlim_t> fileSizeLimit = std::nullopt) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("XDG_", 0) != 0) env.push_back(entry);
    }
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home + "/" + QString::fromLatin1(name).toLower();
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.push_back(std::string(name) + "=" + folder.toStdString());
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("MESA_SHADER_CACHE_DISABLE=true");  // only the output is a file
    std::vector<std::string> argStrings{NB_AGENT_EXECUTABLE};
    for (const QString& a : args) argStrings.push_back(a.toStdString());
    std::vector<char*> argv, envp;
    for (std::string& a : argStrings) argv.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const QByteArray workingFolder = QFile::encodeName(home);

    int err[2];
    if (pipe2(err, O_CLOEXEC) != 0) return {"no pipe", {}};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(err[1], STDERR_FILENO);
        if (chdir(workingFolder.constData()) != 0) _exit(126);
        if (fileSizeLimit) {
            const rlimit size{*fileSizeLimit, *fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &size);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    ::close(err[1]);
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, n);
    }
    ::close(err[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string end = WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                              : "signal " + std::to_string(WTERMSIG(status));
    return {end, QString::fromLocal8Bit(text)};
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

const QStringList kSmallVideo = {"--seconds", "1", "--width", "64", "--height", "64", "--fps", "10"};

struct ModeCase {
    const char* command;
    QStringList options;
    const char* expected;  // the start of the failure's line on standard error
    const char* output = "";
};

const QStringList kLargerVideo = {"--seconds", "4", "--width", "320", "--height", "240", "--fps", "10"};
// At the export's bit rate (width × height × fps × 0.15 bit/s, held to it by the encoder's buffer) six
// seconds are about 86 KB, well past the tiny disk.
const QStringList kOneSceneVideo = {"--scene", "Lofi Dusk", "--seconds", "6", "--width", "320", "--height", "240", "--fps", "10"};

// Each command writing more than a tiny disk or file-size limit holds.
const ModeCase kLargeOutputs[] = {
    {"--export", kOneSceneVideo, "✗ ", "out.mp4"},
    {"--export-audio", {"--seconds", "2"}, "✗ ", "out.wav"},
    {"--export-audio", {"--seconds", "10"}, "✗ ", "out.m4a"},  // the session's sound compresses well
    {"--tanpura-wav", {"--seconds", "2"}, "✗ ", "out.wav"},
    {"--liquid", kLargerVideo, "✗ export failed: ", "out.mp4"},
    {"--cinematic", kLargerVideo, "✗ export failed: ", "out.mp4"},
    {"--cinematic-preview", {"--width", "256", "--height", "256"}, "✗ PNG write failed: ", "out.png"},
    {"--ln-preview", {}, "PNG write failed: ", "out.png"},
};

// What a run that failed to write `path` for `reason` should have said, or empty when it did. In the
// sanitized build a report (a leak on the way out) fails it too: it ends with the same exit code.
std::string unexpected(const Finished& run, const ModeCase& c, const QString& path, const QString& reason) {
    static const QRegularExpression report(QStringLiteral("ERROR: [A-Za-z]+Sanitizer|runtime error:"));
    const QString line = "cannot write " + path + ": " + reason;
    if (run.end != "exit 1" || !run.err.contains(QString::fromUtf8(c.expected)) || !run.err.contains(line) ||
        run.err.contains(report))
        return run.end + "\n" + run.err.toStdString();
    return {};
}

}  // namespace

TEST(WritingCommands, NoneWritesOverTheSettingsFile) {
    const QString own = "refusing to write over Nimbrelune's own file: ";
    const ModeCase cases[] = {
        {"--export", QStringList{"--scene", "Lofi Dusk"} + kSmallVideo, "✗ "},
        {"--export-audio", {"--seconds", "1"}, "✗ "},
        {"--tanpura-wav", {"--seconds", "1"}, "✗ "},
        {"--liquid", kSmallVideo, "✗ writer: "},
        {"--cinematic", kSmallVideo, "✗ writer: "},
        {"--cinematic-preview", {"--width", "64", "--height", "64"}, "✗ writer: "},
        {"--ln-preview", {}, "PNG write failed: "},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.command);
        TempDir home;
        const QString settings = home.file("xdg_config_home/nimbrelune/defaults.json");
        ASSERT_TRUE(QDir().mkpath(home.file("xdg_config_home/nimbrelune")));
        ASSERT_TRUE(writeFile(settings, R"({"noteText":{"string":"kept"}})"));
        // Named the long way round: what counts is the file, not its name.
        const QString given = home.file("xdg_config_home/nimbrelune/../nimbrelune/defaults.json");
        const Finished run = runProgram(home.dir.path(), QStringList{c.command, given} + c.options);
        EXPECT_EQ(run.end, "exit 1") << run.err.toStdString();
        // The commands name the file as they were given it, some with ".." taken out.
        EXPECT_TRUE(run.err.contains(c.expected + own + given) || run.err.contains(c.expected + own + settings))
            << run.err.toStdString();
        EXPECT_EQ(readAll(settings), R"({"noteText":{"string":"kept"}})");
        EXPECT_EQ(entries(home.file("xdg_config_home/nimbrelune")), QStringList{"defaults.json"});
    }
}

TEST(WritingCommands, AFileSizeLimitFailsTheJobLikeAFullDisk) {
    for (const ModeCase& c : kLargeOutputs) {
        SCOPED_TRACE(std::string(c.command) + " " + c.output);
        TempDir home;
        ASSERT_TRUE(QDir().mkpath(home.file("out")));
        const QString path = home.file(QString("out/") + c.output);
        const Finished run = runProgram(home.dir.path(), QStringList{c.command, path} + c.options, 2048);
        EXPECT_EQ(unexpected(run, c, path, "File too large"), "");
        EXPECT_EQ(entries(home.file("out")), QStringList{});
    }
}

TEST(WritingCommands, AFullDiskFailsTheJobAndLeavesNothing) {
    for (const ModeCase& c : kLargeOutputs) {
        SCOPED_TRACE(std::string(c.command) + " " + c.output);
        TempDir home;
        const QString disk = home.file("disk");
        ASSERT_TRUE(QDir().mkpath(disk));
        const QString path = disk + "/" + c.output;
        const auto result = fulldisk::run(disk, [&](const QString& dir) {
            const Finished run = runProgram(home.dir.path(), QStringList{c.command, path} + c.options);
            return unexpected(run, c, path, "No space left on device") + "|" + entries(dir).join(',').toStdString();
        });
        FULL_DISK_OR_SKIP(result);
        EXPECT_EQ(*result, "|");
    }
}
