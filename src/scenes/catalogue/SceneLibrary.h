#pragma once
// The scene catalogue: the 125 wallpaper scenes in 11 packs, and the quest buffer of a quest scene that no
// live quest drives. A scene is identified everywhere by its index in SceneLibrary::scenes().

#include "scenes/catalogue/SceneNumbers.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace nb {

// A scene's slow layer (see the scene library header): its entry, the scene's form that reads it, and how
// fast what it holds drifts at most along either axis at motion 1, in drawable heights a second.
struct SlowLayerInfo {
    QString entry;
    QString layered;
    double drift = 0;
};

struct SceneInfo {
    QString name;      // display name shown in menus and lists
    QString fragment;  // the scene's entry point in the scene library
    std::optional<SlowLayerInfo> slowLayer;
};

using QuestBuffer = std::array<float, 96>;

struct SceneLibrary {
    static constexpr int questWordCount = 96;

    // Every scene (catalogue::sceneCount of them), by index.
    static const std::vector<SceneInfo>& scenes();
    // The quest buffer of a quest scene drawn without a live quest: the poster look (word 3 = 0), with
    // the celebration word 7 and the harvest word 76 at −1 ("no moment running") and every other word 0.
    static const QuestBuffer& posterQuestBuffer();
    // A quest scene drawn with a buffer that shows no quest (word 3 below 0.5) is a poster view.
    static bool isPosterView(int sceneIndex, const QuestBuffer& words) {
        return isQuestScene(sceneIndex) && words[3] < 0.5f;
    }
    // Palisade Valley drawn with a buffer whose rain-cloud clock (word 75) is at most 0.001 shows no cloud.
    static bool isDryView(int sceneIndex, const QuestBuffer& words) {
        return sceneIndex == realmScenes::valley && words[75] <= 0.001f;
    }

    // The pack holding a scene, or nothing outside the catalogue.
    static std::optional<int> packOf(int sceneIndex);
    // Scenes whose motion the renderer scales by the quest director's journey motion: the journey
    // route's scenes and the castle.
    static bool usesJourneyMotion(int sceneIndex);
    // They, and only they, read the quest buffer.
    static bool isQuestScene(int sceneIndex) { return realmScenes::all.contains(sceneIndex); }
    // The fragment names of the overlays, in pipeline order: looks 1..6, portal blip, corner lightning.
    static const std::vector<QString>& overlayFragments();
    // A scene name as the scene tables are searched with it: trimmed of spaces and tabs at both ends
    // and lower-cased (line breaks stay).
    static QString nameQuery(const QString& name);
};

}  // namespace nb
