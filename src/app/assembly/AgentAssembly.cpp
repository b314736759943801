/*
 * Builds the agent's object graph from the process's stores, its views and a set of desktop
 * services, and connects the parts. The gate, realm, studio, hot keys and edge tabs are members
 * set up before the constructor body, which makes the application controller last because it is
 * handed pointers to them. Two small adapters give the controller narrow interfaces to the gate
 * and the sound engine. Callbacks capture the stores, the views and the assembly itself by
 * reference or pointer, so the stores and views must outlive the assembly.
 */
#include "app/assembly/AgentAssembly.h"

#include "app/assembly/ProcessViews.h"
#include "app/controller/NoteEditWindows.h"
#include "realm_gate/views/GateScreens.h"
#include "realm_gate/views/GuideGateScreen.h"
#include "scenes/DesktopIconSource.h"
#include "sound/AudioOutput.h"

#include <QPointer>

namespace nb {

// The Wizard Gate as the application controller opens it: on the guide's offer until the guide has
// made it.
class AgentAssembly::GateLink : public WizardGateLink {
public:
    GateLink(WizardGateController& gate, const GuideStore& guide) : gate_(gate), guide_(guide) {}
    bool guideOffered() const override { return guide_.offered(); }
    // The model is told to offer the guide before the gate opens on the guide's route, so the flag
    // is already set when that screen is shown.
    void showGuideOffer() override {
        gate_.gateModel().setGuideShouldOffer(true);
        gate_.show(GateRoute::guide);
    }
    void show() override { gate_.show(); }

private:
    WizardGateController& gate_;
    const GuideStore& guide_;
};

// The live generator's pulse and transient, which make the wallpaper glow with the session.
class AgentAssembly::GeneratorSignal : public SoundSignal {
public:
    explicit GeneratorSignal(BinauralEngine& engine) : engine_(engine) {}
    std::pair<double, double> visualSignal() override {
        // Pulse and transient come from one reading of the engine, so the pair belongs to the same
        // moment. The order in the pair is pulse first.
        const SessionDSP::Visual v = engine_.visualSignal();
        return {v.pulse, v.transient};
    }

private:
    BinauralEngine& engine_;
};

namespace {

// The gate's screens on the process's stores, the guide's among them.
GateScreens everyGateScreen(ProcessStores& stores, ZizadoruvBanner& banner, const ProcessStores::Services& services) {
    GuideStore& guide = stores.guide;
    // The callbacks hold the guide store and the banner by reference, so both must outlive the
    // screens. The last pair reads and writes the guide's own setting, so the screens keep no copy
    // of it.
    GateScreens screens = gateScreens(
        {services.defaults, services.clock, services.dates, stores.notes, stores.quests, stores.campaigns, stores.manna,
         stores.oracle, stores.director, [&banner](const QString& text) { banner.show(text); },
         {[&guide] { return guide.wantsGuidance(); }, [&guide](bool on) { guide.setWantsGuidance(on); }}});
    // Set after gateScreens has returned its collection; assigning by route replaces whatever
    // entry that route may already have.
    screens[GateRoute::guide] = guideGateScreen(
        {stores.guide,
         {stores.notes, stores.quests, stores.oracle, stores.habits, stores.planner, services.clock, services.dates},
         banner.queue()});
    return screens;
}

}  // namespace

// The scene callbacks test controller_ because the parts holding them are built before it; until
// it exists they answer −1, meaning no scene. The sound output and the trusted icon source are
// moved out of desktop_ here, so nothing later may take them from there. Many lambdas capture
// `this`, which ties them to the assembly's address and lifetime.
AgentAssembly::AgentAssembly(ProcessStores& stores, ProcessViews& views, const ProcessStores::Services& services,
                             AgentDesktop desktop, QStringList arguments, bool noPause)
    : services_(services),
      desktop_(std::move(desktop)),
      hotKeys_(services_.defaults, services_.queue, desktop_.globalKeys),
      // On its own window once first opened; the controller installs the hook through which its
      // screens show a realm scene.
      gate_({services_.hub, {services_.defaults, services_.clock, services_.dates, stores.campaigns}},
            everyGateScreen(stores, views.banner, services_)),
      realm_(stores, views.banner, services_, desktop_.pointer, gate_,
             [this] { return controller_ ? controller_->scenes().displayedScene() : -1; }),
      // Keeps the studio's navigation and the generator's session for the whole process.
      router_(services_.queue, &services_.hub, std::move(desktop_.soundOutput)),
      trust_(std::move(desktop_.trustedIcons), services_.queue),
      studioContent_(router_, {services_.hub},
                     builtStudioScreens(stores, views, services_, trust_, hotKeys_,
                                        [this] { realm_.showQuestLedger(); },
                                        [this] { return controller_ ? controller_->scenes().displayedScene() : -1; })),
      studio_(studioContent_, services_.hub, arguments, [&stores] { stores.planner.pruneEmpty(); },
              desktop_.askQuit),
      edgeTabs_(services_.queue, {desktop_.statusMenu, [this] { studio_.closeWindow(); },
                                  [this] { studio_.minimizeWindow(); }, [this] { studio_.zoomWindow(); }}),
      gateLink_(std::make_unique<GateLink>(gate_, stores.guide)),
      sound_(std::make_unique<GeneratorSignal>(router_.binaural().engine())) {
    // These are plain pointers to members, stores and desktop services; the controller does not
    // get ownership of them through this struct. Each target has to stay alive while the
    // controller uses it.
    AppController::Neighbours n;
    n.todayPin = &stores.planner;
    n.studio = &studio_;
    n.questDirector = &stores.questDirector();
    // The argument order changes on the way: the speaker comes first here but last in the banner's
    // call.
    n.speak = [&views](const QString& speaker, const QString& text, const BannerActions& actions) {
        views.banner.show(text, actions, speaker);
    };
    n.realm = &realm_;
    n.sound = sound_.get();
    n.lightNetwork = desktop_.lightNetwork;
    n.noteEditOverlays = systemNoteEditOverlays(stores.notes, stores.modes, views.files, services_.hub);
    n.edge = &edgeTabs_;
    n.gate = gateLink_.get();
    n.campaigns = &stores.campaigns;
    n.quests = &stores.quests;
    // Made once all the neighbours above are filled in, and after the argument list was last
    // needed by the studio, so the list can be moved.
    controller_ = std::make_unique<AppController>(
        AppController::Services{services_.defaults, services_.clock, services_.dates, services_.hub, services_.queue,
                                stores.notes, stores.sceneSettings, stores.modes, desktop_.timers, desktop_.wallpaper,
                                desktop_.events, desktop_.statusItem, desktop_.notifier, desktop_.terminate},
        n, std::move(arguments), noPause);
    // Pressed quick keys reach the controller.
    QPointer<AppController> weak(controller_.get());
    // The guarded pointer turns null when the controller is destroyed, so a key pressed after that
    // does nothing.
    hotKeys_.setOnAction([weak](QuickAction action) {
        if (weak) weak->performQuickAction(action);
    });
}

AgentAssembly::~AgentAssembly() = default;  // here, where the links are complete types

}  // namespace nb
