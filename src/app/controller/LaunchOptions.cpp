/*
 * Turns the argument list into flags by looking for whole, case-sensitive words at any position,
 * ignoring what it does not know, and fits a requested window size to a screen.
 */
#include "app/controller/LaunchOptions.h"

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

// A whole argument read as a decimal number; nothing unless finite and above zero.
std::optional<double> positiveNumber(const QString& text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || !(v > 0)) return std::nullopt;
    return v;
}

}  // namespace

LaunchOptions LaunchOptions::parse(const QStringList& args) {
    LaunchOptions o;
    auto has = [&](const char* name) { return args.contains(QLatin1String(name)); };
    o.openExport = has("--open-export");
    o.openAudio = has("--open-audio");
    o.openAudioLibrary = has("--open-audio-library");
    // Both values must follow: in "app --win 800 600" the option is at 1 and 1 + 2 < 4 holds. Only
    // the first "--win" counts, even if its values are unusable.
    if (const qsizetype at = args.indexOf(QStringLiteral("--win")); at >= 0 && at + 2 < args.size()) {
        auto w = positiveNumber(args[at + 1]);
        auto h = positiveNumber(args[at + 2]);
        if (w && h) o.win = QSizeF(*w, *h);
    }
    o.liveDiag = has("--live-diag");
    o.openNotesStudio = has("--open-notes-studio");
    o.openAudioIso = has("--open-audio-iso");
    o.tempo = has("--tempo");
    o.openSettings = has("--open-settings");
    o.openQuickKeys = has("--open-quickkeys");
    o.openPlanner = has("--open-planner");
    o.pauseDiag = has("--pause-diag");
    return o;
}

bool LaunchOptions::opensStudio() const {
    // The size, tempo and diagnostic options do not open the studio by themselves.
    return openExport || openAudio || openAudioLibrary || openNotesStudio || openAudioIso || openSettings ||
           openQuickKeys || openPlanner;
}

QSize clampToScreen(const QSizeF& size, const QSize& available) {
    // The limit is at least 1 because std::clamp needs its lower bound not above the upper.
    const int maxW = std::max(available.width(), 1);
    const int maxH = std::max(available.height(), 1);
    // Clamping before the conversion keeps a huge value from overflowing int. On 1920 × 1040,
    // 800.6 × 5000 becomes 801 × 1040.
    const auto fit = [](double v, int hi) { return int(std::clamp(std::round(v), 1.0, double(hi))); };
    return QSize(fit(size.width(), maxW), fit(size.height(), maxH));
}

}  // namespace nb
