/*
 * Wires the agent's parts to each other and to the outside. Construction hands each part
 * references to services and callbacks into its siblings; launch() then builds the menu and
 * wallpapers and registers the notifications, system events and timers through which control
 * arrives from then on. Handlers pass each change on to the parts concerned, in an order that lets
 * later parts see what earlier ones rebuilt. Neighbours are optional pointers, tested before use.
 */
#include "app/controller/AppController.h"

#include "app/controller/Diagnostics.h"
#include "app/controller/EdgeTabModel.h"
#include "app/controller/LaunchOptions.h"
#include "notes/DesktopModes.h"
#include "notes/NoteRecords.h"
#include "notes/NoteServices.h"
#include "notes/NoteStore.h"
#include "notes/SceneSettingsStore.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "scenes/SceneRenderer.h"

#include <QPointer>
#include <QUuid>

namespace nb {

// Members are initialized in the order the header declares them, so `s_` and `n_` must come first:
// the parts are built from them. The callbacks given to `wallpapers_` and `scenes_` reach members
// that do not exist yet, so no part may call them from its own constructor.
AppController::AppController(Services services, Neighbours neighbours, QStringList arguments, bool noPause,
                             QObject* parent)
    : QObject(parent),
      s_(std::move(services)),
      n_(neighbours),
      arguments_(std::move(arguments)),
      wallpapers_({s_.wallpaper, s_.modes, n_.studio, n_.realm, [this](SceneRenderer& r) { scenes_.setUp(r); },
                   [this] { realm_.updateBallVisibility(); }, [this] { statusMenu_.refresh(); }},
                  noPause),
      scenes_({s_.defaults, s_.sceneSettings, wallpapers_, n_.realm, n_.sound,
               [this] { realm_.updateBallVisibility(); }, [this] { statusMenu_.refresh(); }}),
      realm_({scenes_, wallpapers_, n_.questDirector, n_.realm, n_.gate, n_.campaigns, n_.quests, n_.speak}),
      statusMenu_({s_.statusItem, s_.queue, s_.notes, s_.sceneSettings, scenes_, wallpapers_, realm_, n_.studio,
                   n_.realm, [this] { return edgeHUDEnabled(); }, [this] { toggleEdgeHUD(); }, [this] { quit(); }}),
      lastPinDay_(s_.dates.startOfDay(s_.clock.now())),
      reminders_(s_.notes, s_.notifier) {
    // Made before the note edit windows, whose icon callback goes through this object. The
    // callbacks capture a plain `this`, which holds because the controller owns both parts.
    lightNetwork_ = std::make_unique<LightNetworkUpkeep>(
        LightNetworkUpkeep::Services{s_.sceneSettings, s_.modes, s_.queue, [this] { return s_.wallpaper.screens(); },
                                     [this] { return wallpapers_.renderers(); },
                                     [this] { wallpapers_.applyPauseState(); }},
        n_.lightNetwork);
    // Icons are read through the light network's upkeep, and the notes are hidden on whatever
    // surfaces exist at the moment of the call, not on those present now.
    noteEditWindows_ = std::make_unique<NoteEditWindows>(
        NoteEditWindows::Services{s_.modes, [this] { return s_.wallpaper.screens(); },
                                  [this](bool hidden) {
                                      for (WallpaperSurface* s : wallpapers_.surfaces()) s->setNotesHidden(hidden);
                                  },
                                  [this](std::function<void(const IconsByScreen&)> done) {
                                      lightNetwork_->readDesktopIcons(std::move(done));
                                  }},
        n_.noteEditOverlays);
}

AppController::~AppController() = default;  // here, where Diagnostics is a complete type

// ---- Launch -------------------------------------------------------------------------------------------

void AppController::launch() {
    // A second call does nothing; without this each observer and timer would be registered twice.
    if (launched_) return;
    launched_ = true;
    // Becomes null when the controller is destroyed, so a callback that arrives later does
    // nothing. The lambdas below capture this and not `this`.
    QPointer<AppController> self(this);
    auto weakly = [self](void (AppController::*method)()) {
        return [self, method] {
            if (self) (self.data()->*method)();
        };
    };

    // The wallpapers hold a callback that refreshes the menu, so the menu is in place before they
    // are built.
    statusMenu_.build();
    wallpapers_.build();

    // Observers. Window occlusion and the front application are polled below.
    s_.events.onScreensChanged(this, weakly(&AppController::screensChanged));
    s_.hub.observe(notify::customizationChanged, this, [self] {
        if (self) self->customizationChanged();
    });
    s_.hub.observe(notify::editModeChanged, this, [self] {
        if (self) self->lightNetwork_->editModeChanged();
    });
    s_.hub.observe(notify::noteEditModeChanged, this, [self] {
        if (self) self->noteEditWindows_->noteEditModeChanged();
    });
    s_.hub.observe(notify::openNotesStudio, this, [self] {
        if (self) self->openNotesStudioRoute();
    });
    s_.events.onScreensSleep(this, [self] {
        if (self) self->wallpapers_.sleepNow();
    });
    s_.events.onScreensWake(this, [self] {
        if (self) self->wallpapers_.wakeNow();
    });

    // A desktop that gets covered is noticed at the next tick, up to 1.5 s late. Saved settings
    // and the light network's upkeep can have the rule applied sooner.
    s_.timers.every(pausePollSeconds, this, [self] {
        if (self) self->wallpapers_.applyPauseState();
    });
    s_.timers.every(LightNetworkUpkeep::pollSeconds, this, [self] {
        if (self) self->lightNetwork_->update();
    });
    s_.timers.every(reminderPollSeconds, this, weakly(&AppController::reminderSweep));
    // Run once now, so that a reminder already due at launch does not wait for the 30 s timer.
    reminderSweep();
    buildEdgeHUD();

    realm_.start();

    s_.hub.observe(notify::focusScene, this, [self](int scene) {
        if (self) self->realm_.focusScene(scene, false);
    });
    s_.hub.observe(notify::leaveRealm, this, [self] {
        if (self) self->realm_.leaveRealm();
    });
    s_.hub.observe(notify::campaignChanged, this, [self] {
        if (self) self->realm_.updateBallVisibility();
    });
    // The campaign observer above reports only later changes, so the starting state is set here.
    realm_.updateBallVisibility();

    // Comes after the wallpapers are built, because the diagnostics work on them.
    actOnLaunchOptions();

    // The constructor has already noted today as the last pin day, so the timer below does not
    // refresh the pin again until the date changes.
    if (n_.todayPin) n_.todayPin->refreshTodayPin();
    s_.timers.every(dayCheckSeconds, this, weakly(&AppController::dayChangeCheck));
}

// The options are independent and are taken in this fixed order, whatever their order on the
// command line. With several of them the studio gets each request in turn, so --like switches for
// two screens end on the one handled later.
void AppController::actOnLaunchOptions() {
    const LaunchOptions o = LaunchOptions::parse(arguments_);
    if (o.liveDiag || o.pauseDiag) {
        // One object serves both diagnostics, and the controller keeps it because they go on after
        // this function returns.
        diagnostics_ = std::make_unique<Diagnostics>(
            wallpapers_, n_.studio, [this] { quit(); }, s_.queue, s_.sceneSettings, s_.modes, n_.frontApplication);
        if (o.liveDiag) diagnostics_->startLive();
        if (o.pauseDiag) diagnostics_->startPause();
    }
    StudioService* studio = n_.studio;
    if (!studio) return;  // every option but the diagnostics opens the studio
    QPointer<AppController> self(this);
    if (o.openExport) studio->show(StudioScreen::videoExport);
    if (o.openAudio) studio->show(StudioScreen::binaural);
    if (o.openAudioLibrary) {
        studio->show(StudioScreen::binaural);
        // Asked for 0.4 s after the window is shown. By then the controller may be gone, so the
        // studio is reached again through `self` and not through the local pointer.
        s_.queue.after(0.4, this, [self] {
            if (self && self->n_.studio) self->n_.studio->openLibraryIfClosed();
        });
    }
    if (o.win) {
        // The size is fitted to the first screen as it is now and applied 0.6 s later. Without a
        // screen the available size is 1 by 1, so front() is not called on an empty list.
        const std::vector<ScreenInfo> screens = s_.wallpaper.screens();
        const QSize available = screens.empty() ? QSize(1, 1) : screens.front().availableGeometry.size();
        const QSize size = clampToScreen(*o.win, available);
        s_.queue.after(0.6, this, [self, size] {
            if (self && self->n_.studio) self->n_.studio->setContentSize(size);
        });
    }
    if (o.openNotesStudio) studio->openNotesStudio();
    if (o.openAudioIso) {
        // The tempo is set before the screen that uses it is shown.
        studio->setIsochronic(o.tempo);
        studio->show(StudioScreen::binaural);
    }
    if (o.openSettings) studio->show(StudioScreen::settings);
    if (o.openQuickKeys) studio->show(StudioScreen::quickKeys);
    if (o.openPlanner) studio->show(StudioScreen::planner);
}

// Compares the start of the day and does not count hours, so it also works after a sleep or a
// clock change, in either direction. A check at 00:00:40 finds a new start of day and refreshes
// the pin; the checks after it that day find it equal and return.
void AppController::dayChangeCheck() {
    const Date today = s_.dates.startOfDay(s_.clock.now());
    if (today == lastPinDay_) return;
    lastPinDay_ = today;
    if (n_.todayPin) n_.todayPin->refreshTodayPin();
}

// The wallpapers must come first: the light network works on their renderers and the note edit
// windows on their surfaces, and both would otherwise act on the old set.
void AppController::screensChanged() {
    wallpapers_.build();
    lightNetwork_->screensChanged();
    buildEdgeHUD();
    noteEditWindows_->screensChanged();
}

void AppController::showStudio(StudioScreen screen) {
    if (n_.studio) n_.studio->show(screen);
}

// The switch has no default, so a new action needs its own case here or its key does nothing.
// Actions for the studio are dropped when there is none.
void AppController::performQuickAction(QuickAction action) {
    SceneSettingsStore& settings = s_.sceneSettings;
    switch (action) {
    case QuickAction::playStopSession:
        if (n_.studio) n_.studio->playStopSession();
        break;
    case QuickAction::pauseWallpaper: wallpapers_.togglePause(); break;
    case QuickAction::nextScene: scenes_.next(); break;
    case QuickAction::toggleAutoCycle: scenes_.toggleAutoCycle(); break;  // not stored
    case QuickAction::addNote:
    case QuickAction::clipboardToNote:
        // Both ways of adding a note share this test: a full store gets the notice and neither
        // adds anything.
        if (s_.notes.isFull()) reminders_.tell(NoteStore::fullNotice);
        else if (action == QuickAction::addNote) s_.notes.addNote();
        else s_.notes.addNoteFromClipboard();
        break;
    case QuickAction::toggleNoteEdit: s_.modes.setNoteEditModeOn(!s_.modes.noteEditModeOn()); break;
    case QuickAction::toggleOverlay:
        settings.setLightNetworkEnabled(!settings.lightNetworkEnabled());
        // Saved at once, so the switch outlasts this run; the same goes for the audio reaction
        // below.
        settings.save();
        break;
    case QuickAction::toggleAudioReact:
        settings.setAudioReactEnabled(!settings.audioReactEnabled());
        settings.save();
        break;
    case QuickAction::openPlanner: showStudio(StudioScreen::planner); break;
    case QuickAction::openBinaural: showStudio(StudioScreen::binaural); break;
    case QuickAction::openVideoExport: showStudio(StudioScreen::videoExport); break;
    case QuickAction::openSettings: showStudio(StudioScreen::settings); break;
    }
}

void AppController::openNotesStudioRoute() {
    if (n_.studio) n_.studio->openNotesStudio();
}

// ---- Edge control tab ---------------------------------------------------------------------------------

bool AppController::edgeHUDEnabled() const { return edgeTab::enabled(s_.defaults); }

// The stored switch changes first, because the menu and the tab both read it back through
// edgeHUDEnabled().
void AppController::toggleEdgeHUD() {
    edgeTab::toggle(s_.defaults);
    statusMenu_.refresh();
    buildEdgeHUD();
}

void AppController::buildEdgeHUD() {
    // Called for the off state as well: rebuild(false) is how the tab learns that it was switched
    // off.
    if (n_.edge) n_.edge->rebuild(edgeHUDEnabled());
}

// ---- Settings, reminders, quitting --------------------------------------------------------------------

void AppController::customizationChanged() {
    const SceneSettingsStore& store = s_.sceneSettings;
    for (SceneRenderer* r : wallpapers_.renderers()) r->setSceneParams(store.sceneParams());
    for (WallpaperSurface* s : wallpapers_.surfaces()) s->reloadNotes();
    noteEditWindows_->reload();
    for (SceneRenderer* r : wallpapers_.renderers()) {
        r->setCornerLightningEnabled(store.cornerLightningEnabled());
        r->setLightNetworkDesign(store.lightNetworkDesign());  // a new look crossfades
    }
    // Follows the loops above, so the upkeep finds renderers that already have the new look.
    lightNetwork_->customizationChanged();
    statusMenu_.refreshTitle();
    // Applied at the end, with the new settings in place, and not left to the next 1.5 s poll.
    wallpapers_.applyPauseState();
}

// The title is refreshed after each sweep, whether or not a reminder was due, so it is at most
// about 30 s behind.
void AppController::reminderSweep() {
    reminders_.sweep(s_.clock.now());
    statusMenu_.refreshTitle();
}

// Returns with the agent still running when the user declines to discard exports. The menu and the
// diagnostics both quit through here, so both can meet that question. Without a terminate function
// nothing happens.
void AppController::quit() {
    if (n_.studio && !n_.studio->confirmDiscardExports(QStringLiteral("Discard & Quit"))) return;
    if (s_.terminate) s_.terminate();
}

}  // namespace nb
