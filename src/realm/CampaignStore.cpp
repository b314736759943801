/*
 * Holds the running campaign and the archive of earlier ones, and mirrors both in the defaults
 * store. A change to the running campaign is written, posted to the hub and then signalled; a
 * change to the archive is written and signalled without a hub post. Starting or resuming a
 * campaign first moves the running one into the archive and retires the stage quests. The quest
 * link may be null, so it is tested before use.
 */
#include "realm/CampaignStore.h"

#include "platform/StoredRecord.h"
#include "scenes/catalogue/SceneNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nb {

CampaignStore::CampaignStore(Defaults& defaults, const Clock& clock, NotificationHub& hub, CampaignDayCount& days,
                             CampaignQuestLink* quests)
    : defaults_(defaults), clock_(clock), hub_(hub), days_(days), quests_(quests) {
    loading_ = true;
    // Must be open before the reads below: a campaign stored without "startedAt" takes its time
    // from this scope.
    DecodeClockScope decodeAt(clock_);
    current_ = stored::record<SavedCampaign>(defaults_, campaignKey);
    archived_ = stored::record<std::vector<SavedCampaign>>(defaults_, archiveKey)
                    .value_or(std::vector<SavedCampaign>{});
    loading_ = false;
}

void CampaignStore::setCurrent(std::optional<SavedCampaign> campaign) {
    current_ = std::move(campaign);
    save();
    emit currentChanged();
}

void CampaignStore::setArchived(std::vector<SavedCampaign> archived) {
    archived_ = std::move(archived);
    writeArchive();
    emit archivedChanged();
}

void CampaignStore::save() {
    if (loading_) return;
    if (current_) defaults_.set(campaignKey, json::dump(current_->toJson()));
    else defaults_.remove(campaignKey);
    hub_.post(notify::campaignChanged);
}

void CampaignStore::writeArchive() {
    if (loading_) return;
    defaults_.set(archiveKey, json::dump(json::encode(archived_)));
}

void CampaignStore::setThreshold(double pct) { defaults_.set(thresholdKey, pct); }

double CampaignStore::thresholdSnapshot() const {
    const double v = stored::number(defaults_, thresholdKey).value_or(0);
    // Zero stands for both "never set" and a stored 0, and gives the default 0.67. Other values
    // are clamped: 0.03 becomes 0.05 and 1.5 becomes 1.
    if (v == 0) return SavedCampaign::defaultThresholdPct;
    if (v <= 0.05) return 0.05;
    if (v > 1.0) return 1.0;
    return v;
}

SavedCampaign CampaignStore::startCampaign(std::int64_t characterID, std::int64_t number, const QString& goals12mo,
                                           const QString& goals5yr, const QString& wish) {
    if (current_) {
        std::vector<SavedCampaign> archive = archived_;
        archive.push_back(*current_);
        // New entries go to the back, so trimming from the front drops those archived longest ago.
        if (archive.size() > maxArchived) archive.erase(archive.begin(), archive.end() - maxArchived);
        setArchived(std::move(archive));
        if (quests_) quests_->retireStageQuests();
    }
    SavedCampaign campaign;
    campaign.id = json::newUuid();
    campaign.characterID = characterID;
    campaign.campaignNumber = number;
    campaign.goals12mo = goals12mo;
    campaign.goals5yr = goals5yr;
    campaign.wishText = wish;
    // A copy, so a later setThreshold leaves the running stage's gate alone until enterStage takes
    // a new snapshot.
    campaign.stageThresholdPct = thresholdSnapshot();
    campaign.startedAt = clock_.now();
    setCurrent(campaign);
    return campaign;
}

void CampaignStore::enterStage(int stage) {
    if (stage > realmScenes::lastStage) return;
    changeCurrent([&](SavedCampaign& c) {
        c.checkpoint = CampaignCheckpoint{};
        c.checkpoint.stageIndex = stage;
        c.stageThresholdPct = thresholdSnapshot();
    });
}

std::optional<CampaignStore::GateStatus> CampaignStore::gateStatus(Date now, int minDays) const {
    if (!current_) return std::nullopt;
    const int w = days_.workingDays(current_->startedAt, now);
    const int s = days_.seenDays(current_->startedAt, now);
    int days;
    // Days seen count only up to the working days: 5 seen of 10 working gives 5, and at 0.67 a
    // threshold of 335. With fewer than 2 seen but several working days, the absence is not
    // charged and one day counts, or minDays if that is more.
    if (s >= 2) days = std::max(std::min(s, w), minDays);
    else if (w >= 2) days = std::max(minDays, 1);
    else days = std::max(w, minDays);
    // Rounded half away from zero; a stored percent of any size stays within the integer range.
    const double raw = std::round(current_->stageThresholdPct * 100.0 * double(days));
    std::int64_t threshold = 0;
    // NaN compares false with both bounds and would reach the cast, which is undefined for it as
    // for values out of range.
    if (std::isnan(raw)) threshold = 0;
    else if (raw >= 9.2e18) threshold = std::numeric_limits<std::int64_t>::max();
    else if (raw <= -9.2e18) threshold = std::numeric_limits<std::int64_t>::min();
    else threshold = std::int64_t(raw);
    return GateStatus{current_->mannaEarned, threshold, current_->mannaEarned >= threshold};
}

