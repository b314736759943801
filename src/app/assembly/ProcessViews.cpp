/*
 * Computes where the speech banner may hang, asking the screen and the edit modes afresh on each
 * call, so the DesktopModes must outlive the returned function.
 */
#include "app/assembly/ProcessViews.h"

#include "notes/DesktopModes.h"
#include "platform/MainQueue.h"
#include "ui/HintPill.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace nb {

ProcessViews::Services ProcessViews::system(const DesktopModes& modes) {
    return Services{MainQueue::shared(), DesktopFiles::systemLocations(), bannerAreaClearOfHints(modes)};
}

ZizadoruvBanner::ScreenArea bannerAreaClearOfHints(const DesktopModes& modes) {
    return [&modes]() -> std::optional<QRect> {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return std::nullopt;
        QRect area = screen->availableGeometry();
        // The pill's edge is rounded up, so 51.2 would give 52; max keeps a lower top already set
        // by the desktop.
        if (modes.editModeOn() || modes.noteEditModeOn())
            area.setTop(std::max(area.top(), screen->geometry().top() + int(std::ceil(ui::hintPill::lowerEdge))));
        return area;
    };
}

}  // namespace nb
