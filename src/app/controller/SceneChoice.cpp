/*
 * Turns the stored scene index, auto-cycle flag and cycle pack into a SceneChoice and back, and
 * works out which scenes auto-cycle may show. Reading leaves the struct's default in place
 * wherever a stored value is refused. The pool and next-scene functions keep no state: their
 * results follow from their arguments and the catalogue.
 */
#include "app/controller/SceneChoice.h"

#include "platform/Defaults.h"
#include "platform/StoredRecord.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <algorithm>
#include <limits>

namespace nb {
namespace {

// Integers kept as they are, within int's range (anything outside 0…10 means "all scenes").
int toInt(std::int64_t v) {
    // Clamping before the cast keeps a huge number out of range: 4294967296 becomes 2147483647,
    // which is no pack, where a bare cast would wrap it to 0, the first pack.
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

SceneChoice SceneChoice::read(Defaults& defaults) {
    SceneChoice choice;
    const auto scene = [](const DefaultsValue& v) -> std::optional<int> {
        const std::int64_t* index = v.asInt();
        if (!index || *index < 0 || *index >= catalogue::sceneCount) return std::nullopt;
        return int(*index);
    };
    const auto pack = [](const DefaultsValue& v) -> std::optional<int> {
        if (!v.asInt()) return std::nullopt;
        return toInt(*v.asInt());
    };
    if (auto index = stored::read(defaults, sceneIndexKey, {DefaultsValue::Kind::Int}, scene)) choice.sceneIndex = *index;
    if (auto cycling = stored::boolean(defaults, autoCycleKey)) choice.autoCycle = *cycling;
    choice.cyclePackIndex = stored::read(defaults, cyclePackKey, {DefaultsValue::Kind::Int}, pack);
    return choice;
}

void SceneChoice::write(Defaults& defaults) const {
    defaults.set(sceneIndexKey, sceneIndex);
    defaults.set(autoCycleKey, autoCycle);
    if (cyclePackIndex) defaults.set(cyclePackKey, *cyclePackIndex);
    else defaults.remove(cyclePackKey);
}

bool isRealmScene(int scene) { return realmScenes::all.contains(scene); }

bool isRealmPack(int pack) {
    const auto& packs = catalogue::packs;
    return pack >= 0 && pack < int(packs.size()) && isRealmScene(packs[size_t(pack)].range.lower);
}

std::vector<int> cycleScenes(std::optional<int> cyclePack, const std::set<int>& excludedScenes) {
    const auto& packs = catalogue::packs;
    SceneRange range{0, catalogue::sceneCount};
    if (cyclePack && *cyclePack >= 0 && *cyclePack < int(packs.size())) range = packs[size_t(*cyclePack)].range;
    std::vector<int> pool;
    // The range is half-open, and the pool comes out empty when each scene in it is excluded or a
    // realm scene.
    for (int scene = range.lower; scene < range.upper; ++scene)
        if (!excludedScenes.count(scene) && !isRealmScene(scene)) pool.push_back(scene);
    return pool;
}

int nextSceneIndex(int scene) {
    const int n = catalogue::sceneCount;
    // Adding n before the second remainder brings negative results into range: with n = 10, scene
    // 9 gives 0, and scene -3 gives -2, then 8.
    return ((scene + 1) % n + n) % n;
}

}  // namespace nb
