// Which command the arguments name, the one rule for values a command cannot use, and --help on the real program.
#include "app/commands/CommandDispatch.h"
#include "app/commands/CommandLine.h"
#include "app/commands/ExportCommands.h"
#include "app/commands/IconCommands.h"
#include "app/commands/RendererCommands.h"
#include "app/commands/SoundCommands.h"

#include "export/RendererTestSupport.h"
#include "support/TempDir.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <set>

using nb::Command;

// Follows an argument list from its words to a command, its messages and its exit code.
// filterCliArgs takes the launch options out, findCommand turns what is left into an optional
// Command, and runCommand runs that command and returns the code. The table tests stay inside the
// test process and read stderr through captured. The last two tests start the built executable
// instead, with DISPLAY removed and the XDG folders moved to a temporary one, so that the user's
// desktop session and settings play no part.
TEST(CommandDispatch, FirstCommandInRecognitionOrderWins) {
    struct Case {
        QStringList args;
        std::optional<Command> command;
    };
    // The rows separate recognition order from word order: --export comes first in the second row,
    // yet --export-audio wins. In the fourth row --export stands where a path would and still does
    // not win. --exports shows that a flag must match as a whole word, not by its beginning.
    const Case cases[] = {
        {{"nimbrelune"}, std::nullopt},
        {{"nimbrelune", "--export", "a.mp4", "--export-audio", "b.wav"}, Command::ExportAudio},
        {{"nimbrelune", "--cinematic-preview", "a.png"}, Command::CinematicPreview},
        {{"nimbrelune", "--tanpura-wav", "--export"}, Command::TanpuraWav},
        {{"nimbrelune", "--Export", "a.mp4"}, std::nullopt},  // letter case matters: the agent starts
        {{"nimbrelune", "--exports"}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(nb::findCommand(c.args), c.command) << c.args.join(' ').toStdString();
}

TEST(CommandDispatch, AMissingOutputPathIsAUsageError) {
    EXPECT_EQ(nb::runCommand(Command::LnPreview, {"nimbrelune", "--ln-preview"}), 2);
    EXPECT_EQ(nb::runCommand(Command::Liquid, {"nimbrelune", "--liquid", "--seconds", "2"}), 2);  // no file "--seconds"
}

TEST(CommandDispatch, LaunchOptionsNeverReachTheCommands) {
    // The flags go but their values stay, so 800 now follows --export-audio directly and x.wav
    // comes third. The command is found whatever follows its flag.
    const QStringList filtered =
        nb::filterCliArgs({"nimbrelune", "--open-export", "--export-audio", "--win", "800", "600", "x.wav"});
    EXPECT_EQ(nb::findCommand(filtered), Command::ExportAudio);
    EXPECT_FALSE(filtered.contains("--open-export"));
    EXPECT_FALSE(filtered.contains("--win"));
}

// Every command answers a value it can read but not use in one way: the problem, naming the option and the
// value, then its usage line, exit code 2, and nothing written.
TEST(CommandDispatch, ValuesACommandCannotUseGiveItsUsageLineAndExitTwo) {
    TempDir tmp;
    const QString out = tmp.file("out");
    struct Case {
        const char* flag;
        QStringList options;
        std::string problem;
    };
    // Sizes are judged after they are made even: width 3 becomes 2, so the message speaks of 2x32.
    // A frame of 32x32 holds 1024 pixels, below both 1112 and 1334. A length of 1e9 s at 30 fps
    // means 3e10 frames, far over the limit of 2147483646. Some texts stop early, since they are
    // compared with the start of the output only.
    const Case cases[] = {
        {"--cinematic", {"--seconds", "-3"}, "--seconds '-3' cannot be used: give a length of more than 0 s"},
        {"--cinematic", {"--fps", "0"}, "--fps '0' cannot be used: give 1 frame per second or more"},
        {"--cinematic", {"--width", "8192"}, "--width '8192' cannot be used: give at most 4096 pixels"},
        {"--cinematic", {"--seconds", "1e9"}, "--seconds '1e9' cannot be used at 30 fps: give at most 2147483646 frames (seconds × fps)"},
        {"--liquid", {"--seconds", "inf"}, "--seconds 'inf' cannot be used: give a length of more than 0 s"},
        {"--liquid", {"--width", "32", "--height", "32", "--fps", "5"},
         "size 32x32 is too small at 5 fps: the smallest is 1112 pixels (width × height)"},
        {"--cinematic-preview", {"--time", "nan"}, "--time 'nan' cannot be used: the time is a finite number of seconds"},
        {"--cinematic-preview", {"--height", "100000"}, "--height '100000' cannot be used: give at most 4096 pixels"},
        {"--export", {"--seconds", "0"}, "--seconds '0' cannot be used: give a length of more than 0 s"},
        {"--export", {"--fade", "-1"}, "--fade '-1' cannot be used: give 0 s or more"},
        {"--export", {"--width", "32", "--height", "32", "--fps", "5"},
         "size 32x32 is too small at 5 fps: the smallest is 1334 pixels (width × height)"},
        {"--export", {"--width", "3", "--height", "32", "--fps", "5"},
         "size 2x32 is too small at 5 fps: the smallest is 1334 pixels (width × height)"},
        {"--export", {"--height", "9000"}, "--height '9000' cannot be used: give at most 8192 pixels"},
        {"--export-audio", {"--seconds", "0"}, "--seconds '0' cannot be used: give a length from one sample (1/44100 s) to 36000 s"},
        {"--export-audio", {"--beat", "nan"}, "--beat 'nan' cannot be used"},
        {"--tanpura-wav", {"--seconds", "-1"}, "--seconds '-1' cannot be used"},
        {"--ln-preview", {"--time", "inf"}, "--time 'inf' cannot be used: the time is a finite number of seconds"},
    };
    // Each flag used in the cases needs an entry here, because at() throws for a missing key.
    const std::map<QString, QString> usage = {
        {"--cinematic", nb::cinematicUsage()},   {"--liquid", nb::liquidUsage()},
        {"--cinematic-preview", nb::cinematicPreviewUsage()}, {"--export", nb::exportUsage()},
        {"--export-audio", nb::exportAudioUsage()}, {"--tanpura-wav", nb::tanpuraWavUsage()},
        {"--ln-preview", nb::lnPreviewUsage()},
    };
    for (const Case& c : cases) {
        // The path always follows the flag, so a row fails for its option and not for a missing
        // path.
        const QStringList args = QStringList{"nimbrelune", c.flag, out} + c.options;
        const std::string where = args.join(' ').toStdString();
        const std::optional<Command> command = nb::findCommand(args);
        // Has to end the test on failure, because the optional is dereferenced on the next line.
        ASSERT_TRUE(command) << where;
        const nb::test::Reported run = nb::test::captured([&] { return nb::runCommand(*command, args); });
        EXPECT_EQ(run.code, 2) << where << "\n" << run.err;
        // rfind with position 0 can match only at the very start, so nothing may be printed ahead
        // of the problem.
        EXPECT_EQ(run.err.rfind(c.problem, 0), 0u) << where << "\n" << run.err;
        const std::string usageLine = usage.at(c.flag).toStdString() + "\n";
        // The length is compared first: for an output shorter than the usage line the subtraction
        // would wrap around and substr would throw.
        EXPECT_TRUE(run.err.size() >= usageLine.size() && run.err.substr(run.err.size() - usageLine.size()) == usageLine)
            << where << "\n" << run.err;
    }
    EXPECT_TRUE(QDir(tmp.dir.path()).isEmpty());
}

TEST(CommandDispatch, HelpListsEveryCommandWithItsUsageLine) {
    const QStringList lines = nb::helpText().split('\n', Qt::SkipEmptyParts);
    for (const QString& usage : {nb::tanpuraWavUsage(), nb::exportAudioUsage(), nb::lnPreviewUsage(), nb::liquidUsage(),
                                 nb::cinematicUsage(), nb::cinematicPreviewUsage(), nb::exportUsage()}) {
        // The help shows each usage line without its leading "usage: " and indented by two spaces.
        // contains compares whole list entries, so a line that is cut short does not count.
        EXPECT_TRUE(lines.contains("  " + usage.mid(QStringLiteral("usage: ").size()))) << usage.toStdString();
    }
    for (const char* report : {"--inspect-desktop-ax", "--inspect-light-network", "--ln-seed-preview"})
        EXPECT_TRUE(lines.contains(QStringLiteral("  ") + report)) << report;
}

// The real program: --help and -h print the commands and exit 0, with no display and no agent started.
TEST(CommandDispatch, HelpPrintsTheCommandsAndExits) {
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
        std::set<Command> listed;  // every command, by the argument its help line starts with
        for (const QString& line : printed.split('\n'))
            if (line.startsWith("  ")) {
                // Drops the indent and keeps the first word, so a line starting with "  --export "
                // gives "--export". Indented lines whose first word is no command are not counted.
                const QString argument = line.mid(2).section(' ', 0, 0);
                if (auto command = nb::findCommand({"nimbrelune", argument})) listed.insert(*command);
            }
        // Counts on Export being the last enumerator and on the values running from 0 without
        // gaps; then Export + 1 is the number of commands. A command added after Export needs a
        // change here.
        EXPECT_EQ(listed.size(), size_t(Command::Export) + 1) << flag;
        EXPECT_TRUE(p.readAllStandardError().isEmpty()) << flag;
    }
}

// The real program, which opens FFmpeg itself: the muxer's warning about a path without the ".m4a"
// extension ("[ipod @ …] Warning …") and the encoders' statistics never reach the terminal.
TEST(CommandDispatch, NoLibraryLogReachesTheTerminal) {
    TempDir tmp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    // The offscreen platform lets Qt start without a display, which was just removed from the
    // environment.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        env.insert(QString::fromLatin1(name), tmp.dir.path());
    const QString out = tmp.file("noext");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NB_AGENT_EXECUTABLE), {"--export-audio", out, "--seconds", "0.5"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    // Compares the whole of stderr, so one extra line from a library is enough to fail.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), "✓ wrote " + out + "\n");
}
