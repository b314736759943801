// The quarantining record loader, on the quest list.

#include "platform/StoredRecord.h"
#include "realm/MannaStore.h"
#include "realm/Quest.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

const QString key = QStringLiteral("nimbrelune_quests");
const QString corrupt = QStringLiteral("nimbrelune_quests_corrupt");

std::optional<std::vector<Quest>> load(Defaults& d) { return stored::loadOrQuarantine<std::vector<Quest>>(d, key); }

TEST(Loader, AbsentValueGivesNothingAndWritesNothing) {
    auto d = Defaults::inMemory();
    EXPECT_FALSE(load(*d));
    EXPECT_FALSE(d->contains(corrupt));
    EXPECT_EQ(d->writeCount(), 0);
}

TEST(Loader, ValueOfAnotherKindCountsAsAbsent) {
    for (DefaultsValue v : {DefaultsValue(QStringLiteral("[]")), DefaultsValue(3), DefaultsValue(1.5)}) {
        auto d = Defaults::inMemory();
        d->set(key, v);
        const int writes = d->writeCount();
        EXPECT_FALSE(load(*d));
        EXPECT_FALSE(d->contains(corrupt));
        EXPECT_EQ(d->writeCount(), writes);
    }
}

TEST(Loader, UndecodableBytesAreCopiedAsTheyAre) {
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
    d->set(key, QByteArray("{second"));
    load(*d);
    EXPECT_EQ(d->data(corrupt), QByteArray("{second"));
}

TEST(Loader, EmptyArrayDecodesAndQuarantinesNothing) {
    auto d = Defaults::inMemory();
    d->set(key, QByteArray("[]"));
    auto quests = load(*d);
    ASSERT_TRUE(quests);
    EXPECT_TRUE(quests->empty());
    EXPECT_FALSE(d->contains(corrupt));
}

}  // namespace
}  // namespace nb
