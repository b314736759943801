// The light network kept in step with the desktop: the 2 s poll reads the icons off the main thread and
// applies them on it, vanished icons puff out as portals, saved settings push at once, screen changes
// start the spots afresh, and the edit mode's overlays and their links.
#include "app/AppFakes.h"

#include "app/controller/LightNetworkUpkeep.h"
#include "support/MainLoop.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace nb {
namespace {

using test::ControllerRig;

// The geometry is in y-down pixels and the frame is its y-up form, flipped against the primary
// screen. A test that resizes the primary must pass the new one, or the flip would still use a
// height of 1080.
ScreenInfo screenAt(const char* name, QRect geometry, QRect primary = {0, 0, 1920, 1080}) {
    ScreenInfo s = test::FakeHost::screen(QString::fromUtf8(name), geometry);
    s.frame = yUpFrame(geometry, primary);
    return s;
}

// Icons in root-window space (y down), as a file manager gives them.
DesktopIcon icon(const char* title, double x, double y) { return {QString::fromUtf8(title), QPointF(x, y)}; }
// The order matters: the network numbers its nodes in this order, so "a" is node 0 and "e" node 4
// in the edge checks.
const std::vector<DesktopIcon> fiveIcons = {icon("a", 100, 100), icon("b", 200, 100), icon("c", 300, 100),
                                            icon("d", 100, 300), icon("e", 200, 300)};

// One screen's edit overlay as the upkeep opened it.
class FakeOverlay : public QObject {
public:
    FakeOverlay(ScreenInfo screen, std::vector<DesktopIcon> icons,
                std::function<void(const LightNetworkEditor::Link&)> onLink, std::function<void()> onLeave)
        : screen(std::move(screen)), icons(std::move(icons)), onLink(std::move(onLink)), onLeave(std::move(onLeave)) {}
    ScreenInfo screen;
    std::vector<DesktopIcon> icons;
    // The tests call these two themselves, in place of a finished drag and of the Escape key.
    std::function<void(const LightNetworkEditor::Link&)> onLink;
    std::function<void()> onLeave;
};

// A controller whose desktop is a fake icon source read by jobs that run only when the test says.
struct UpkeepRig : ControllerRig {
    // Shared with the upkeep, so a test can change the reading between polls and the next read
    // sees it.
    std::shared_ptr<FakeDesktopIconSource> source = std::make_shared<FakeDesktopIconSource>();
    std::vector<std::function<void()>> jobs;  // reads handed to the worker, not yet run
    // The upkeep owns the overlays. These pointers turn null when it deletes one, which is how the
    // tests see that an overlay closed.
    std::vector<QPointer<FakeOverlay>> overlays;
    // Declared last so that it is destroyed first: the callbacks given to it use the members above
    // through this.
    std::unique_ptr<AppController> controller;

