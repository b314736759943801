/*
 * Changes the scene and light-network settings held in the writer's fields. The setters all end in
 * assign, which stores the value, announces it where a signal is given, and saves. The toggles and
 * the per-scene setters copy the current collection, edit the copy and pass it to the matching
 * setter, so each assignment costs one save even when nothing differs.
 */
#include "notes/SceneSettingsStore.h"

#include "scenes/catalogue/SceneNumbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nb {

namespace {

void putParams(std::map<int, SceneParams>& map, const SceneParams& params, int scene) {
    // Neutral controls are not stored: the scene's entry goes, and params() then answers with a
    // new SceneParams.
    if (params.isNeutral())
        map.erase(scene);
    else
        map[scene] = params;
}

}  // namespace

SceneSettingsStore::SceneSettingsStore(CustomizationWriter& writer, QObject* parent)
    : QObject(parent), writer_(writer) {}

SceneSettingsStore::~SceneSettingsStore() = default;

template <class T>
void SceneSettingsStore::assign(T SavedCustomization::*field, T value, void (SceneSettingsStore::*changed)()) {
    // The value is in place before the signal, so observers read the new one, and the save comes
    // last. Setters that name no signal change their field silently apart from the save.
    writer_.fields().*field = std::move(value);
    if (changed) emit(this->*changed)();
    writer_.save();
}

void SceneSettingsStore::setSceneParams(std::map<int, SceneParams> params) {
    // Cleans each entry before it is stored, as the settings hold no non-finite numbers. Neutral
    // entries in a map given here are kept; only putParams leaves them out.
    for (auto& [scene, p] : params) p = p.finite();
    assign(&SavedCustomization::sceneParams, std::move(params), &SceneSettingsStore::sceneParamsChanged);
}

void SceneSettingsStore::setLightNetworkEnabled(bool on) {
    assign(&SavedCustomization::lightNetworkEnabled, on, &SceneSettingsStore::lightNetworkEnabledChanged);
}

void SceneSettingsStore::setLightNetworkDesign(int design) {
    assign(&SavedCustomization::lightNetworkDesign, design, &SceneSettingsStore::lightNetworkDesignChanged);
}

void SceneSettingsStore::setCornerLightningEnabled(bool on) {
    assign(&SavedCustomization::cornerLightningEnabled, on);
}

void SceneSettingsStore::setAudioReactEnabled(bool on) {
    assign(&SavedCustomization::audioReactEnabled, on, &SceneSettingsStore::audioReactEnabledChanged);
}

void SceneSettingsStore::setAudioReactDepth(double depth) {
    // NaN and infinity become 1.0; a finite depth is stored as given, without clamping.
    assign(&SavedCustomization::audioReactDepth, std::isfinite(depth) ? depth : 1.0,
           &SceneSettingsStore::audioReactDepthChanged);
}

void SceneSettingsStore::setManualNetworkEdges(std::vector<ManualEdge> edges) {
    assign(&SavedCustomization::manualNetworkEdges, std::move(edges), &SceneSettingsStore::manualNetworkEdgesChanged);
}

void SceneSettingsStore::setHiddenPacks(std::set<int> packs) {
    assign(&SavedCustomization::hiddenPacks, std::move(packs));
}

void SceneSettingsStore::setExcludedScenes(std::set<int> scenes) {
    assign(&SavedCustomization::excludedScenes, std::move(scenes));
}

// --- Scene controls ---

SceneParams SceneSettingsStore::params(int scene) const {
    auto it = sceneParams().find(scene);
    return it == sceneParams().end() ? SceneParams{} : it->second;
}

void SceneSettingsStore::setParams(const SceneParams& params, int scene) {
    std::map<int, SceneParams> map = sceneParams();
    // Made finite first, so the neutral test in putParams judges the values that would be stored.
    putParams(map, params.finite(), scene);
    setSceneParams(std::move(map));
}

void SceneSettingsStore::setParams(const SceneParams& params, const std::vector<int>& scenes) {
    std::map<int, SceneParams> map = sceneParams();
    // The whole list of scenes goes into one map and one assignment, so there is a single signal
    // and a single save however many scenes are named.
    for (int scene : scenes) putParams(map, params.finite(), scene);
    setSceneParams(std::move(map));
}

// --- Scene and pack exclusion ---

bool SceneSettingsStore::isSceneExcluded(int scene) const { return excludedScenes().contains(scene); }

void SceneSettingsStore::toggleSceneExcluded(int scene) {
    std::set<int> scenes = excludedScenes();
    // erase returns how many it removed; 0 means the scene was not excluded, so it is added.
    if (!scenes.erase(scene)) scenes.insert(scene);
    setExcludedScenes(std::move(scenes));
}

bool SceneSettingsStore::isPackExcluded(int pack) const {
    if (pack < 0 || pack >= catalogue::packCount) return false;
    // A pack has no exclusion flag of its own: it counts as excluded only while each scene in its
    // range is, so including a single scene again makes this false.
    const SceneRange range = catalogue::packs[std::size_t(pack)].range;
    for (int scene = range.lower; scene < range.upper; ++scene)
        if (!excludedScenes().contains(scene)) return false;
    return true;
}

void SceneSettingsStore::togglePackExcluded(int pack) {
    if (pack < 0 || pack >= catalogue::packCount) return;
    // Decided once before the loop, because the first change already alters the answer. A pack of
    // ten with three scenes excluded counts as not excluded, so all ten become excluded; the next
    // toggle includes all ten, and the earlier three are not remembered.
    const bool include = isPackExcluded(pack);
    const SceneRange range = catalogue::packs[std::size_t(pack)].range;
    // One assignment per scene, as a single toggle would make.
    for (int scene = range.lower; scene < range.upper; ++scene) {
        // Read afresh on each pass, so a change made by an observer of the previous save is kept.
        std::set<int> scenes = excludedScenes();
        if (include)
            scenes.erase(scene);
        else
            scenes.insert(scene);
        setExcludedScenes(std::move(scenes));
    }
}

void SceneSettingsStore::togglePackHidden(int pack) {
    // Hiding a pack is kept apart from exclusion: the excluded scenes stay as they are.
    std::set<int> packs = hiddenPacks();
    if (!packs.erase(pack)) packs.insert(pack);
    setHiddenPacks(std::move(packs));
}

// --- Light-network links ---

void SceneSettingsStore::toggleManualEdge(const QString& a, const QString& b) {
    std::vector<ManualEdge> edges = manualNetworkEdges();
    const ManualEdge edge{a, b};
    // ManualEdge's own equality decides what counts as the same link. Only the first match is
    // removed, and a new link goes to the end.
    auto it = std::find(edges.begin(), edges.end(), edge);
    if (it == edges.end())
        edges.push_back(edge);
    else
        edges.erase(it);
    setManualNetworkEdges(std::move(edges));
}

}  // namespace nb
