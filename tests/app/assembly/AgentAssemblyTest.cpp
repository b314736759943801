// The running agent's own wiring, put together as the agent does it (AgentAssembly) on test services
// and a fake desktop: each neighbour the controller reads is shown present by what it does.

#include "app/AppFakes.h"

#include "app/assembly/AgentAssembly.h"
#include "app/assembly/ProcessViews.h"
#include "app/controller/EdgeTabModel.h"
#include "platform/HotKeys.h"
#include "platform/PointerPosition.h"
#include "realm/QuestDirector.h"
#include "scenes/DesktopIconSource.h"
#include "scenes/catalogue/SceneNumbers.h"
#include "sound/AudioOutput.h"
#include "sound/FakeSpeech.h"
#include "support/ServiceRig.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace nb {
namespace {

class SilentBell : public RealmSounds {
public:
    void play(const QString&) override {}
};

// The quick key that switches the wallpaper's reaction to the sound, as stored by an earlier run.
const QuickKey audioReactKey{38, QuickKey::ctrlBit | QuickKey::altBit, QStringLiteral("Ctrl+Alt+A")};

// The constructor builds the agent on fakes but does not launch it, so a test can first store the
// settings, notes or quests that the agent is to find when it starts.
class AgentAssemblyTest : public ::testing::Test, public test::ServiceRig {
protected:
    AgentAssemblyTest() {
        {
            // This key registry is separate from `keys` and gone before the agent is built. A
            // press that works on `keys` later therefore shows that the agent registered the
            // stored key itself.
            MemoryHotKeys earlier;
            HotKeyManager(*defaults, queue, earlier).set(audioReactKey, QuickAction::toggleAudioReact);
        }
        host.screenList[0].frame = yUpFrame(host.screenList[0].geometry, host.screenList[0].geometry);
        icons->reading.trusted = true;
        // The light network test counts these two icons again in the renderer's buffer.
        icons->reading.icons = {{QStringLiteral("a"), QPointF(100, 100)}, {QStringLiteral("b"), QPointF(300, 100)}};
        auto output = std::make_unique<ManualAudioOutput>();
        // The output is moved into the agent below, so a plain pointer is kept for pulling blocks
        // by hand. It does not own the output and must not be used once the agent is gone.
        speaker = output.get();
        // The job runner calls each job on the spot instead of handing it to another thread, so
        // reading the icons needs no waiting.
        LightNetworkDesktop desktopIcons{icons, [](std::function<void()> job) { job(); }, {}};
        agent = std::make_unique<AgentAssembly>(
            stores, views, services,
            AgentDesktop{timers, host, events, status, notifier, keys, pointer, std::make_unique<FakeDesktopIconSource>(),
                         desktopIcons, std::move(output), [] { return nullptr; },
                         [](const QuitQuestion&) { return QuitAnswer::keepExporting; }, [this] { ++terminations; }},
            QStringList{QStringLiteral("nimbrelune")}, false);
    }
    ~AgentAssemblyTest() override {
        // The agent goes first, while the stores, views and fakes it was given still exist.
        // Windows left over are then closed, so that the searches for visible windows in the next
        // test do not find them.
        agent.reset();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    }

    AppController& controller() { return agent->controller(); }
    AppController& launch() {
        controller().launch();
        // Runs the work that launching has put on the queue, so that a test can check the results
        // as soon as this returns.
        queue.runPending();
        return controller();
    }
    // Plans a frame on the first wallpaper renderer and reads the values its first pass would draw
    // with, so no picture has to be drawn. They are returned as a copy because the plan that leads
    // to them is local.
    Uniforms sceneConstants() {
        const FramePlan plan = controller().wallpapers().renderers().at(0)->planFrame(64, 40);
        return *plan.passes.at(0).uniforms;
    }
    // Blocks as the audio thread would pull them.
    void playFor(int blocks) {
        std::vector<float> left, right;
        // Nothing pulls from this output by itself: sound advances only through these calls.
        // playFor(40) asks for 40 × 512 = 20480 frames.
        for (int i = 0; i < blocks; ++i) speaker->pull(512, left, right);
    }
    // Hidden windows are passed over, so nullptr means that no window of this name is visible, not
    // that none exists.
    static QWidget* shownWindow(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
        return nullptr;
    }
    static int shownWindows(const QString& title) {
        int n = 0;
        // The comparison adds 1 for a visible window with exactly this title and 0 for any other.
        for (QWidget* w : QApplication::topLevelWidgets()) n += w->windowTitle() == title && w->isVisible();
        return n;
    }

