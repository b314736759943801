#pragma once
// Which wallpaper views animate: the pause rule as a function of its inputs, and the desktop
// facts it reads (is the desktop in front, which screens are covered) from window lists.

#include "platform/X11Desktop.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace nb {

struct PauseInputs {
    bool noPause = false;             // NB_NO_PAUSE is "1"
    bool userPaused = false;
    bool displaysAsleep = false;
    bool studioShowsSettings = false; // the studio window is up on its settings screen
    bool editModeOn = false;          // the light-network edit mode
    bool realmWindowVisible = false;  // Quest Ledger, Wizard Gate or realm menu drawer on screen
    bool pauseWhenAppActive = true;   // "Animate Only on Desktop (saves CPU)"
    int viewCount = 0;
};

struct PauseDecision {
    std::vector<bool> paused;  // one per view
    bool updatesBall = false;  // the ordinary case ran: the magic ball's visibility is refreshed
};

// The first case that applies decides:
//   1. noPause: every view runs;
//   2.–4. studio on settings, edit mode, a realm window: every view pauses only for the user's
//      pause or sleeping displays;
//   5. otherwise each view also pauses while something other than the desktop is in front (when
//      pauseWhenAppActive) and while its window cannot be seen.
// `desktopIsForeground` is asked only in case 5 with pauseWhenAppActive, `windowsVisible` only in
// case 5, and neither while the user's pause or sleeping displays already pause every view; the
// latter answers one flag per view (missing flags count as visible).
PauseDecision decidePause(const PauseInputs& in, const std::function<bool()>& desktopIsForeground,
                          const std::function<std::vector<bool>()>& windowsVisible);

// The desktop is in front when there is no active window, the active window is one of ours, or
// it is a desktop-type window (a file manager's desktop). An active window that is not among the
// managed clients is no window: openbox keeps naming the last window after it closed.
bool desktopInFront(std::uint32_t activeWindow, const std::vector<x11::ClientWindow>& clients,
                    const std::set<std::uint32_t>& ownWindows);

// For each screen: whether a fullscreen or maximised client window that is not hidden, not a
// desktop and not ours stands on it (its centre lies on the screen).
std::vector<bool> coveredScreens(const std::vector<QRect>& screens, const std::vector<x11::ClientWindow>& clients,
                                 const std::set<std::uint32_t>& ownWindows);

}  // namespace nb
