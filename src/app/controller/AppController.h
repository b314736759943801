#pragma once
// The agent's application controller: it starts the agent in a fixed order and composes its parts,
// each built once here on the services they need: the wallpapers and their pause rule
// (WallpaperSet), the scene choice (SceneSelection), the realm's route to the wallpaper
// (RealmRoute) and the status menu (StatusMenuController). It keeps what joins them: the launch
// options, the quick keys, the edge control tab's switch, saved settings, the reminder sweep, the
// light network's upkeep (LightNetworkUpkeep), the note edit windows and quitting. Main thread only.
//
// Everything it talks to is injected (ShellServices.h), so the launch order, the pause rule's
// glue and the menu can be tested with fakes; a test may leave a neighbour out, and the controller
// then skips what it would ask of it.

#include "app/controller/LightNetworkUpkeep.h"
#include "app/controller/NoteEditWindows.h"
#include "app/controller/RealmRoute.h"
#include "app/controller/ReminderDelivery.h"
#include "app/controller/SceneSelection.h"
#include "app/controller/ShellServices.h"
#include "app/controller/StatusMenuController.h"
#include "app/controller/WallpaperSet.h"
#include "platform/Clock.h"
#include "platform/QuickKeys.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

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
class TodayPin;

class AppController : public QObject {
    Q_OBJECT
public:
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

    void screensChanged();
    // What a pressed global quick key does.
    void performQuickAction(QuickAction action);
    void showStudio(StudioScreen screen);
    void openNotesStudioRoute();
    void reminderSweep();
    void quit();

    // --- Edge control tab ---
    bool edgeHUDEnabled() const;
    void toggleEdgeHUD();
    void buildEdgeHUD();

    // --- Settings saved ---
    void customizationChanged();

    // --- Parts and state ---
    WallpaperSet& wallpapers() { return wallpapers_; }
    SceneSelection& scenes() { return scenes_; }
    RealmRoute& realm() { return realm_; }
    StatusMenuController& statusMenu() { return statusMenu_; }
    Date lastPinDay() const { return lastPinDay_; }
    StudioService* studio() const { return n_.studio; }

private:
    void dayChangeCheck();
    void actOnLaunchOptions();

    Services s_;
    Neighbours n_;
    QStringList arguments_;

    // Built in this order, each on those before it; the lambdas they are handed reach those after.
    WallpaperSet wallpapers_;
    SceneSelection scenes_;
    RealmRoute realm_;
    StatusMenuController statusMenu_;
    std::unique_ptr<LightNetworkUpkeep> lightNetwork_;  // before the wallpapers it draws on go
    std::unique_ptr<NoteEditWindows> noteEditWindows_;
    Date lastPinDay_;
    ReminderDelivery reminders_;
    bool launched_ = false;
    std::unique_ptr<Diagnostics> diagnostics_;
};

}  // namespace nb