    // Members are built in the order they are declared, and later ones take earlier ones: the
    // calendar needs the folder, the stores need the services, and several fakes share `steps`.
    // Moving a member above one it uses would pass on an object that is not built yet.
    TempDir folders;
    VdirCalendarStore calendar{folders.file(QStringLiteral("calendars")), clock, dates, MainQueue::shared()};
    FixedClipboard clipboard;
    SilentBell bell;
    ProcessStores::Services services{*defaults, clock, dates, hub, queue, calendar,
                                     std::make_shared<soundtest::FakeSpeech>(), clipboard, bell};
    ProcessStores stores{services};
    ProcessViews views{{queue, {}, {}}};
    test::Steps steps;
    test::FakeTimers timers{steps};
    test::FakeHost host{steps};
    test::FakeEvents events{steps};
    test::FakeStatusItem status{steps};
    test::FakeNotifier notifier;
    MemoryHotKeys keys;
    FixedPointerPosition pointer;
    std::shared_ptr<FakeDesktopIconSource> icons = std::make_shared<FakeDesktopIconSource>();
    ManualAudioOutput* speaker = nullptr;
    std::unique_ptr<AgentAssembly> agent;
    int terminations = 0;
};

// The switch "Scenes react to your session" (on when nothing is stored) and its quick key, over a
// session played from the generator.
TEST_F(AgentAssemblyTest, TheWallpaperGlowsWithAPlayingSessionWhileTheSwitchIsOn) {
    launch();
    ASSERT_TRUE(stores.sceneSettings.audioReactEnabled());
    EXPECT_EQ(sceneConstants().aGlow, 0) << "silent before a session";

    controller().performQuickAction(QuickAction::playStopSession);
    ASSERT_TRUE(speaker->isRunning()) << "the generator plays through the desktop's output";
    playFor(40);
    const float glow = sceneConstants().aGlow;
    EXPECT_GT(glow, 0.001f);
    EXPECT_LE(glow, 0.24f);

    // The press goes through the stored key combination rather than a direct call. Its effect is
    // looked at only after the queue has run.
    ASSERT_TRUE(keys.press(*audioReactKey.combo()));
    queue.runPending();
    EXPECT_FALSE(stores.sceneSettings.audioReactEnabled());
    playFor(40);
    EXPECT_EQ(sceneConstants().aGlow, 0) << "the switch is off";

    // The same switch is now turned back on without the key. The session has been playing all
    // along, so the glow has to return without a new start.
    controller().performQuickAction(QuickAction::toggleAudioReact);
    playFor(40);
    EXPECT_GT(sceneConstants().aGlow, 0.001f);

    controller().performQuickAction(QuickAction::playStopSession);
    // Stopping is followed by a delayed teardown, so the queue's time is moved just past that
    // delay before the glow is read.
    queue.advance(BinauralEngine::teardownDelay + 0.1);
    EXPECT_EQ(sceneConstants().aGlow, 0) << "the session has ended";
}

TEST_F(AgentAssemblyTest, TheStudioOpensOnTheScreenAsked) {
    launch();
    controller().performQuickAction(QuickAction::openPlanner);
    ASSERT_NE(shownWindow("studioWindow"), nullptr);
    EXPECT_EQ(controller().studio()->current(), StudioScreen::planner);
}

TEST_F(AgentAssemblyTest, TheTodayPinIsRefreshedAtLaunch) {
    // A pin left from a day with events; today the calendar shows none, so launch takes it down.
    WallNote pin;
    pin.text = QStringLiteral("Today · Fri Mar 13");
    pin.systemKind = noteKind::todaySchedule;
    stores.notes.setNotes({pin});
    launch();
    EXPECT_TRUE(stores.notes.notes().empty());
}

// The quest director drives the wallpaper through its hooks and speaks through the realm's banner.
TEST_F(AgentAssemblyTest, TheQuestDirectorSlowsTheJourneyAndSpeaksOnTheRealmMap) {
    launch();
    controller().scenes().select(realmScenes::maps.lower);
    // The director works in ticks, so time moves just past one period before the slowed motion and
    // the greeting are expected.
    queue.advance(QuestDirector::tickSeconds + 0.1);
    EXPECT_FLOAT_EQ(sceneConstants().motion, QuestDirector::slowJourney);
    EXPECT_NE(views.banner.card(), nullptr) << "the guide's greeting";
}

TEST_F(AgentAssemblyTest, TheRealmWindowsOpenFromTheStatusMenu) {
    launch();
    status.trigger(QStringLiteral("questLedger"));
    EXPECT_NE(shownWindow("questLedgerPanel"), nullptr);

    // The gate opens the realm where the running campaign stands.
    stores.campaigns.startCampaign(0, 1, {}, {}, {});
    status.trigger(QStringLiteral("wizardRealm"));
    EXPECT_NE(shownWindow("wizardGate"), nullptr);
    EXPECT_EQ(controller().scenes().sceneIndex(), realmScenes::places.lower);
}

TEST_F(AgentAssemblyTest, TheQuestLedgerOpensBesideTheWidenedEdgeTab) {
    launch();
    status.trigger(QStringLiteral("questLedger"));
    QWidget* ledger = shownWindow("questLedgerPanel");
    ASSERT_NE(ledger, nullptr);
    // The frame is taken at the tab's expanded width, whatever width it has at the moment, because
    // the ledger must stay clear of the tab when it widens too.
    const QRect tab = edgeTab::frameOn(QGuiApplication::primaryScreen()->geometry(), /*expanded*/ true);
    EXPECT_FALSE(ledger->frameGeometry().intersects(tab)) << "the tab's buttons stay in view";
    // QRect::right() is left + width - 1, the last column inside the rectangle. With the ledger
    // ending at column 99 and the tab starting at 119 the difference is 20, with 19 free columns
    // between them.
    EXPECT_GE(tab.left() - ledger->frameGeometry().right(), 20) << "with a margin, as from a screen's edge";
}

TEST_F(AgentAssemblyTest, TheGateOpensOnTheFirstActiveQuestWithoutACampaign) {
    WallNote list;
    list.text = QStringLiteral("Trip");
    list.isChecklist = true;
    list.items.emplace_back(QStringLiteral("pack"), false);
    stores.notes.setNotes({list});
    // The quest is bound before the launch and no campaign is started, which leaves the gate only
    // this quest to take its scene from.
    const std::optional<Quest> quest = stores.quests.bind(list.id);
    ASSERT_TRUE(quest);
    launch();
    status.trigger(QStringLiteral("wizardRealm"));
    const int scene = stores.quests.journey(*quest).scene;
    ASSERT_NE(scene, realmScenes::maps.lower) << "the quest's scene tells it from the default";
    EXPECT_EQ(controller().scenes().sceneIndex(), scene);
}

TEST_F(AgentAssemblyTest, TheEdgeTabsAndTheEditOverlaysCome) {
    launch();
    EXPECT_NE(shownWindow("edgeTab"), nullptr) << "on when nothing is stored";
    // The menu entry works as a switch: the tab is already showing, so triggering it once hides
    // the tab.
    status.trigger(QStringLiteral("edgeControls"));
    EXPECT_EQ(shownWindow("edgeTab"), nullptr);

    stores.modes.setNoteEditModeOn(true);
    // The editor window is looked for only after the queued work has run, since the mode change
    // alone need not have opened it yet.
    queue.runPending();
    EXPECT_EQ(shownWindows(QStringLiteral("Nimbrelune note editor")), 1);
}

TEST_F(AgentAssemblyTest, TheLightNetworkReadsTheDesktopsIcons) {
    stores.sceneSettings.setLightNetworkEnabled(true);
    stores.sceneSettings.save();
    launch();
    // Firing the poll timer by hand stands for the wait between two icon readings. The queue is
    // run afterwards so that the reading reaches the renderer.
    timers.fire(LightNetworkUpkeep::pollSeconds);
    queue.runPending();
    EXPECT_EQ(controller().wallpapers().renderers().at(0)->networkBuffer()[3], 2) << "the node count word";
}

}  // namespace
}  // namespace nb
