#pragma once
// The quest buffer: the 96 words that carry the realm's state to the realm scenes (realmScenes::all).
// Words 0 to 2 belong to the renderer (drawable size, quest clock); the writer fills the rest from
// the quests, the campaign, the manna ledger and the director's running moments.
//
// Every built buffer starts from zeros with word 7 (celebration time) and word 76 (harvest time)
// at -1, which the scenes read as idle, so only a running celebration or harvest writes a real time.

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "realm/Quest.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <QUuid>

#include <optional>

namespace nb {

class QuestStore;
class CampaignStore;
class MannaStore;

namespace questword {
constexpr int mapActive = 3;
constexpr int taskCount = 4;
constexpr int progressAnim = 5;
constexpr int dragonStage = 6;
constexpr int celebrateT = 7;
constexpr int companionID = 8;
constexpr int companionActive = 9;
constexpr int streakEmber = 10;
constexpr int workingTimer = 11;
constexpr int trophyLines = 12;
constexpr int pathAnchors = 31;  // 15 points, x and y interleaved, up to word 60
constexpr int camp = 61;
constexpr int perch = 63;
constexpr int source = 65;
constexpr int dragonBand = 67;
constexpr int antagonistKind = 68;
constexpr int travelerT = 69;
constexpr int characterID = 70;
constexpr int rainStage = 75;
constexpr int harvestT = 76;
constexpr int mannaNorm = 77;
constexpr int stageIndex = 78;
constexpr int loopCount = 79;
}  // namespace questword

// The director's moments that show in the buffer.
struct QuestMoments {
    std::optional<Date> celebrateStart;  // a celebration runs for celebrateQuest
    std::optional<QUuid> celebrateQuest;
    std::optional<Date> rainUntil;       // the valley rains until then
    std::optional<Date> harvestStart;    // the valley's harvest sweep began then
};

class QuestBufferWriter {
public:
    static constexpr int trophyMap = 13;  // the map that engraves the finished quests
    static constexpr double tickFreshSeconds = 172800;  // 48 h: the companion stays by the traveller
    static constexpr double harvestSeconds = 6;
    static constexpr float idleTraveller = 0.35f;
    static constexpr float checkpointTraveller = 0.12f;

    QuestBufferWriter(const QuestStore& quests, const CampaignStore& campaigns, const MannaStore& manna,
                      Defaults& defaults)
        : quests_(quests), campaigns_(campaigns), manna_(manna), defaults_(defaults) {}

    // The poster buffer (zeros, with words 7 and 76 at -1), which every scene's words start from.
    static QuestBuffer blank();

    // The buffer of a realm scene (realmScenes::all); nothing for any other scene.
    std::optional<QuestBuffer> forScene(int scene, Date now, const QuestMoments& moments) const;
    // A Wakelands map 0 to 14 (scene realmScenes::maps.lower + index); indices outside are clamped.
    QuestBuffer buildMap(int mapIndex, Date now, const QuestMoments& moments) const;
    // A Wizard Realm place 0 to 14 (scene realmScenes::places.lower + index); indices outside are clamped.
    QuestBuffer buildWizard(int index, Date now, const QuestMoments& moments) const;
    // The words of a shown quest: 3, 4, 6, 7, 9, 10, 11, 69 and 70.
    void fillJourneyPresence(QuestBuffer& words, const Quest& quest, Date now, const QuestMoments& moments) const;
    // The active unfinished quest with the earliest deadline (the first of equals), overdue ones included.
    std::optional<Quest> nearestDeadlineQuest() const;

private:
    template <class Spec>
    static void writeGeometry(QuestBuffer& words, const Spec& place);
    void fillValley(QuestBuffer& words, Date now, const QuestMoments& moments) const;

    const QuestStore& quests_;
    const CampaignStore& campaigns_;
    const MannaStore& manna_;
    Defaults& defaults_;
};

}  // namespace nb
