#pragma once
// The desktop accessibility report: what the desktop's file manager shows of itself over the
// accessibility bus (its windows and the tree below each, five levels deep), the icons its icon
// source reads, and the screen frames. For finding where a file manager keeps its icons.
//
// "Trusted" is the icon source's answer: the desktop's file manager was found and can be read.
// Without a desktop window of a known file manager the report says so and ends; one that cannot be
// read yet (not registered on the accessibility bus) is waited for, up to 45 s.

#include "platform/AccessibilityTree.h"
#include "platform/Screens.h"
#include "scenes/DesktopIconSource.h"

#include <functional>
#include <string>
#include <vector>

namespace nb::DesktopAXInspector {

struct Desktop {
    // Reads the desktop; called again while waiting for the file manager to become readable.
    std::function<DesktopIconReading()> read;
    // The accessibility tree, or null when the accessibility bus is not up.
    std::function<std::unique_ptr<atspi::Tree>()> openTree;
    std::function<void()> sleepOneSecond;
    std::vector<ScreenInfo> screens;
};

constexpr int trustWaitSeconds = 45;

// Prints the report, one line per call of print. Blocking (the wait and the tree reads): call it
// off the GUI thread.
void run(const Desktop& desktop, const std::function<void(const std::string&)>& print);

}  // namespace nb::DesktopAXInspector
