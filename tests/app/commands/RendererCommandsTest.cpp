// The cinematic, liquid and preview commands as the command line runs them: options and defaults, the
// announcement, the scene choice and the exit codes (frames go to a recording sink).
#include "app/commands/RendererCommands.h"

#include "export/RendererTestSupport.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace nb;
using nb::test::captured;
using nb::test::Reported;

namespace {

// Runs the cinematic, liquid and preview commands in the test process and compares exit code and
// stderr, which captured returns together. The two video commands write to the sink they are
// given; RecordingSink remembers the opening and the frames, so the tests can look at sizes and
// frame counts without a video file. The preview takes no sink and writes a real PNG. The result
// and refusal lines name the full path, so absolute builds the expected one.
std::string absolute(const QString& path) { return QFileInfo(path).absoluteFilePath().toStdString(); }

}  // namespace

TEST(RendererCommands, AMissingOutputPathIsAUsageError) {
    test::RecordingSink sink;
    // The flag comes last, so no word is left for the path; the scene given before it does not
    // help.
    Reported run = captured([&] { return runCinematic({"app", "--scene", "city", "--cinematic"}, sink); });
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "usage: --cinematic <out.mp4> --scene <name> [--seconds N --fps N --width N --height N]\n");
    run = captured([&] { return runLiquid({"app", "--liquid"}, sink); });
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "usage: --liquid <out.mp4> --scene <name> [--seconds N --fps N --width N --height N]\n");
    run = captured([&] { return runCinematicPreview({"app", "--cinematic-preview"}); });
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, "usage: --cinematic-preview <out.png> --scene <name> [--time N --width N --height N]\n");
    EXPECT_FALSE(sink.opened);
}

TEST(RendererCommands, CinematicAnnouncesTheSceneAndFallsBackToTheFirstRow) {
    TempDir tmp;
    const QString path = tmp.file("c.mp4");
    test::RecordingSink sink;
    const Reported run = captured([&] {
        // No cinematic scene answers to nebula, so the first row is announced. 0.1 s at 20 fps
        // make 2 frames, and 33x21 becomes 32x20.
        return runCinematic({"app", "--cinematic", path, "--scene", "nebula", "--seconds", "0.1", "--fps", "20",
                             "--width", "33", "--height", "21"},
                            sink);
    });
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "Cinematic export: The Grand Orrery, 0.1s @ 20fps 32x20…\n  2/2 frames\n✓ wrote " +
                           absolute(path) + "\n");
    ASSERT_TRUE(sink.opened);
    EXPECT_EQ(sink.opened->width, 32);
    EXPECT_EQ(sink.frames.size(), 2u);
}

TEST(RendererCommands, LiquidReadsItsOptionsAndUnreadableValuesGiveDefaults) {
    TempDir tmp;
    const QString path = tmp.file("l.mp4");
    test::RecordingSink sink;
    const Reported run = captured([&] {
        return runLiquid({"app", "--fps", "ten", "--liquid", path, "--scene", "WATER", "--seconds", "0.05",
                          "--width", "x", "--height", "1"},
                         sink);
    });
    // --fps and --width do not parse: 30 and 1920; --height 1 is raised to 2.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), "Liquid export: Watercolor Bleed, 0.05s @ 30fps 1920x2…\n");
    EXPECT_EQ(run.code, 0) << run.err;
    ASSERT_TRUE(sink.opened);
    EXPECT_EQ(sink.opened->height, 2);
    // 0.05 s at the default 30 fps is 1.5 frames, and the half frame is left out.
    EXPECT_EQ(sink.frames.size(), 1u);
}

TEST(RendererCommands, AnOutputThatIsNotAFileIsRefusedWithTheReason) {
    TempDir tmp;
    const QString fifo = tmp.file("pipe");
    // Opening a pipe for writing normally blocks until a reader comes, and there is none here, so
    // the commands have to look at the kind of file before they open it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Place {
        QString path;
        std::string kind;
    };
    const Place places[] = {{tmp.dir.path(), "a folder"}, {fifo, "a pipe"}, {"/dev/null", "a device"}};
    // Usable values, so that the refusal concerns the path and gives 1, not 2. --seconds is not in
    // the preview's usage line and does not stop it.
    const QStringList small{"--seconds", "0.1", "--width", "64", "--height", "40"};
    for (const Place& place : places) {
        for (const char* command : {"--cinematic", "--liquid", "--cinematic-preview"}) {
            test::RecordingSink sink;
            const QStringList args = QStringList{"app", command, place.path} + small;
            const Reported run = captured([&] {
                if (args[1] == "--cinematic") return runCinematic(args, sink);
                if (args[1] == "--liquid") return runLiquid(args, sink);
                return runCinematicPreview(args);
            });
            const std::string line =
                "✗ writer: cannot write " + absolute(place.path) + ": it is " + place.kind + ", not a regular file\n";
            EXPECT_EQ(run.code, 1) << command << " " << place.kind;
            // Only the end of the output is compared, which leaves room for an announcement ahead
            // of the refusal.
            EXPECT_TRUE(run.err.size() >= line.size() && run.err.substr(run.err.size() - line.size()) == line)
                << command << " " << place.kind << "\n" << run.err;
            EXPECT_FALSE(sink.opened);
        }
    }
    // The pipe must survive as a pipe: it still exists and has not been replaced by a regular
    // file.
    EXPECT_TRUE(QFileInfo(fifo).isFile() == false && QFileInfo::exists(fifo));
}

TEST(RendererCommands, PreviewWritesThePngAtItsSizeAndRefusesAFolder) {
    TempDir tmp;
    const QString path = tmp.file("p.png");
    Reported run = captured([&] {
        return runCinematicPreview({"app", "--cinematic-preview", path, "--scene", "cathedral", "--width", "41",
                                    "--height", "24", "--time", "2.5"});
    });
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "✓ wrote " + absolute(path) + "\n");  // nothing is announced before a still
    // Reads the file back: width 41 is made 40, height 24 is even already.
    EXPECT_EQ(QImage(path).size(), QSize(40, 24));
    run = captured([&] { return runCinematicPreview({"app", "--cinematic-preview", tmp.dir.path()}); });
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "✗ writer: cannot write " + absolute(tmp.dir.path()) + ": it is a folder, not a regular file\n");
}

TEST(RendererCommands, AnnouncedDecimalsKeepOneDigitAfterThePoint) {
    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers get ".0", so 30 gives 30.0 and -3 gives -3.0. 1e16 is printed with an exponent
    // and gets nothing added.
    for (const Case& c : {Case{30, "30.0"}, Case{15, "15.0"}, Case{2.5, "2.5"}, Case{0.1, "0.1"}, Case{-3, "-3.0"},
                          Case{1e16, "1e+16"}}) {
        EXPECT_EQ(announcedDecimal(c.value).toStdString(), c.text);
    }
}
