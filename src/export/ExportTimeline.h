#pragma once
// The scene exporter's timeline: which scenes a frame at export time t shows, how far a blend has
// gone, and the alpha of each of the two layers (A drawn over opaque black, B over A).

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace nb {

enum class TransitionType { crossfade = 0, dipToBlack = 1, zoomBlur = 2, slide = 3 };

// Every transition in order; an Int outside 0..3 is no transition.
inline constexpr std::array<TransitionType, 4> allTransitionTypes{TransitionType::crossfade, TransitionType::dipToBlack,
                                                                  TransitionType::zoomBlur, TransitionType::slide};
std::optional<TransitionType> transitionTypeFromRaw(int raw);
// The label on the export screen: "Crossfade", "Dip to Black", "Zoom Blur", "Slide".
QString transitionLabel(TransitionType type);

// What a frame shows: scene A and scene B (indices into the scene table, -1 for black), the progress p
// of the blend from A to B, and whether it is an edge fade (the fade-in from black or the fade-out).
struct TimelinePoint {
    int a = 0;
    int b = 0;
    double p = 0;
    bool edge = false;
    bool operator==(const TimelinePoint&) const = default;
};

// The lengths the timeline is laid out from (seconds).
struct TimelineSpan {
    double seconds = 0;    // running time
    double fade = 0;       // transition between neighbouring scenes; 0 = hard cuts
    double startFade = 0;  // fade-in from black
    double endFade = 0;    // fade-out to black
};

// Each scene holds an equal share of the time between the edge fades; the last `fade` seconds of every
// share but the last blend into the next scene. The last scene blends into nothing: the fade-out ends
// the video. An empty list shows scene 0 throughout, without edge fades.
TimelinePoint timelineAt(double t, const TimelineSpan& span, const std::vector<int>& scenes);

struct LayerAlphas {
    float a = 1;
    float b = 0;
    bool operator==(const LayerAlphas&) const = default;
};

// Edge fades, crossfade, zoom blur and slide blend A (1 − p) with B (p); a dip to black takes A down to
// nothing by p = 0.5 and brings B up after it.
LayerAlphas layerAlphas(const TimelinePoint& point, TransitionType type);

}  // namespace nb
