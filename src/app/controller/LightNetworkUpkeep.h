#pragma once
// Keeps the wallpaper's light network in step with the desktop icons. Every 2.0 s the icons are read on
// a worker thread (a file manager that hangs costs the worker about a second, never the wallpaper);
// the reading is applied on the main thread: each screen's nodes and edges to its renderer, the portal
// blips of icons that vanished, then the pause rule. While the light-network edit mode is on it keeps
// one edit overlay open per screen and turns their drags into manual links in the settings store.
//
// The application controller owns it and drives it: the poll timer, the saved settings, the edit
// mode's notice and screen changes. Renderer i belongs to screen i of the screen list.

#include "platform/Screens.h"
#include "scenes/DesktopIconSource.h"
#include "scenes/DesktopIconTracker.h"
#include "scenes/LightNetwork.h"
#include "scenes/LightNetworkEditor.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace nb {

class DesktopModes;
class SceneSettingsStore;
class MainQueue;
class SceneRenderer;

// What the light network takes from the desktop.
struct LightNetworkDesktop {
    using OverlayFactory = std::function<std::unique_ptr<QObject>(
        const ScreenInfo& screen, std::vector<DesktopIcon> icons,
        std::function<void(const LightNetworkEditor::Link&)> onLink, std::function<void()> onLeave)>;

    std::shared_ptr<DesktopIconSource> icons;  // read on a worker thread; none: the desktop shows no icons
    // Runs a job on a worker thread; empty: on the upkeep's own worker thread.
    std::function<void(std::function<void()> job)> runOffMain;
    // Opens a screen's edit overlay window with its icons (screen-local, y up), open while the returned
    // object lives; a finished drag calls `onLink`, Escape `onLeave`. Empty: no overlays.
    OverlayFactory openEditOverlay;
};

// The system's desktop: the icon source of the file manager that draws it, and the overlay windows.
LightNetworkDesktop systemLightNetworkDesktop();

class LightNetworkUpkeep : public QObject {
    Q_OBJECT
public:
    static constexpr double pollSeconds = 2.0;

    struct Services {
        SceneSettingsStore& settings;
        DesktopModes& modes;
        MainQueue& queue;
        std::function<std::vector<ScreenInfo>()> screens;  // in the system's order
        std::function<std::vector<SceneRenderer*>()> renderers;
        std::function<void()> applyPauseState;
    };

    LightNetworkUpkeep(Services services, LightNetworkDesktop desktop);
    // Waits for a read under way (at most about a second).
    ~LightNetworkUpkeep() override;

    // The poll. With the network off, every renderer's network goes off; with it on, a read starts
    // (one at a time: while one is under way the tick adds nothing) and is applied when it arrives.
    void update();
    // Settings were saved: with the network on, the poll runs at once. Switched off, the network goes
    // at the next tick.
    void customizationChanged();
    // Closes the edit overlays, and with the edit mode on opens a fresh set on the icons read now.
    void editModeChanged();
    // Reads the desktop's icons off the main thread, grouped onto the screens of the moment; `done`
    // runs on the main thread. While a read is under way, it takes that one's answer.
    void readDesktopIcons(std::function<void(const IconsByScreen&)> done);
    // The screens changed: icon spots start afresh (a new layout is not a deletion), a reading taken
    // for the old screens is read again for the new ones, and open edit overlays reopen.
    void screensChanged();

private:
    struct Reading {
        std::vector<ScreenInfo> screens;  // the screens the icons were grouped onto
        IconsByScreen icons;
    };
    using ReadingHandler = std::function<void(const Reading&)>;

    // Reads the icons off the main thread; `done` runs on the main thread. Handlers asked for while a
    // read is under way take its reading.
    void readIcons(ReadingHandler done);
    void startRead();
    void readingArrived(unsigned screensGeneration, Reading reading);
    void apply(const Reading& reading);
    void showVanishedIcons(const Reading& reading, const std::vector<SceneRenderer*>& renderers);
    void openEditOverlays(const Reading& reading);
    // A finished drag: toggles the link; the first edit seeds the manual list from a fresh reading.
    void link(const LightNetworkEditor::Link& link);
    void seedLinks(const IconsByScreen& icons);

    Services s_;
    LightNetworkDesktop desktop_;
    QThreadPool ownWorker_;

    bool reading_ = false;
    std::vector<ReadingHandler> waiting_;
    unsigned screensGeneration_ = 0;  // counts screen changes, to tell a reading for old screens
    bool pollWaiting_ = false;
    LightNetwork::VanishedIcons vanished_;

    unsigned overlayGeneration_ = 0;  // counts edit-mode changes, so a late reading opens nothing stale
    std::vector<std::unique_ptr<QObject>> editOverlays_;
    std::vector<LightNetworkEditor::Link> pendingLinks_;  // first edits waiting for the seeding read
};

}  // namespace nb