void CampaignStore::setCheckpoint(int stage, double waypointT) {
    if (!std::isfinite(waypointT)) return;  // a place that cannot be stored
    changeCurrent([&](SavedCampaign& c) {
        c.checkpoint.stageIndex = stage;
        c.checkpoint.waypointT = waypointT;
    });
}

void CampaignStore::setCurrentTask(const std::optional<QUuid>& id, const QString& text) {
    if (!current_ || current_->checkpoint.taskID == id) return;
    changeCurrent([&](SavedCampaign& c) {
        c.checkpoint.taskID = id;
        c.checkpoint.taskText = text;
    });
}

void CampaignStore::beginSideQuest(QUuid noteID, std::int64_t mapIndex) {
    // A second side quest is ignored while one runs, which keeps the first one's return
    // checkpoint.
    if (!current_ || current_->sideQuest) return;
    changeCurrent([&](SavedCampaign& c) { c.sideQuest = SideQuestRun{noteID, mapIndex, c.checkpoint}; });
}

std::optional<CampaignCheckpoint> CampaignStore::endSideQuest() {
    if (!current_ || !current_->sideQuest) return std::nullopt;
    SavedCampaign next = *current_;
    const SideQuestRun run = *next.sideQuest;
    next.sideQuest.reset();
    // Never leads back to an earlier stage: a quest begun in stage 3 and ended in stage 4 leaves
    // the traveller in stage 4. Within the same stage the saved place and task return.
    if (run.returnCheckpoint.stageIndex >= next.checkpoint.stageIndex) next.checkpoint = run.returnCheckpoint;
    const CampaignCheckpoint result = next.checkpoint;
    setCurrent(std::move(next));
    return result;
}

void CampaignStore::resumeArchived(QUuid id) {
    auto found = std::find_if(archived_.begin(), archived_.end(), [&](const SavedCampaign& c) { return c.id == id; });
    if (found == archived_.end()) return;
    // Copied out first, because setArchived replaces the vector that the iterator points into.
    const SavedCampaign resumed = *found;
    std::vector<SavedCampaign> archive = archived_;
    archive.erase(archive.begin() + (found - archived_.begin()));
    setArchived(archive);
    if (current_) {
        archive.push_back(*current_);
        setArchived(std::move(archive));
        if (quests_) quests_->retireStageQuests();
    }
    setCurrent(resumed);
    if (quests_) quests_->restoreStageQuests(resumed);
    // Checked after the stage quests are restored: a side quest whose quest is absent, completed
    // or retired is ended, as is any side quest when there is no quest link.
    if (current_ && current_->sideQuest) {
        std::optional<Quest> side = quests_ ? quests_->activeQuest(current_->sideQuest->noteID) : std::nullopt;
        if (!side || side->completedAt || side->retired) endSideQuest();
    }
}

void CampaignStore::bindStageQuest(int stage, QUuid questID) {
    changeCurrent([&](SavedCampaign& c) { c.stageQuests[stage] = questID; });
}

std::optional<QUuid> CampaignStore::stageQuestID(int stage) const {
    if (!current_) return std::nullopt;
    auto it = current_->stageQuests.find(stage);
    if (it == current_->stageQuests.end()) return std::nullopt;
    return it->second;
}

void CampaignStore::recordMannaEarned(std::int64_t amount) {
    if (!current_ || current_->completedAt) return;
    changeCurrent([&](SavedCampaign& c) {
        std::int64_t sum;
        // Sticks at the limit on the side of the amount's sign, as signed overflow is undefined.
        if (__builtin_add_overflow(c.mannaEarned, amount, &sum))
            sum = amount > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
        c.mannaEarned = sum;
    });
}

// The campaign stays the current one, but recordMannaEarned ignores it once completedAt is set.
void CampaignStore::completeCampaign(const QString& summary) {
    changeCurrent([&](SavedCampaign& c) {
        c.completedAt = clock_.now();
        c.summary = summary;
    });
}

void CampaignStore::replaceState(std::optional<SavedCampaign> current, std::vector<SavedCampaign> archived) {
    // Each half is stored and signalled by itself, so a listener to currentChanged still sees the
    // old archive.
    setCurrent(std::move(current));
    setArchived(std::move(archived));
}

}  // namespace nb
