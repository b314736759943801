#pragma once
// The note edit overlays: while the note edit mode is on, one overlay window per screen of the
// screen list, and the wallpaper's own note drawing hidden (the overlays show the notes instead).
// Each change of the mode, and each change of the screens while it is on, closes the set and opens
// a fresh one for the screens of that moment. Every saved change reloads the open overlays.
//
// The application controller owns it and feeds it the mode's notice, the screen changes and the
// saved settings. The overlays are made by an injected factory, so this is testable with fakes.
//
// Each overlay is handed its screen's desktop icons, read off the main thread when the overlays open
// and after every save, so that a Desktop file's icon can be picked up and dropped on a note.

#include "notes/NoteDropRules.h"
#include "platform/Screens.h"
#include "scenes/DesktopIconTracker.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace nb {

class DesktopModes;
class NoteStore;
class DesktopFiles;
class NotificationHub;

// One open overlay window; it closes when destroyed.
class NoteEditOverlay {
public:
    virtual ~NoteEditOverlay() = default;
    // Rebuilds the notes shown from the store.
    virtual void reload() = 0;
    // The desktop icons of the overlay's screen (screen-local, y up).
    virtual void setDesktopIcons(std::vector<NoteDropRules::DesktopIconSpot> icons) = 0;
};


using NoteEditOverlayFactory = std::function<std::unique_ptr<NoteEditOverlay>(const ScreenInfo& screen)>;

// Overlay windows over the system's screens, on the given store, Desktop files and hub.
NoteEditOverlayFactory systemNoteEditOverlays(NoteStore& store, DesktopModes& modes, DesktopFiles& files,
                                              NotificationHub& hub);

class NoteEditWindows {
public:
    struct Services {
        DesktopModes& modes;
        std::function<std::vector<ScreenInfo>()> screens;  // in the system's order
        std::function<void(bool hidden)> hideWallpaperNotes;
        // Reads the icons of every screen off the main thread; `done` runs on the main thread.
        // Empty: the overlays get no icons.
        std::function<void(std::function<void(const IconsByScreen&)> done)> readIcons;
    };

    // Without a factory no overlay opens (the wallpaper's notes are still hidden in the mode).
    NoteEditWindows(Services services, NoteEditOverlayFactory openOverlay);

    // The mode changed: closes the overlays, hides or shows the wallpaper's notes, and with the
    // mode on opens one overlay per screen.
    void noteEditModeChanged();
    // The screens changed: with the mode on, the overlays reopen on the new screens.
    void screensChanged();
    // Settings were saved: every open overlay reloads.
    void reload();

private:
    void handOutIcons();

    Services s_;
    NoteEditOverlayFactory openOverlay_;
    std::vector<std::unique_ptr<NoteEditOverlay>> overlays_;
    std::vector<int> overlayScreens_;  // the index in the screen list of each overlay's screen
    unsigned overlayGeneration_ = 0;  // counts the sets opened, so a late reading reaches no stale set
};

}  // namespace nb
