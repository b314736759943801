#pragma once
// The agent's application controller: it starts the agent in a fixed order, owns one wallpaper
// per screen and decides through one pause rule which of them animate, keeps the status item
// and its menu, the wallpaper choice (scene, auto-cycle, cycle pack), the reminder sweep, the
// light network's upkeep (LightNetworkUpkeep) and the glue through which the quest realm drives
// the wallpaper. Main thread only.
//
// Everything it talks to is injected (ShellServices.h), so the launch order, the pause rule's
// glue and the menu can be tested with fakes; a test may leave a neighbour out, and the controller
// then skips what it would ask of it.

#include "app/controller/LightNetworkUpkeep.h"
#include "app/controller/NoteEditWindows.h"
#include "app/controller/SceneChoice.h"
#include "app/controller/ReminderDelivery.h"
#include "app/controller/ShellServices.h"
#include "app/controller/StatusMenuModel.h"
#include "platform/Clock.h"
#include "platform/QuickKeys.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nb {

class CampaignStore;
class DesktopModes;
class NoteStore;
class SceneSettingsStore;
class DateContext;
class Diagnostics;
class QuestStore;
class Defaults;
class MainQueue;
class NotificationHub;
class SceneRenderer;
class TodayPin;

class AppController : public QObject {
    Q_OBJECT
public:
    static constexpr double renderScale = 0.75;  // drawable size relative to the screen
    static constexpr double pausePollSeconds = 1.5;
    static constexpr double reminderPollSeconds = 30;
    static constexpr double dayCheckSeconds = 60;

    struct Services {
        Defaults& defaults;
        const Clock& clock;
        const DateContext& dates;
        NotificationHub& hub;
        MainQueue& queue;
        NoteStore& notes;
        SceneSettingsStore& sceneSettings;
        DesktopModes& modes;
        RepeatingTimers& timers;
        WallpaperHost& wallpaper;
        SystemEvents& events;
        StatusItemHost& statusItem;
        ReminderNotifier& notifier;
        std::function<void()> terminate;  // ends the event loop (the ordinary quit path)
    };
    // The program's other windows and engines (all of them in the agent, AgentAssembly.h).
    struct Neighbours {
        TodayPin* todayPin = nullptr;
        StudioService* studio = nullptr;
        QuestDirectorLink* questDirector = nullptr;
        SpeakHook speak;  // the realm's banner
        RealmWindows* realm = nullptr;
        SoundSignal* sound = nullptr;
        LightNetworkDesktop lightNetwork;  // no icon source: the desktop shows no icons
        NoteEditOverlayFactory noteEditOverlays;  // none: the note edit mode opens no overlay
        EdgeControls* edge = nullptr;
        WizardGateLink* gate = nullptr;
        const CampaignStore* campaigns = nullptr;  // where the gate opens the realm
        const QuestStore* quests = nullptr;
        // The identifier of the application in front, for the diagnostics (X11 by default).
        std::function<QString()> frontApplication;
    };

    // Reads the stored wallpaper choice; `arguments` are the raw process arguments; `noPause` is
    // NB_NO_PAUSE being "1". Nothing else happens before launch().
    AppController(Services services, Neighbours neighbours, QStringList arguments, bool noPause,
                  QObject* parent = nullptr);
    ~AppController() override;

    // The launch sequence, once: status item, wallpapers, observers, timers, reminders, the quest
    // realm's hooks, launch options, the today pin and the day-change timer.
    void launch();

    // --- Wallpapers and the pause rule ---
    void buildWallpaperWindows();
    void tearDown();
    void applyPauseState();
    bool desktopIsForeground();
    void screensChanged();
    void sleepNow();
    void wakeNow();

    // --- Status item, menu and wallpaper choice ---
    void buildStatusItem();
    void buildStatusMenu();
    void rebuildStatusMenuSoon();
    void menuWillOpen(const QString& menuId);
    void refreshMenuStates();
    void selectSceneIndex(int scene);
    void selectCycleMode(int tag);
    void persistSceneChoice();
    std::vector<int> currentCycleScenes() const;
    void pushCycleScenes();
    void showHiddenPacks();
    void toggleFocusPause();
    void togglePause();
    // The rows of the status menu as they stand now.
    std::vector<MenuRow> statusMenuModel();

    // --- Realm routes, reminders, quitting ---
    void enterRealm(int scene);
    void leaveRealm();
    void updateBallVisibility();
    void openWizardGate();
    void openNotesStudioRoute();
    void reminderSweep();
    void quit();
    // The next scene in catalogue order with auto-cycle off (not stored).
    void nextScene();
    // What a pressed global quick key does.
    void performQuickAction(QuickAction action);
    void showStudio(StudioScreen screen);

    // --- Edge control tab ---
    bool edgeHUDEnabled() const;
    void toggleEdgeHUD();
    void buildEdgeHUD();

    // --- Settings saved ---
    void customizationChanged();

    // --- State ---
    int sceneIndex() const { return choice_.sceneIndex; }
    bool autoCycle() const { return choice_.autoCycle; }
    std::optional<int> cyclePackIndex() const { return choice_.cyclePackIndex; }
    bool userPaused() const { return userPaused_; }
    bool displaysAsleep() const { return displaysAsleep_; }
    bool pauseWhenAppActive() const { return pauseWhenAppActive_; }
    std::optional<SceneChoice> wallpaperReturn() const { return wallpaperReturn_; }
    std::vector<SceneRenderer*> renderers() const;
    std::vector<WallpaperSurface*> surfaces() const;
    // The scene the first wallpaper shows, else the chosen one.
    int displayedScene() const;
    // The scene the first wallpaper shows, −1 without one.
    int firstRendererScene() const;
    Date lastPinDay() const { return lastPinDay_; }
    StudioService* studio() const { return n_.studio; }
    // The hooks handed to the quest director.
    QuestDirectorHooks questDirectorHooks();

private:
    struct Wallpaper {
        std::unique_ptr<SceneRenderer> renderer;   // destroyed after the surface that draws it
        std::unique_ptr<WallpaperSurface> surface;
        int drawnScene = -1;  // the scene shown when the pause rule last looked
    };

    void configureRenderer(SceneRenderer& renderer);
    std::vector<const WallpaperSurface*> constSurfaces() const;
    StatusMenuState menuState() const;
    StatusMenuActions menuActions();
    void refreshStatusTitle();
    void dayChangeCheck();
    void actOnLaunchOptions();
    void showScene(int scene);
    void restoreScene(int scene);
    void focusRealmScene(int scene, bool fromGate);

    Services s_;
    Neighbours n_;
    QStringList arguments_;
    bool noPause_ = false;

    std::vector<Wallpaper> wallpapers_;
    std::unique_ptr<LightNetworkUpkeep> lightNetwork_;  // before the wallpapers it draws on go
    std::unique_ptr<NoteEditWindows> noteEditWindows_;
    SceneChoice choice_;
    bool userPaused_ = false;
    bool displaysAsleep_ = false;
    bool pauseWhenAppActive_ = true;
    std::optional<SceneChoice> wallpaperReturn_;
    QString nowShowingTitle_ = QStringLiteral("Now Showing");
    Date lastPinDay_;
    ReminderDelivery reminders_;
    bool launched_ = false;
    std::unique_ptr<Diagnostics> diagnostics_;
};

}  // namespace nb
