#pragma once
// What the application controller needs from the desktop and from its neighbours, as narrow
// interfaces. The agent fills them with the real X11 and Qt implementations (AgentAssembly.h); tests fill
// them with fakes.

#include "platform/Screens.h"
#include "studio/StudioScreen.h"

#include <QObject>
#include <QRect>
#include <QSize>
#include "realm/QuestDirectorHooks.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace nb {

class SceneRenderer;
struct MenuRow;

// Repeating timers on the main thread; each lives as long as its context object.
class RepeatingTimers {
public:
    virtual ~RepeatingTimers() = default;
    virtual void every(double seconds, QObject* context, std::function<void()> tick) = 0;
};

// One screen's wallpaper as shown: the desktop-level window with its scene view and note
// overlay. Destroying it stops the view and removes the window.
class WallpaperSurface {
public:
    virtual ~WallpaperSurface() = default;
    // A paused view draws nothing (no frame timer runs); it shows its last frame.
    virtual void setPaused(bool paused) = 0;
    virtual bool paused() const = 0;
    // Draws one frame now, also while paused: what a paused view shows after its scene changed.
    virtual void redraw() = 0;
    // Rebuilds the note overlay from the store (nothing without an overlay).
    virtual void reloadNotes() = 0;
    virtual void setNotesHidden(bool hidden) = 0;
    // The window's id in the window system (0 when it has none).
    virtual std::uint32_t windowId() const = 0;
    // The screen area the window covers (Qt's space).
    virtual QRect geometry() const = 0;
};

// Builds wallpaper windows and answers what the window system knows about them.
class WallpaperHost {
public:
    virtual ~WallpaperHost() = default;
    // The screens, in the system's order.
    virtual std::vector<ScreenInfo> screens() const = 0;
    // A renderer with its GPU pipelines, or null when none can be made.
    virtual std::unique_ptr<SceneRenderer> makeRenderer() = 0;
    // Shows the renderer's scene behind the desktop icons on the screen; the drawable is
    // renderScale × the screen's size. The surface keeps a reference to the renderer.
    virtual std::unique_ptr<WallpaperSurface> present(const ScreenInfo& screen, SceneRenderer& renderer,
                                                      double renderScale) = 0;
    // Whether the desktop is in front: no active window, or a desktop-type one (ours included).
    virtual bool desktopIsForeground(const std::vector<const WallpaperSurface*>& ours) = 0;
    // For each surface: whether it can be seen (no fullscreen or maximised window covers it).
    virtual std::vector<bool> surfacesVisible(const std::vector<const WallpaperSurface*>& ours) = 0;
};

// System events the controller observes.
class SystemEvents {
public:
    virtual ~SystemEvents() = default;
    virtual void onScreensChanged(QObject* context, std::function<void()> handler) = 0;
    // The screens went to sleep (screen saver active, session locked) and woke up again.
    virtual void onScreensSleep(QObject* context, std::function<void()> handler) = 0;
    virtual void onScreensWake(QObject* context, std::function<void()> handler) = 0;
};

// The status item in the tray and its menu, built from menu rows (StatusMenuModel.h).
class StatusItemHost {
public:
    virtual ~StatusItemHost() = default;
    // Creates the item with its title; false when there is no tray to show it in.
    virtual bool create(const QString& title) = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual QString title() const = 0;
    // Sets the menu's rows (at launch, and when rows come or go). The item keeps one menu and
    // changes it in place, as tray hosts that show an exported menu only follow its updates.
    virtual void setMenu(std::vector<MenuRow> rows) = 0;
    // Updates titles, check marks and enabled states of the current menu's rows, by row id.
    virtual void updateMenu(const std::vector<MenuRow>& rows) = 0;
    virtual bool hasMenu() const = 0;
    // Closes the menu if it is open.
    virtual void closeMenu() = 0;
    // Called with a submenu's row id just before it opens.
    virtual void setMenuWillOpen(std::function<void(const QString& menuId)> handler) = 0;
};

