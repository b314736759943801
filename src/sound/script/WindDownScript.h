#pragma once
// Tonight's wind-down meditation as text: the lines to speak, each followed by a timed pause, and the
// task lines it pictures. The planner composes it (planner/WindDownComposer.h); the synth speaks it.

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace nb {

struct SpeakSegment {
    QString text;  // one utterance
    bool operator==(const SpeakSegment&) const = default;
};
struct PauseSegment {
    double seconds;
    bool operator==(const PauseSegment&) const = default;
};
using ScriptSegment = std::variant<SpeakSegment, PauseSegment>;

struct WindDownScript {
    std::vector<ScriptSegment> segments;  // in speaking order
    QStringList visualized;               // the task lines pictured, in script order (0 to 5)
};

}  // namespace nb
