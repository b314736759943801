/*
 * Keeps one optional running campaign beside a list of archived ones, and gives out both only as
 * const references, so outside code changes them through the methods here. Other parts reach it
 * through narrow interfaces: MannaStore reports what it pays through MannaCredit, and stage quests
 * are bound and looked up through CampaignStageLink. In-place edits of the running campaign can
 * share one helper, which ends in setCurrent.
 */
#pragma once
// The running campaign, the campaigns put away, the side quest and the campaign gate.

#include <QObject>

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Notifications.h"
#include "realm/Campaign.h"
#include "realm/RealmServices.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nb {

class CampaignStore : public QObject, public CampaignStageLink, public MannaCredit {
    Q_OBJECT
public:
    struct GateStatus {
        std::int64_t earned = 0;
        std::int64_t threshold = 0;
        bool passes = false;
        bool operator==(const GateStatus&) const = default;
    };

    static inline const QString campaignKey = QStringLiteral("nimbrelune_campaign");
    static inline const QString archiveKey = QStringLiteral("nimbrelune_campaign_archive");
    static inline const QString thresholdKey = QStringLiteral("nimbrelune_threshold_pct");
    static constexpr std::size_t maxArchived = 20;

    CampaignStore(Defaults& defaults, const Clock& clock, NotificationHub& hub, CampaignDayCount& days,
                  CampaignQuestLink* quests = nullptr);

    // The pointer is kept but not owned and may be null, so its target must outlive its use or be
    // replaced here first.
    void setQuests(CampaignQuestLink* quests) { quests_ = quests; }

    const std::optional<SavedCampaign>& current() const { return current_; }
    const std::vector<SavedCampaign>& archived() const { return archived_; }

    SavedCampaign startCampaign(std::int64_t characterID, std::int64_t number, const QString& goals12mo,
                                const QString& goals5yr, const QString& wish);
    void enterStage(int stage);
    std::optional<GateStatus> gateStatus(Date now, int minDays) const;
    void setCheckpoint(int stage, double waypointT);
    void setCurrentTask(const std::optional<QUuid>& id, const QString& text);
    void beginSideQuest(QUuid noteID, std::int64_t mapIndex);
    std::optional<CampaignCheckpoint> endSideQuest();
    void resumeArchived(QUuid id);
    void bindStageQuest(int stage, QUuid questID) override;
    // MannaStore calls this after booking an amount, with what was really paid: with 90 already
    // paid today, an award of 25 arrives as 10, while a weekly bonus arrives as 300.
    void recordMannaEarned(std::int64_t amount) override;
    void completeCampaign(const QString& summary);
    void replaceState(std::optional<SavedCampaign> current, std::vector<SavedCampaign> archived);

    std::optional<QUuid> stageQuestID(int stage) const override;

    // The gate percent chosen in the settings, as a stage takes it: 0.67 when unset.
    double thresholdSnapshot() const;
    // Stores the gate percent as the settings' slider gives it; the next stage takes it.
    void setThreshold(double pct);

signals:
    void currentChanged();
    void archivedChanged();

private:
    void setCurrent(std::optional<SavedCampaign> campaign);
    void setArchived(std::vector<SavedCampaign> archived);
    // Changes the running campaign in place and saves it; nothing without one.
    template <class F>
    void changeCurrent(F change) {
        if (!current_) return;
        // The change works on a copy, so current_ keeps its old value until setCurrent takes the
        // finished one. A change that itself called another setter would have that result
        // overwritten by this copy.
        SavedCampaign next = *current_;
        change(next);
        setCurrent(std::move(next));
    }
    void save();
    void writeArchive();

    Defaults& defaults_;
    const Clock& clock_;
    NotificationHub& hub_;
    CampaignDayCount& days_;
    CampaignQuestLink* quests_;
    std::optional<SavedCampaign> current_;
    std::vector<SavedCampaign> archived_;
    bool loading_ = false;
};

}  // namespace nb
