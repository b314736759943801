#pragma once
// Tonight's wind-down meditation composed from the planner's stores: a fixed relaxation and gratitude
// passage, a visualisation of tomorrow built from up to five of the user's own tasks (open goals,
// tomorrow's timed events, this week's open brain dump items), and a fixed close, with a timed pause
// after every spoken line.

#include "sound/script/WindDownScript.h"

#include <functional>

namespace nb {

class DateContext;
class Clock;
class JournalStore;
class PlannerStore;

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
    // composeTonight over these stores at each call: the wind-down model's script.
    static std::function<WindDownScript()> tonight(Sources sources);
};

}  // namespace nb
