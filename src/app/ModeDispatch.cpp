#include "app/ModeDispatch.h"

#include "app/CommandLine.h"
#include "app/ExportModes.h"
#include "app/IconModes.h"
#include "app/RendererModes.h"
#include "app/SoundModes.h"

#include <cstdio>

namespace nb {
namespace {

struct ModeRow {
    Mode mode;
    const char* argument;
    int (*run)(const QStringList& args);  // nullptr: not available in this build yet
    const char* usage;                     // for modes not built yet that need an output path
};

int exportAudio(const QStringList& args) { return runExportAudio(args); }
int tanpuraWav(const QStringList& args) { return runTanpuraWav(args); }
int liquid(const QStringList& args) { VideoFileSink video; return runLiquid(args, video); }
int cinematic(const QStringList& args) { VideoFileSink video; return runCinematic(args, video); }
int cinematicPreview(const QStringList& args) { return runCinematicPreview(args); }
int exportVideo(const QStringList& args) { return runExport(args); }

// Recognition order: the first row present wins.
constexpr ModeRow kModes[] = {
    {Mode::TanpuraWav, "--tanpura-wav", tanpuraWav, nullptr},
    {Mode::InspectDesktopAx, "--inspect-desktop-ax", runInspectDesktopAx, nullptr},
    {Mode::InspectLightNetwork, "--inspect-light-network", nullptr, nullptr},
    {Mode::LnSeedPreview, "--ln-seed-preview", nullptr, nullptr},
    {Mode::ExportAudio, "--export-audio", exportAudio, nullptr},
    {Mode::LnPreview, "--ln-preview", nullptr, "usage: --ln-preview <out.png> [--design 1|2] [--time N]"},
    {Mode::Liquid, "--liquid", liquid, nullptr},
    {Mode::Cinematic, "--cinematic", cinematic, nullptr},
    {Mode::CinematicPreview, "--cinematic-preview", cinematicPreview, nullptr},
    {Mode::Export, "--export", exportVideo, nullptr},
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

int runMode(Mode mode, const QStringList& args) {
    const ModeRow& r = row(mode);
    if (r.run) return r.run(args);
    // The dispatch's own rule holds for every mode: a missing output path, or one that looks like an
    // option, is a usage error.
    QString problem;
    if (r.usage && !outputPath(args, QString::fromLatin1(r.argument), &problem)) {
        return usageError(QString::fromLatin1(r.usage), problem);
    }
    std::fprintf(stderr, "nimbrelune: %s is not available in this build yet\n", r.argument);
    return 1;
}

}  // namespace nb
