/*
 * Turns the campaign records into JSON objects and back, key by key. A campaign holds its
 * checkpoint and perhaps a side quest, which holds a checkpoint of its own, so both use the
 * checkpoint's pair of methods. The names in each pair must match, or a value written under one
 * key is not found when it is read back.
 */
#include "realm/Campaign.h"

#include "realm/Quest.h"

namespace nb {

// An empty object decodes to the start of the road: stage 0, waypoint 0 and no task.
CampaignCheckpoint CampaignCheckpoint::fromJson(const json::Json& j) {
    json::expectObject(j);
    CampaignCheckpoint c;
    c.stageIndex = json::field<int>(j, "stageIndex", 0);
    c.waypointT = json::field<double>(j, "waypointT", 0.0);
    c.taskID = json::optionalField<QUuid>(j, "taskID");
    c.taskText = json::field<QString>(j, "taskText", QString());
    return c;
}

json::Json CampaignCheckpoint::toJson() const {
    json::Json j = json::Json::object();
    j["stageIndex"] = stageIndex;
    j["waypointT"] = waypointT;
    json::putOptional(j, "taskID", taskID);
    j["taskText"] = json::fromString(taskText);
    return j;
}

SideQuestRun SideQuestRun::fromJson(const json::Json& j) {
    json::expectObject(j);
    SideQuestRun s;
    s.noteID = json::required<QUuid>(j, "noteID");
    s.mapIndex = json::required<std::int64_t>(j, "mapIndex");
    // The key must be there, but the checkpoint under it has defaults for its own keys, so a
    // partial one still decodes.
    s.returnCheckpoint = json::required<CampaignCheckpoint>(j, "returnCheckpoint");
    return s;
}

json::Json SideQuestRun::toJson() const {
    return {{"noteID", json::fromUuid(noteID)},
            {"mapIndex", mapIndex},
            {"returnCheckpoint", returnCheckpoint.toJson()}};
}

SavedCampaign SavedCampaign::fromJson(const json::Json& j) {
    json::expectObject(j);
    SavedCampaign c;
    // A record without an id gets a new one at each decode, so decoding the same JSON twice gives
    // two campaigns that compare unequal.
    c.id = json::field<QUuid>(j, "id", json::newUuid());
    c.characterID = json::field<std::int64_t>(j, "characterID", 0);
    c.campaignNumber = json::field<std::int64_t>(j, "campaignNumber", 1);
    c.goals12mo = json::field<QString>(j, "goals12mo", QString());
    c.goals5yr = json::field<QString>(j, "goals5yr", QString());
    c.wishText = json::field<QString>(j, "wishText", QString());
    c.stageQuests = json::field<std::map<int, QUuid>>(j, "stageQuests", {});
    c.checkpoint = json::field<CampaignCheckpoint>(j, "checkpoint", CampaignCheckpoint());
    // Taken as stored, with no limit applied: the range of 0.05 to 1 is set by
    // CampaignStore::thresholdSnapshot, and gateStatus copes with values outside it.
    c.stageThresholdPct = json::field<double>(j, "stageThresholdPct", defaultThresholdPct);
    c.mannaEarned = json::field<std::int64_t>(j, "mannaEarned", 0);
    // The time comes from the decode scope, which CampaignStore opens with its own clock before it
    // reads its records.
    c.startedAt = json::field<Date>(j, "startedAt", DecodeClockScope::now());
    c.completedAt = json::optionalField<Date>(j, "completedAt");
    c.sideQuest = json::optionalField<SideQuestRun>(j, "sideQuest");
    c.summary = json::optionalField<QString>(j, "summary");
    return c;
}

json::Json SavedCampaign::toJson() const {
    json::Json j = json::Json::object();
    j["id"] = json::fromUuid(id);
    j["characterID"] = characterID;
    j["campaignNumber"] = campaignNumber;
    j["goals12mo"] = json::fromString(goals12mo);
    j["goals5yr"] = json::fromString(goals5yr);
    j["wishText"] = json::fromString(wishText);
    j["stageQuests"] = json::encode(stageQuests);
    j["checkpoint"] = checkpoint.toJson();
    j["stageThresholdPct"] = stageThresholdPct;
    j["mannaEarned"] = mannaEarned;
    j["startedAt"] = json::fromDate(startedAt);
    json::putOptional(j, "completedAt", completedAt);
    json::putOptional(j, "sideQuest", sideQuest);
    json::putOptional(j, "summary", summary);
    return j;
}

}  // namespace nb
