/*
 * Holds the quest list and the running time-boxes in memory, stores both in the defaults, and
 * works out from the notes how far a quest has come. Changes to a quest go through changeQuest to
 * setQuests, which replaces the list, saves it, posts the notification and emits the signals.
 * Time-box changes take two calls: setRunningTimers replaces the map, then persistTimers stores
 * it. Done counts are read from the note's items when asked for, and the journey, the dragon's
 * stage and the choice of quest for a scene build on them.
 */
#include "realm/QuestStore.h"

#include "platform/StoredRecord.h"
#include "realm/QuestDirectorMemory.h"
#include "realm/RealmMaps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

namespace nb {
namespace {

// Quest indices are stored as 64-bit numbers; the note views take them as int scene offsets.
int toSceneOffset(std::int64_t v) {
    // The 1000 left free at both ends lets a scene number be added without overflowing int. A
    // stored 5000000000 becomes 2147482647.
    constexpr std::int64_t bound = std::numeric_limits<int>::max() - 1000;
    return int(std::clamp<std::int64_t>(v, -bound, bound));
}

}  // namespace

QuestStore::QuestStore(Defaults& defaults, const Clock& clock, const DateContext& dates, NotificationHub& hub,
                       QuestNoteSource& notes, RestDayCheck& restDays, CampaignStageLink* campaign)
    : defaults_(defaults), clock_(clock), dates_(dates), hub_(hub), notes_(notes), restDays_(restDays),
      campaign_(campaign) {
    // While this is set, save and persistTimers neither write nor post, so loading cannot
    // overwrite the records it reads.
    loading_ = true;
    DecodeClockScope decodeAt(clock_);
    // A record that yields no value leaves an empty list, so the store starts without quests
    // instead of failing.
    quests_ = stored::record<std::vector<Quest>>(defaults_, questsKey).value_or(std::vector<Quest>{});
    runningTimers_ = stored::record<TaskTimers>(defaults_, timersKey).value_or(TaskTimers{});
    loading_ = false;
}

// --- Saving ---

void QuestStore::setQuests(std::vector<Quest> quests) {
    // The old list is kept for rowChanges, which needs both states to tell which quests differ.
    const std::vector<Quest> before = std::exchange(quests_, std::move(quests));
    // Saved before the signals, so a listener that reads the defaults finds the new list there.
    save();
    emit questsChanged();
    if (RowChanges<QUuid> rows = rowChanges(before, quests_, &Quest::id); !rows.empty()) emit questRowsChanged(rows);
}

// Replaces the map and announces it but stores nothing, so callers follow it with persistTimers.
void QuestStore::setRunningTimers(TaskTimers timers) {
    // A time-box started, restarted or stopped is announced again when it next runs out.
    std::set<QUuid> changed;
    // This loop finds the stopped and restarted time-boxes, the next one the newly started. One
    // whose start time is the same in both maps is left out, so its announcement is not repeated.
    for (const auto& [itemID, start] : runningTimers_) {
        auto now = timers.find(itemID);
        if (now == timers.end() || now->second != start) changed.insert(itemID);
    }
    for (const auto& [itemID, start] : timers)
        if (!runningTimers_.count(itemID)) changed.insert(itemID);
    DirectorMemory(defaults_, dates_).forgetFired(changed);
    runningTimers_ = std::move(timers);
    emit runningTimersChanged();
}

void QuestStore::save() {
    if (loading_) return;
    defaults_.set(questsKey, json::dump(json::encode(quests_)));
    defaults_.set(timersKey, json::dump(json::encode(runningTimers_)));
    hub_.post(notify::questsChanged);
}

void QuestStore::persistTimers() {
    if (loading_) return;
    defaults_.set(timersKey, json::dump(json::encode(runningTimers_)));
    hub_.post(notify::questsChanged);
}

// Works on a copy of the list and hands it to setQuests, which can then compare old and new. Each
// successful call saves and notifies, so two calls in a row do both twice.
template <class F>
bool QuestStore::changeQuest(QUuid id, F change) {
    auto it = std::find_if(quests_.begin(), quests_.end(), [&](const Quest& q) { return q.id == id; });
    if (it == quests_.end()) return false;
    std::vector<Quest> next = quests_;
    change(next[std::size_t(it - quests_.begin())]);
    setQuests(std::move(next));
    return true;
}

// --- Lookups ---

std::vector<Quest> QuestStore::active() const {
    std::vector<Quest> out;
    for (const Quest& q : quests_)
        if (q.isActive()) out.push_back(q);
    return out;
}

std::optional<Quest> QuestStore::quest(QUuid id) const {
    for (const Quest& q : quests_)
        if (q.id == id) return q;
    return std::nullopt;
}

std::optional<Quest> QuestStore::questForNote(QUuid noteID) const {
    for (const Quest& q : quests_)
        if (q.isActive() && q.noteID == noteID) return q;
    return std::nullopt;
}

std::optional<Quest> QuestStore::questOnMap(std::int64_t mapIndex) const {
    if (mapIndex == overdueMap) return mostOverdue();
    for (const Quest& q : quests_)
        if (q.isActive() && q.mapIndex == mapIndex) return q;
    return std::nullopt;
}

std::optional<Quest> QuestStore::mostOverdue() const {
    const Date now = clock_.now();
    std::optional<Quest> best;
    for (const Quest& q : quests_) {
        // A deadline exactly at the present moment has not yet passed.
        if (!q.isActive() || !q.deadline || q.completedAt || !(*q.deadline < now)) continue;
        // The strict comparison keeps the earlier quest in the list when two deadlines are equal.
        if (!best || *q.deadline < *best->deadline) best = q;
    }
    return best;
}

// The pointer leads into the note source's list, so it should be used at once and not kept across
// a change of the notes.
const WallNote* QuestStore::findNote(QUuid noteID) const {
    for (const WallNote& n : notes_.notes())
        if (n.id == noteID) return &n;
    return nullptr;
}

std::optional<WallNote> QuestStore::note(const Quest& quest) const {
    if (const WallNote* n = findNote(quest.noteID)) return *n;
    return std::nullopt;
}

std::optional<Quest> QuestStore::stageQuest(int stage) const {
    // A store built without a campaign link has no stage quests.
    if (!campaign_) return std::nullopt;
    std::optional<QUuid> id = campaign_->stageQuestID(stage);
    if (!id) return std::nullopt;
    std::optional<Quest> q = quest(*id);
    if (!q || q->retired) return std::nullopt;
    return q;
}

std::optional<Quest> QuestStore::questDrawnOn(int scene) const {
    using namespace realmScenes;
    if (!all.contains(scene)) return std::nullopt;
    // A quest moves one place along the route with each task done, so the scene it stands on is
    // often not the map it was bound to. Travellers actually standing here therefore go before the
    // quest that has its home here.
    for (const Quest& q : quests_)
        if (q.isActive() && journey(q).scene == scene) return q;
    if (maps.contains(scene)) return questOnMap(scene - maps.lower);
    if (routeStages.contains(scene)) return stageQuest(scene - places.lower);
    return std::nullopt;
}

std::optional<Quest> QuestStore::questOnScreen(int displayed) const {
    if (std::optional<Quest> drawn = questDrawnOn(displayed)) return drawn;
    const std::vector<Quest> walking = active();
    for (const Quest& q : walking) {
        const std::optional<WallNote> n = note(q);
        // Every item counts here, empty ones too.
        if (n && std::any_of(n->items.begin(), n->items.end(),
                             [&](const ChecklistItem& item) { return runningTimers_.count(item.id) > 0; }))
            return q;
    }
    for (const Quest& q : walking) {
        // A quest without a stage asks for stage -1. Comparing ids then leaves out a stage quest
        // that the campaign no longer records as its own.
        const std::optional<Quest> own = stageQuest(q.stageIndex ? int(*q.stageIndex) : -1);
        if (own && own->id == q.id) return q;
    }
    if (walking.empty()) return std::nullopt;
    return walking.front();
}

Date QuestStore::resolveDeadline(Date date, const DateContext& dates) {
    DateParts p = dates.parts(date);
    // Seconds are not looked at: 00:00:30 also becomes 23:59:00, while 00:01 is kept as a chosen
    // time.
    if (p.hour != 0 || p.minute != 0) return date;
    p.hour = 23;
    p.minute = 59;
    p.second = 0;
    return dates.date(p);
}

// --- Binding ---

bool QuestStore::canBind(QUuid noteID) const {
    // One active quest per note; a retired quest does not stand in the way of a new one.
    if (questForNote(noteID)) return false;
    const WallNote* n = findNote(noteID);
    if (!n || n->systemKind) return false;
    int tasks = 0, done = 0;
    for (const ChecklistItem& item : n->items) {
        if (item.text.isEmpty()) continue;
        ++tasks;
        if (item.done) ++done;
    }
    // Refuses a list with nothing left to do: 3 of 3 is refused, 2 of 3 is accepted, and so is a
    // note that has no tasks yet.
    return tasks == 0 || done < tasks;
}

Quest QuestStore::newQuest(QUuid noteID) const {
    Quest q;
    q.id = json::newUuid();
    q.noteID = noteID;
    q.createdAt = clock_.now();
    return q;
}

std::optional<Quest> QuestStore::bind(QUuid noteID) {
    if (!canBind(noteID)) return std::nullopt;
    const std::vector<Quest> current = active();
    if (current.size() >= std::size_t(maxActiveForBind)) return std::nullopt;

    // Built from active quests, so retiring one frees its map. Stage quests add -1, which matches
    // no map.
    std::set<std::int64_t> taken;
    for (const Quest& q : current) taken.insert(q.mapIndex);
    const QString text = findNote(noteID)->text.toLower();
    const auto& maps = Wakelands::maps();
    std::optional<int> chosen;
    // Words are looked for anywhere in the lowercased text, even inside longer words. The lowest
    // free map with a match wins, not the one with the most matches.
    for (int map = 0; map <= lastBindableMap && !chosen; ++map) {
        if (taken.count(map)) continue;
        for (const QString& word : maps[std::size_t(map)].affinity)
            if (text.contains(word)) {
                chosen = map;
                break;
            }
    }
    for (int map = 0; map <= lastBindableMap && !chosen; ++map)
        if (!taken.count(map)) chosen = map;
    if (!chosen) return std::nullopt;  // not reached: fewer than 13 active quests leave a map free

    Quest q = newQuest(noteID);
    q.mapIndex = *chosen;
    std::vector<Quest> next = quests_;
    next.push_back(q);
    setQuests(std::move(next));
    return q;
}

std::optional<Quest> QuestStore::bindStage(QUuid noteID, int stage) {
    if (!canBind(noteID)) return std::nullopt;
    Quest q = newQuest(noteID);
    // -1 keeps a stage quest off the maps, so questOnMap does not find it and bind does not count
    // a map as taken.
    q.mapIndex = -1;
    q.stageIndex = stage;
    std::vector<Quest> next = quests_;
    next.push_back(q);
    setQuests(std::move(next));
    // Told after the quest is in the list, so that the id the campaign records can be looked up at
    // once.
    if (campaign_) campaign_->bindStageQuest(stage, q.id);
    return q;
}

// --- Retiring and restoring ---

void QuestStore::retire(QUuid id, bool userFolded) {
    // The quest stays in the list with its flags set, and later calls can still find it by id. An
    // unknown id ends here, which is why the lookup below can rely on a result.
    if (!changeQuest(id, [](Quest& q) { q.retired = true; })) return;
    changeQuest(id, [&](Quest& q) { q.userFolded = userFolded; });
    const WallNote* n = findNote(quest(id)->noteID);
    // With the note gone its item ids are unknown, so its time-boxes are left running here; the
    // director's dropWhatIsGone stops them.
    if (!n) return;
    TaskTimers timers = runningTimers_;
    for (const ChecklistItem& item : n->items) timers.erase(item.id);
    setRunningTimers(std::move(timers));
    persistTimers();
}

void QuestStore::noteWasDeleted(QUuid noteID) {
    if (std::optional<Quest> q = questForNote(noteID)) retire(q->id, true);
}

void QuestStore::retireStageQuests() {
    // Ids are gathered first because retire replaces quests_, which would break a loop still
    // walking it.
    std::vector<QUuid> ids;
    for (const Quest& q : quests_)
        if (q.isActive() && q.stageIndex) ids.push_back(q.id);
    for (QUuid id : ids) retire(id, false);
}

void QuestStore::restoreStageQuests(const SavedCampaign& campaign) {
    std::set<QUuid> liveNotes;
    for (const WallNote& n : notes_.notes()) liveNotes.insert(n.id);
    for (const auto& [stage, questID] : campaign.stageQuests) {
        std::optional<Quest> q = quest(questID);
        // A quest comes back only if it still exists, its note is still there and it was not
        // completed.
        if (!q || !liveNotes.count(q->noteID) || q->completedAt) continue;
        changeQuest(questID, [](Quest& x) { x.retired = false; });
        changeQuest(questID, [](Quest& x) { x.userFolded = false; });
    }
}

// --- Deadlines, rewards, progress marks ---

void QuestStore::setDeadline(QUuid id, std::optional<Date> deadline) {
    if (deadline && !std::isfinite(deadline->sinceReference)) return;  // no such instant
    changeQuest(id, [&](Quest& q) {
        // Passing no deadline clears the one set before.
        q.deadline = deadline ? std::optional<Date>(resolveDeadline(*deadline, dates_)) : std::nullopt;
    });
}

void QuestStore::setReward(QUuid id, const std::optional<QString>& reward) {
    changeQuest(id, [&](Quest& q) {
        // An empty reward is stored as none, because the director quotes any reward that is
        // present when the quest ends.
        q.rewardText = reward && !reward->isEmpty() ? reward : std::nullopt;
    });
}

void QuestStore::markCelebrated(QUuid id, std::int64_t done, bool completed) {
    if (!changeQuest(id, [&](Quest& q) { q.lastCelebrated = done; })) return;
    // The first completion time stays, even if the quest is unticked and finished again.
    if (completed && !quest(id)->completedAt) changeQuest(id, [&](Quest& q) { q.completedAt = clock_.now(); });
}

void QuestStore::markOutcomeRecorded(QUuid id) {
    changeQuest(id, [](Quest& q) { q.outcomeRecorded = true; });
}

// --- Latest ticks ---

std::map<QUuid, Date> QuestStore::tickDates() const { return questticks::read(defaults_, ticksKey); }

void QuestStore::recordTick(QUuid id) {
    // The whole dictionary is read, changed and written back, and the other quests keep their
    // times.
    std::map<QUuid, Date> ticks = tickDates();
    ticks[id] = clock_.now();
    questticks::write(defaults_, ticksKey, ticks);
}

// --- Task time-boxes ---

void QuestStore::startTimer(QUuid noteID, QUuid itemID) {
    // Clears a length left over from an earlier run, so setTimerOverride has to be called after
    // startTimer to affect the new one.
    timerOverrides_.erase(itemID);
    TaskTimers timers = runningTimers_;
    if (const WallNote* n = findNote(noteID))
        for (const ChecklistItem& item : n->items)
            if (item.id != itemID) timers.erase(item.id);
    timers[itemID] = clock_.now();
    setRunningTimers(std::move(timers));
    persistTimers();
}

void QuestStore::stopTimer(QUuid itemID) {
    timerOverrides_.erase(itemID);
    TaskTimers timers = runningTimers_;
    timers.erase(itemID);
    setRunningTimers(std::move(timers));
    persistTimers();
}

std::optional<Date> QuestStore::timerRunning(QUuid itemID) const {
    auto it = runningTimers_.find(itemID);
    if (it == runningTimers_.end()) return std::nullopt;
    return it->second;
}

std::vector<QuestStore::ElapsedTimer> QuestStore::elapsedTimers(Date now) const {
    std::vector<ElapsedTimer> out;
    // Walks the notes and not the timer map, which gives the order and leaves out time-boxes whose
    // item is gone. A time-box that has run out is returned again on later calls until it is
    // stopped or restarted.
    for (const WallNote& n : notes_.notes()) {
        for (const ChecklistItem& item : n.items) {
            auto running = runningTimers_.find(item.id);
            if (running == runningTimers_.end()) continue;
            auto extra = timerOverrides_.find(item.id);
            std::optional<std::int64_t> minutes =
                extra != timerOverrides_.end() ? std::optional<std::int64_t>(extra->second) : item.timerMinutes;
            // An item without a length, or with one below a minute, can run but does not run out.
            if (!minutes || *minutes < 1) continue;
            // In double seconds, so no stored length can overflow; a huge one never runs out.
            if (now - running->second >= double(*minutes) * 60.0) out.push_back({n.id, item});
        }
    }
    return out;
}

// --- Journey and deadline geometry ---

QuestStore::Progress QuestStore::progress(const Quest& quest) const {
    const WallNote* n = findNote(quest.noteID);
    if (!n) return {};
    Progress p;
    for (const ChecklistItem& item : n->items) {
        // Empty items are not tasks: four items, one of them empty, with two of the others ticked,
        // give 2 of 3.
        if (item.text.isEmpty()) continue;
        ++p.total;
        if (item.done) ++p.done;
    }
    return p;
}

namespace {

// The quest's own place: its stage (0 to the last campaign stage) or its map (0 to 12). Stored
// indices are clamped, so a damaged one still names a place of the route.
std::int64_t homeScene(const Quest& quest) {
    if (quest.stageIndex)
        return realmScenes::places.lower + std::clamp<std::int64_t>(*quest.stageIndex, 0, realmScenes::lastStage);
    return realmScenes::maps.lower + std::clamp<std::int64_t>(quest.mapIndex, 0, QuestStore::lastBindableMap);
}

// The place `steps` tasks on from the quest's own place; the route wraps after its last place.
// A task index below 0 counts as the first task.
int routeScene(const Quest& quest, std::int64_t steps) {
    const std::vector<int>& route = WizardRealm::journeyRoute();
    const std::int64_t n = std::int64_t(route.size());
    const std::int64_t home = homeScene(quest);
    auto found = std::find(route.begin(), route.end(), home);
    // A home that is not on the route counts as its first place.
    const std::int64_t start = found == route.end() ? 0 : std::int64_t(found - route.begin());
    // The steps are reduced before the start is added, so a huge task index cannot overflow. On a
    // route of 20 places, 5 steps from index 18 lead to index 3.
    const std::int64_t index = (start + std::max<std::int64_t>(steps, 0) % n) % n;
    return route[std::size_t(index)];
}

}  // namespace

QuestStore::JourneyPos QuestStore::journey(const Quest& quest) const {
    const Progress p = progress(quest);
    JourneyPos pos;
    // At least 1, so that a note without tasks still has a current task 0 and stands at its home
    // place.
    pos.total = std::max(p.total, 1);
    pos.done = p.done;
    // Counts ticks, not which tasks have them: with 2 of 5 done it is 2, the third task, and with
    // 5 of 5 it stays at 4.
    pos.current = std::min(pos.total - 1, p.done);
    pos.scene = routeScene(quest, pos.current);
    return pos;
}

int QuestStore::journeyScene(const Quest& quest, std::int64_t taskIndex) const { return routeScene(quest, taskIndex); }

std::vector<double> QuestStore::waypointParams(std::int64_t taskCount) {
    if (taskCount < 1) return {};
    if (taskCount == 1) return {1.0};
    const std::int64_t m = std::min<std::int64_t>(taskCount, 15);
    std::vector<double> out;
    // Five tasks give 0, 0.25, 0.5, 0.75 and 1. Dividing by m - 1 is possible because a single
    // task was handled above.
    for (std::int64_t k = 0; k < m; ++k) out.push_back(double(k) / double(m - 1));
    return out;
}

double QuestStore::progressParam(std::int64_t done, std::int64_t total) {
    if (total < 1 || done < 1) return 0.0;
    // The traveller stands at the waypoint of the last task done: 1 of 5 gives 0, 3 of 5 gives
    // 0.5, 5 of 5 gives 1. Longer lists use the plain share instead, so 10 of 20 gives 0.5.
    if (total <= 15) return waypointParams(total)[std::size_t(std::min(done, total) - 1)];
    return std::min(double(done) / double(total), 1.0);
}

double QuestStore::rawDragonStage(const Quest& quest, Date now) const {
    if (!quest.deadline || quest.completedAt) return 0;
    const Progress p = progress(quest);
    if (p.total >= 1 && p.done == p.total) return 0;
    const Date deadline = *quest.deadline;
    if (!(now < deadline)) {
        std::map<QUuid, Date> ticks = tickDates();
        auto tick = ticks.find(quest.id);
        if (tick == ticks.end()) return 3.0;
        // An overdue quest has the dragon at 3, but a tick within the last 86400 seconds brings it
        // down to 1.
        return now - tick->second < tickGraceSeconds ? 1.0 : 3.0;
    }
    const double span = deadline - quest.createdAt;
    // A deadline not later than the quest's creation leaves no span to divide by.
    if (!(span > 0)) return 3.0;
    // r is the share of the time used up. At 0.25 the result is 0.495, at 0.675 it is 1.5, and at
    // 0.925 it is 2.495. The factor 0.99 keeps the first part below 1 and the last below 3, which
    // is left for a passed deadline.
    const double r = (now - quest.createdAt) / span;
    if (r < 0.5) return 2 * r * 0.99;
    if (r < 0.85) return 1 + (r - 0.5) / 0.35;
    return 2 + std::min((r - 0.85) / 0.15, 1.0) * 0.99;
}

double QuestStore::dragonStage(const Quest& quest, Date now) const {
    const double raw = rawDragonStage(quest, now);
    // On a rest day 2.4 becomes 1, while 0.6 stays as it is.
    if (raw > 1.0 && restDays_.isRestDay(now)) return 1.0;
    return raw;
}

// --- The note views' interface ---

std::vector<ActiveQuestNote> QuestStore::activeQuests() const {
    std::vector<ActiveQuestNote> out;
    for (const Quest& q : quests_) {
        if (!q.isActive()) continue;
        ActiveQuestNote a;
        a.noteID = q.noteID;
        // Stored indices go through toSceneOffset, so a damaged one cannot overflow the int fields
        // of the views. A quest without a stage leaves stageIndex unset.
        a.mapIndex = toSceneOffset(q.mapIndex);
        if (q.stageIndex) a.stageIndex = toSceneOffset(*q.stageIndex);
        out.push_back(a);
    }
    return out;
}

}  // namespace nb
