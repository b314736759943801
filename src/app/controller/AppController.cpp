#include "app/controller/AppController.h"

#include "app/commands/DiagCommands.h"
#include "app/controller/EdgeTabModel.h"
#include "app/controller/LaunchOptions.h"
#include "app/controller/RealmRoutes.h"
#include "app/controller/PauseRule.h"
#include "app/controller/QuestRenderTargets.h"
#include "notes/DesktopModes.h"
#include "notes/NoteStore.h"
#include "notes/SceneSettingsStore.h"
#include "notes/NoteRecords.h"
#include "notes/NoteServices.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "scenes/catalogue/SceneLibrary.h"
#include "scenes/SceneRenderer.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace nb {
namespace {

int clampScene(int scene) { return std::clamp(scene, 0, catalogue::sceneCount - 1); }

}  // namespace

AppController::AppController(Services services, Neighbours neighbours, QStringList arguments, bool noPause,
                             QObject* parent)
    : QObject(parent),
      s_(std::move(services)),
      n_(neighbours),
      arguments_(std::move(arguments)),
      noPause_(noPause),
      choice_(SceneChoice::read(s_.defaults)),
      pauseWhenAppActive_(!noPause),
      lastPinDay_(s_.dates.startOfDay(s_.clock.now())),
      reminders_(s_.notes, s_.notifier) {
    lightNetwork_ = std::make_unique<LightNetworkUpkeep>(
        LightNetworkUpkeep::Services{s_.sceneSettings, s_.modes, s_.queue, [this] { return s_.wallpaper.screens(); },
                                     [this] { return renderers(); }, [this] { applyPauseState(); }},
        n_.lightNetwork);
    noteEditWindows_ = std::make_unique<NoteEditWindows>(
        NoteEditWindows::Services{s_.modes, [this] { return s_.wallpaper.screens(); },
                                  [this](bool hidden) {
                                      for (WallpaperSurface* s : surfaces()) s->setNotesHidden(hidden);
                                  },
                                  [this](std::function<void(const IconsByScreen&)> done) {
                                      lightNetwork_->readDesktopIcons(std::move(done));
                                  }},
        n_.noteEditOverlays);
}

AppController::~AppController() = default;  // here, where Diagnostics is a complete type

// ---- Launch -------------------------------------------------------------------------------------------

void AppController::launch() {
    if (launched_) return;
    launched_ = true;
    QPointer<AppController> self(this);
    auto weakly = [self](void (AppController::*method)()) {
        return [self, method] {
            if (self) (self.data()->*method)();
        };
    };

    buildStatusItem();
    buildWallpaperWindows();

    // Observers. Window occlusion and the front application are polled below.
    s_.events.onScreensChanged(this, weakly(&AppController::screensChanged));
    s_.hub.observe(notify::customizationChanged, this, [self](const QVariant&) {
        if (self) self->customizationChanged();
    });
    s_.hub.observe(notify::editModeChanged, this, [self](const QVariant&) {
        if (self) self->lightNetwork_->editModeChanged();
    });
    s_.hub.observe(notify::noteEditModeChanged, this, [self](const QVariant&) {
        if (self) self->noteEditWindows_->noteEditModeChanged();
    });
    s_.hub.observe(notify::openNotesStudio, this, [self](const QVariant&) {
        if (self) self->openNotesStudioRoute();
    });
    s_.events.onScreensSleep(this, weakly(&AppController::sleepNow));
    s_.events.onScreensWake(this, weakly(&AppController::wakeNow));

    s_.timers.every(pausePollSeconds, this, weakly(&AppController::applyPauseState));
    s_.timers.every(LightNetworkUpkeep::pollSeconds, this, [self] {
        if (self) self->lightNetwork_->update();
    });
    s_.timers.every(reminderPollSeconds, this, weakly(&AppController::reminderSweep));
    reminderSweep();
    buildEdgeHUD();

    if (n_.questDirector) {
        n_.questDirector->setHooks(questDirectorHooks());
        n_.questDirector->start();
    }
    if (n_.realm)
        n_.realm->setFocusHandlers(
            [self](int scene) {
                if (self) self->focusRealmScene(scene, false);
            },
            [self](int scene) {
                if (self) self->focusRealmScene(scene, true);
            });

    s_.hub.observe(notify::focusScene, this, [self](const QVariant& object) {
        // Only a number names a scene.
        const int type = object.typeId();
        const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double ||
                            type == QMetaType::UInt || type == QMetaType::ULongLong;
        if (!number || !self) return;
        self->focusRealmScene(object.toInt(), false);
    });
    s_.hub.observe(notify::leaveRealm, this, [self](const QVariant&) {
        if (self) self->leaveRealm();
    });
    s_.hub.observe(notify::campaignChanged, this, [self](const QVariant&) {
        if (self) self->updateBallVisibility();
    });
    updateBallVisibility();

    actOnLaunchOptions();

    if (n_.todayPin) n_.todayPin->refreshTodayPin();
    s_.timers.every(dayCheckSeconds, this, weakly(&AppController::dayChangeCheck));
}

