/*
 * Turns the options of the --export mode into an Exporter::Config and runs the export to its end.
 * The output path is read first, then the checked numbers, then the sizes and scenes. A bad path,
 * number or audio option ends the run with a usage error before the exporter starts, while sizes
 * are capped and unknown scene names passed over. The ranges at the top hold the limits and the
 * wording that goes with them.
 */
#include "app/ExportModes.h"

#include "export/Exporter.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <QFileInfo>

#include <cstdio>
#include <limits>
#include <numeric>

namespace nb {
namespace {

const ValueRange& positiveSeconds() {
    // The lower bound is the smallest positive normal double, not a negative number: it keeps 0
    // out and lets 0.5 in.
    static const ValueRange range{std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                                  QStringLiteral("give a length of more than 0 s")};
    return range;
}

const ValueRange& transitionSeconds() {
    static const ValueRange range{0, std::numeric_limits<double>::max(), QStringLiteral("give 0 s or more")};
    return range;
}

const ValueRange& framesPerSecond() {
    // The upper bound is the largest int, so the cast of the frame rate to int in runExport cannot
    // overflow.
    static const ValueRange range{1, std::numeric_limits<int>::max(), QStringLiteral("give 1 frame per second or more")};
    return range;
}

// Frame sizes beyond the GPU's targets are the exporter's to refuse; this only keeps them in an int.
constexpr std::int64_t kSizeCeiling = 1 << 20;

// The indexes are used unchecked, so each must be valid in SceneLibrary::scenes().
QString sceneNames(const std::vector<int>& scenes) {
    QStringList names;
    for (int index : scenes) names << QLatin1Char('"') + SceneLibrary::scenes()[std::size_t(index)].name + QLatin1Char('"');
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

}  // namespace

QString exportUsage() {
    return QStringLiteral(
        "usage: --export <out.mp4> [--seconds N --fps N --width N --height N --fade N --scene NAME | --scenes a,b,c]");
}

// A known --scene wins over --scenes. An unknown one is passed over, so the list is tried next,
// and when that yields nothing either, the whole catalogue is exported in order.
std::vector<int> exportScenes(const QStringList& args) {
    if (const auto name = optVal(args, QStringLiteral("--scene"))) {
        if (const auto index = sceneIdx(*name)) return {*index};
    }
    std::vector<int> chosen;
    if (const auto list = optVal(args, QStringLiteral("--scenes"))) {
        // Unknown names are dropped, order and repeats are kept: with a and b known, "a,,x,b,a"
        // gives the indexes of a, b and a.
        for (const QString& piece : list->split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const auto index = sceneIdx(piece)) chosen.push_back(*index);
    }
    if (chosen.empty()) {
        chosen.resize(catalogue::sceneCount);
        std::iota(chosen.begin(), chosen.end(), 0);
    }
    return chosen;
}

int runExport(const QStringList& args) {
    QString problem;
    const auto path = outputPath(args, QStringLiteral("--export"), &problem);
    if (!path) return usageError(exportUsage(), problem);
    // Each option is read only if the one before it was good, so `problem` keeps the first
    // complaint and the single test of `fade` covers all three.
    const auto seconds = decimalOption(args, "--seconds", 30, positiveSeconds(), &problem);
    const auto fps = seconds ? integerOption(args, "--fps", 30, framesPerSecond(), &problem) : std::nullopt;
    const auto fade = fps ? decimalOption(args, "--fade", 2, transitionSeconds(), &problem) : std::nullopt;
    if (!fade) return usageError(exportUsage(), problem);
    const bool withAudio = hasFlag(args, QStringLiteral("--with-audio"));
    if (withAudio && !sessionOptionsUsable(args, &problem)) return usageError(exportUsage(), problem);

    Exporter::Config config;
    config.url = QFileInfo(*path).absoluteFilePath();
    config.seconds = *seconds;
    config.fps = int(*fps);
    // The cap is applied while the value is still 64 bits wide; a cast to int before it could wrap
    // a huge width into a plausible one.
    config.width = int(std::min(evenInt(optVal(args, QStringLiteral("--width")), 1920), kSizeCeiling));
    config.height = int(std::min(evenInt(optVal(args, QStringLiteral("--height")), 1080), kSizeCeiling));
    config.fade = *fade;
    config.transitionType = TransitionType::crossfade;
    config.scenes = exportScenes(args);
    config.startFade = 1;
    config.endFade = 1;
    if (withAudio) config.audio = audioConfigFromCLI(args);

    // The scene names are filled in last, so a percent sign in a name cannot be taken for a
    // placeholder of a later value.
    const QString announcement = QStringLiteral("Exporting %1s @ %2fps %3x%4, scenes=%5…\n")
                                     .arg(announcedDecimal(config.seconds))
                                     .arg(config.fps)
                                     .arg(config.width)
                                     .arg(config.height)
                                     .arg(sceneNames(config.scenes));
    std::fputs(announcement.toUtf8().constData(), stderr);
    std::fflush(stderr);
    return Exporter::runBlocking(config) ? 0 : 1;
}

}  // namespace nb
