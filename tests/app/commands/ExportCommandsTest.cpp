// The "--export" command as the command line runs it: scene choice, refused values, the announcement, the
// result line and the exit codes.
#include "app/commands/ExportCommands.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <numeric>

using namespace nb;

namespace {

// Runs runExport inside the test process and compares its exit code and what it writes to stderr,
// which runCaptured returns together. The scene choice is tested through exportScenes alone, so no
// frame has to be drawn for it. The other tests work in a temporary folder and expect 0 for a
// written file, 1 for an export that fails and 2 for arguments the command cannot use. The exports
// that succeed are one or two small frames long.
struct CommandRun {
    int code;
    std::string err;
};

CommandRun runCaptured(const QStringList& args) {
    ::testing::internal::CaptureStderr();
    // The code is taken before the captured text, because fetching the text ends the capture.
    const int code = runExport(args);
    return {code, ::testing::internal::GetCapturedStderr()};
}

// Row numbers of Lofi Dusk and Pendulum Wave in the scene table; they must follow when rows move.
constexpr int kDusk = 0, kPendulum = 40;

}  // namespace

TEST(ExportCommand, SceneChoice) {
    // All scenes, rows 0 to 124; the count has to change with the scene table.
    std::vector<int> every(125);
    std::iota(every.begin(), every.end(), 0);
    struct Case {
        QStringList options;
        std::vector<int> scenes;
    };
    // Names that resolve to nothing are skipped, and if none is left the export takes all scenes,
    // as it does without options.
    const Case cases[] = {
        {{}, every},
        {{"--scene", " Lofi DUSK\t"}, {kDusk}},
        {{"--scene", "pendulum", "--scenes", "dusk"}, {kPendulum}},               // --scene wins when it resolves
        {{"--scene", "no such scene", "--scenes", "dusk"}, {kDusk}},              // else --scenes decides
        {{"--scenes", "Lofi Dusk,,nothing,Pendulum Wave,lofi dusk"}, {kDusk, kPendulum, kDusk}},  // order and repeats
        {{"--scenes", "nothing,,neither"}, every},
        {{"--scenes", "f_pendulum"}, {kPendulum}},  // a fragment name resolves too
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exportScenes(QStringList{"app", "--export", "out.mp4"} + c.options), c.scenes)
            << c.options.join(' ').toStdString();
    }
}

TEST(ExportCommand, UnusableValuesAreUsageErrors) {
    TempDir tmp;
    const QString path = tmp.file("never.mp4");
    const QString usage = exportUsage() + "\n";
    struct Case {
        QStringList options;
        const char* problem;
    };
    const Case cases[] = {
        {{"--seconds", "0"}, "--seconds '0' cannot be used"},
        {{"--seconds", "-3"}, "--seconds '-3' cannot be used"},
        {{"--seconds", "inf"}, "--seconds 'inf' cannot be used"},
        {{"--fps", "0"}, "--fps '0' cannot be used"},
        {{"--fade", "-1"}, "--fade '-1' cannot be used"},
        {{"--fade", "nan"}, "--fade 'nan' cannot be used"},
        {{"--with-audio", "--beat", "-4"}, "--beat '-4' cannot be used"},
    };
    for (const Case& c : cases) {
        const CommandRun run = runCaptured(QStringList{"app", "--export", path} + c.options);
        EXPECT_EQ(run.code, 2) << c.problem;
        EXPECT_NE(run.err.find(c.problem), std::string::npos) << run.err;
        EXPECT_TRUE(QString::fromStdString(run.err).endsWith(usage)) << run.err;
    }
    // Without a path there is no value to name, so the usage line stands alone.
    const CommandRun missing = runCaptured({"app", "--export"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err, usage.toStdString());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ExportCommand, AnnouncesRendersAndReports) {
    TempDir tmp;
    const QString path = tmp.file("out.mp4");
    // Unreadable values take their defaults; frame sizes are made even.
    const CommandRun run = runCaptured({"app", "--export", path, "--scene", "dusk", "--seconds", "2", "--fps", "1",
                                     "--width", "129", "--height", "73", "--fade", "soon"});
    EXPECT_EQ(run.code, 0) << run.err;
    // 2 s at 1 fps make two frames, hence the steps 50% and 100%; 129x73 becomes 128x72.
    EXPECT_EQ(run.err, "Exporting 2.0s @ 1fps 128x72, scenes=[\"Lofi Dusk\"]…\n  50%\n  100%\n✓ wrote " +
                           path.toStdString() + "\n");
    EXPECT_TRUE(QFileInfo(path).size() > 0);

    const CommandRun tenths = runCaptured({"app", "--export", tmp.file("b.mp4"), "--scenes", "dusk,pendulum",
                                        "--seconds", "0.25", "--fps", "4", "--width", "128", "--height", "72"});
    EXPECT_EQ(tenths.code, 0) << tenths.err;
    // 0.25 s at 4 fps is a single frame. The scenes appear in the order given, and the length
    // keeps both decimals.
    EXPECT_EQ(tenths.err.rfind("Exporting 0.25s @ 4fps 128x72, scenes=[\"Lofi Dusk\", \"Pendulum Wave\"]…\n", 0), 0u)
        << tenths.err;
}

TEST(ExportCommand, FailedExportEndsWithItsLineAndCode1) {
    TempDir tmp;
    const QString folder = tmp.file("folder.mp4");
    // A folder in the place of the file passes the value checks, so the failure comes from the
    // export itself and gives 1, not 2.
    ASSERT_TRUE(QDir().mkdir(folder));
    const CommandRun run = runCaptured({"app", "--export", folder, "--scene", "dusk", "--seconds", "1", "--fps", "2",
                                     "--width", "128", "--height", "72"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("\n✗ Output path is a directory\n"), std::string::npos) << run.err;
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // A size beyond any target is a value the command cannot use.
    const CommandRun huge = runCaptured({"app", "--export", tmp.file("huge.mp4"), "--scene", "dusk", "--width", "100000"});
    // Refused before the announcement, as the exact text below shows.
    EXPECT_EQ(huge.code, 2);
    EXPECT_EQ(huge.err, "--width '100000' cannot be used: give at most 8192 pixels\n" + exportUsage().toStdString() + "\n");
}