// A reminder as the user sees it.
struct ReminderNotice {
    QString identifier;  // the note's id
    QString title;
    QString body;
};

// User notifications (the desktop's notification service).
class ReminderNotifier {
public:
    virtual ~ReminderNotifier() = default;
    // Asks once whether notifications may be shown; `answer` runs later on the main thread.
    virtual void requestPermission(std::function<void(bool granted)> answer) = 0;
    virtual void post(const ReminderNotice& notice) = 0;
};

// --- The controller's neighbours: the program's other windows and engines ---

// The studio window and its navigation.

class StudioService {
public:
    virtual ~StudioService() = default;
    // The studio window exists, is visible and shows its settings screen.
    virtual bool showsSettings() const = 0;
    // Opens the studio window (made on first use) on the screen and brings it to the front.
    virtual void show(StudioScreen screen) = 0;
    // The same on the settings screen, with its notes and scene studio open.
    virtual void openNotesStudio() = 0;
    // The screen on top of the studio's navigation, and moving it without showing the window.
    virtual StudioScreen current() const = 0;
    virtual void navigate(StudioScreen screen) = 0;
    // Launch options: the frequency library opened when it is closed; the generator set to
    // isochronic mode (with `tempo`: the producer preset); the window's content size.
    virtual void openLibraryIfClosed() = 0;
    virtual void setIsochronic(bool tempo) = 0;
    virtual void setContentSize(const QSize& size) = 0;
    // Running exports as lines for the quit question; empty when none runs.
    virtual std::vector<QString> runningExports() const = 0;
    // Asks whether to discard running exports; true = go ahead.
    virtual bool confirmDiscardExports(const QString& actionTitle) = 0;
    // Stops the generator's session with a short fade when it plays, else starts it with the current settings.
    virtual void playStopSession() = 0;
};

// The quest director: the hooks it is handed (QuestDirectorHooks) and what the controller asks of it.

// Speaks a line in the realm's banner under a speaker's name.
using SpeakHook = std::function<void(const QString& speaker, const QString& text, const BannerActions& actions)>;

class QuestDirectorLink {
public:
    virtual ~QuestDirectorLink() = default;
    virtual void setHooks(QuestDirectorHooks hooks) = 0;
    virtual void start() = 0;
    virtual void refreshBuffers() = 0;
};

// The realm's windows: the Quest Ledger panel, the Wizard Gate panel and the magic ball
// with its realm menu drawer.
class RealmWindows {
public:
    virtual ~RealmWindows() = default;
    // Any of the Quest Ledger, the Wizard Gate or the realm menu drawer is on screen.
    virtual bool anyVisible() const = 0;
    virtual bool realmMenuVisible() const = 0;
    virtual void setBallVisible(bool visible) = 0;
    virtual void showQuestLedger() = 0;
    // Hides the ball for good: not armed, no pointer watching, no handle, drawer closed.
    virtual void dismissBall() = 0;
    // What the Quest Ledger and the realm menu call to show a realm scene, and what the
    // Wizard Gate calls.
    virtual void setFocusHandlers(std::function<void(int scene)> ledgerAndMenu,
                                  std::function<void(int scene)> gate) = 0;
};

// The edge control tabs, one per screen.
class EdgeControls {
public:
    virtual ~EdgeControls() = default;
    // Drops every tab, then, when enabled, makes one for each screen as the screens are now.
    virtual void rebuild(bool enabled) = 0;
};

// The Wizard Gate panel.
class WizardGateLink {
public:
    virtual ~WizardGateLink() = default;
    // The guide has offered itself to the user once.
    virtual bool guideOffered() const = 0;
    // Opens the gate on the guide interview, which first offers itself.
    virtual void showGuideOffer() = 0;
    // Opens the gate on the screen it picks from the campaign state.
    virtual void show() = 0;
};

// The live sound generator's visual signal: (pulse, transient), (0, 0) when silent. Asked once a
// wallpaper frame on the main thread.
class SoundSignal {
public:
    virtual ~SoundSignal() = default;
    virtual std::pair<double, double> visualSignal() = 0;
};

}  // namespace nb
