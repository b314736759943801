#pragma once
// The widgets every window of the process shares, kept beside the stores rather than among them: the
// Desktop folder's files (the icons of files dropped on notes) and the Zizadoruv's speech banner.
// Built after the stores and gone before them.

#include "notes/views/DesktopFiles.h"
#include "realm/views/ZizadoruvBanner.h"

#include <utility>

namespace nb {

class MainQueue;

struct ProcessViews {
    struct Services {
        MainQueue& queue;
        DesktopFiles::Locations desktop;
        ZizadoruvBanner::ScreenArea bannerArea;  // empty: the primary screen
    };

    // The main queue, the user's Desktop folder and the primary screen.
    static Services system();

    explicit ProcessViews(Services services)
        : files(services.desktop), banner(services.queue, std::move(services.bannerArea)) {}
    ProcessViews(const ProcessViews&) = delete;
    ProcessViews& operator=(const ProcessViews&) = delete;

    DesktopFiles files;
    ZizadoruvBanner banner;
};

}  // namespace nb
