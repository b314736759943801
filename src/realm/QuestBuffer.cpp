/*
 * Turns the realm's current state into the block of floats that the realm scenes draw from.
 * forScene picks the map or the wizard builder; each starts from the blank buffer, adds the
 * place's geometry and its own counters, and then hands over to fillJourneyPresence if a quest is
 * drawn on that scene. Nothing is cached between calls, so time-driven words such as the
 * celebration or the traveller advance only when the caller builds again with a later time. Words
 * that no step writes keep their blank value, and several steps depend on that.
 */
#include "realm/QuestBuffer.h"

#include "platform/StoredRecord.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestDirectorMemory.h"
#include "realm/QuestStore.h"
#include "realm/RealmMaps.h"

#include <algorithm>

namespace nb {
namespace {

// Needs a count of at least 1, since std::clamp is undefined when the upper bound falls below the
// lower. With 15 entries, 20 becomes 14 and -3 becomes 0.
int clampIndex(int index, std::size_t count) { return std::clamp(index, 0, int(count) - 1); }

}  // namespace

QuestBuffer QuestBufferWriter::blank() { return SceneLibrary::posterQuestBuffer(); }

std::optional<QuestBuffer> QuestBufferWriter::forScene(int scene, Date now, const QuestMoments& moments) const {
    using namespace realmScenes;
    if (maps.contains(scene)) return buildMap(scene - maps.lower, now, moments);
    if (places.contains(scene)) return buildWizard(scene - places.lower, now, moments);
    return std::nullopt;
}

template <class Spec>
void QuestBufferWriter::writeGeometry(QuestBuffer& words, const Spec& place) {
    // The limit of 15 protects the words that follow: point 14 fills words 59 and 60, and a
    // sixteenth would overwrite the camp at 61. A shorter path leaves its remaining anchors at
    // zero.
    for (std::size_t i = 0; i < place.path.size() && i < 15; ++i) {
        words[questword::pathAnchors + 2 * i] = float(place.path[i].x);
        words[questword::pathAnchors + 2 * i + 1] = float(place.path[i].y);
    }
    words[questword::camp] = float(place.camp.x);
    words[questword::camp + 1] = float(place.camp.y);
    words[questword::perch] = float(place.dragonPerch.x);
    words[questword::perch + 1] = float(place.dragonPerch.y);
    words[questword::source] = float(place.dragonSource.x);
    words[questword::source + 1] = float(place.dragonSource.y);
    words[questword::dragonBand] = float(place.dragonBand);
}

QuestBuffer QuestBufferWriter::buildMap(int mapIndex, Date now, const QuestMoments& moments) const {
    const auto& maps = Wakelands::maps();
    // The clamped index is also used for the trophy test and the scene lookup below, so geometry
    // and quest belong to the same map.
    mapIndex = clampIndex(mapIndex, maps.size());
    QuestBuffer words = blank();
    writeGeometry(words, maps[std::size_t(mapIndex)]);

    if (mapIndex == trophyMap) {
        // Counts by completion date alone; whether a quest is retired makes no difference here.
        const auto finished = std::count_if(quests_.quests().begin(), quests_.quests().end(),
                                            [](const Quest& q) { return q.completedAt.has_value(); });
        words[questword::trophyLines] = float(finished);
    }

    const std::optional<Quest> shown = quests_.questDrawnOn(realmScenes::maps.lower + mapIndex);
    if (!shown) return words;  // poster
    if (quests_.progress(*shown).total >= 1) fillJourneyPresence(words, *shown, now, moments);
    else words[questword::mapActive] = 1.0f;  // the quest layer without a traveller
    return words;
}

QuestBuffer QuestBufferWriter::buildWizard(int index, Date now, const QuestMoments& moments) const {
    const auto& stages = WizardRealm::stages();
    index = clampIndex(index, stages.size());
    QuestBuffer words = blank();
    writeGeometry(words, stages[std::size_t(index)]);
    words[questword::stageIndex] = float(index);

    const auto completed = std::count_if(campaigns_.archived().begin(), campaigns_.archived().end(),
                                         [](const SavedCampaign& c) { return c.completedAt.has_value(); });
    words[questword::loopCount] = float(completed);

    const std::optional<CampaignStore::GateStatus> gate = campaigns_.gateStatus(now, 1);
    // A threshold of zero would divide by zero, so the word then stays 0. Earning 10 of 20 gives
    // 0.5, and 40 of 20 is capped at 1.5.
    if (gate && gate->threshold > 0)
        words[questword::mannaNorm] = float(std::min(double(gate->earned) / double(gate->threshold), 1.5));

    const std::optional<SavedCampaign>& campaign = campaigns_.current();
    // The two fixed places are tested first and override the campaign. Elsewhere the first
    // campaign, or none, gives 0; the second gives 1 while its gate is still closed and 2 once it
    // passes or there is no gate; later ones give 3.
    float antagonist = 0;
    if (index == realmScenes::minesPlace) antagonist = 3;
    else if (index == realmScenes::valleyPlace) antagonist = 4;
    else if (!campaign || campaign->campaignNumber <= 1) antagonist = 0;
    else if (campaign->campaignNumber == 2) antagonist = (!gate || gate->passes) ? 2 : 1;
    else antagonist = 3;
    words[questword::antagonistKind] = antagonist;

    if (index == realmScenes::valleyPlace) fillValley(words, now, moments);

    // A drawn quest takes precedence over the campaign checkpoint below, which would otherwise
    // overwrite the traveller's position.
    if (std::optional<Quest> q = quests_.questDrawnOn(realmScenes::places.lower + index)) {
        fillJourneyPresence(words, *q, now, moments);
        return words;
    }
    if (campaign && campaign->checkpoint.stageIndex == index) {
        // The campaign stands here without a quest: the traveller waits at the start of the road.
        words[questword::mapActive] = 1.0f;
        words[questword::travelerT] = checkpointTraveller;
        words[questword::characterID] = float(campaign->characterID);
    }
    return words;
}

void QuestBufferWriter::fillValley(QuestBuffer& words, Date now, const QuestMoments& moments) const {
    float rain = 0;
    // A running rain moment outranks any deadline, and its 3.5 lies above what the deadline branch
    // can reach.
    if (moments.rainUntil && now < *moments.rainUntil) {
        rain = 3.5f;
    } else if (std::optional<Quest> q = nearestDeadlineQuest(); q && q->deadline) {
        const double span = *q->deadline - q->createdAt;
        // A deadline at or before the creation time has no span to divide by and brings no rain.
        if (span > 0) {
            // r is the share of the quest's time already used. Five days into a ten-day quest r is
            // 0.5 and the stage 1.5; an overdue quest stops at 3.0 * 0.999 = 2.997. The first 2
            // percent, and a creation date in the future, give 0.06.
            const double r = (now - q->createdAt) / span;
            // Below 3 by itself: the rain falls only during a rain moment.
            double stage = r <= 0.02 ? 0.06 : 3.0 * std::min(r, 0.999);
            // A rest day only lowers the stage: 2.4 becomes 1.8, while 1.5 stays as it is.
            if (manna_.isRestDay(now)) stage = std::min(stage, 1.8);
            rain = float(stage);
        }
    }
    words[questword::rainStage] = rain;

    words[questword::harvestT] = -1.0f;
    if (moments.harvestStart) {
        const double ht = now - *moments.harvestStart;
        // A start in the future and a sweep that has reached its full 6 seconds both leave the
        // word at -1.
        if (ht >= 0 && ht < harvestSeconds) words[questword::harvestT] = float(ht);
    }
}

// Expects words that began as blank(): the companion word is set to 1 for a fresh tick but never
// cleared, so a reused buffer would keep an old companion.
void QuestBufferWriter::fillJourneyPresence(QuestBuffer& words, const Quest& quest, Date now,
                                            const QuestMoments& moments) const {
    words[questword::mapActive] = 1.0f;
    words[questword::taskCount] = 0.0f;
    words[questword::dragonStage] = float(quests_.dragonStage(quest, now));  // at most 1 on a rest day

    // The celebration belongs to one quest, so a different quest shown meanwhile gets -1. No upper
    // limit is applied to the time here; the director ends the moment by resetting it.
    const bool celebrating = moments.celebrateStart && moments.celebrateQuest && *moments.celebrateQuest == quest.id;
    words[questword::celebrateT] = celebrating ? float(now - *moments.celebrateStart) : -1.0f;

    const std::map<QUuid, Date> ticks = quests_.tickDates();
    if (auto tick = ticks.find(quest.id); tick != ticks.end() && now - tick->second < tickFreshSeconds)
        words[questword::companionActive] = 1.0f;

    // A missing or negative streak counts as 0. Three gives about 0.43, and seven or more gives
    // the full 1.
    const double streak = double(std::max<std::int64_t>(0, stored::integer(defaults_, DirectorMemory::streakKey).value_or(0)));
    words[questword::streakEmber] = float(std::min(streak / 7.0, 1.0));

    // The traveller walks while the time-box of the task it stands on runs, else waits mid-road.
    words[questword::workingTimer] = 0.0f;
    words[questword::travelerT] = idleTraveller;
    if (std::optional<WallNote> note = quests_.note(quest)) {
        // These pointers refer to items inside the local note, so they must not outlive it. Items
        // without text are left out because the journey's current index is applied to this shorter
        // list.
        std::vector<const ChecklistItem*> open;
        for (const ChecklistItem& item : note->items)
            if (!item.text.isEmpty()) open.push_back(&item);
        const int current = quests_.journey(quest).current;
        bool walking = false;
        if (current >= 0 && std::size_t(current) < open.size()) {
            const ChecklistItem& item = *open[std::size_t(current)];
            const auto start = quests_.runningTimers().find(item.id);
            const auto extra = quests_.timerOverrides().find(item.id);
            // An override for the item replaces its own timer length, even when the override is
            // the shorter one.
            const std::optional<std::int64_t> minutes =
                extra != quests_.timerOverrides().end() ? std::optional<std::int64_t>(extra->second) : item.timerMinutes;
            if (start != quests_.runningTimers().end() && minutes && *minutes >= 1) {
                // The elapsed share is mapped onto a stretch of the road: 10 of 25 minutes gives
                // 0.4, placed at 0.4 * 0.76 + 0.12 = 0.424. The cap of 0.92 holds the traveller at
                // about 0.819 however long the timer overruns, and a start in the future leaves it
                // at 0.12.
                double f = (now - start->second) / (double(*minutes) * 60.0);
                f = f <= 0 ? 0.0 : std::min(f, 0.92);
                words[questword::travelerT] = float(f) * 0.76f + 0.12f;
                words[questword::workingTimer] = 1.0f;
                walking = true;
            }
        }
        if (!walking) {
            // A timer on another item of the note still sets the working word, but the traveller
            // stays at the idle position.
            const bool anyRunning = std::any_of(note->items.begin(), note->items.end(), [&](const ChecklistItem& i) {
                return quests_.runningTimers().count(i.id) > 0;
            });
            words[questword::workingTimer] = anyRunning ? 1.0f : 0.0f;
        }
    }

    // The running campaign decides the character; without one, the stored choice is reduced to 0
    // or 1.
    if (const std::optional<SavedCampaign>& c = campaigns_.current()) words[questword::characterID] = float(c->characterID);
    else words[questword::characterID] = stored::integer(defaults_, DirectorMemory::characterKey).value_or(0) >= 1 ? 1.0f : 0.0f;
}

std::optional<Quest> QuestBufferWriter::nearestDeadlineQuest() const {
    std::optional<Quest> best;
    for (const Quest& q : quests_.active()) {
        if (!q.deadline || q.completedAt) continue;
        // best only ever holds a quest that passed the deadline test above, so its deadline can be
        // read without another check.
        if (!best || *q.deadline < *best->deadline) best = q;
    }
    return best;
}

}  // namespace nb
