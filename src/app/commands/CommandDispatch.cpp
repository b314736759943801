#include "app/commands/CommandDispatch.h"

#include "app/commands/CommandLine.h"
#include "app/commands/ExportCommands.h"
#include "app/commands/IconCommands.h"
#include "app/commands/RendererCommands.h"
#include "app/commands/SoundCommands.h"

#include <cstdio>

namespace nb {
namespace {

struct ModeRow {
    Mode mode;
    const char* argument;
    int (*run)(const QStringList& args);
    QString (*usage)();  // the usage line; none for a report, which takes no arguments
};

int exportAudio(const QStringList& args) { return runExportAudio(args); }
int tanpuraWav(const QStringList& args) { return runTanpuraWav(args); }
int liquid(const QStringList& args) { VideoFileSink video; return runLiquid(args, video); }
int cinematic(const QStringList& args) { VideoFileSink video; return runCinematic(args, video); }
int cinematicPreview(const QStringList& args) { return runCinematicPreview(args); }
int exportVideo(const QStringList& args) { return runExport(args); }

// Recognition order: the first row present wins.
constexpr ModeRow kModes[] = {
    {Mode::TanpuraWav, "--tanpura-wav", tanpuraWav, tanpuraWavUsage},
    {Mode::InspectDesktopAx, "--inspect-desktop-ax", runInspectDesktopAx, nullptr},
    {Mode::InspectLightNetwork, "--inspect-light-network", runInspectLightNetwork, nullptr},
    {Mode::LnSeedPreview, "--ln-seed-preview", runLnSeedPreview, nullptr},
    {Mode::ExportAudio, "--export-audio", exportAudio, exportAudioUsage},
    {Mode::LnPreview, "--ln-preview", runLnPreview, lnPreviewUsage},
    {Mode::Liquid, "--liquid", liquid, liquidUsage},
    {Mode::Cinematic, "--cinematic", cinematic, cinematicUsage},
    {Mode::CinematicPreview, "--cinematic-preview", cinematicPreview, cinematicPreviewUsage},
    {Mode::Export, "--export", exportVideo, exportUsage},
};

const ModeRow& row(Mode mode) {
    for (const ModeRow& r : kModes)
        if (r.mode == mode) return r;
    return kModes[0];
}

}  // namespace

std::optional<Mode> findMode(const QStringList& args) {
    for (const ModeRow& r : kModes)
        if (args.contains(QString::fromLatin1(r.argument))) return r.mode;
    return std::nullopt;
}

QString modeArgument(Mode mode) { return QString::fromLatin1(row(mode).argument); }

int runMode(Mode mode, const QStringList& args) { return row(mode).run(args); }

bool asksForHelp(const QStringList& args) {
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

QString helpText() {
    QString text = QStringLiteral(
        "usage: nimbrelune [MODE]\n"
        "Without a mode, starts the animated wallpaper with its tray menu. A mode does one job, prints its\n"
        "result and exits:\n");
    const QString prefix = QStringLiteral("usage: ");
    for (const ModeRow& r : kModes) {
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
