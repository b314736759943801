/*
 * Turns the clock, the settings and the quest words into an ordered list of passes for one frame,
 * then has the executor draw that list. planFrame fixes the frame's time first; scenes, light
 * network, portal blips and corner lightning are then appended in that order. The steps share
 * uniforms_, and a pass takes a copy of it, so values have to be set before the pass is pushed.
 * upcoming_ carries the auto-cycle's next scene from planning to draw, which has its programs
 * prepared early. Planning works without a GPU; drawing needs the executor that create sets up.
 */
#include "scenes/SceneRenderer.h"

#include "platform/GpuContext.h"
#include "platform/Log.h"
#include "scenes/SceneExecutor.h"
#include "scenes/SceneShaders.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

namespace nb {
namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int clampScene(int index) { return std::clamp(index, 0, catalogue::sceneCount - 1); }

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// An empty TimeSource falls back to the steady clock, because calling an empty std::function
// throws. The default pool holds each scene index once, in order.
SceneRenderer::SceneRenderer(TimeSource now) : now_(now ? std::move(now) : TimeSource(steadySeconds)) {
    startTime_ = now_();
    lastQuestTick_ = startTime_;
    cycleScenes_.resize(catalogue::sceneCount);
    std::iota(cycleScenes_.begin(), cycleScenes_.end(), 0);
}

// Defined here because the unique_ptr to SceneExecutor needs the complete type to delete it.
SceneRenderer::~SceneRenderer() = default;

std::unique_ptr<SceneRenderer> SceneRenderer::create(TimeSource now) {
    QString error;
    gpu::ShareGroup* group = gpu::ShareGroup::instance(&error);
    if (!group) return nullptr;  // no GPU device: no renderer, nothing logged
    if (!gpu::currentContextKey() && !group->makeCurrent()) return nullptr;

    SceneLibraryOptions options;
    if (group->isLowPower()) {
        options.lpFbmOctaves = 4;
        logLine(QStringLiteral("Nimbrelune: the GPU '") + group->rendererName() +
                QStringLiteral("' is a low-power one, so the Lazy Potato scenes draw their pencil lines with a "
                               "little less fine detail to keep their frame rate"));
    }
    // The programs, and the libraries they link with, are built when first drawn: the first frame waits
    // only for what the scene on screen needs.
    const ScenePipelines* pipelines = ScenePipelines::shared(options);
    auto renderer = std::make_unique<SceneRenderer>(std::move(now));
    // Borrowed, not owned: the pipeline set belongs to a process-wide cache and is shared by
    // renderers with equal options.
    renderer->pipelines_ = pipelines;
    renderer->executor_ = std::make_unique<SceneExecutor>(*pipelines);
    return renderer;
}

// ---- Clock --------------------------------------------------------------------------------------------

double SceneRenderer::clockSeconds() const { return now_() - startTime_ - clockOffset_; }

// Takes whole cycles off the clock, so the slot's place in the pool stays the same. With a pool of
// 125 scenes a cycle is 1875 s: at t = 21600 (slot 1440) delta is 11 * 1875 = 20625, which leaves
// t = 975 (slot 65), and 1440 % 125 is 65 as well. It acts only in the first frame of a new slot,
// so the jump in scene time does not fall in the middle of one.
void SceneRenderer::rebaseClockIfDue(double now) {
    const double t = now - startTime_ - clockOffset_;
    const long long slot = (long long)std::floor(t / holdSeconds);
    const bool newSlot = slot != lastSlot_;
    lastSlot_ = slot;
    if (t < rebaseAfterSeconds || !newSlot) return;
    const std::vector<int> pool = validPool();
    const double cycle = holdSeconds * double(autoCycle_ && !pool.empty() ? pool.size() : 1);
    const double delta = std::floor(t / cycle) * cycle;
    if (delta <= 0) return;
    clockOffset_ += delta;
    lastSlot_ = (long long)std::floor((t - delta) / holdSeconds);
    // Times kept on the clock move with it, so ages and fades are unchanged.
    designFadeStart_ = float(double(designFadeStart_) - delta);
    // A start of -99 already means a fade long finished, so the clamp keeps repeated rebases from
    // pushing it ever lower.
    if (designFadeStart_ < -99) designFadeStart_ = -99;
    for (PortalEvent& p : portals_) p.t0 = float(double(p.t0) - delta);
}

// Sums up motion-scaled steps instead of scaling the elapsed time, so a change of motion alters
// the speed from here on and does not make the quest clock jump.
void SceneRenderer::advanceQuestClock(double now) {
    double dt = now - lastQuestTick_;
    // The negated test also turns a NaN step into 0. The cap makes a long pause, say 40 s without
    // frames, count as 0.25 s.
    dt = !(dt > 0) ? 0 : std::min(dt, 0.25);
    lastQuestTick_ = now;
    const int base = clampScene(sceneIndex_);
    double m = paramsFor(base).motion;
    if (SceneLibrary::usesJourneyMotion(base)) m *= journeyMotion_;
    questClock_ += m * dt;
}

// ---- Scenes -------------------------------------------------------------------------------------------

std::vector<int> SceneRenderer::validPool() const {
    std::vector<int> pool;
    pool.reserve(cycleScenes_.size());
    for (int s : cycleScenes_)
        if (s >= 0 && s < catalogue::sceneCount) pool.push_back(s);
    return pool;
}

SceneParams SceneRenderer::paramsFor(int scene) const {
    auto it = sceneParams_.find(scene);
    return it == sceneParams_.end() ? SceneParams{} : it->second.finite();
}

// Overwrites the scene controls in the shared uniforms_, so it has to run before the pass that
// copies them. Motion is checked again after the journey factor, which may itself not be finite.
void SceneRenderer::applySceneControls(int scene) {
    const SceneParams p = paramsFor(scene);
    float motion = float(p.motion);
    if (SceneLibrary::usesJourneyMotion(scene)) motion *= journeyMotion_;
    uniforms_.motion = finiteOr(motion, 1);
    uniforms_.grain = float(p.grain);
    uniforms_.tod = float(p.tod);
    uniforms_.bright = float(p.bright);
    uniforms_.contrast = float(p.contrast);
    uniforms_.sat = float(p.sat);
    uniforms_.hue = float(p.hue);
}

// Works on a copy: the first three words are replaced by the drawable's size and the quest clock,
// while questBuffer_ keeps what was set.
std::vector<float> SceneRenderer::questWordsFor(int scene) const {
    if (!SceneLibrary::isQuestScene(scene)) return {};
    std::vector<float> words(questBuffer_.begin(), questBuffer_.end());
    words[0] = uniforms_.res[0];
    words[1] = uniforms_.res[1];
    words[2] = float(questClock_);
    return words;
}

PipelineRef SceneRenderer::sceneRef(int scene) const {
    return {PipelineRef::Kind::Scene, scene, SceneLibrary::isPosterView(scene, questBuffer_), false,
            SceneLibrary::isDryView(scene, questBuffer_)};
}

int SceneRenderer::displayedSceneIndex() const {
    const std::vector<int> pool = validPool();
    if (!autoCycle_ || pool.empty()) return clampScene(sceneIndex_);
    const double t = std::max(clockSeconds(), 0.0);
    const long long k = (long long)(t / holdSeconds);
    return pool[size_t(k % (long long)pool.size())];
}

// The slot number picks the scene and the last 3 s of a slot fade in the next one. With a pool of
// three at t = 43.5: k = 2, so current is entry 2 and next is entry 0; local is 13.5, fadeFrom is
// 12 and fade is 0.5.
void SceneRenderer::planScenes(FramePlan& plan) {
    const std::vector<int> pool = validPool();
    int current = clampScene(sceneIndex_);
    int next = current;
    double fade = 0;
    if (autoCycle_ && !pool.empty()) {
        const double t = std::max(double(uniforms_.time), 0.0);
        const long long k = (long long)(t / holdSeconds);
        const long long n = (long long)pool.size();
        current = pool[size_t(k % n)];
        next = pool[size_t((k + 1) % n)];
        const double local = t - holdSeconds * double(k);
        const double fadeFrom = holdSeconds - fadeSeconds;
        fade = local > fadeFrom ? (local - fadeFrom) / fadeSeconds : 0;
    }
    // Filled from the start of the slot, not just during the fade, so linking has the whole hold
    // time. The layered flag must match what planSlowLayer will set, or a different program would
    // be prepared than the one drawn.
    upcoming_.clear();
    if (next != current) {
        upcoming_.push_back(sceneRef(next));
        if (SceneLibrary::scenes()[size_t(next)].slowLayer) {
            upcoming_.back().layered = true;
            upcoming_.push_back({PipelineRef::Kind::SceneLayer, next});
        }
    }
    // The outgoing scene stays at full alpha and the incoming one is laid over it with rising
    // alpha.
    uniforms_.alpha = 1;
    planScenePass(plan, current);
    if (fade > 0.001 && next != current) {
        uniforms_.alpha = float(std::min(fade, 1.0));
        planScenePass(plan, next);
    }
}

void SceneRenderer::planScenePass(FramePlan& plan, int scene) {
    applySceneControls(scene);
    plan.passes.push_back({sceneRef(scene), uniforms_, questWordsFor(scene)});
    planSlowLayer(plan.passes.back());
}

void SceneRenderer::planSlowLayer(PlannedPass& pass) {
    if (pass.pipeline.kind != PipelineRef::Kind::Scene || !pass.uniforms) return;
    const std::optional<SlowLayerInfo>& info = SceneLibrary::scenes().at(size_t(pass.pipeline.index)).slowLayer;
    if (!info) return;
    const Uniforms& u = *pass.uniforms;
    // At a height of 1080 the margin is ceil(32.4) = 33 pixels. With a drift of 0.01 and motion 1
    // the layer moves 10.8 pixels a second, so span is 2 * 32 / 10.8, about 5.9 s. The factor 2 is
    // there because the layer shows the middle of its span and so drifts half a span either way.
    const int margin = int(std::ceil(double(u.res[1]) * layerMarginShare));
    const double pixelsPerSecond = info->drift * double(u.res[1]) * std::fabs(double(u.motion));
    // One pixel of the margin is kept for the bilinear read and the rounding of the clock.
    const double span = std::min(layerSeconds, 2 * (margin - 1) / std::max(pixelsPerSecond, 1e-9));
    SlowLayer layer{{PipelineRef::Kind::SceneLayer, pass.pipeline.index}, u, margin};
    // The time stays constant within a span: with a span of 10, times from 20 up to 30 all give
    // 25. Alpha and aGlow can change every frame, so they are fixed here to keep the layer's
    // uniforms equal too.
    layer.uniforms.time = float((std::floor(double(u.time) / span) + 0.5) * span);
    layer.uniforms.alpha = 1;
    layer.uniforms.aGlow = 0;
    pass.layer = layer;
    pass.pipeline.layered = true;
}

// ---- Overlays -----------------------------------------------------------------------------------------

void SceneRenderer::setLightNetworkDesign(int design) {
    if (design == lightNetworkDesign_) return;
    previousDesign_ = lightNetworkDesign_;
    lightNetworkDesign_ = design;
    designFadeStart_ = float(clockSeconds());
}

void SceneRenderer::setNetworkNodes(std::vector<std::pair<double, double>> nodes) {
    networkNodes_ = std::move(nodes);
    rebuildNetworkBuffer();
}

void SceneRenderer::setNetworkEdges(std::vector<std::pair<int, int>> edges) {
    networkEdges_ = std::move(edges);
    rebuildNetworkBuffer();
}

void SceneRenderer::rebuildNetworkBuffer() { networkBuffer_ = LightNetwork::packNetwork(networkNodes_, networkEdges_); }

// The alpha word is written just before the buffer is copied into a pass, so the two looks of a
// fade can share one buffer. For a fade begun at 10.0, time 10.18 gives p = 0.4: the previous look
// is drawn at 0.6, then the new one at 0.4.
void SceneRenderer::planLightNetwork(FramePlan& plan) {
    if (!lightNetworkEnabled_ || !(networkBuffer_[3] > 0)) return;
    networkBuffer_[0] = uniforms_.res[0];
    networkBuffer_[1] = uniforms_.res[1];
    networkBuffer_[2] = uniforms_.time;
    auto look = [&](int design, float opacity) {
        if (design < 1 || design > 6) return;  // no pipeline in that slot
        networkBuffer_[networkAlphaWord] = opacity;
        plan.passes.push_back({{PipelineRef::Kind::LightNetworkLook, design}, std::nullopt,
                               std::vector<float>(networkBuffer_.begin(), networkBuffer_.end())});
    };
    const float p = (uniforms_.time - designFadeStart_) / float(lookFadeSeconds);
    if (p < 1 && previousDesign_ >= 1) {
        const float a = std::max(p, 0.0f);
        if (1 - a > 0.004f) look(previousDesign_, 1 - a);
        if (a > 0.004f) look(lightNetworkDesign_, a);
    } else {
        look(lightNetworkDesign_, 1);
    }
}

void SceneRenderer::addPortal(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    portals_.push_back({float(x), float(y), float(clockSeconds())});
    if (portals_.size() > size_t(portalMax)) portals_.erase(portals_.begin(), portals_.end() - portalMax);
}

void SceneRenderer::planPortals(FramePlan& plan) {
    const float t = uniforms_.time;
    // Expired blips go before packing, by the same frame time that is written to the buffer.
    std::erase_if(portals_, [&](const PortalEvent& p) { return t - p.t0 > float(portalLife); });
    if (portals_.empty()) return;
    LightNetwork::writePortals(portalBuffer_, uniforms_.res[0], uniforms_.res[1], t, portals_);
    plan.passes.push_back({{PipelineRef::Kind::PortalBlip, 0}, std::nullopt,
                           std::vector<float>(portalBuffer_.begin(), portalBuffer_.end())});
}

void SceneRenderer::planCornerLightning(FramePlan& plan) {
    if (!cornerLightningEnabled_) return;
    // uniforms_ still holds what the last scene pass left, perhaps a fade alpha or a scene's
    // motion, so both are reset.
    uniforms_.alpha = 1;
    uniforms_.motion = 1;
    plan.passes.push_back({{PipelineRef::Kind::CornerLightning, 0}, uniforms_, {}});
}

// ---- Frame --------------------------------------------------------------------------------------------

FramePlan SceneRenderer::planFrame(int width, int height) {
    // The time is read once so that every step of the frame agrees on it. Rebasing comes before
    // uniforms_.time is computed, since it shifts the stored fade and portal times that are
    // compared with it.
    const double now = now_();
    rebaseClockIfDue(now);
    uniforms_.res[0] = float(width);
    uniforms_.res[1] = float(height);
    uniforms_.time = float(std::max(now - startTime_ - clockOffset_, 0.0));
    advanceQuestClock(now);
    uniforms_.aGlow = audioTap_ ? finiteOr(audioTap_(), 0) : 0;

    FramePlan plan;
    planScenes(plan);
    planLightNetwork(plan);
    planPortals(plan);
    planCornerLightning(plan);
    return plan;
}

void SceneRenderer::draw(const gpu::FramebufferRef& target) {
    // Checked before planning as well, because planFrame advances the clocks.
    if (!executor_ || target.width < 1 || target.height < 1) return;
    draw(planFrame(target.width, target.height), target);
}

void SceneRenderer::draw(const FramePlan& plan, const gpu::FramebufferRef& target) {
    if (!executor_ || target.width < 1 || target.height < 1) return;
    executor_->draw(plan, target);
    // The next scene of the cycle is linked while this one shows, so its first frame does not wait for it.
    for (const PipelineRef& ref : upcoming_) pipelines_->prepare(ref);
    // Runs after prepare, which marks the next scene's programs as used; they are not drawn for
    // most of a slot and would otherwise be dropped.
    pipelines_->dropUnused();
}

}  // namespace nb