void AppController::actOnLaunchOptions() {
    const LaunchOptions o = LaunchOptions::parse(arguments_);
    if (o.liveDiag || o.pauseDiag) {
        diagnostics_ = std::make_unique<Diagnostics>(*this, s_.queue, s_.sceneSettings, s_.modes, n_.frontApplication);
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
        s_.queue.after(0.4, this, [self] {
            if (self && self->n_.studio) self->n_.studio->openLibraryIfClosed();
        });
    }
    if (o.win) {
        const std::vector<ScreenInfo> screens = s_.wallpaper.screens();
        const QSize available = screens.empty() ? QSize(1, 1) : screens.front().availableGeometry.size();
        const QSize size = clampToScreen(*o.win, available);
        s_.queue.after(0.6, this, [self, size] {
            if (self && self->n_.studio) self->n_.studio->setContentSize(size);
        });
    }
    if (o.openNotesStudio) studio->openNotesStudio();
    if (o.openAudioIso) {
        studio->setIsochronic(o.tempo);
        studio->show(StudioScreen::binaural);
    }
    if (o.openSettings) studio->show(StudioScreen::settings);
    if (o.openQuickKeys) studio->show(StudioScreen::quickKeys);
    if (o.openPlanner) studio->show(StudioScreen::planner);
}

void AppController::dayChangeCheck() {
    const Date today = s_.dates.startOfDay(s_.clock.now());
    if (today == lastPinDay_) return;
    lastPinDay_ = today;
    if (n_.todayPin) n_.todayPin->refreshTodayPin();
}

// ---- Wallpapers ---------------------------------------------------------------------------------------

void AppController::configureRenderer(SceneRenderer& r) {
    r.setSceneIndex(choice_.sceneIndex);
    r.setAutoCycle(choice_.autoCycle);
    r.setCycleScenes(currentCycleScenes());
    r.setSceneParams(s_.sceneSettings.sceneParams());
    r.setCornerLightningEnabled(s_.sceneSettings.cornerLightningEnabled());
    r.setLightNetworkDesign(s_.sceneSettings.lightNetworkDesign());
    QPointer<AppController> self(this);
    r.setAudioTap([self]() -> float {
        if (!self) return 0;
        const SceneSettingsStore& store = self->s_.sceneSettings;
        if (!store.audioReactEnabled()) return 0;
        const auto [pulse, transient] =
            self->n_.sound ? self->n_.sound->visualSignal() : std::pair<double, double>{0, 0};
        return float((pulse * 0.1 + transient * 0.14) * store.audioReactDepth());
    });
}

void AppController::buildWallpaperWindows() {
    tearDown();
    for (const ScreenInfo& screen : s_.wallpaper.screens()) {
        std::unique_ptr<SceneRenderer> renderer = s_.wallpaper.makeRenderer();
        if (!renderer) {
            logLine(QStringLiteral("Nimbrelune: renderer init failed"));
            continue;
        }
        configureRenderer(*renderer);
        std::unique_ptr<WallpaperSurface> surface = s_.wallpaper.present(screen, *renderer, renderScale);
        if (!surface) {
            logLine(QStringLiteral("Nimbrelune: renderer init failed"));
            continue;
        }
        wallpapers_.push_back({std::move(renderer), std::move(surface)});
    }
    // The overlays reloaded while they were built did not know the first screen's scene yet.
    for (WallpaperSurface* s : surfaces()) s->reloadNotes();
    applyPauseState();
}

