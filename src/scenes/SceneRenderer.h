#pragma once
// One screen's wallpaper: draws the chosen scene (or the auto-cycle pool with crossfades), then the light
// network (two looks during a look change), the portal blips of vanished desktop icons and the corner
// lightning. Each frame is first planned as data (planFrame, no GPU needed) and then drawn.

#include "platform/GpuTarget.h"
#include "scenes/FramePlan.h"
#include "scenes/LightNetwork.h"
#include "scenes/SceneUniforms.h"
#include "scenes/catalogue/SceneLibrary.h"
#include "scenes/catalogue/SceneRecords.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace nb {

struct ScenePipelines;
class SceneExecutor;

class SceneRenderer {
public:
    // Monotonic seconds (any origin); the default is the system's steady clock.
    using TimeSource = std::function<double()>;
    using AudioTap = std::function<float()>;

    static constexpr double holdSeconds = 15;  // one auto-cycle slot
    static constexpr double fadeSeconds = 3;   // crossfade at the end of a slot
    static constexpr double lookFadeSeconds = 0.45;
    static constexpr double portalLife = LightNetwork::portalLife;
    static constexpr int portalMax = LightNetwork::portalMax;
    static constexpr int networkMax = LightNetwork::maxNodes;
    static constexpr int networkWords = LightNetwork::networkWords;
    static constexpr int networkAlphaWord = LightNetwork::alphaWord;
    static constexpr int portalWords = LightNetwork::portalWords;
    // The clock is rebased after this long, at the next slot boundary (see clockSeconds()).
    static constexpr double rebaseAfterSeconds = 6 * 3600;
    // A scene's slow layer shows the middle of each span of its clock, so it is drawn once a span and what
    // drifts moves at most half a span's way from it. A span is this long, or shorter where the drift at the
    // scene's motion would carry it past the margin, which is this share of the drawable's height.
    static constexpr double layerSeconds = 10;
    static constexpr double layerMarginShare = 0.03;

    // A renderer with the compiled scene library, or none at all; each program is linked when first drawn,
    // and the next scene of the auto-cycle ahead of time. Needs the GPU share group (a context of it current,
    // or none current: then the group's own is made current). Logs "Nimbrelune: shader library failed to
    // compile: …" when the library fails.
    static std::unique_ptr<SceneRenderer> create(TimeSource now = {});
    // A renderer without GPU resources: it plans frames exactly as a real one (tests, tools).
    explicit SceneRenderer(TimeSource now = {});
    ~SceneRenderer();

    // Gives a scene's pass its slow layer and the scene's form that reads it, when the scene has one.
    static void planSlowLayer(PlannedPass& scenePass);
    // Plans the next frame for a drawable of this size and advances the renderer's clocks.
    FramePlan planFrame(int width, int height);
    // Plans and draws one frame into the target (current context of the share group). Without
    // pipelines nothing is drawn.
    void draw(const gpu::FramebufferRef& target);
    // Draws a frame planned before (by planFrame for this target's size).
    void draw(const FramePlan& plan, const gpu::FramebufferRef& target);
    bool hasPipelines() const { return pipelines_ != nullptr; }

    // The scene shown now: the pool entry of the current 15 s slot when auto-cycle runs (the outgoing
    // scene during a crossfade), else the chosen scene clamped into 0..124.
    int displayedSceneIndex() const;
    // Starts a portal blip at a vanished icon's place (0..1, y up); the newest 8 are kept.
    void addPortal(double x, double y);

    // Settings (they take effect with the next frame).
    void setSceneIndex(int index) { sceneIndex_ = index; }
    int sceneIndex() const { return sceneIndex_; }
    void setAutoCycle(bool on) { autoCycle_ = on; }
    bool autoCycle() const { return autoCycle_; }
    void setCycleScenes(std::vector<int> pool) { cycleScenes_ = std::move(pool); }
    const std::vector<int>& cycleScenes() const { return cycleScenes_; }
    void setSceneParams(std::map<int, SceneParams> params) { sceneParams_ = std::move(params); }
    void setAudioTap(AudioTap tap) { audioTap_ = std::move(tap); }
    void setLightNetworkEnabled(bool on) { lightNetworkEnabled_ = on; }
    bool lightNetworkEnabled() const { return lightNetworkEnabled_; }
    // A different look starts the 0.45 s crossfade from the current one; the same look changes nothing.
    void setLightNetworkDesign(int design);
    int lightNetworkDesign() const { return lightNetworkDesign_; }
    void setCornerLightningEnabled(bool on) { cornerLightningEnabled_ = on; }
    // Nodes (0..1, y up) and edges (indices into the nodes); each assignment repacks the network buffer.
    void setNetworkNodes(std::vector<std::pair<double, double>> nodes);
    void setNetworkEdges(std::vector<std::pair<int, int>> edges);
    const LightNetwork::NetworkBuffer& networkBuffer() const { return networkBuffer_; }
    // From the quest director.
    void setQuestBuffer(const QuestBuffer& words) { questBuffer_ = words; }
    void setJourneyMotion(float factor) { journeyMotion_ = factor; }

    // The renderer's clock now: seconds since creation, less the whole auto-cycle periods taken off by
    // rebasing (every 6 hours, at a slot boundary, so the slot order is kept and floats stay precise).
    double clockSeconds() const;
    double questClock() const { return questClock_; }
    size_t portalCount() const { return portals_.size(); }

private:
    using PortalEvent = LightNetwork::PortalEvent;

    std::vector<int> validPool() const;
    SceneParams paramsFor(int scene) const;
    void applySceneControls(int scene);
    std::vector<float> questWordsFor(int scene) const;
    // The scene's pipeline: a quest scene's poster form while the quest buffer shows no quest.
    PipelineRef sceneRef(int scene) const;
    void rebaseClockIfDue(double now);
    void advanceQuestClock(double now);
    void planScenes(FramePlan& plan);
    void planScenePass(FramePlan& plan, int scene);
    void planLightNetwork(FramePlan& plan);
    void planPortals(FramePlan& plan);
    void planCornerLightning(FramePlan& plan);
    void rebuildNetworkBuffer();

    TimeSource now_;
    const ScenePipelines* pipelines_ = nullptr;
    std::unique_ptr<SceneExecutor> executor_;
    std::vector<PipelineRef> upcoming_;  // the auto-cycle's next scene and its slow layer, from the last plan

    double startTime_ = 0;
    double clockOffset_ = 0;  // whole cycles taken off the clock so far
    long long lastSlot_ = 0;  // the slot of the previous frame, to find slot boundaries
    int sceneIndex_ = 0;
    bool autoCycle_ = true;
    std::vector<int> cycleScenes_;
    Uniforms uniforms_;
    std::map<int, SceneParams> sceneParams_;
    AudioTap audioTap_;
    bool lightNetworkEnabled_ = false;
    int lightNetworkDesign_ = 1;
    int previousDesign_ = 0;
    float designFadeStart_ = -99;
    bool cornerLightningEnabled_ = false;
    std::vector<std::pair<double, double>> networkNodes_;
    std::vector<std::pair<int, int>> networkEdges_;
    LightNetwork::NetworkBuffer networkBuffer_{};
    std::vector<PortalEvent> portals_;
    LightNetwork::PortalBuffer portalBuffer_{};
    QuestBuffer questBuffer_ = SceneLibrary::posterQuestBuffer();  // no celebration or harvest running
    float journeyMotion_ = 1;
    double questClock_ = 0;
    double lastQuestTick_ = 0;
};

}  // namespace nb
