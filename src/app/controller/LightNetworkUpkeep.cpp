/*
 * Keeps the renderers' light networks, the portals for vanished icons and the edit overlays in
 * step with the desktop icons. Icons are read in a background job, one at a time, and the answer
 * is posted back to the main queue, where all handlers waiting by then share it. Two counters
 * guard against late answers: one makes a reading start over after the screens changed, the other
 * discards overlay requests that a newer edit mode change has replaced.
 */
#include "app/controller/LightNetworkUpkeep.h"

#include "notes/DesktopModes.h"
#include "notes/SceneSettingsStore.h"
#include "platform/MainQueue.h"
#include "scenes/DesktopIconSources.h"
#include "scenes/DesktopIconTracker.h"
#include "scenes/SceneRenderer.h"
#include "scenes/views/LightNetworkEditOverlayView.h"

#include <utility>

namespace nb {

// runOffMain is not set here, which leaves the reading to the worker pool owned by
// LightNetworkUpkeep.
LightNetworkDesktop systemLightNetworkDesktop() {
    LightNetworkDesktop desktop;
    desktop.icons = systemDesktopIconSource();
    desktop.openEditOverlay = [](const ScreenInfo& screen, std::vector<DesktopIcon> icons,
                                 std::function<void(const LightNetworkEditor::Link&)> onLink,
                                 std::function<void()> onLeave) {
        // The caller owns the overlay through this pointer, so dropping it is what closes the
        // overlay.
        return std::unique_ptr<QObject>(
            openLightNetworkEditOverlay(screen.geometry, std::move(icons), std::move(onLink), std::move(onLeave)));
    };
    return desktop;
}

LightNetworkUpkeep::LightNetworkUpkeep(Services services, LightNetworkDesktop desktop)
    : s_(std::move(services)), desktop_(std::move(desktop)) {
    ownWorker_.setMaxThreadCount(1);
}

// Waits for a read still running in the own pool; one handed to runOffMain is not waited for.
LightNetworkUpkeep::~LightNetworkUpkeep() { ownWorker_.waitForDone(); }

// ---- Reading ------------------------------------------------------------------------------------------

void LightNetworkUpkeep::readIcons(ReadingHandler done) {
    // A request made during a read joins it instead of starting a second.
    waiting_.push_back(std::move(done));
    if (!reading_) startRead();
}

void LightNetworkUpkeep::readDesktopIcons(std::function<void(const IconsByScreen&)> done) {
    readIcons([done = std::move(done)](const Reading& reading) { done(reading.icons); });
}

void LightNetworkUpkeep::startRead() {
    reading_ = true;
    // Taken together with the screen list, so that the answer can be matched to the screens it was
    // grouped by.
    const unsigned generation = screensGeneration_;
    std::vector<ScreenInfo> screens = s_.screens();
    // The job holds what it reads, so it may outlast this object; its answer is dropped then.
    auto job = [source = desktop_.icons, screens = std::move(screens), main = MainPoster(this, s_.queue),
                self = this, generation]() mutable {
        Reading reading;
        // Without a source the icons stay empty, but the reading is still delivered, so no handler
        // is left waiting.
        if (source) reading.icons = DesktopIconTracker::iconCentersByScreen(*source, screens);
        reading.screens = std::move(screens);
        main.post([self, generation, reading = std::move(reading)]() mutable {
            self->readingArrived(generation, std::move(reading));
        });
    };
    if (desktop_.runOffMain)
        desktop_.runOffMain(std::move(job));
    else
        ownWorker_.start(std::move(job));
}

void LightNetworkUpkeep::readingArrived(unsigned screensGeneration, Reading reading) {
    // Cleared before the handlers run, and the waiting list is swapped for an empty one, so a
    // handler may ask again without disturbing the loop.
    reading_ = false;
    // With a read begun at generation 3 and the screens changed since, 3 meets 4: the answer is
    // dropped and waiting_ stays untouched.
    if (screensGeneration != screensGeneration_) {
        startRead();  // grouped onto screens that are gone: the same handlers wait for a new reading
        return;
    }
    // A handler that asks for icons again starts a new read (reading_ is false by now).
    for (const ReadingHandler& done : std::exchange(waiting_, {})) done(reading);
}

// ---- The poll -----------------------------------------------------------------------------------------

void LightNetworkUpkeep::update() {
    if (!s_.settings.lightNetworkEnabled()) {
        // Switching off needs no icons, so it happens at once, touching only renderers that are
        // still on.
        for (SceneRenderer* r : s_.renderers())
            if (r->lightNetworkEnabled()) r->setLightNetworkEnabled(false);
        return;
    }
    // Polls that come while a reading is awaited are dropped, so slow reads do not pile up
    // handlers.
    if (pollWaiting_) return;
    pollWaiting_ = true;
    readIcons([this](const Reading& reading) {
        pollWaiting_ = false;
        apply(reading);
    });
}

void LightNetworkUpkeep::customizationChanged() {
    if (s_.settings.lightNetworkEnabled()) update();
}

void LightNetworkUpkeep::apply(const Reading& reading) {
    if (!s_.settings.lightNetworkEnabled()) return;  // switched off while the icons were read
    const std::vector<SceneRenderer*> renderers = s_.renderers();
    // Runs before the loop and apart from it, so a screen that has just lost its last icon still
    // gets its portal although its network goes off.
    showVanishedIcons(reading, renderers);
    const std::vector<ManualEdge>& manual = s_.settings.manualNetworkEdges();
    // Screens and renderers are paired by index; the two lists can differ in length for a while,
    // as the reading is older than the renderer list.
    for (size_t i = 0; i < reading.screens.size() && i < renderers.size(); ++i) {
        SceneRenderer& renderer = *renderers[i];
        const auto icons = reading.icons.find(int(i));
        // A screen without icons has its network switched off and skips the node and edge update.
        if (icons == reading.icons.end() || icons->second.empty()) {
            renderer.setLightNetworkEnabled(false);
            continue;
        }
        LightNetwork::ScreenNetwork net = LightNetwork::screenNetwork(icons->second, reading.screens[i].frame.size(), manual);
        renderer.setNetworkNodes(std::move(net.nodes));
        renderer.setNetworkEdges(std::move(net.edges));
        renderer.setLightNetworkEnabled(true);
    }
    s_.applyPauseState();
}

void LightNetworkUpkeep::showVanishedIcons(const Reading& reading, const std::vector<SceneRenderer*>& renderers) {
    std::vector<QRectF> frames;
    for (const ScreenInfo& screen : reading.screens) frames.push_back(screen.frame);
    for (const auto& [screen, spots] : vanished_.update(reading.icons, frames)) {
        // The screen number comes from the reading and may have no renderer now.
        if (screen >= int(renderers.size())) continue;
        for (QPointF spot : spots) renderers[screen]->addPortal(spot.x(), spot.y());
    }
}

void LightNetworkUpkeep::screensChanged() {
    // Makes a read already under way start over when its answer arrives.
    ++screensGeneration_;
    // The comparison starts afresh, since screen numbers and positions from before no longer apply
    // and could make icons look vanished.
    vanished_ = {};
    // Open overlays belong to the old screens, so they are closed and requested again.
    if (s_.modes.editModeOn()) editModeChanged();
}

// ---- Edit mode ----------------------------------------------------------------------------------------

void LightNetworkUpkeep::editModeChanged() {
    editOverlays_.clear();
    // Raised on switching off too, so that a pending request cannot open overlays afterwards. On,
    // off, on in quick succession gives 1, 2, 3, and only the request holding 3 opens a set.
    const unsigned generation = ++overlayGeneration_;
    if (s_.modes.editModeOn() && desktop_.openEditOverlay)
        readIcons([this, generation](const Reading& reading) {
            if (generation == overlayGeneration_) openEditOverlays(reading);
        });
    // Applied at once, without waiting for the overlays, which open only when the reading arrives.
    s_.applyPauseState();
}

void LightNetworkUpkeep::openEditOverlays(const Reading& reading) {
    for (size_t i = 0; i < reading.screens.size(); ++i) {
        const auto icons = reading.icons.find(int(i));
        // A screen without icons still gets an overlay, with an empty list.
        editOverlays_.push_back(desktop_.openEditOverlay(
            reading.screens[i], icons == reading.icons.end() ? std::vector<DesktopIcon>{} : icons->second,
            [this](const LightNetworkEditor::Link& l) { link(l); },
            // Later: leaving closes this overlay, which is the one calling.
            [this] { s_.queue.post(this, [this] { s_.modes.setEditModeOn(false); }); }));
    }
}

void LightNetworkUpkeep::link(const LightNetworkEditor::Link& link) {
    // The direct path needs an empty queue as well: while links wait for the first reading, later
    // ones line up behind them to keep their order.
    if (pendingLinks_.empty() && !s_.settings.manualNetworkEdges().empty()) {
        s_.settings.toggleManualEdge(link.from, link.to);
        return;
    }
    // The first edit takes over the automatic web as it stands now, read afresh.
    pendingLinks_.push_back(link);
    // Only the first waiting link starts a reading; seedLinks handles those added before it
    // arrives.
    if (pendingLinks_.size() == 1) readIcons([this](const Reading& reading) { seedLinks(reading.icons); });
}

void LightNetworkUpkeep::seedLinks(const IconsByScreen& icons) {
    for (const LightNetworkEditor::Link& l : std::exchange(pendingLinks_, {})) {
        // Tested anew for each link: with two waiting and no manual edges, the first stores the
        // seeded web and the second toggles within it. If edges were stored in the meantime, the
        // first one toggles as well.
        if (s_.settings.manualNetworkEdges().empty())
            s_.settings.setManualNetworkEdges(seededWithLink(icons, l));
        else
            s_.settings.toggleManualEdge(l.from, l.to);
    }
}

}  // namespace nb