void AppController::tearDown() {
    for (Wallpaper& w : wallpapers_) w.surface->setPaused(true);
    wallpapers_.clear();
}

std::vector<SceneRenderer*> AppController::renderers() const {
    std::vector<SceneRenderer*> out;
    for (const Wallpaper& w : wallpapers_) out.push_back(w.renderer.get());
    return out;
}

std::vector<WallpaperSurface*> AppController::surfaces() const {
    std::vector<WallpaperSurface*> out;
    for (const Wallpaper& w : wallpapers_) out.push_back(w.surface.get());
    return out;
}

std::vector<const WallpaperSurface*> AppController::constSurfaces() const {
    std::vector<const WallpaperSurface*> out;
    for (const Wallpaper& w : wallpapers_) out.push_back(w.surface.get());
    return out;
}

int AppController::displayedScene() const {
    return wallpapers_.empty() ? choice_.sceneIndex : wallpapers_.front().renderer->displayedSceneIndex();
}

int AppController::firstRendererScene() const {
    return wallpapers_.empty() ? -1 : wallpapers_.front().renderer->displayedSceneIndex();
}

bool AppController::desktopIsForeground() { return s_.wallpaper.desktopIsForeground(constSurfaces()); }

void AppController::applyPauseState() {
    PauseInputs in;
    in.noPause = noPause_;
    in.userPaused = userPaused_;
    in.displaysAsleep = displaysAsleep_;
    in.studioShowsSettings = n_.studio && n_.studio->showsSettings();
    in.editModeOn = s_.modes.editModeOn();
    in.realmWindowVisible = n_.realm && n_.realm->anyVisible();
    in.pauseWhenAppActive = pauseWhenAppActive_;
    in.viewCount = int(wallpapers_.size());
    const PauseDecision decision = decidePause(
        in, [this] { return desktopIsForeground(); },
        [this] { return s_.wallpaper.surfacesVisible(constSurfaces()); });
    if (decision.updatesBall) updateBallVisibility();
    for (size_t i = 0; i < wallpapers_.size() && i < decision.paused.size(); ++i) {
        Wallpaper& w = wallpapers_[i];
        w.surface->setPaused(decision.paused[i]);
        // Every change of scene ends here: a paused view draws the new one once, then keeps it.
        const int scene = w.renderer->displayedSceneIndex();
        if (decision.paused[i] && scene != w.drawnScene) w.surface->redraw();
        w.drawnScene = scene;
    }
}

void AppController::screensChanged() {
    buildWallpaperWindows();
    lightNetwork_->screensChanged();
    buildEdgeHUD();
    noteEditWindows_->screensChanged();
}

void AppController::sleepNow() {
    displaysAsleep_ = true;
    applyPauseState();
}

void AppController::wakeNow() {
    displaysAsleep_ = false;
    applyPauseState();
}

// ---- Status item and menu -----------------------------------------------------------------------------

void AppController::buildStatusItem() {
    // A tray that starts later (a panel still starting with the session) still docks the item.
    if (!s_.statusItem.create(statusTitle(0)))
        logLine(QStringLiteral("Nimbrelune: no system tray is running yet; the status menu shows once one starts"));
    QPointer<AppController> self(this);
    s_.statusItem.setMenuWillOpen([self](const QString& id) {
        if (self) self->menuWillOpen(id);
    });
    buildStatusMenu();
}

StatusMenuState AppController::menuState() const {
    StatusMenuState st = statusMenuState(choice_, s_.sceneSettings);
    st.userPaused = userPaused_;
    st.pauseWhenAppActive = pauseWhenAppActive_;
    st.nowShowingTitle = nowShowingTitle_;
    st.edgeHUDEnabled = edgeHUDEnabled();
    return st;
}