    UpkeepRig() {
        host.screenList = {screenAt("A", {0, 0, 1920, 1080})};
        source->reading.trusted = true;
        source->reading.icons = fiveIcons;
    }
    AppController& launch() {
        // Set before the controller is made, so the network is on from the start without a save
        // that would ask for a read.
        defaults->set(CustomizationWriter::lightNetworkKey, true);
        AppController::Neighbours n;
        n.lightNetwork.icons = source;
        // Only queues the job. A test can thus stop between the tick, the read and the applying of
        // its result.
        n.lightNetwork.runOffMain = [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
        n.lightNetwork.openEditOverlay = [this](const ScreenInfo& screen, std::vector<DesktopIcon> icons,
                                                std::function<void(const LightNetworkEditor::Link&)> onLink,
                                                std::function<void()> onLeave) {
            // Its address is noted before ownership passes to the upkeep through the returned
            // pointer.
            auto overlay =
                std::make_unique<FakeOverlay>(screen, std::move(icons), std::move(onLink), std::move(onLeave));
            overlays.emplace_back(overlay.get());
            return std::unique_ptr<QObject>(std::move(overlay));
        };
        controller = make(n);
        controller->launch();
        return *controller;
    }
    // The worker's reads finish, then the main thread applies what they posted.
    void finishReads() {
        // The list is emptied before the jobs run. A read asked for while results are being
        // applied therefore stays queued for the next call, which the screen change test relies
        // on.
        for (auto& job : std::exchange(jobs, {})) job();
        queue.runPending();
    }
    void poll() {
        timers.fire(LightNetworkUpkeep::pollSeconds);
        finishReads();
    }
    SceneRenderer& renderer(size_t i = 0) { return *controller->wallpapers().renderers().at(i); }
    // Skips the overlays already deleted and keeps the others in the order they were opened.
    std::vector<FakeOverlay*> openOverlays() const {
        std::vector<FakeOverlay*> open;
        for (const auto& o : overlays)
            if (o) open.push_back(o.data());
        return open;
    }
};

// Word 3 of the buffer holds the node count and word 4 the edge count, both stored as floats.
int nodeCount(const SceneRenderer& r) { return int(r.networkBuffer()[3]); }
int edgeCount(const SceneRenderer& r) { return int(r.networkBuffer()[4]); }
// An edge's two ends lie in two separate runs of words, each holding an index into the nodes.
std::pair<int, int> edge(const SceneRenderer& r, int i) {
    return {int(r.networkBuffer()[LightNetwork::edgesAWord + i]), int(r.networkBuffer()[LightNetwork::edgesBWord + i])};
}

TEST(LightNetworkUpkeep, TheReadRunsOnTheWorkerAndItsResultIsAppliedOnTheMainThread) {
    UpkeepRig rig;
    rig.launch();
    rig.timers.fire(LightNetworkUpkeep::pollSeconds);
    ASSERT_EQ(rig.jobs.size(), 1u) << "the tick hands the read to the worker";
    EXPECT_FALSE(rig.renderer().lightNetworkEnabled());
    // Runs the job by hand instead of through finishReads(), to look at the renderer between the
    // read and its applying.
    auto job = std::move(rig.jobs.front());
    rig.jobs.clear();
    job();
    EXPECT_FALSE(rig.renderer().lightNetworkEnabled()) << "the worker only posts its reading";
    rig.queue.runPending();
    const SceneRenderer& r = rig.renderer();
    EXPECT_TRUE(r.lightNetworkEnabled());
    ASSERT_EQ(nodeCount(r), 5);
    // The first icon, (100, 100) from the top-left, is (100, 980) y-up on a 1920 × 1080 screen.
    EXPECT_FLOAT_EQ(r.networkBuffer()[LightNetwork::nodesXWord], 100.0f / 1920.0f);
    EXPECT_FLOAT_EQ(r.networkBuffer()[LightNetwork::nodesYWord], 980.0f / 1080.0f);
    // A web that joins n icons without a loop has n - 1 links, so five icons give 4.
    EXPECT_EQ(edgeCount(r), 4) << "the spanning web of five icons";
}

TEST(LightNetworkUpkeep, AHungReadIsNeverJoinedByAnother) {
    UpkeepRig rig;
    rig.launch();
    // None of these jobs is run, so from the second tick on the first read is still under way.
    for (int i = 0; i < 5; ++i) rig.timers.fire(LightNetworkUpkeep::pollSeconds);
    rig.store->sceneSettings.setLightNetworkDesign(2);  // a save asks for the upkeep at once
    EXPECT_EQ(rig.jobs.size(), 1u) << "ticks while a read is under way start nothing";
    // Applying the result ends the read under way; only then can a tick start another.
    rig.finishReads();
    EXPECT_TRUE(rig.renderer().lightNetworkEnabled());
    rig.timers.fire(LightNetworkUpkeep::pollSeconds);
    EXPECT_EQ(rig.jobs.size(), 1u) << "the next tick reads again";
}

TEST(LightNetworkUpkeep, WithTheNetworkOffNothingIsReadAndTheRenderersGoDark) {
    UpkeepRig rig;
    rig.launch();
    rig.poll();
    ASSERT_TRUE(rig.renderer().lightNetworkEnabled());

    rig.store->sceneSettings.setLightNetworkEnabled(false);
    EXPECT_TRUE(rig.jobs.empty()) << "the save reads nothing";
    EXPECT_TRUE(rig.renderer().lightNetworkEnabled()) << "the network goes at the next tick";
    rig.timers.fire(LightNetworkUpkeep::pollSeconds);
    EXPECT_TRUE(rig.jobs.empty());
    EXPECT_FALSE(rig.renderer().lightNetworkEnabled());

    // Switched off while a read was under way: its reading turns nothing on.
    rig.store->sceneSettings.setLightNetworkEnabled(true);
    ASSERT_EQ(rig.jobs.size(), 1u);
    rig.store->sceneSettings.setLightNetworkEnabled(false);
    // The setting is looked at again when the reading arrives. Otherwise this late result would
    // light the network that was just switched off.
    rig.finishReads();
    EXPECT_FALSE(rig.renderer().lightNetworkEnabled());
}

TEST(LightNetworkUpkeep, EachScreenGetsItsOwnIconsAndAScreenWithoutIconsDrawsNoNetwork) {
    UpkeepRig rig;
    rig.host.screenList.push_back(screenAt("B", {1920, 0, 1280, 1024}));
    rig.host.screenList.push_back(screenAt("C", {3200, 0, 800, 600}));
    // Screen B spans x from 1920 to 3200, so "b" and "c" fall on it and screen C gets nothing. On
    // B, "b" sits at 2000 - 1920 = 80, the value checked below.
    rig.source->reading.icons = {icon("a", 100, 100), icon("b", 2000, 500), icon("c", 2100, 500)};
    rig.launch();
    rig.poll();
    EXPECT_EQ(nodeCount(rig.renderer(0)), 1);
    EXPECT_TRUE(rig.renderer(0).lightNetworkEnabled());
    EXPECT_EQ(nodeCount(rig.renderer(1)), 2);
    EXPECT_EQ(edgeCount(rig.renderer(1)), 1);
    EXPECT_FLOAT_EQ(rig.renderer(1).networkBuffer()[LightNetwork::nodesXWord], 80.0f / 1280.0f);
    EXPECT_FALSE(rig.renderer(2).lightNetworkEnabled());

    rig.source->reading.trusted = false;  // the file manager went away
    // The icons are still in the reading, so the trusted flag alone is what turns the networks
    // off.
    rig.poll();
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(rig.renderer(i).lightNetworkEnabled()) << i;
}

TEST(LightNetworkUpkeep, ManualLinksByTitleReplaceTheWebAtTheSave) {
    UpkeepRig rig;
    rig.launch();
    rig.poll();
    // The second link names a title that is not on the screen and the third joins an icon to
    // itself, so both are dropped. The first keeps its direction: "e" is node 4 and "a" node 0.
    rig.store->sceneSettings.setManualNetworkEdges({{"e", "a"}, {"a", "gone"}, {"c", "c"}});
    rig.finishReads();
    const SceneRenderer& r = rig.renderer();
    ASSERT_EQ(edgeCount(r), 1) << "only the link whose titles name two icons of the screen";
    EXPECT_EQ(edge(r, 0), std::make_pair(4, 0));
}

TEST(LightNetworkUpkeep, VanishedIconsPuffOutAsPortals) {
    struct Case {
        const char* what;
        std::vector<DesktopIcon> now;
        size_t portals;
    };
    // A portal marks a title missing from the new reading. A move keeps the title and gives none,
    // while a rename loses the old title and gives one. A reading with no icons at all is not
    // taken as five deletions.
    const Case cases[] = {
        {"nothing changed", fiveIcons, 0},
        {"one deleted", {fiveIcons.begin(), fiveIcons.begin() + 4}, 1},
        {"four deleted", {fiveIcons.front()}, 4},
        {"one renamed", {icon("A", 100, 100), fiveIcons[1], fiveIcons[2], fiveIcons[3], fiveIcons[4]}, 1},
        {"one moved", {icon("a", 900, 700), fiveIcons[1], fiveIcons[2], fiveIcons[3], fiveIcons[4]}, 0},
        {"every icon gone", {}, 0},
    };
    for (const Case& c : cases) {
        UpkeepRig rig;
        rig.launch();
        rig.poll();
        EXPECT_EQ(rig.renderer().portalCount(), 0u) << c.what << ": the first poll shows no blip";
        // The second poll is compared with what the first one remembered, so each case needs a new
        // rig.
        rig.source->reading.icons = c.now;
        rig.poll();
        EXPECT_EQ(rig.renderer().portalCount(), c.portals) << c.what;
    }
}

TEST(LightNetworkUpkeep, AScreenChangeIsNotADeletion) {
    UpkeepRig rig;
    rig.launch();
    rig.poll();
    // The screens change and come back as they were; the file manager lays its icons out anew meanwhile.
    rig.events.screens();
    rig.source->reading.icons = {fiveIcons.begin(), fiveIcons.begin() + 3};
    rig.poll();
    EXPECT_EQ(rig.renderer().portalCount(), 0u);
    EXPECT_EQ(nodeCount(rig.renderer()), 3) << "the new wallpaper gets the network";
    // From three icons to two: the poll after the change has become the new base, so one portal
    // shows.
    rig.source->reading.icons = {fiveIcons.begin(), fiveIcons.begin() + 2};
    rig.poll();
    EXPECT_EQ(rig.renderer().portalCount(), 1u) << "deletions after the change count again";
}

TEST(LightNetworkUpkeep, AReadingForScreensThatChangedIsTakenAgain) {
    UpkeepRig rig;
    rig.launch();
    rig.timers.fire(LightNetworkUpkeep::pollSeconds);
    ASSERT_EQ(rig.jobs.size(), 1u);
    // Changed while the first read is queued, so that read still belongs to the 1920 × 1080
    // screen.
    rig.host.screenList = {screenAt("A", {0, 0, 1000, 500}, {0, 0, 1000, 500})};
    rig.events.screens();
    // Runs the old read. Its result is thrown away and a new read is queued, which the second
    // finishReads() carries out.
    rig.finishReads();
    EXPECT_FALSE(rig.renderer().lightNetworkEnabled()) << "grouped onto the old screens: not applied";
    ASSERT_EQ(rig.jobs.size(), 1u) << "read again for the new screens";
    rig.finishReads();
    ASSERT_TRUE(rig.renderer().lightNetworkEnabled());
    // The divisor shows which screen was used: 1000 is the new width, where the old one would give
    // 100 / 1920.
    EXPECT_FLOAT_EQ(rig.renderer().networkBuffer()[LightNetwork::nodesXWord], 100.0f / 1000.0f);
}

TEST(LightNetworkUpkeep, TheEditModeOpensOneOverlayPerScreenWithItsIcons) {
    UpkeepRig rig;
    rig.host.screenList.push_back(screenAt("B", {1920, 0, 1280, 1024}));
    rig.launch();
    rig.store->sceneSettings.setLightNetworkEnabled(false);
    rig.store->modes.setEditModeOn(true);  // turns the network on as well
    EXPECT_TRUE(rig.store->sceneSettings.lightNetworkEnabled());
    // The overlays need the icons, so they open when the reading arrives and not when the mode is
    // switched on.
    rig.finishReads();
    std::vector<FakeOverlay*> open = rig.openOverlays();
    ASSERT_EQ(open.size(), 2u) << "every screen, with or without icons";
    EXPECT_EQ(open[0]->screen.name, "A");
    ASSERT_EQ(open[0]->icons.size(), 5u);
    // The y is flipped within the screen: 1080 - 100 = 980.
    EXPECT_EQ(open[0]->icons[0], (DesktopIcon{"a", QPointF(100, 980)})) << "screen-local, y up";
    EXPECT_TRUE(open[1]->icons.empty());
    EXPECT_TRUE(rig.renderer().lightNetworkEnabled()) << "the same reading fed the network";

    rig.source->reading.icons.pop_back();
    rig.poll();
    EXPECT_EQ(rig.openOverlays()[0]->icons.size(), 5u) << "the overlays keep the icons they opened with";

    rig.host.screenList.pop_back();
    // The reopened overlay is filled from a new reading, so it has four icons: "e" was removed
    // from the source above.
    rig.events.screens();
    rig.finishReads();
    open = rig.openOverlays();
    ASSERT_EQ(open.size(), 1u) << "a screen change reopens them on the new screens";
    EXPECT_EQ(open[0]->icons.size(), 4u);

    rig.store->modes.setEditModeOn(false);
    EXPECT_TRUE(rig.openOverlays().empty());
    // Switched off before the icons arrived: nothing opens.
    rig.store->modes.setEditModeOn(true);
    // The read is still queued at this point. When its result arrives the mode must be checked
    // again, or overlays would open with no edit mode to close them.
    rig.store->modes.setEditModeOn(false);
    rig.finishReads();
    EXPECT_TRUE(rig.openOverlays().empty());
}

TEST(LightNetworkUpkeep, EscapeInAnOverlayLeavesTheEditMode) {
    UpkeepRig rig;
    rig.launch();
    rig.store->modes.setEditModeOn(true);
    rig.finishReads();
    ASSERT_EQ(rig.openOverlays().size(), 1u);
    // The callback belongs to the overlay that leaving will delete. The mode is therefore switched
    // off from the queue, after the call has returned.
    rig.openOverlays()[0]->onLeave();
    EXPECT_EQ(rig.openOverlays().size(), 1u) << "not closed under its own call";
    rig.queue.runPending();
    EXPECT_FALSE(rig.store->modes.editModeOn());
    EXPECT_TRUE(rig.openOverlays().empty());
    EXPECT_TRUE(rig.store->sceneSettings.lightNetworkEnabled()) << "the network stays on";
}

// Flattens the edges to pairs of titles so that a whole list can be compared at once, order
// included.
std::vector<std::pair<QString, QString>> stored(const SceneSettingsStore& store) {
    std::vector<std::pair<QString, QString>> out;
    for (const ManualEdge& e : store.manualNetworkEdges()) out.emplace_back(e.a, e.b);
    return out;
}

TEST(LightNetworkUpkeep, TheFirstLinkSeedsTheWebReadAfreshAndLaterOnesToggle) {
    UpkeepRig rig;
    rig.source->reading.icons = {icon("A", 100, 100), icon("B", 200, 100), icon("C", 300, 100)};
    rig.launch();
    rig.store->modes.setEditModeOn(true);
    rig.finishReads();
    FakeOverlay* overlay = rig.openOverlays().at(0);

    // With "D" the fresh web is A-B, B-C, C-D. A seed taken from the overlay's own icons would
    // lack C-D.
    rig.source->reading.icons.push_back(icon("D", 400, 100));  // added after the overlays opened
    // Toggles A-B, which the seeded web holds, so it is removed. The titles come in the other
    // order, which makes no difference to a link.
    overlay->onLink({"B", "A"});
    EXPECT_TRUE(rig.store->sceneSettings.manualNetworkEdges().empty()) << "the seed waits for a fresh reading";
    overlay->onLink({"A", "D"});  // a second drag before the reading came
    rig.finishReads();
    using Pairs = std::vector<std::pair<QString, QString>>;
    // The seed A-B, B-C, C-D, less A-B from the first drag, plus A-D from the second. The drag
    // made during the wait is kept and applied in its turn.
    EXPECT_EQ(stored(rig.store->sceneSettings), (Pairs{{"B", "C"}, {"C", "D"}, {"A", "D"}}));

    // Manual links exist now, so no seed is needed: A-D is taken out at once, again with its
    // titles reversed.
    overlay->onLink({"D", "A"});
    EXPECT_EQ(stored(rig.store->sceneSettings), (Pairs{{"B", "C"}, {"C", "D"}})) << "later links toggle at once";
    EXPECT_TRUE(rig.jobs.size() <= 1u);
    rig.finishReads();
    EXPECT_EQ(edgeCount(rig.renderer()), 2) << "the wallpaper follows the manual links";
}

// A desktop whose file manager answers only when the test lets it.
class HungSource : public DesktopIconSource {
public:
    DesktopIconReading read() override {
        // Noted before the wait, so the thread is on record however long the read hangs.
        readOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        std::unique_lock lock(mutex_);
        // The condition covers both a wake-up without cause and a release() that came before the
        // wait began.
        answer_.wait(lock, [&] { return released_; });
        DesktopIconReading r;
        r.trusted = true;
        r.icons = fiveIcons;
        return r;
    }
    void release() {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the reader cannot miss it between testing the flag and going to
        // sleep.
        released_ = true;
        answer_.notify_all();
    }
    // Starts as true, so the final check passes only if a read took place and on another thread.
    // Atomic because the worker writes it and the test reads it.
    std::atomic<bool> readOnMainThread = true;

private:
    std::mutex mutex_;
    std::condition_variable answer_;
    bool released_ = false;
};

TEST(LightNetworkUpkeep, AHungFileManagerNeverHoldsTheMainThread) {
    // Lends only its defaults, clock and hub. The upkeep below runs on the real main queue with
    // the default worker, since fakes could not show a blocked thread.
    ControllerRig rig;
    auto store = std::make_unique<CustomizationStores>(*rig.defaults, rig.clock, rig.hub);
    store->sceneSettings.setLightNetworkEnabled(true);
    auto source = std::make_shared<HungSource>();
    SceneRenderer renderer;
    std::vector<ScreenInfo> screens = {screenAt("A", {0, 0, 1920, 1080})};
    LightNetworkDesktop desktop;
    desktop.icons = source;
    // Made last and so destroyed first, while the store, screens and renderer that its callbacks
    // refer to still exist.
    LightNetworkUpkeep upkeep({store->sceneSettings, store->modes, MainQueue::shared(), [&] { return screens; },
                               [&] { return std::vector<SceneRenderer*>{&renderer}; }, [] {}},
                              desktop);
    upkeep.update();  // returns while the read hangs
    // Gives a result 100 ms to arrive. None can, because the read is still waiting for release().
    turnLoopFor(100);
    EXPECT_FALSE(renderer.lightNetworkEnabled());
    source->release();
    // Turns the loop until the posted result is applied; 5000 ms is the limit for a failing run
    // and not a fixed wait.
    EXPECT_TRUE(turnLoopUntil([&] { return renderer.lightNetworkEnabled(); }, 5000));
    EXPECT_EQ(nodeCount(renderer), 5);
    EXPECT_FALSE(source->readOnMainThread);
}

}  // namespace
}  // namespace nb
