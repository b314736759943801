/*
 * Turns flags and window lists into pause answers and keeps no state between calls. decidePause
 * settles what it can from the flags alone and calls its two callbacks only when those leave the
 * answer open. The other two functions work out their answers from the client list the caller
 * passes in.
 */
#include "app/controller/PauseRule.h"

#include <algorithm>

namespace nb {

PauseDecision decidePause(const PauseInputs& in, const std::function<bool()>& desktopIsForeground,
                          const std::function<std::vector<bool>()>& windowsVisible) {
    // A negative count becomes 0 before the cast, which would otherwise wrap it to a huge size.
    const size_t n = size_t(std::max(in.viewCount, 0));
    PauseDecision out;
    if (in.noPause) {
        out.paused.assign(n, false);
        return out;
    }
    const bool hold = in.userPaused || in.displaysAsleep;
    if (in.studioShowsSettings || in.editModeOn || in.realmWindowVisible) {
        out.paused.assign(n, hold);
        return out;
    }
    out.updatesBall = true;
    if (hold) {  // the answer is known: spare the window system's questions
        out.paused.assign(n, true);
        return out;
    }
    const bool notFront = in.pauseWhenAppActive && !desktopIsForeground();
    const std::vector<bool> visible = windowsVisible();
    out.paused.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // With three views and the flags {true, false}, view 1 pauses, while view 2 lies past the
        // end and counts as seen.
        const bool seen = i >= visible.size() || visible[i];
        out.paused[i] = notFront || !seen;
    }
    return out;
}

bool desktopInFront(std::uint32_t activeWindow, const std::vector<x11::ClientWindow>& clients,
                    const std::set<std::uint32_t>& ownWindows) {
    if (activeWindow == 0 || ownWindows.count(activeWindow)) return true;
    for (const x11::ClientWindow& w : clients)
        if (w.id == activeWindow) return w.desktopType;
    return true;  // a window the manager no longer lists is no window
}

std::vector<bool> coveredScreens(const std::vector<QRect>& screens, const std::vector<x11::ClientWindow>& clients,
                                 const std::set<std::uint32_t>& ownWindows) {
    std::vector<bool> covered(screens.size(), false);
    for (const x11::ClientWindow& w : clients) {
        if (w.hidden || w.desktopType || ownWindows.count(w.id) || !(w.fullscreen || w.maximized)) continue;
        // An empty rectangle still yields a centre point, which could fall on a screen by
        // accident.
        if (w.geometry.isEmpty()) continue;
        // A maximised window reaching a few pixels onto a neighbouring screen covers just the one
        // that holds its centre.
        const QPoint centre = w.geometry.center();
        for (size_t i = 0; i < screens.size(); ++i)
            if (screens[i].contains(centre)) covered[i] = true;
    }
    return covered;
}

}  // namespace nb
