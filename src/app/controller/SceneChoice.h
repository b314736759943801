#pragma once
// The wallpaper choice (scene, auto-cycle, cycle pack), its stored form, and the cycle pool.

#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace nb {

class Defaults;

struct SceneChoice {
    static inline const QString sceneIndexKey = QStringLiteral("nimbrelune_scene_index");
    static inline const QString autoCycleKey = QStringLiteral("nimbrelune_auto_cycle");
    static inline const QString cyclePackKey = QStringLiteral("nimbrelune_cycle_pack");

    int sceneIndex = 0;
    bool autoCycle = true;
    std::optional<int> cyclePackIndex;  // none: every scene cycles

    // Reads the three keys; a value of another kind reads as its default (0, true, none), and a
    // scene index outside the catalogue as 0. A value it cannot take is first kept aside under
    // key + "_corrupt", since the next write replaces it.
    static SceneChoice read(Defaults& defaults);
    // Writes the three keys; the cycle pack key is removed when there is none.
    void write(Defaults& defaults) const;

    bool operator==(const SceneChoice&) const = default;
};

// The quest realm's scenes (realmScenes::all: the Wakelands maps and the Wizard Realm's places).
bool isRealmScene(int scene);
// A pack whose range starts among the realm scenes (packs 9 and 10).
bool isRealmPack(int pack);

// The scenes auto-cycle goes through: the cycle pack's range (every scene when the pack is none
// or not a pack index), without excluded and realm scenes, ascending.
std::vector<int> cycleScenes(std::optional<int> cyclePack, const std::set<int>& excludedScenes);

// The scene after `scene` in catalogue order, wrapping from the last to the first.
int nextSceneIndex(int scene);

}  // namespace nb
