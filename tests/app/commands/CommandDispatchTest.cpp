// Which mode the arguments name, the one rule for values a mode cannot use, and --help on the real program.
#include "app/commands/CommandLine.h"
#include "app/commands/ExportCommands.h"
#include "app/commands/IconCommands.h"
#include "app/commands/CommandDispatch.h"
#include "app/commands/RendererCommands.h"
#include "app/commands/SoundCommands.h"

#include "export/RendererTestSupport.h"
#include "support/TempDir.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>

using nb::Mode;

TEST(ModeDispatch, FirstModeInRecognitionOrderWins) {
    struct Case {
        QStringList args;
        std::optional<Mode> mode;
    };
    const Case cases[] = {
        {{"nimbrelune"}, std::nullopt},
        {{"nimbrelune", "--export", "a.mp4", "--export-audio", "b.wav"}, Mode::ExportAudio},
        {{"nimbrelune", "--cinematic-preview", "a.png"}, Mode::CinematicPreview},
        {{"nimbrelune", "--tanpura-wav", "--export"}, Mode::TanpuraWav},
        {{"nimbrelune", "--Export", "a.mp4"}, std::nullopt},  // letter case matters: the agent starts
        {{"nimbrelune", "--exports"}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(nb::findMode(c.args), c.mode) << c.args.join(' ').toStdString();
}

TEST(ModeDispatch, AMissingOutputPathIsAUsageError) {
    EXPECT_EQ(nb::runMode(Mode::LnPreview, {"nimbrelune", "--ln-preview"}), 2);
    EXPECT_EQ(nb::runMode(Mode::Liquid, {"nimbrelune", "--liquid", "--seconds", "2"}), 2);  // no file "--seconds"
}

TEST(ModeDispatch, LaunchOptionsNeverReachTheModes) {
    const QStringList filtered =
        nb::filterCliArgs({"nimbrelune", "--open-export", "--export-audio", "--win", "800", "600", "x.wav"});
    EXPECT_EQ(nb::findMode(filtered), Mode::ExportAudio);
    EXPECT_FALSE(filtered.contains("--open-export"));
    EXPECT_FALSE(filtered.contains("--win"));
}

// Every mode answers a value it can read but not use in one way: the problem, naming the option and the
// value, then its usage line, exit code 2, and nothing written.
TEST(ModeDispatch, ValuesAModeCannotUseGiveItsUsageLineAndExitTwo) {
    TempDir tmp;
    const QString out = tmp.file("out");
    struct Case {
        Mode mode;
        QStringList options;
        std::string problem;
    };
    const Case cases[] = {
        {Mode::Cinematic, {"--seconds", "-3"}, "--seconds '-3' cannot be used: give a length of more than 0 s"},
        {Mode::Cinematic, {"--fps", "0"}, "--fps '0' cannot be used: give 1 frame per second or more"},
        {Mode::Cinematic, {"--width", "8192"}, "--width '8192' cannot be used: give at most 4096 pixels"},
        {Mode::Cinematic, {"--seconds", "1e9"}, "--seconds '1e9' cannot be used at 30 fps: give at most 2147483646 frames (seconds × fps)"},
        {Mode::Liquid, {"--seconds", "inf"}, "--seconds 'inf' cannot be used: give a length of more than 0 s"},
        {Mode::Liquid, {"--width", "32", "--height", "32", "--fps", "5"},
         "size 32x32 is too small at 5 fps: the smallest is 1112 pixels (width × height)"},
        {Mode::CinematicPreview, {"--time", "nan"}, "--time 'nan' cannot be used: the time is a finite number of seconds"},
        {Mode::CinematicPreview, {"--height", "100000"}, "--height '100000' cannot be used: give at most 4096 pixels"},
        {Mode::Export, {"--seconds", "0"}, "--seconds '0' cannot be used: give a length of more than 0 s"},
        {Mode::Export, {"--fade", "-1"}, "--fade '-1' cannot be used: give 0 s or more"},
        {Mode::Export, {"--width", "32", "--height", "32", "--fps", "5"},
         "size 32x32 is too small at 5 fps: the smallest is 1334 pixels (width × height)"},
        {Mode::Export, {"--width", "3", "--height", "32", "--fps", "5"},
         "size 2x32 is too small at 5 fps: the smallest is 1334 pixels (width × height)"},
        {Mode::Export, {"--height", "9000"}, "--height '9000' cannot be used: give at most 8192 pixels"},
        {Mode::ExportAudio, {"--seconds", "0"}, "--seconds '0' cannot be used: give a length from one sample (1/44100 s) to 36000 s"},
        {Mode::ExportAudio, {"--beat", "nan"}, "--beat 'nan' cannot be used"},
        {Mode::TanpuraWav, {"--seconds", "-1"}, "--seconds '-1' cannot be used"},
        {Mode::LnPreview, {"--time", "inf"}, "--time 'inf' cannot be used: the time is a finite number of seconds"},
    };
    const std::map<Mode, QString> usage = {
        {Mode::Cinematic, nb::cinematicUsage()},   {Mode::Liquid, nb::liquidUsage()},
        {Mode::CinematicPreview, nb::cinematicPreviewUsage()}, {Mode::Export, nb::exportUsage()},
        {Mode::ExportAudio, nb::exportAudioUsage()}, {Mode::TanpuraWav, nb::tanpuraWavUsage()},
        {Mode::LnPreview, nb::lnPreviewUsage()},
    };
    for (const Case& c : cases) {
        const QStringList args = QStringList{"nimbrelune", nb::modeArgument(c.mode), out} + c.options;
        const nb::test::Reported run = nb::test::captured([&] { return nb::runMode(c.mode, args); });
        const std::string where = args.join(' ').toStdString();
        EXPECT_EQ(run.code, 2) << where << "\n" << run.err;
        EXPECT_EQ(run.err.rfind(c.problem, 0), 0u) << where << "\n" << run.err;
        const std::string usageLine = usage.at(c.mode).toStdString() + "\n";
        EXPECT_TRUE(run.err.size() >= usageLine.size() && run.err.substr(run.err.size() - usageLine.size()) == usageLine)
            << where << "\n" << run.err;
    }
    EXPECT_TRUE(QDir(tmp.dir.path()).isEmpty());
}

TEST(ModeDispatch, HelpListsEveryModeWithItsUsageLine) {
    const QStringList lines = nb::helpText().split('\n', Qt::SkipEmptyParts);
    for (const QString& usage : {nb::tanpuraWavUsage(), nb::exportAudioUsage(), nb::lnPreviewUsage(), nb::liquidUsage(),
                                 nb::cinematicUsage(), nb::cinematicPreviewUsage(), nb::exportUsage()}) {
        EXPECT_TRUE(lines.contains("  " + usage.mid(QStringLiteral("usage: ").size()))) << usage.toStdString();
    }
    for (const char* report : {"--inspect-desktop-ax", "--inspect-light-network", "--ln-seed-preview"})
        EXPECT_TRUE(lines.contains(QStringLiteral("  ") + report)) << report;
}

// The real program: --help and -h print the modes and exit 0, with no display and no agent started.
TEST(ModeDispatch, HelpPrintsTheModesAndExits) {
    TempDir tmp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));  // the agent would fail to start here with exit code 1
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        env.insert(QString::fromLatin1(name), tmp.dir.path());
    for (const char* flag : {"--help", "-h"}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(NB_AGENT_EXECUTABLE), {QString::fromLatin1(flag)});
        ASSERT_TRUE(p.waitForFinished(30000)) << flag;
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << flag;
        EXPECT_EQ(p.exitCode(), 0) << flag;
        const QString printed = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(printed, nb::helpText()) << flag;
        for (int m = int(Mode::TanpuraWav); m <= int(Mode::Export); ++m)
            EXPECT_TRUE(printed.contains("\n  " + nb::modeArgument(Mode(m)))) << flag << " " << m;
        EXPECT_TRUE(p.readAllStandardError().isEmpty()) << flag;
    }
}

// The real program, which opens FFmpeg itself: the muxer's warning about a path without the ".m4a"
// extension ("[ipod @ …] Warning …") and the encoders' statistics never reach the terminal.
TEST(ModeDispatch, NoLibraryLogReachesTheTerminal) {
    TempDir tmp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        env.insert(QString::fromLatin1(name), tmp.dir.path());
    const QString out = tmp.file("noext");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NB_AGENT_EXECUTABLE), {"--export-audio", out, "--seconds", "0.5"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), "✓ wrote " + out + "\n");
}
