/*
 * Works out which scenes a moment of the video shows and how strongly each layer is drawn.
 * timelineAt() depends on its arguments alone, so frames may be asked for in any order. The
 * TimelinePoint it returns goes to layerAlphas(), which turns its progress into two opacities.
 */
#include "export/ExportTimeline.h"

#include <algorithm>
#include <cmath>

namespace nb {

std::optional<TransitionType> transitionTypeFromRaw(int raw) {
    if (raw < 0 || raw >= int(allTransitionTypes.size())) return std::nullopt;
    return allTransitionTypes[std::size_t(raw)];
}

QString transitionLabel(TransitionType type) {
    switch (type) {
    case TransitionType::crossfade: return QStringLiteral("Crossfade");
    case TransitionType::dipToBlack: return QStringLiteral("Dip to Black");
    case TransitionType::zoomBlur: return QStringLiteral("Zoom Blur");
    case TransitionType::slide: break;
    }
    return QStringLiteral("Slide");
}

TimelinePoint timelineAt(double t, const TimelineSpan& span, const std::vector<int>& scenes) {
    const int n = int(scenes.size());
    if (n == 0) return {0, 0, 0, false};
    // The strict comparison keeps a zero startFade from dividing for any t from 0 up.
    if (t < span.startFade) return {-1, scenes.front(), t / span.startFade, true};
    const double fadeOutStart = span.seconds - span.endFade;
    if (t > fadeOutStart) return {scenes.back(), -1, (t - fadeOutStart) / span.endFade, true};
    if (n == 1) return {scenes.front(), scenes.front(), 0, false};
    const double middle = span.seconds - span.startFade - span.endFade;
    // Reached when the edge fades meet exactly; seg would be zero below.
    if (middle <= 0) return {scenes.front(), scenes.front(), 0, false};

    const double seg = middle / n;
    const double into = t - span.startFade;
    // At t == fadeOutStart the quotient is n, so it is capped to the last scene.
    const int i = int(std::min(std::floor(into / seg), double(n - 1)));
    if (i == n - 1) return {scenes.back(), scenes.back(), 0, false};
    const double w = into - seg * i;
    // With 10 s, edge fades of 1, two scenes and fade 2, seg is 4; t = 4 gives w = 3 and p = 0.5.
    if (w > seg - span.fade) return {scenes[i], scenes[i + 1], (w - (seg - span.fade)) / span.fade, false};
    return {scenes[i], scenes[i], 0, false};
}

LayerAlphas layerAlphas(const TimelinePoint& point, TransitionType type) {
    const auto p = float(point.p);
    if (point.edge || type != TransitionType::dipToBlack) return {1 - p, p};
    if (p < 0.5f) return {1 - 2 * p, 0};
    return {0, 2 * p - 1};
}

}  // namespace nb
