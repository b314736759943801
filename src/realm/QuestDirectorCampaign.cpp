// The map record of a scene and of a quest, the campaign's current task, the campaign summary and
// the daily streak.

#include "realm/QuestDirector.h"

#include "notes/NoteStore.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestStore.h"

#include <algorithm>
#include <set>

namespace nb {
namespace {

using realmScenes::lastStage;

// Whole days from a to b by the calendar (a day is counted once its wall-clock time has come round).
int wholeDays(const DateContext& dates, Date a, Date b) {
    int n = dates.daysBetween(a, b);
    // Going n days forward from a tests the last day: with n = 2 from Monday 18:00 to Wednesday
    // 09:00, the step lands on Wednesday 18:00, past b, so the answer is 1.
    if (n > 0 && dates.addingDays(a, n) > b) --n;
    return n;
}

}  // namespace

const WakeMapSpec& QuestDirector::specForScene(int scene) {
    // Places are tested first, because the clamp below would otherwise turn a place's scene into a
    // map.
    if (realmScenes::places.contains(scene))
        return WizardRealm::stages()[std::size_t(scene - realmScenes::places.lower)];
    const auto& maps = Wakelands::maps();
    // Any scene number yields a valid index: one below the first map gives entry 0, one past the
    // last map gives the last entry.
    return maps[std::size_t(std::clamp(scene - realmScenes::maps.lower, 0, int(maps.size()) - 1))];
}

std::pair<const WakeMapSpec*, int> QuestDirector::specFor(const Quest& quest) const {
    const std::optional<SavedCampaign>& c = s_.campaigns.current();
    // The last stage of the second campaign is walked at the castle.
    if (quest.stageIndex && *quest.stageIndex == lastStage && c && c->campaignNumber == 2)
        return {&WizardRealm::stages()[realmScenes::castlePlace], realmScenes::castle};
    // The journey decides for every other quest, including one of the last stage when there is no
    // campaign or its number is not 2. The returned pointer aims at the record specForScene refers
    // to, so the caller must not delete it.
    const int scene = s_.quests.journey(quest).scene;
    return {&specForScene(scene), scene};
}

void QuestDirector::updateCurrentTask() {
    // Held as a copy, so the checkpoint read further down does not depend on the store's own
    // record.
    const std::optional<SavedCampaign> c = s_.campaigns.current();
    if (!c) return;
    const std::vector<WallNote> notes = s_.notes.notes();

    // A running time-box comes first, on any note.
    for (const WallNote& n : notes)
        for (const ChecklistItem& item : n.items)
            if (s_.quests.runningTimers().count(item.id)) {
                // With several time-boxes running, the first in note order and then item order
                // wins.
                s_.campaigns.setCurrentTask(item.id, item.text);
                return;
            }

    // A stored stage outside the range is pulled to the nearest valid one before the lookup.
    const int stage = std::clamp(c->checkpoint.stageIndex, 0, lastStage);
    if (const std::optional<Quest> q = s_.quests.stageQuest(stage)) {
        if (const std::optional<WallNote> note = findNote(q->noteID)) {
            for (const ChecklistItem& item : note->items)
                if (!item.done && !item.text.isEmpty()) {
                    // The first open line with text is the task; blank lines are passed over,
                    // since they would give the campaign a task without words.
                    s_.campaigns.setCurrentTask(item.id, item.text);
                    return;
                }
        }
    }
    // Reached when no listed item has a running time-box and the stage has no quest, its note is
    // gone, or no open line has text. Clearing keeps an old task from lingering.
    s_.campaigns.setCurrentTask(std::nullopt, QString());
}

QString QuestDirector::campaignSummary() const {
    const std::optional<SavedCampaign>& c = s_.campaigns.current();
    if (!c) return QString();
    const Date now = s_.clock.now();

    // Only quests bound to a stage of this campaign are counted; the others are skipped by id.
    std::set<QUuid> ids;
    for (const auto& [stage, id] : c->stageQuests) ids.insert(id);
    int finished = 0, folded = 0;
    for (const Quest& q : s_.quests.quests()) {
        if (!ids.count(q.id)) continue;
        // Completion is asked first, so a finished quest that was folded later counts once, as
        // finished. One retired without the user folding it counts as neither.
        if (q.completedAt) ++finished;
        else if (q.retired && q.userFolded) ++folded;
    }
    // The first day reads as 1, not 0: two hours after the start there are 0 whole days, raised to
    // 1.
    const int days = std::max(1, wholeDays(s_.dates, c->startedAt, now));
    const std::optional<CampaignStore::GateStatus> gate = s_.campaigns.gateStatus(now, 7);

    QString text;
    // The wish and the goals carry their own trailing separator, so leaving either out when empty
    // leaves no stray dot.
    if (!c->wishText.isEmpty()) text += QStringLiteral("The wish: “") + c->wishText + QStringLiteral("” · ");
    const QStringList goals = WizardRealm::goalList(c->goals12mo);
    if (!goals.isEmpty()) text += QStringLiteral("Walked for: ") + goals.join(QStringLiteral(", ")) + QStringLiteral(" · ");
    text += QStringLiteral("Roads finished: ") + QString::number(finished);
    text += QStringLiteral(" · Roads folded: ") + QString::number(folded);
    text += QStringLiteral(" · Manna this cycle: ") + QString::number(c->mannaEarned);
    text += QStringLiteral(" · Gate: ") +
            (gate ? QString::number(gate->earned) + QStringLiteral("/") + QString::number(gate->threshold)
                  : QStringLiteral("—"));
    text += QStringLiteral(" · Days on the road: ") + QString::number(days);
    text += QStringLiteral(" · Lifetime Manna: ") + QString::number(s_.manna.ledger().lifetime);
    return text;
}

void QuestDirector::bumpStreak() { memory_.bumpStreak(s_.clock.now()); }

}  // namespace nb
