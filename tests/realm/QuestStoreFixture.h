#pragma once
// A quest store on in-memory defaults, a fixed clock, fake notes, rest days and campaign.

#include "RealmFakes.h"
#include "realm/QuestStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace nb::test {

class QuestStoreTest : public ::testing::Test, public ServiceRig {
protected:
    QuestStoreTest() : ServiceRig(utcDates(), DateParts{2024, 3, 4, 9}) {}  // a Monday

    HubRecorder posts{hub, notify::questsChanged};
    FakeNotes notes;
    FakeRestDays rest;
    FakeCampaignLink campaign;
    std::unique_ptr<QuestStore> store = make();

    std::unique_ptr<QuestStore> make() {
        return std::make_unique<QuestStore>(*defaults, clock, dates, hub, notes, rest, &campaign);
    }
    // Binds a new note with the title and items; the quest must bind.
    Quest bindNew(const QString& title = QStringLiteral("list"), const QStringList& items = {QStringLiteral("task")}) {
        const QUuid id = notes.add(title, items).id;
        std::optional<Quest> q = store->bind(id);
        EXPECT_TRUE(q);
        return q.value_or(Quest{});
    }
    int questsPosted() const { return int(posts.names().size()); }
};

}  // namespace nb::test
