/*
 * Runs the video export from the command line. The options are checked in turn, and the first
 * refusal ends the run with a usage error before any rendering starts; the accepted values fill
 * one exporter configuration, which the exporter checks once more. The run is then announced on
 * standard error and blocks until the exporter has finished.
 */
#include "app/commands/ExportCommands.h"

#include "export/Exporter.h"
#include "platform/GpuTarget.h"
#include "platform/MainQueue.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <QFileInfo>

#include <cstdio>
#include <limits>
#include <numeric>

namespace nb {
namespace {

const ValueRange& transitionSeconds() {
    // Zero is allowed here, unlike for the video length. Infinity is kept out by the finite test
    // of decimalOption.
    static const ValueRange range{0, std::numeric_limits<double>::max(), QStringLiteral("give 0 s or more")};
    return range;
}

const VideoLimits& exportLimits() {
    // The maximums and the bit rate factor come from the render target and the exporter
    // themselves, so the option checks follow when those change.
    static const VideoLimits limits{30, 1920, 1080, gpu::RenderTarget::maxSize, Exporter::maxFrames, Exporter::bitsPerPixel};
    return limits;
}

QString sceneNames(const std::vector<int>& scenes) {
    QStringList names;
    // The indices are used unchecked, so they must come from exportScenes, which takes them from
    // sceneIdx or counts up to the catalogue size.
    for (int index : scenes) names << QLatin1Char('"') + SceneLibrary::scenes()[std::size_t(index)].name + QLatin1Char('"');
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

QString exportUsage() {
    return QStringLiteral(
        "usage: --export <out.mp4> [--seconds N --fps N --width N --height N --fade N --scene NAME | --scenes a,b,c]");
}

std::vector<int> exportScenes(const QStringList& args) {
    if (const auto name = optVal(args, QStringLiteral("--scene"))) {
        // A name that matches no scene is not an error: the choice passes on to --scenes and from
        // there to the full catalogue.
        if (const auto index = sceneIdx(*name)) return {*index};
    }
    std::vector<int> chosen;
    if (const auto list = optVal(args, QStringLiteral("--scenes"))) {
        for (const QString& piece : list->split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const auto index = sceneIdx(piece)) chosen.push_back(*index);
    }
    if (chosen.empty()) {
        chosen.resize(catalogue::sceneCount);
        // Fills in 0, 1, 2 and so on, which selects the scenes in catalogue order.
        std::iota(chosen.begin(), chosen.end(), 0);
    }
    return chosen;
}

int runExport(const QStringList& args) {
    QString problem;
    const auto path = outputPath(args, QStringLiteral("--export"), &problem);
    if (!path) return usageError(exportUsage(), problem);
    const auto video = videoOptions(args, exportLimits(), &problem);
    // Skipped when the video options were refused, so the one test below covers both cases and the
    // problem of the first refusal is kept.
    const auto fade = video ? decimalOption(args, "--fade", 2, transitionSeconds(), &problem) : std::nullopt;
    if (!fade) return usageError(exportUsage(), problem);
    const bool withAudio = hasFlag(args, QStringLiteral("--with-audio"));
    // The sound options are checked only when sound is wanted; without --with-audio an unusable
    // --beat has no effect.
    if (withAudio && !sessionOptionsUsable(args, &problem)) return usageError(exportUsage(), problem);

    Exporter::Config config;
    config.url = QFileInfo(*path).absoluteFilePath();
    config.seconds = video->seconds;
    // Narrowing loses nothing: videoOptions has held the rate to the 32-bit range and both sides
    // to the largest render target.
    config.fps = int(video->fps);
    config.width = int(video->width);
    config.height = int(video->height);
    config.fade = *fade;
    config.transitionType = TransitionType::crossfade;
    config.scenes = exportScenes(args);
    config.startFade = 1;
    config.endFade = 1;
    if (withAudio) config.audio = audioConfigFromCLI(args);
    // Whatever else the exporter would refuse is a usage error too, never a failed job.
    if (const QString field = Exporter::invalidField(config); !field.isEmpty())
        return usageError(exportUsage(), QStringLiteral("invalid export settings: ") + field);

    // The scene names are filled in last, so a percent sign in one of them cannot be taken for a
    // placeholder of a later argument.
    const QString announcement = QStringLiteral("Exporting %1s @ %2fps %3x%4, scenes=%5…\n")
                                     .arg(announcedDecimal(config.seconds))
                                     .arg(config.fps)
                                     .arg(config.width)
                                     .arg(config.height)
                                     .arg(sceneNames(config.scenes));
    std::fputs(announcement.toUtf8().constData(), stderr);
    std::fflush(stderr);
    return Exporter::runBlocking(config, MainQueue::shared()) ? 0 : 1;
}

}  // namespace nb
