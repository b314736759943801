#pragma once
// Where the desktop's icons come from. There is no common interface on Linux: each file manager
// that draws the desktop exposes its icons its own way (accessibility tree, file metadata, a saved
// grid), so each gets a source, and the tracker sees only this interface.

#include <QPointF>
#include <QString>

#include <vector>

namespace nb {

// One icon: the name shown under it and its centre. The space of `point` is stated by whoever
// makes the value (root window, global top-left, or screen-local y-up).
struct DesktopIcon {
    QString title;  // plain text from the file manager: shown, never opened or run
    QPointF point;
    bool operator==(const DesktopIcon&) const = default;
};

struct DesktopIconReading {
    // The desktop's file manager was found and could be read (for a source that reads the
    // accessibility tree: the accessibility bus is up and the file manager is registered on it).
    bool trusted = false;
    QString fileManager;             // "caja", "nemo", …; empty when no desktop window was found
    std::vector<DesktopIcon> icons;  // X root-window space (origin top-left, y down, pixels)
};

class DesktopIconSource {
public:
    virtual ~DesktopIconSource() = default;
    // Reads the desktop afresh. Blocks for at most about a second (a frozen file manager costs that
    // much and no more), so call it off the GUI thread. Never fails: a failure gives fewer icons.
    virtual DesktopIconReading read() = 0;
};

// A desktop with fixed icons, for tests and the offline renderer.
class FakeDesktopIconSource : public DesktopIconSource {
public:
    DesktopIconReading reading;
    DesktopIconReading read() override { return reading; }
};

}  // namespace nb
