/*
 * Runs the cinematic and liquid video modes and the cinematic still preview from their
 * command-line options. Each mode checks its output path first and returns a usage error without
 * one. The two video modes then share videoConfig and announce, and hand the result to their own
 * renderer with the caller's frame sink. The preview takes its few options directly and writes a
 * picture, so it needs no sink.
 */
#include "app/RendererModes.h"

#include "export/CinematicRenderer.h"
#include "export/LiquidRenderer.h"
#include "export/OfflineRender.h"

#include <QFileInfo>

namespace nb {
namespace {

const QString kCinematicUsage =
    QStringLiteral("usage: --cinematic <out.mp4> --scene <name> [--seconds N --fps N --width N --height N]");
const QString kLiquidUsage =
    QStringLiteral("usage: --liquid <out.mp4> --scene <name> [--seconds N --fps N --width N --height N]");
const QString kPreviewUsage =
    QStringLiteral("usage: --cinematic-preview <out.png> --scene <name> [--time N --width N --height N]");

// A missing flag and a value that does not parse end the same way, in the fallback: "--seconds
// abc" gives the mode's default length and no message. Ranges are not checked here.
double decimalOr(const QStringList& args, const char* flag, double fallback) {
    const auto text = optVal(args, QLatin1String(flag));
    const auto value = text ? decimalValue(*text) : std::nullopt;
    return value.value_or(fallback);
}

// The result stays 64 bits wide, so a large number reaches the renderer's own checks unchanged
// instead of wrapped.
std::int64_t integerOr(const QStringList& args, const char* flag, std::int64_t fallback) {
    const auto text = optVal(args, QLatin1String(flag));
    const auto value = text ? integerValue(*text) : std::nullopt;
    return value.value_or(fallback);
}

// A missing or unknown name gives the library's first scene, so a misspelt --scene still renders;
// the announcement shows which scene was taken. The fallback is evaluated even when the name is
// found, so the library must never be empty.
template <typename Library>
auto chosenScene(const QStringList& args) {
    const auto name = optVal(args, QStringLiteral("--scene"));
    const auto found = name ? Library::find(*name) : std::nullopt;
    return found.value_or(Library::scenes().front());
}

// The configuration of a video mode from the options both share, with that mode's default length; the
// fades are always 1 s (the cinematic renderer accepts them and never applies them).
template <typename Config, typename Library>
Config videoConfig(const QStringList& args, const QString& path, double defaultSeconds) {
    Config config;
    // The path is made absolute here, so it no longer depends on the working directory.
    config.url = QFileInfo(path).absoluteFilePath();
    config.seconds = decimalOr(args, "--seconds", defaultSeconds);
    config.fps = integerOr(args, "--fps", 30);
    config.width = evenInt(optVal(args, QStringLiteral("--width")), 1920);
    config.height = evenInt(optVal(args, QStringLiteral("--height")), 1080);
    config.scene = chosenScene<Library>(args);
    config.startFade = config.endFade = 1.0;
    return config;
}

// Works for both renderers' configurations, as they share these field names. It is called before
// the render starts, so the user sees the values really in use, defaults included.
template <typename Config>
void announce(const QString& what, const Config& c) {
    offline::report(QStringLiteral("%1 export: %2, %3s @ %4fps %5x%6…")
                        .arg(what, c.scene.name, announcedDecimal(c.seconds))
                        .arg(c.fps)
                        .arg(c.width)
                        .arg(c.height));
}

}  // namespace

int runCinematic(const QStringList& args, FrameSink& video) {
    QString problem;
    const auto path = outputPath(args, QStringLiteral("--cinematic"), &problem);
    if (!path) return usageError(kCinematicUsage, problem);
    auto config = videoConfig<CinematicRenderer::Config, CinematicLibrary>(args, *path, 15);
    // Set after videoConfig, which is shared with the liquid mode and leaves this field alone.
    config.supersample = 2;
    announce(QStringLiteral("Cinematic"), config);
    return CinematicRenderer::run(config, video);
}

int runLiquid(const QStringList& args, FrameSink& video) {
    QString problem;
    const auto path = outputPath(args, QStringLiteral("--liquid"), &problem);
    if (!path) return usageError(kLiquidUsage, problem);
    // Without --seconds a liquid video lasts 20 s, a cinematic one 15 s.
    const auto config = videoConfig<LiquidRenderer::Config, LiquidLibrary>(args, *path, 20);
    announce(QStringLiteral("Liquid"), config);
    return LiquidRenderer::run(config, video);
}

// The defaults are smaller than the video modes': 1280x720, taken at 8 s into the scene. No line
// is announced, and the renderer's result is the exit code.
int runCinematicPreview(const QStringList& args) {
    QString problem;
    const auto path = outputPath(args, QStringLiteral("--cinematic-preview"), &problem);
    if (!path) return usageError(kPreviewUsage, problem);
    const auto width = evenInt(optVal(args, QStringLiteral("--width")), 1280);
    const auto height = evenInt(optVal(args, QStringLiteral("--height")), 720);
    const float time = float(decimalOr(args, "--time", 8.0));
    return CinematicRenderer::renderPreview(chosenScene<CinematicLibrary>(args), width, height, time,
                                            QFileInfo(*path).absoluteFilePath());
}

}  // namespace nb
