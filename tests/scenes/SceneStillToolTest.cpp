// scene-still, the headless still renderer of the tools folder, run as a user runs it.
#include "scenes/catalogue/SceneNumbers.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString errors;
};

ToolRun sceneStill(const QStringList& args) {
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/scene-still"), args);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

TEST(SceneStillTool, WritesThePictureTheRightWayUp) {
    TempDir dir;
    const QString out = dir.file("dusk.png");
    const ToolRun run = sceneStill({"--scene", "0", "--size", "80x45", "--time", "2", "--grain", "0", "--out", out});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QImage image(out);
    ASSERT_EQ(image.size(), QSize(80, 45));
    const QColor bottom = image.pixelColor(40, 43), top = image.pixelColor(40, 1);
    EXPECT_GT(bottom.red(), 150) << "Lofi Dusk is warm at the bottom";
    EXPECT_LT(top.red(), bottom.red() / 2) << "and dark at the top";
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 255);
}

TEST(SceneStillTool, BadValuesAreUsageErrors) {
    TempDir dir;
    const QString out = dir.file("x.png");
    QFile quest(dir.file("quest.txt"));
    ASSERT_TRUE(quest.open(QIODevice::WriteOnly));
    quest.write(QByteArray("0 ").repeated(95));
    quest.close();
    const QStringList cases[] = {
        {"--scene", QString::number(nb::catalogue::sceneCount), "--out", out},
        {"--scene", "-1", "--out", out},
        {"--scene", "x", "--out", out},
        {"--scene", "3"},
        {"--scene", "3", "--out", out, "--size", "0x10"},
        {"--scene", "3", "--out", out, "--size", "9000x10"},
        {"--scene", "3", "--out", out, "--size", "64"},
        {"--scene", "3", "--out", out, "--time", "nan"},
        {"--scene", "3", "--out", out, "--time", "inf"},
        {"--scene", "3", "--out", out, "--motion", "abc"},
        {"--scene", "3", "--out", out, "--hue"},
        {"--scene", "3", "--out", out, "--bogus", "1"},
        {"--scene", "3", "--size", "64x40", "--out", "--time"},
        {"--scene", "100", "--out", out, "--quest", dir.file("quest.txt")},
        {"--scene", "100", "--out", out, "--quest", dir.file("missing.txt")},
    };
    for (const QStringList& args : cases) {
        const ToolRun run = sceneStill(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString() << "\n" << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains("usage:")) << args.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}

TEST(SceneStillTool, FailedWriteExitsOneAndLeavesNoFile) {
    TempDir dir;
    const ToolRun run = sceneStill({"--scene", "3", "--size", "16x16", "--out", dir.file("no/such/folder/x.png")});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.isEmpty());
}

TEST(SceneStillTool, SaysWhyItCannotWriteAndNeverReplacesAPipe) {
    TempDir dir;
    const QString pipe = dir.file("pipe.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ToolRun run = sceneStill({"--scene", "3", "--size", "16x16", "--out", pipe});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "scene-still: cannot write " + pipe + ": it is a pipe, not a regular file\n");
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());

    const QString missing = dir.file("no/x.png");
    run = sceneStill({"--scene", "3", "--size", "16x16", "--out", missing});
    EXPECT_EQ(run.errors, "scene-still: cannot write " + missing + ": No such file or directory\n");
}

TEST(SceneStillTool, QuestFileOfNinetySixNumbersIsAccepted) {
    TempDir dir;
    QFile quest(dir.file("quest.txt"));
    ASSERT_TRUE(quest.open(QIODevice::WriteOnly));
    for (int i = 0; i < 96; ++i) quest.write(i == 3 ? "1\n" : "0.25,");
    quest.close();
    const QString out = dir.file("map.png");
    const ToolRun run = sceneStill({"--scene", "100", "--size", "32x18", "--quest", dir.file("quest.txt"), "--out", out});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(QImage(out).size(), QSize(32, 18));
}

}  // namespace
