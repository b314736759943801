#include "app/Agent.h"

#include "app/AppController.h"
#include "app/DesktopServices.h"
#include "app/NoteEditWindows.h"
#include "app/EdgeTab.h"
#include "app/ProcessStores.h"
#include "app/QuickKeys.h"
#include "app/QuitGuardAlert.h"
#include "app/RealmPanels.h"
#include "app/RouterStudio.h"
#include "app/StatusMenu.h"
#include "app/WallpaperWindow.h"
#include "realm_gate/views/GateScreens.h"
#include "realm_gate/views/GuideGateScreen.h"
#include "realm_gate/views/WizardGateController.h"
#include "scenes/DesktopIconSources.h"
#include "studio/SettingsTrust.h"
#include "ui/Theme.h"
#include "platform/Defaults.h"
#include "platform/GpuContext.h"
#include "platform/PointerPosition.h"
#include "platform/Termination.h"
#include "platform/X11HotKeys.h"

#include <QApplication>
#include <QPointer>
#include <QSurfaceFormat>
#include <QTimer>

#include <memory>

namespace nb {

namespace {

// The Wizard Gate as the application controller opens it: on the guide's offer until the guide has
// made it.
class GateLink : public WizardGateLink {
public:
    GateLink(WizardGateController& gate, const GuideStore& guide) : gate_(gate), guide_(guide) {}
    bool guideOffered() const override { return guide_.offered(); }
    void showGuideOffer() override {
        gate_.gateModel().setGuideShouldOffer(true);
        gate_.show(GateRoute::guide);
    }
    void show() override { gate_.show(); }

private:
    WizardGateController& gate_;
    const GuideStore& guide_;
};

// The agent's run on the process's stores, which live until the loop ends.
// The gate's screens on the process's stores, the guide's among them.
GateScreens everyGateScreen(ProcessStores& stores, const ProcessStores::Services& services) {
    GuideStore& guide = stores.guide;
    GateScreens screens = gateScreens(
        {services.defaults, services.clock, services.dates, stores.notes, stores.quests, stores.campaigns, stores.manna,
         stores.oracle, stores.director, [&stores](const QString& text) { stores.banner.show(text); },
         {[&guide] { return guide.wantsGuidance(); }, [&guide](bool on) { guide.setWantsGuidance(on); }}});
    screens[GateRoute::guide] = guideGateScreen(
        {stores.guide,
         {stores.notes, stores.quests, stores.oracle, stores.habits, stores.planner, services.clock, services.dates},
         stores.banner.queue()});
    return screens;
}

int runWithStores(const QStringList& arguments) {
    SystemServices system;
    const ProcessStores::Services services = system.services();
    ProcessStores stores(services);

    QtRepeatingTimers timers;
    X11WallpaperHost wallpaper;
    DesktopEvents events;
    TrayStatusItem statusItem;
    DesktopReminderNotifier notifier(services.queue);

    // The global quick keys: stored bindings are grabbed now, presses reach the controller below.
    X11HotKeys globalKeys;
    HotKeyManager hotKeys(services.defaults, services.queue, globalKeys);

    AppController::Neighbours neighbours;
    neighbours.todayPin = &stores.planner;
    neighbours.questDirector = &stores.questDirector();
    // The Wizard Gate, on its own window once first opened; the controller installs the hook through
    // which its screens show a realm scene.
    WizardGateController gate({services.hub, {services.defaults, services.clock, services.dates, stores.campaigns}},
                              everyGateScreen(stores, services));
    // The realm's windows: the Quest Ledger, the magic ball with its realm menu, and the gate.
    RealmPanels realm(stores, services, PointerPosition::system(), gate);
    neighbours.realm = &realm;
    // The studio window, made on first use; the router keeps its navigation for the whole process.
    StudioRouter router(&services.hub);
    QPointer<AppController> weak;  // the controller, made below, knows the scene on screen
    DesktopIconTrust trust(systemDesktopIconSource());
    RouterStudioContent studioContent(router, {stores.notes, services.hub, services.queue},
                                      builtStudioScreens(stores, services, trust, hotKeys,
                                                         [&realm] { realm.showQuestLedger(); },
                                                         [&weak] { return weak ? weak->displayedScene() : -1; }));
    StudioHost studio(studioContent, services.hub, arguments, [&stores] { stores.planner.pruneEmpty(); },
                      askQuitQuestion);
    neighbours.studio = &studio;
    EdgeTabs edgeTabs(services.queue, {[&statusItem] { return statusItem.statusMenu().menu(); },
                                       [&studio] { studio.closeWindow(); }, [&studio] { studio.minimizeWindow(); },
                                       [&studio] { studio.zoomWindow(); }});
    neighbours.edge = &edgeTabs;
    neighbours.lightNetwork = systemLightNetworkDesktop();
    neighbours.noteEditOverlays = systemNoteEditOverlays(stores.notes, stores.files, services.hub);
    neighbours.speak = [&stores](const QString& speaker, const QString& text, const BannerActions& actions) {
        stores.banner.show(text, actions, speaker);
    };

    GateLink gateLink(gate, stores.guide);
    neighbours.gate = &gateLink;
    neighbours.campaigns = &stores.campaigns;
    neighbours.quests = &stores.quests;

    AppController controller(
        AppController::Services{services.defaults, services.clock, services.dates, services.hub, services.queue,
                                stores.notes, timers, wallpaper, events, statusItem, notifier,
                                [] { QCoreApplication::quit(); }},
        neighbours, arguments, qgetenv("NB_NO_PAUSE") == "1");
    weak = &controller;
    hotKeys.setOnAction([weak](QuickAction action) {
        if (weak) weak->performQuickAction(action);
    });
    wallpaper.setOverlayFactory(noteOverlayViews(stores.notes, stores.files, [weak] {
        return weak ? weak->firstRendererScene() : -1;
    }));
    // Launching finishes once the event loop runs.
    QTimer::singleShot(0, &controller, &AppController::launch);
    return QCoreApplication::exec();
}

}  // namespace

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
    ui::applyStudioTheme();
    quitOnTerminationSignals();
    gpu::ShareGroup::useQtContexts();

    const int code = runWithStores(arguments);
    // After the stores are gone, so that nothing they wrote on the way out is lost.
    Defaults::shared().flush();
    return code;
}

}  // namespace nb
