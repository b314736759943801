#pragma once
// A router with a shell model over the test services: in-memory settings, a fixed clock, a private hub
// and a virtual main queue.

#include "studio/StudioShellModel.h"
#include "support/Printers.h"
#include "support/ServiceRig.h"

#include <initializer_list>
#include <ostream>
#include <vector>

namespace nb {

inline const char* name(StudioScreen s) {
    switch (s) {
    case StudioScreen::binaural: return "binaural";
    case StudioScreen::videoExport: return "videoExport";
    case StudioScreen::planner: return "planner";
    case StudioScreen::settings: return "settings";
    case StudioScreen::quickKeys: return "quickKeys";
    }
    return "?";
}
inline void PrintTo(StudioScreen s, std::ostream* os) { *os << name(s); }

}  // namespace nb

namespace nb::test {

using Stack = std::vector<StudioScreen>;

struct StudioRig : ServiceRig {
    StudioRouter router{queue};

    StudioShellModel::Services services() { return {hub}; }
    // Puts the screens on the router's stack, one push each, above the generator.
    void stackUp(std::initializer_list<StudioScreen> screens) {
        for (StudioScreen s : screens) router.push(s);
    }
};

}  // namespace nb::test
