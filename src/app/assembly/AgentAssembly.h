#pragma once
// The running agent put together: the application controller on the process's stores, with every
// neighbour it reads (the studio window and the live sound generator behind it, the realm's panels,
// the Wizard Gate, the quest director, the edge tabs, the note and light-network edit overlays) and
// the global quick keys. The agent builds it on the real desktop (Agent.cpp); tests build the same
// assembly on test services. Main thread only.

#include "app/assembly/ProcessStores.h"
#include "app/assembly/RealmPanels.h"
#include "app/assembly/RouterStudio.h"
#include "app/assembly/StudioHost.h"
#include "app/controller/AppController.h"
#include "app/windows/EdgeTab.h"
#include "platform/QuickKeys.h"
#include "realm_gate/views/WizardGateController.h"
#include "studio/SettingsTrust.h"

#include <QStringList>

#include <functional>
#include <memory>

class QMenu;

namespace nb {

class AudioOutput;
class DesktopIconSource;
class HotKeys;
class PointerPosition;
struct ProcessViews;

// What the agent takes from the desktop it runs on. Each reference outlives the assembly.
struct AgentDesktop {
    RepeatingTimers& timers;
    WallpaperHost& wallpaper;
    SystemEvents& events;
    StatusItemHost& statusItem;
    ReminderNotifier& notifier;
    HotKeys& globalKeys;
    PointerPosition& pointer;
    std::unique_ptr<DesktopIconSource> trustedIcons;  // what the settings screen's access check reads
    LightNetworkDesktop lightNetwork;
    std::unique_ptr<AudioOutput> soundOutput;  // the generator's; none: the default device
    std::function<QMenu*()> statusMenu;        // the status item's menu, which the edge tab opens
    StudioHost::Ask askQuit;                   // the quit question while exports run
    std::function<void()> terminate;           // ends the event loop
};

class AgentAssembly {
public:
    // `arguments` are the raw process arguments; `noPause` is NB_NO_PAUSE being "1". Stored quick
    // keys are grabbed now; nothing else starts before controller().launch().
    AgentAssembly(ProcessStores& stores, ProcessViews& views, const ProcessStores::Services& services,
                  AgentDesktop desktop, QStringList arguments, bool noPause);
    ~AgentAssembly();
    AgentAssembly(const AgentAssembly&) = delete;
    AgentAssembly& operator=(const AgentAssembly&) = delete;

    AppController& controller() { return *controller_; }

private:
    class GateLink;
    class GeneratorSignal;

    ProcessStores::Services services_;
    AgentDesktop desktop_;
    HotKeyManager hotKeys_;
    WizardGateController gate_;
    RealmPanels realm_;
    StudioRouter router_;
    DesktopIconTrust trust_;
    RouterStudioContent studioContent_;
    StudioHost studio_;
    EdgeTabs edgeTabs_;
    std::unique_ptr<GateLink> gateLink_;
    std::unique_ptr<GeneratorSignal> sound_;
    std::unique_ptr<AppController> controller_;
};

}  // namespace nb
