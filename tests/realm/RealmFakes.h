/*
 * Stands in for the services around the realm stores with plain public fields that a test sets or
 * inspects directly. Notes, rest days, day counts and the campaign's stage links answer from those
 * fields, while the quest link and the credit sink also record the calls they receive. Stores hold
 * these objects by reference or pointer, so a change made in a test is seen at the store's next
 * call. The two date helpers build a fixed calendar and instants in it.
 */
#pragma once
// Fakes of the realm stores' neighbours, and a note builder.

#include "notes/NoteRecords.h"
#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/Notifications.h"
#include "realm/RealmServices.h"
#include "support/ServiceRig.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace nb::test {

class FakeNotes : public QuestNoteSource {
public:
    std::vector<WallNote> list;
    const std::vector<WallNote>& notes() const override { return list; }

    // A checklist note with the given title and item texts; items named with a leading "x "
    // are done (the marker is dropped).
    WallNote& add(const QString& title, const QStringList& items = {}) {
        WallNote n;
        n.text = title;
        n.isChecklist = true;
        for (const QString& t : items) {
            // "x a" becomes a done item with the text "a", because mid(2) drops the x and the
            // space.
            const bool done = t.startsWith(QStringLiteral("x "));
            n.items.emplace_back(done ? t.mid(2) : t, done);
        }
        list.push_back(n);
        // Points into the vector, so a later add may invalidate it. Keep the id rather than the
        // reference when more notes follow.
        return list.back();
    }
    // Returns null for an unknown id. Like add, it gives a pointer into the list that lasts only
    // until the list changes.
    WallNote* find(const QUuid& id) {
        auto it = std::find_if(list.begin(), list.end(), [&](const WallNote& n) { return n.id == id; });
        return it == list.end() ? nullptr : &*it;
    }
};

class FakeRestDays : public RestDayCheck {
public:
    bool rest = false;
    bool isRestDay(Date) const override { return rest; }
};

class FakeCampaignLink : public CampaignStageLink {
public:
    bool running = true;
    std::map<int, QUuid> stageQuests;
    std::optional<QUuid> stageQuestID(int stage) const override {
        // Stopping the campaign hides the stage ids without erasing them, so setting running back
        // to true brings the same links back.
        if (!running) return std::nullopt;
        auto it = stageQuests.find(stage);
        return it == stageQuests.end() ? std::nullopt : std::optional<QUuid>(it->second);
    }
    void bindStageQuest(int stage, QUuid questID) override {
        // A later bind for the same stage replaces the earlier id; with no campaign running the
        // call is ignored.
        if (running) stageQuests[stage] = questID;
    }
};

class FakeQuestLink : public CampaignQuestLink {
public:
    int retireCalls = 0;
    std::vector<SavedCampaign> restored;
    std::map<QUuid, Quest> activeByNote;
    void retireStageQuests() override { ++retireCalls; }
    // Keeps a copy of the campaign passed in, so a test can inspect it after the caller's own has
    // changed.
    void restoreStageQuests(const SavedCampaign& campaign) override { restored.push_back(campaign); }
    std::optional<Quest> activeQuest(QUuid noteID) const override {
        auto it = activeByNote.find(noteID);
        return it == activeByNote.end() ? std::nullopt : std::optional<Quest>(it->second);
    }
};

class FakeDays : public CampaignDayCount {
public:
    int working = 0;
    int seen = 0;
    // Both counts ignore the dates passed in, so a test sets the answer and not the calendar.
    int workingDays(Date, Date) const override { return working; }
    int seenDays(Date, Date) const override { return seen; }
};

class FakeCredit : public MannaCredit {
public:
    std::vector<std::int64_t> credits;
    void recordMannaEarned(std::int64_t amount) override { credits.push_back(amount); }
    std::int64_t total() const {
        std::int64_t t = 0;
        for (auto c : credits) t += c;
        return t;
    }
};

// A UTC calendar whose weeks start on Monday, so tests know their week keys.
inline DateContext utcDates() { return DateContext(QStringLiteral("UTC"), QStringLiteral("en_US"), 2); }

// The fields are read in the zone of the given context, so equal arguments can mean different
// instants. Leaving out the time gives noon, which keeps clear of the midnight that quest
// deadlines treat as no time.
inline Date at(const DateContext& dates, int y, int m, int d, int hh = 12, int mm = 0, int ss = 0) {
    DateParts p;
    p.year = y, p.month = m, p.day = d, p.hour = hh, p.minute = mm, p.second = ss;
    return dates.date(p);
}

}  // namespace nb::test
