#pragma once
// Tonight's wind-down meditation as text: a fixed relaxation and gratitude passage, a visualisation of
// tomorrow built from up to five of the user's own tasks (open goals, tomorrow's timed events, this
// week's open brain dump items), and a fixed close, with a timed pause after every spoken line.

#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace nb {

class DateContext;
class Clock;
class JournalStore;
class PlannerStore;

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

struct WindDownComposer {
    static constexpr int maxTaskLines = 5;

    struct Sources {
        const JournalStore& journal;
        const PlannerStore& planner;
        const DateContext& context;
        const Clock& clock;
    };
    // Reads the stores now (main thread) and writes tonight's script.
    static WindDownScript composeTonight(const Sources& sources);
};

}  // namespace nb
