#pragma once
// The widgets every window of the process shares, kept beside the stores rather than among them: the
// Desktop folder's files (the icons of files dropped on notes) and the Zizadoruv's speech banner.
// Built after the stores and gone before them.

#include "notes/views/DesktopFiles.h"
#include "realm/views/ZizadoruvBanner.h"

#include <utility>

namespace nb {

class DesktopModes;
class MainQueue;

struct ProcessViews {
    struct Services {
        MainQueue& queue;
        DesktopFiles::Locations desktop;
        ZizadoruvBanner::ScreenArea bannerArea;  // empty: the primary screen
    };

    // The main queue, the user's Desktop folder and the primary screen, the banner kept clear of the
    // edit modes' hint pill.
    static Services system(const DesktopModes& modes);

    explicit ProcessViews(Services services)
        : files(services.desktop), banner(services.queue, std::move(services.bannerArea)) {}
    ProcessViews(const ProcessViews&) = delete;
    ProcessViews& operator=(const ProcessViews&) = delete;

    DesktopFiles files;
    ZizadoruvBanner banner;
};

// The primary screen's usable area; while an edit mode shows its hint pill at the top of the
// screen, the area starts below the pill, so that the banner hanging from it leaves the hint whole.
ZizadoruvBanner::ScreenArea bannerAreaClearOfHints(const DesktopModes& modes);

}  // namespace nb
