/*
 * Turns the options of three render commands into a renderer's configuration and hands it over;
 * the renderer's result becomes the exit code. Each command takes the same path: output path, then
 * option values, then the render. The first step that fails fills `problem` and ends in usageError
 * with that command's usage line, before a renderer is called. The two video commands share one
 * configuration builder, instantiated for their renderer and scene library, while the still
 * preview reads its own shorter set of options.
 */
#include "app/commands/RendererCommands.h"

#include "export/CinematicRenderer.h"
#include "export/LiquidRenderer.h"
#include "export/OfflineRender.h"

#include "platform/GpuTarget.h"

#include <QFileInfo>

#include <cstdint>
#include <limits>

namespace nb {
namespace {

// A missing --scene, or a name the library does not find, gives the library's first scene and no
// error. The scene list must not be empty: front() is evaluated even when the name was found.
template <typename Library>
auto chosenScene(const QStringList& args) {
    const auto name = optVal(args, QStringLiteral("--scene"));
    const auto found = name ? Library::find(*name) : std::nullopt;
    return found.value_or(Library::scenes().front());
}

// The cinematic renderer draws each frame at twice its size: its frames may be half the largest target.
constexpr int kCinematicSupersample = 2;

// The division rounds down, so a side at the limit times `scale` still fits the largest target. A
// `scale` of 1 leaves the whole size usable.
VideoLimits rendererLimits(double defaultSeconds, std::int64_t scale) {
    return {defaultSeconds, 1920, 1080, gpu::RenderTarget::maxSize / scale, std::numeric_limits<std::int32_t>::max() - 1,
            offline::bitsPerPixel};
}

// The configuration of a video mode from the options both share, or nothing, with the problem, when a value
// cannot be used; the fades are always 1 s (the cinematic renderer accepts them and never applies them).
template <typename Config, typename Library>
std::optional<Config> videoConfig(const QStringList& args, const QString& path, const VideoLimits& limits, QString* problem) {
    const auto video = videoOptions(args, limits, problem);
    if (!video) return std::nullopt;
    // Fields not assigned below, such as the cinematic supersample, are left to the type and the
    // caller.
    Config config;
    config.url = QFileInfo(path).absoluteFilePath();
    config.seconds = video->seconds;
    config.fps = video->fps;
    config.width = video->width;
    config.height = video->height;
    config.scene = chosenScene<Library>(args);
    config.startFade = config.endFade = 1.0;
    return config;
}

template <typename Config>
void announce(const QString& what, const Config& c) {
    // The first arg() fills %1 to %3 in one pass; each later one fills the lowest marker left, so
    // fps, width and height must stay in this order.
    offline::report(QStringLiteral("%1 export: %2, %3s @ %4fps %5x%6…")
                        .arg(what, c.scene.name, announcedDecimal(c.seconds))
                        .arg(c.fps)
                        .arg(c.width)
                        .arg(c.height));
}

}  // namespace

QString cinematicUsage() {
    return QStringLiteral("usage: --cinematic <out.mp4> --scene <name> [--seconds N --fps N --width N --height N]");
}

QString liquidUsage() {
    return QStringLiteral("usage: --liquid <out.mp4> --scene <name> [--seconds N --fps N --width N --height N]");
}

QString cinematicPreviewUsage() {
    return QStringLiteral("usage: --cinematic-preview <out.png> --scene <name> [--time N --width N --height N]");
}

int runCinematic(const QStringList& args, FrameSink& video) {
    QString problem;
    const auto path = outputPath(args, QStringLiteral("--cinematic"), &problem);
    if (!path) return usageError(cinematicUsage(), problem);
    auto config = videoConfig<CinematicRenderer::Config, CinematicLibrary>(
        args, *path, rendererLimits(15, kCinematicSupersample), &problem);
    if (!config) return usageError(cinematicUsage(), problem);
    // Must be the factor given to rendererLimits above, or the checked frame sides would not match
    // the target drawn.
    config->supersample = kCinematicSupersample;
    announce(QStringLiteral("Cinematic"), *config);
    return CinematicRenderer::run(*config, video);
}

int runLiquid(const QStringList& args, FrameSink& video) {
    QString problem;
    const auto path = outputPath(args, QStringLiteral("--liquid"), &problem);
    if (!path) return usageError(liquidUsage(), problem);
    const auto config = videoConfig<LiquidRenderer::Config, LiquidLibrary>(args, *path, rendererLimits(20, 1), &problem);
    if (!config) return usageError(liquidUsage(), problem);
    announce(QStringLiteral("Liquid"), *config);
    return LiquidRenderer::run(*config, video);
}

int runCinematicPreview(const QStringList& args) {
    QString problem;
    const auto path = outputPath(args, QStringLiteral("--cinematic-preview"), &problem);
    if (!path) return usageError(cinematicPreviewUsage(), problem);
    constexpr std::int64_t maxSide = gpu::RenderTarget::maxSize / kCinematicSupersample;
    // Each option is read only when the one before it was usable, so `problem` keeps the first
    // failure and the single test of `time` covers all three. A bad height, for example, leaves
    // `time` empty; a set `time` means width and height are set too.
    const auto width = frameSideOption(args, "--width", 1280, maxSide, &problem);
    const auto height = width ? frameSideOption(args, "--height", 720, maxSide, &problem) : std::nullopt;
    const auto time = height ? decimalOption(args, "--time", 8, finiteTime(), &problem) : std::nullopt;
    if (!time) return usageError(cinematicPreviewUsage(), problem);
    return CinematicRenderer::renderPreview(chosenScene<CinematicLibrary>(args), *width, *height, float(*time),
                                            QFileInfo(*path).absoluteFilePath());
}

}  // namespace nb
