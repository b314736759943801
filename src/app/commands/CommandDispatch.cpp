/*
 * Ties each command of the command line to the function that carries it out. One constant table
 * holds a row per command with its argument, run function and usage function; finding, running and
 * listing commands all walk that table, so they agree on names and order. A caller first looks for
 * a command in the argument list, then runs it with the same list.
 */
#include "app/commands/CommandDispatch.h"

#include "app/commands/CommandLine.h"
#include "app/commands/ExportCommands.h"
#include "app/commands/IconCommands.h"
#include "app/commands/RendererCommands.h"
#include "app/commands/SoundCommands.h"

#include <cstdio>

namespace nb {
namespace {

struct CommandRow {
    Command command;
    const char* argument;
    int (*run)(const QStringList& args);
    QString (*usage)();  // the usage line; none for a report, which takes no arguments
};

int exportAudio(const QStringList& args) { return runExportAudio(args); }
int tanpuraWav(const QStringList& args) { return runTanpuraWav(args); }
// The sink is a local that lives until the run returns. The wrapper gives the function the
// one-parameter shape that the table's run pointer needs.
int liquid(const QStringList& args) { VideoFileSink video; return runLiquid(args, video); }
int cinematic(const QStringList& args) { VideoFileSink video; return runCinematic(args, video); }
int cinematicPreview(const QStringList& args) { return runCinematicPreview(args); }
int exportVideo(const QStringList& args) { return runExport(args); }

// Recognition order: the first row present wins.
constexpr CommandRow kCommands[] = {
    {Command::TanpuraWav, "--tanpura-wav", tanpuraWav, tanpuraWavUsage},
    {Command::InspectDesktopAx, "--inspect-desktop-ax", runInspectDesktopAx, nullptr},
    {Command::InspectLightNetwork, "--inspect-light-network", runInspectLightNetwork, nullptr},
    {Command::LnSeedPreview, "--ln-seed-preview", runLnSeedPreview, nullptr},
    {Command::ExportAudio, "--export-audio", exportAudio, exportAudioUsage},
    {Command::LnPreview, "--ln-preview", runLnPreview, lnPreviewUsage},
    {Command::Liquid, "--liquid", liquid, liquidUsage},
    {Command::Cinematic, "--cinematic", cinematic, cinematicUsage},
    {Command::CinematicPreview, "--cinematic-preview", cinematicPreview, cinematicPreviewUsage},
    {Command::Export, "--export", exportVideo, exportUsage},
};

// Each enumerator has a row, so the fallback after the loop is not reached. A new enumerator needs
// its row as well, or this lookup would yield the first command.
const CommandRow& row(Command command) {
    for (const CommandRow& r : kCommands)
        if (r.command == command) return r;
    return kCommands[0];
}

}  // namespace

// Table order decides, not the order typed: given both --export and --liquid, Liquid wins because
// its row comes first. Whole elements are compared, so --cinematic-preview does not match
// --cinematic.
std::optional<Command> findCommand(const QStringList& args) {
    for (const CommandRow& r : kCommands)
        if (args.contains(QString::fromLatin1(r.argument))) return r.command;
    return std::nullopt;
}

int runCommand(Command command, const QStringList& args) { return row(command).run(args); }

bool asksForHelp(const QStringList& args) {
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

QString helpText() {
    QString text = QStringLiteral(
        "usage: nimbrelune [MODE]\n"
        "Without a mode, starts the animated wallpaper with its tray menu. A mode does one job, prints its\n"
        "result and exits:\n");
    const QString prefix = QStringLiteral("usage: ");
    for (const CommandRow& r : kCommands) {
        // A report has no usage function and is listed by its bare argument. For the others the
        // leading "usage: " is cut, so that each line starts with the argument itself.
        QString line = r.usage ? r.usage() : QString::fromLatin1(r.argument);
        if (line.startsWith(prefix)) line.remove(0, prefix.size());
        text += QStringLiteral("  ") + line + QLatin1Char('\n');
    }
    return text;
}

int printHelp() {
    std::fputs(helpText().toUtf8().constData(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace nb
