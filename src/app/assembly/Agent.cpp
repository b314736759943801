#include "app/assembly/Agent.h"

#include "app/assembly/AgentAssembly.h"
#include "app/assembly/ProcessViews.h"
#include "app/windows/DesktopServices.h"
#include "app/windows/QuitGuardAlert.h"
#include "app/windows/StatusMenu.h"
#include "app/windows/WallpaperWindow.h"
#include "export/Exporter.h"
#include "platform/Defaults.h"
#include "platform/GpuContext.h"
#include "platform/PointerPosition.h"
#include "platform/ResidentMemory.h"
#include "platform/Termination.h"
#include "platform/X11HotKeys.h"
#include "scenes/DesktopIconSources.h"
#include "ui/InputRules.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QPointer>
#include <QSurfaceFormat>
#include <QTimer>

#include <chrono>
#include <memory>

namespace nb {

namespace {

// Mesa's shader compiler: the software rasteriser builds every shader variant with it, touching 45-50 MiB
// of its code, which then stays resident while the scene only draws. Let go of it once a scene's compiles
// are over: looked at every ten seconds, released when the file-backed pages grew since the last release
// (pages a later compile needs come back from the page cache).
void releaseShaderCompilerCode(QObject* context) {
    constexpr std::size_t compiled = 4 << 20;
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, [released = std::size_t(0)]() mutable {
        if (resident::fileBackedBytes() < released + compiled) return;
        resident::releaseCode("/libLLVM");
        released = resident::fileBackedBytes();
    });
    timer->start(std::chrono::seconds(10));
}

// The agent's run on the process's stores, which live until the loop ends.
int runWithStores(const QStringList& arguments) {
    SystemServices system;
    const ProcessStores::Services services = system.services();
    ProcessStores stores(services);
    ProcessViews views(ProcessViews::system(stores.modes));

    QtRepeatingTimers timers;
    X11WallpaperHost wallpaper;
    DesktopEvents events;
    TrayStatusItem statusItem;
    DesktopReminderNotifier notifier(services.queue);
    X11HotKeys globalKeys;
    AgentAssembly agent(stores, views, services,
                        AgentDesktop{timers, wallpaper, events, statusItem, notifier, globalKeys,
                                     PointerPosition::system(), systemDesktopIconSource(),
                                     systemLightNetworkDesktop(), nullptr,
                                     [&statusItem] { return statusItem.statusMenu().menu(); }, askQuitQuestion,
                                     [] { QCoreApplication::quit(); }},
                        arguments, qgetenv("NB_NO_PAUSE") == "1");
    AppController& controller = agent.controller();
    QPointer<AppController> weak(&controller);
    wallpaper.setOverlayFactory(noteOverlayViews(stores.notes, views.files, [weak] {
        return weak ? weak->wallpapers().firstRendererScene() : -1;
    }));
    // Launching finishes once the event loop runs.
    QTimer::singleShot(0, &controller, &AppController::launch);
    releaseShaderCompilerCode(&controller);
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
    ui::installInputRules();
    quitOnTerminationSignals();
    gpu::ShareGroup::useQtContexts();

    const int code = runWithStores(arguments);
    Exporter::waitForThreads();  // the stores cancelled their exports as they went
    // After the stores are gone, so that nothing they wrote on the way out is lost.
    Defaults::shared().flush();
    return code;
}

}  // namespace nb