StatusMenuActions AppController::menuActions() {
    QPointer<AppController> self(this);
    auto call = [self](auto fn) {
        return [self, fn] {
            if (self) fn(*self);
        };
    };
    auto callWith = [self](auto fn) {
        return [self, fn](int v) {
            if (self) fn(*self, v);
        };
    };
    auto studio = [call](StudioScreen screen) {
        return call([screen](AppController& c) { c.showStudio(screen); });
    };
    StatusMenuActions a;
    a.openBinaural = studio(StudioScreen::binaural);
    a.openVideoExport = studio(StudioScreen::videoExport);
    a.openPlanner = studio(StudioScreen::planner);
    a.openSettings = studio(StudioScreen::settings);
    a.openQuestPanel = call([](AppController& c) {
        if (c.n_.realm) c.n_.realm->showQuestLedger();
    });
    a.openWizardGate = call([](AppController& c) { c.openWizardGate(); });
    a.leaveRealm = call([](AppController& c) { c.leaveRealm(); });
    a.toggleEdgeHUD = call([](AppController& c) { c.toggleEdgeHUD(); });
    a.quit = call([](AppController& c) { c.quit(); });
    a.selectCycleMode = callWith([](AppController& c, int tag) { c.selectCycleMode(tag); });
    a.cyclePack = callWith([](AppController& c, int pack) {
        c.choice_.autoCycle = true;
        c.choice_.cyclePackIndex = pack;
        c.persistSceneChoice();
        c.pushCycleScenes();
        c.refreshMenuStates();
        c.applyPauseState();
    });
    a.togglePackExcluded = callWith([](AppController& c, int pack) {
        c.s_.sceneSettings.togglePackExcluded(pack);
        c.pushCycleScenes();
        c.refreshMenuStates();
    });
    a.togglePackHidden = callWith([](AppController& c, int pack) {
        c.s_.sceneSettings.togglePackHidden(pack);
        c.rebuildStatusMenuSoon();
    });
    a.selectScene = callWith([](AppController& c, int scene) { c.selectSceneIndex(scene); });
    a.toggleSceneExcluded = callWith([](AppController& c, int scene) {
        c.s_.sceneSettings.toggleSceneExcluded(scene);
        c.pushCycleScenes();
        c.refreshMenuStates();
    });
    a.showHiddenPacks = call([](AppController& c) { c.showHiddenPacks(); });
    a.toggleFocusPause = call([](AppController& c) { c.toggleFocusPause(); });
    a.togglePause = call([](AppController& c) { c.togglePause(); });
    return a;
}

std::vector<MenuRow> AppController::statusMenuModel() { return buildStatusMenuModel(menuState(), menuActions()); }

void AppController::buildStatusMenu() {
    nowShowingTitle_ = QStringLiteral("Now Showing");
    s_.statusItem.setMenu(statusMenuModel());
}

void AppController::rebuildStatusMenuSoon() {
    s_.statusItem.closeMenu();
    QPointer<AppController> self(this);
    s_.queue.after(0.15, this, [self] {
        if (self) self->buildStatusMenu();
    });
}

void AppController::menuWillOpen(const QString& id) {
    if (id == menuId::wallpaper)
        if (auto title = nowShowingTitle(displayedScene(), userPaused_, choice_.autoCycle)) nowShowingTitle_ = *title;
    s_.statusItem.updateMenu(statusMenuModel());
}

void AppController::refreshMenuStates() {
    if (s_.statusItem.hasMenu()) s_.statusItem.updateMenu(statusMenuModel());
}

void AppController::refreshStatusTitle() { s_.statusItem.setTitle(statusTitle(s_.notes.dueReminderCount())); }

// ---- Wallpaper choice ---------------------------------------------------------------------------------

void AppController::selectSceneIndex(int scene) {
    const bool wasRealm = isRealmScene(choice_.sceneIndex);
    const bool toRealm = isRealmScene(scene);
    if (wasRealm && !toRealm) {
        wallpaperReturn_.reset();
        if (n_.realm) n_.realm->setBallVisible(false);
    } else if (!wasRealm && toRealm && !wallpaperReturn_) {
        wallpaperReturn_ = choice_;
    }
    choice_.sceneIndex = scene;
    choice_.autoCycle = false;
    persistSceneChoice();
    for (SceneRenderer* r : renderers()) {
        r->setSceneIndex(scene);
        r->setAutoCycle(false);
    }
    refreshMenuStates();
    applyPauseState();
    updateBallVisibility();
}

