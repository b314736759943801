#pragma once
// The records of a twelve-stage campaign: where the traveller stands, a side quest taken
// from the campaign road, and the campaign itself.

#include "platform/Clock.h"
#include "platform/Json.h"

#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>

namespace nb {

struct CampaignCheckpoint {
    int stageIndex = 0;
    double waypointT = 0;
    std::optional<QUuid> taskID;
    QString taskText;

    bool operator==(const CampaignCheckpoint&) const = default;
    static CampaignCheckpoint fromJson(const json::Json& j);
    json::Json toJson() const;
};

// All three keys are required when decoding.
struct SideQuestRun {
    QUuid noteID;
    std::int64_t mapIndex = 0;
    CampaignCheckpoint returnCheckpoint;

    bool operator==(const SideQuestRun&) const = default;
    static SideQuestRun fromJson(const json::Json& j);
    json::Json toJson() const;
};

struct SavedCampaign {
    static constexpr double defaultThresholdPct = 0.67;

    QUuid id;
    std::int64_t characterID = 0;
    std::int64_t campaignNumber = 1;
    QString goals12mo;
    QString goals5yr;
    QString wishText;
    std::map<int, QUuid> stageQuests;  // stage index to quest id
    CampaignCheckpoint checkpoint;
    double stageThresholdPct = defaultThresholdPct;
    std::int64_t mannaEarned = 0;
    Date startedAt;
    std::optional<Date> completedAt;
    std::optional<SideQuestRun> sideQuest;
    std::optional<QString> summary;

    bool operator==(const SavedCampaign&) const = default;
    // Tolerant: a missing key takes its default (a missing "startedAt" the time of decoding).
    static SavedCampaign fromJson(const json::Json& j);
    json::Json toJson() const;
};

}  // namespace nb
