#include "app/Agent.h"

#include "app/AppController.h"
#include "app/DesktopBell.h"
#include "app/DesktopServices.h"
#include "app/QuickKeys.h"
#include "app/EdgeTab.h"
#include "app/QuitGuardAlert.h"
#include "app/RouterStudio.h"
#include "app/StatusMenu.h"
#include "app/WallpaperWindow.h"
#include "notes/CustomizationStore.h"
#include "notes/views/DesktopFiles.h"
#include "planner/PlannerStore.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestDirector.h"
#include "realm/QuestStore.h"
#include "realm/views/ZizadoruvBanner.h"
#include "scenes/DesktopIconSources.h"
#include "studio/SettingsTrust.h"
#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/GpuContext.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "platform/Termination.h"
#include "platform/X11HotKeys.h"

#include <QApplication>
#include <QPointer>
#include <QSurfaceFormat>
#include <QTimer>

#include <memory>

namespace nb {

// The realm's quest director as the controller reaches it.
class RealmQuestDirector : public QuestDirectorLink {
public:
    void setHooks(QuestDirectorHooks hooks) override { director().setHooks(std::move(hooks)); }
    void start() override { director().start(); }
    void refreshBuffers() override { director().refreshBuffers(); }

private:
    // The process's director on the shared stores, ringing the desktop's bell. It lives for the
    // whole process, like the stores it watches.
    static QuestDirector& director() {
        static DesktopBell bell;
        static QuestDirector* director = new QuestDirector(QuestDirector::Services{
            Defaults::shared(), Clock::system(), DateContext::system(), NotificationHub::shared(), MainQueue::shared(),
            CustomizationStore::shared(), QuestStore::shared(), MannaStore::shared(), CampaignStore::shared(), bell});
        return *director;
    }
};

int runAgent(int argc, char** argv) {
    // The launch options are read from the arguments as given, before Qt takes its own out.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    std::unique_ptr<QApplication> ownApp;
    if (!QCoreApplication::instance()) {
        // Every view's context shares the programs built once for the process.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QSurfaceFormat::setDefaultFormat(gpu::surfaceFormat());
        ownApp = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setApplicationName(QStringLiteral("nimbrelune"));
    QApplication::setQuitOnLastWindowClosed(false);
    quitOnTerminationSignals();
    gpu::ShareGroup::useQtContexts();

    Defaults& defaults = Defaults::shared();  // flushed on quit
    CustomizationStore& store = CustomizationStore::shared();

    QtRepeatingTimers timers;
    X11WallpaperHost wallpaper;
    DesktopEvents events;
    TrayStatusItem statusItem;
    DesktopReminderNotifier notifier(MainQueue::shared());

    // The global quick keys: stored bindings are grabbed now, presses reach the controller below.
    X11HotKeys globalKeys;
    HotKeyManager hotKeys(defaults, MainQueue::shared(), globalKeys);

    QuestStore::shared();  // binds quest notes to the visibility rules before any overlay is built
    RealmQuestDirector director;
    AppController::Neighbours neighbours;
    neighbours.todayPin = &PlannerStore::shared();
    neighbours.questDirector = &director;
    // The studio window, made on first use; the router keeps its navigation for the whole process.
    StudioRouter router;
    DesktopIconTrust trust(systemDesktopIconSource());
    RouterStudioContent studioContent(router, {store, NotificationHub::shared(), MainQueue::shared()},
                                      builtStudioScreens(store, trust, hotKeys, NotificationHub::shared(), MainQueue::shared()));
    StudioHost studio(studioContent, NotificationHub::shared(), arguments, [] { PlannerStore::shared().pruneEmpty(); },
                      askQuitQuestion);
    neighbours.studio = &studio;
    EdgeTabs edgeTabs(MainQueue::shared(), {[&statusItem] { return statusItem.statusMenu().menu(); },
                                            [&studio] { studio.closeWindow(); }, [&studio] { studio.minimizeWindow(); },
                                            [&studio] { studio.zoomWindow(); }});
    neighbours.edge = &edgeTabs;
    neighbours.lightNetwork = systemLightNetworkDesktop();
    neighbours.speak = [](const QString& speaker, const QString& text, const BannerActions& actions) {
        ZizadoruvBanner::shared().show(text, actions, speaker);
    };

    AppController controller(
        AppController::Services{defaults, Clock::system(), DateContext::system(), NotificationHub::shared(),
                                MainQueue::shared(), store, timers, wallpaper, events, statusItem, notifier,
                                [] { QCoreApplication::quit(); }},
        neighbours, arguments, qgetenv("NB_NO_PAUSE") == "1");
    QPointer<AppController> weak(&controller);
    hotKeys.setOnAction([weak](QuickAction action) {
        if (weak) weak->performQuickAction(action);
    });
    wallpaper.setOverlayFactory(noteOverlayViews(store, DesktopFiles::shared(), [weak] {
        return weak ? weak->firstRendererScene() : -1;
    }));
    // Launching finishes once the event loop runs.
    QTimer::singleShot(0, &controller, &AppController::launch);
    const int code = QCoreApplication::exec();
    defaults.flush();
    return code;
}

}  // namespace nb