void AppController::selectCycleMode(int tag) {
    if (tag == -1) {
        choice_.autoCycle = true;
        choice_.cyclePackIndex.reset();
    } else if (tag == -2) {
        choice_.autoCycle = false;
    } else {
        choice_.autoCycle = true;
        choice_.cyclePackIndex = tag;
    }
    const std::vector<int> pool = currentCycleScenes();
    for (SceneRenderer* r : renderers()) {
        r->setAutoCycle(choice_.autoCycle);
        r->setCycleScenes(pool);
    }
    refreshMenuStates();
    applyPauseState();
}

void AppController::persistSceneChoice() { choice_.write(s_.defaults); }

std::vector<int> AppController::currentCycleScenes() const {
    return cycleScenes(choice_.cyclePackIndex, s_.sceneSettings.excludedScenes());
}

void AppController::pushCycleScenes() {
    const std::vector<int> pool = currentCycleScenes();
    for (SceneRenderer* r : renderers()) {
        r->setAutoCycle(choice_.autoCycle);
        r->setCycleScenes(pool);
    }
    applyPauseState();
}

void AppController::showHiddenPacks() {
    s_.sceneSettings.setHiddenPacks({});  // saves
    buildStatusMenu();
}

void AppController::toggleFocusPause() {
    pauseWhenAppActive_ = !pauseWhenAppActive_;
    refreshMenuStates();
    applyPauseState();
}

void AppController::togglePause() {
    userPaused_ = !userPaused_;
    refreshMenuStates();
    applyPauseState();
}

void AppController::nextScene() {
    choice_.autoCycle = false;
    choice_.sceneIndex = nextSceneIndex(choice_.sceneIndex);
    for (SceneRenderer* r : renderers()) {
        r->setSceneIndex(choice_.sceneIndex);
        r->setAutoCycle(false);
    }
    refreshMenuStates();
    applyPauseState();
}

void AppController::showStudio(StudioScreen screen) {
    if (n_.studio) n_.studio->show(screen);
}

