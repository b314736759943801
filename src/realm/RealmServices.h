#pragma once
// The narrow interfaces through which the realm's stores reach one another. The quest store,
// the campaign store and the manna store call each other; each holds only the interface it
// needs, so each can be tested alone against a fake of the others.

#include "notes/NoteRecords.h"
#include "notes/NoteStore.h"
#include "platform/Clock.h"
#include "realm/Campaign.h"
#include "realm/Quest.h"

#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace nb {

// What the quest store reads of the notes store: the notes pinned on the wallpaper, in the
// user's order. The quest store never changes them.
class QuestNoteSource {
public:
    virtual ~QuestNoteSource() = default;
    virtual const std::vector<WallNote>& notes() const = 0;
};

// What the quest store asks of the running campaign.
class CampaignStageLink {
public:
    virtual ~CampaignStageLink() = default;
    // The quest id the running campaign records for a stage; nothing without a campaign.
    virtual std::optional<QUuid> stageQuestID(int stage) const = 0;
    // Records the quest of a stage in the running campaign; nothing without a campaign.
    virtual void bindStageQuest(int stage, QUuid questID) = 0;
};

// What the campaign store asks of the quest store.
class CampaignQuestLink {
public:
    virtual ~CampaignQuestLink() = default;
    virtual void retireStageQuests() = 0;
    virtual void restoreStageQuests(const SavedCampaign& campaign) = 0;
    // The first active quest bound to the note, or nothing.
    virtual std::optional<Quest> activeQuest(QUuid noteID) const = 0;
};

// What the manna ledger tells the campaign store: every amount it pays.
class MannaCredit {
public:
    virtual ~MannaCredit() = default;
    virtual void recordMannaEarned(std::int64_t amount) = 0;
};

// What the campaign store asks of the manna ledger: the days counted by the campaign gate.
class CampaignDayCount {
public:
    virtual ~CampaignDayCount() = default;
    virtual int workingDays(Date from, Date to) const = 0;
    virtual int seenDays(Date from, Date to) const = 0;
};

// What the quest store asks of the manna ledger: whether a day is one of the user's rest days.
class RestDayCheck {
public:
    virtual ~RestDayCheck() = default;
    virtual bool isRestDay(Date date) const = 0;
};

}  // namespace nb
