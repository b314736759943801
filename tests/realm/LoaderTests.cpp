// The quarantining record loader, on the quest list.

#include "RealmFakes.h"
#include "platform/StoredRecord.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/Quest.h"
#include "realm/QuestStore.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

// A value that fails to decode is copied from the first key to the second, which is the same name
// with "_corrupt" added.
const QString key = QStringLiteral("nimbrelune_quests");
const QString corrupt = QStringLiteral("nimbrelune_quests_corrupt");

// The result is empty both for a missing record and for one that fails to decode, so the tests
// also look at the corrupt key to tell the two apart.
std::optional<std::vector<Quest>> load(Defaults& d) { return stored::loadOrQuarantine<std::vector<Quest>>(d, key); }

TEST(Loader, AbsentValueGivesNothingAndWritesNothing) {
    auto d = Defaults::inMemory();
    test::DefaultsWrites writes(*d);
    EXPECT_FALSE(load(*d));
    EXPECT_FALSE(d->contains(corrupt));
    EXPECT_EQ(writes.count(), 0);
}

TEST(Loader, ValueOfAnotherKindCountsAsAbsent) {
    for (DefaultsValue v : {DefaultsValue(QStringLiteral("[]")), DefaultsValue(3), DefaultsValue(1.5)}) {
        auto d = Defaults::inMemory();
        d->set(key, v);
        // Attached after the set above, so a count of 0 speaks for the load alone.
        test::DefaultsWrites writes(*d);
        EXPECT_FALSE(load(*d));
        EXPECT_FALSE(d->contains(corrupt));
        EXPECT_EQ(writes.count(), 0);
    }
}

TEST(Loader, UndecodableBytesAreCopiedAsTheyAre) {
    // The last case shows that an array decodes as a whole or not at all: its second element has a
    // noteID, but the first lacks one, so load() gives nothing and the full bytes are copied.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("not json"),
        QByteArray(R"({"noteID":"6B29FC40-CA47-1067-B31D-00DD010662DA"})"),  // an object where an array belongs
        QByteArray(R"([{"mapIndex":2},{"noteID":"6B29FC40-CA47-1067-B31D-00DD010662DA"}])"),  // first lacks noteID
    };
    for (const QByteArray& bytes : cases) {
        auto d = Defaults::inMemory();
        d->set(key, bytes);
        EXPECT_FALSE(load(*d)) << bytes.constData();
        EXPECT_EQ(d->data(corrupt), bytes) << bytes.constData();
        EXPECT_EQ(d->data(key), bytes) << "the record key keeps its bytes";
    }
}

TEST(Loader, SecondFailingStartKeepsOnlyTheLatestCopy) {
    auto d = Defaults::inMemory();
    d->set(key, QByteArray("{first"));
    load(*d);
    // There is one fixed key for copies, so this second failure overwrites the bytes kept from the
    // first.
    d->set(key, QByteArray("{second"));
    load(*d);
    EXPECT_EQ(d->data(corrupt), QByteArray("{second"));
}

TEST(Loader, EmptyArrayDecodesAndQuarantinesNothing) {
    auto d = Defaults::inMemory();
    d->set(key, QByteArray("[]"));
    auto quests = load(*d);
    // A decoded empty list is a filled optional holding no quests, unlike the empty optional that
    // a failed load gives, so the two checks are separate.
    ASSERT_TRUE(quests);
    EXPECT_TRUE(quests->empty());
    EXPECT_FALSE(d->contains(corrupt));
}

// Each realm store, opened over a value it cannot take, keeps that value aside before its first
// save replaces the key, whatever the value's kind.
TEST(Loader, EveryRealmStoreSetsAsideAValueOfAnotherKindBeforeItsFirstSave) {
    // Pairs a storage key with the shortest call that opens its store and makes it save under that
    // key.
    struct Case {
        QString key;
        std::function<void(Defaults&)> openAndSave;
    };
    const DateContext dates = test::utcDates();
    FixedClock clock{Date{700000000}};
    NotificationHub hub;
    test::FakeNotes notes;
    test::FakeRestDays rest;
    test::FakeDays days;
    test::FakeQuestLink questLink;
    test::FakeCampaignLink campaignLink;
    auto manna = [&](Defaults& d) { return MannaStore(d, dates, hub); };
    auto quests = [&](Defaults& d) { return std::make_unique<QuestStore>(d, clock, dates, hub, notes, rest, &campaignLink); };
    auto startCampaign = [&](Defaults& d) {
        CampaignStore(d, clock, hub, days, &questLink).startCampaign(1, 1, QString(), QString(), QString());
    };
    // Both quest rows use the same bind() call, which therefore has to save the timers key as well
    // as the quests key. Each store is a temporary that is gone when its statement ends, before
    // the checks run.
    const Case cases[] = {
        {MannaStore::ledgerKey, [&](Defaults& d) { manna(d).replaceLedger({}); }},
        {MannaStore::restKey, [&](Defaults& d) { manna(d).setRest({}); }},
        {QuestStore::questsKey, [&](Defaults& d) { quests(d)->bind(notes.add(QStringLiteral("list"), {QStringLiteral("a")}).id); }},
        {QuestStore::timersKey, [&](Defaults& d) { quests(d)->bind(notes.add(QStringLiteral("list"), {QStringLiteral("a")}).id); }},
        {CampaignStore::campaignKey, startCampaign},
        {CampaignStore::archiveKey, [&](Defaults& d) {
             startCampaign(d);
             startCampaign(d);  // the second start archives the first
         }},
    };
    for (const Case& c : cases) {
        for (const DefaultsValue& stored : {DefaultsValue(QStringLiteral("[]")), DefaultsValue(3)}) {
            auto d = Defaults::inMemory();
            d->set(c.key, stored);
            c.openAndSave(*d);
            // Without this check, a store that copied the value but did not save would pass, and
            // the order of copy and save would go untested.
            EXPECT_NE(d->value(c.key), stored) << c.key.toStdString() << ": the store saved the key";
            EXPECT_EQ(d->value(c.key + "_corrupt"), stored) << c.key.toStdString();
        }
    }
}

}  // namespace
}  // namespace nb