void AppController::performQuickAction(QuickAction action) {
    SceneSettingsStore& settings = s_.sceneSettings;
    switch (action) {
    case QuickAction::playStopSession:
        if (n_.studio) n_.studio->playStopSession();
        break;
    case QuickAction::pauseWallpaper: togglePause(); break;
    case QuickAction::nextScene: nextScene(); break;
    case QuickAction::toggleAutoCycle:  // not stored
        choice_.autoCycle = !choice_.autoCycle;
        for (SceneRenderer* r : renderers()) r->setAutoCycle(choice_.autoCycle);
        pushCycleScenes();
        refreshMenuStates();
        applyPauseState();
        break;
    case QuickAction::addNote:
    case QuickAction::clipboardToNote:
        if (s_.notes.isFull()) reminders_.tell(NoteStore::fullNotice);
        else if (action == QuickAction::addNote) s_.notes.addNote();
        else s_.notes.addNoteFromClipboard();
        break;
    case QuickAction::toggleNoteEdit: s_.modes.setNoteEditModeOn(!s_.modes.noteEditModeOn()); break;
    case QuickAction::toggleOverlay:
        settings.setLightNetworkEnabled(!settings.lightNetworkEnabled());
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

// ---- Realm --------------------------------------------------------------------------------------------

void AppController::focusRealmScene(int scene, bool fromGate) {
    enterRealm(scene);
    if (n_.questDirector) n_.questDirector->refreshBuffers();
    if (fromGate) updateBallVisibility();
}

void AppController::enterRealm(int scene) {
    scene = clampScene(scene);
    if (!isRealmScene(choice_.sceneIndex)) wallpaperReturn_ = choice_;
    choice_.autoCycle = false;
    selectSceneIndex(scene);
}

void AppController::leaveRealm() {
    const SceneChoice back = wallpaperReturn_.value_or(SceneChoice{0, true, std::nullopt});
    wallpaperReturn_.reset();
    if (n_.realm) n_.realm->dismissBall();
    choice_.sceneIndex = isRealmScene(back.sceneIndex) ? 0 : clampScene(back.sceneIndex);
    choice_.autoCycle = back.autoCycle;
    choice_.cyclePackIndex = back.cyclePackIndex;
    persistSceneChoice();
    for (SceneRenderer* r : renderers()) {
        r->setSceneIndex(choice_.sceneIndex);
        r->setAutoCycle(choice_.autoCycle);
    }
    pushCycleScenes();
    refreshMenuStates();
    applyPauseState();
    updateBallVisibility();
}

void AppController::updateBallVisibility() {
    if (!n_.realm) return;
    // The tab is the realm's way back to its menu: it stays whenever a realm scene shows, whichever
    // window has the focus (the window managers differ in what they report as active after a panel).
    const bool realm = !wallpapers_.empty() && isRealmScene(wallpapers_.front().renderer->displayedSceneIndex());
    n_.realm->setBallVisible(realm);
}

void AppController::openWizardGate() {
    if (!n_.gate) return;
    if (!isRealmScene(choice_.sceneIndex)) enterRealm(realmEntryScene(n_.campaigns, n_.quests));
    if (!n_.gate->guideOffered()) n_.gate->showGuideOffer();
    else n_.gate->show();
}

void AppController::openNotesStudioRoute() {
    if (n_.studio) n_.studio->openNotesStudio();
}

// ---- Edge control tab ---------------------------------------------------------------------------------

bool AppController::edgeHUDEnabled() const { return edgeTab::enabled(s_.defaults); }

void AppController::toggleEdgeHUD() {
    edgeTab::toggle(s_.defaults);
    refreshMenuStates();
    buildEdgeHUD();
}

void AppController::buildEdgeHUD() {
    if (n_.edge) n_.edge->rebuild(edgeHUDEnabled());
}

void AppController::showScene(int scene) {
    scene = clampScene(scene);
    choice_.sceneIndex = scene;
    for (SceneRenderer* r : renderers()) {
        r->setSceneIndex(scene);
        r->setAutoCycle(false);
    }
    applyPauseState();
}

void AppController::restoreScene(int scene) {
    scene = clampScene(scene);
    choice_.sceneIndex = scene;
    for (SceneRenderer* r : renderers()) r->setSceneIndex(scene);
    pushCycleScenes();
}

QuestDirectorHooks AppController::questDirectorHooks() {
    QPointer<AppController> self(this);
    QuestDirectorHooks h;
    h.renderers = sceneRendererHook([self] { return self ? self->renderers() : std::vector<SceneRenderer*>{}; });
    h.displayedScene = [self] { return self ? self->firstRendererScene() : -1; };
    h.showScene = [self](int scene) {
        if (self) self->showScene(scene);
    };
    h.restoreScene = [self](int scene) {
        if (self) self->restoreScene(scene);
    };
    h.showBanner = [self](const QString& text, const BannerActions& actions) {
        if (self && self->n_.speak) self->n_.speak(zizadoruvSpeaker, text, actions);
    };
    h.showBannerAs = [self](const QString& speaker, const QString& text, const BannerActions& actions) {
        if (self && self->n_.speak) self->n_.speak(speaker, text, actions);
    };
    h.reloadNotes = [self] {
        if (!self) return;
        for (WallpaperSurface* s : self->surfaces()) s->reloadNotes();
    };
    h.desktopVisible = [self] {
        if (!self || self->wallpapers_.empty()) return false;
        if (!isRealmScene(self->wallpapers_.front().renderer->displayedSceneIndex())) return false;
        if (self->noPause_) return true;
        return self->desktopIsForeground() && !self->userPaused_ && !self->displaysAsleep_;
    };
    return h;
}

// ---- Settings, reminders, quitting --------------------------------------------------------------------

void AppController::customizationChanged() {
    const SceneSettingsStore& store = s_.sceneSettings;
    for (SceneRenderer* r : renderers()) r->setSceneParams(store.sceneParams());
    for (WallpaperSurface* s : surfaces()) s->reloadNotes();
    noteEditWindows_->reload();
    for (SceneRenderer* r : renderers()) {
        r->setCornerLightningEnabled(store.cornerLightningEnabled());
        r->setLightNetworkDesign(store.lightNetworkDesign());  // a new look crossfades
    }
    lightNetwork_->customizationChanged();
    refreshStatusTitle();
    applyPauseState();
}

void AppController::reminderSweep() {
    reminders_.sweep(s_.clock.now());
    refreshStatusTitle();
}

void AppController::quit() {
    if (n_.studio && !n_.studio->confirmDiscardExports(QStringLiteral("Discard & Quit"))) return;
    if (s_.terminate) s_.terminate();
}

}  // namespace nb
