/*
 * Maps the command line's mode flags to the functions that run them, through one table. findMode
 * picks a row by its flag, and modeArgument and runMode go back from the Mode to the same row. A
 * mode thus needs an enum value and a row, and a row placed earlier takes precedence over those
 * below.
 */
#include "app/ModeDispatch.h"

#include "app/CommandLine.h"
#include "app/ExportModes.h"
#include "app/IconModes.h"
#include "app/RendererModes.h"
#include "app/SoundModes.h"


namespace nb {
namespace {

struct ModeRow {
    Mode mode;
    const char* argument;
    int (*run)(const QStringList& args);
};

// These wrappers give the modes the one-argument signature the table stores. The video modes also
// get a sink of their own, which lives until the run returns.
int exportAudio(const QStringList& args) { return runExportAudio(args); }
int tanpuraWav(const QStringList& args) { return runTanpuraWav(args); }
int liquid(const QStringList& args) { VideoFileSink video; return runLiquid(args, video); }
int cinematic(const QStringList& args) { VideoFileSink video; return runCinematic(args, video); }
int cinematicPreview(const QStringList& args) { return runCinematicPreview(args); }
int exportVideo(const QStringList& args) { return runExport(args); }

// Recognition order: the first row present wins.
constexpr ModeRow kModes[] = {
    {Mode::TanpuraWav, "--tanpura-wav", tanpuraWav},
    {Mode::InspectDesktopAx, "--inspect-desktop-ax", runInspectDesktopAx},
    {Mode::InspectLightNetwork, "--inspect-light-network", runInspectLightNetwork},
    {Mode::LnSeedPreview, "--ln-seed-preview", runLnSeedPreview},
    {Mode::ExportAudio, "--export-audio", exportAudio},
    {Mode::LnPreview, "--ln-preview", runLnPreview},
    {Mode::Liquid, "--liquid", liquid},
    {Mode::Cinematic, "--cinematic", cinematic},
    {Mode::CinematicPreview, "--cinematic-preview", cinematicPreview},
    {Mode::Export, "--export", exportVideo},
};

// A mode with no row gets the first one, so each Mode value needs its entry in kModes.
const ModeRow& row(Mode mode) {
    for (const ModeRow& r : kModes)
        if (r.mode == mode) return r;
    return kModes[0];
}

}  // namespace

// The table's order decides, not the order typed: "--export a.mp4 --liquid b.mp4" runs the liquid
// mode. A flag must be a whole argument, so "--export=a.mp4" is not recognised.
std::optional<Mode> findMode(const QStringList& args) {
    for (const ModeRow& r : kModes)
        if (args.contains(QString::fromLatin1(r.argument))) return r.mode;
    return std::nullopt;
}

QString modeArgument(Mode mode) { return QString::fromLatin1(row(mode).argument); }

int runMode(Mode mode, const QStringList& args) { return row(mode).run(args); }

}  // namespace nb
