// The quest store's row announcements: binding adds a quest, every change names only its quest,
// a change that leaves a quest as it was names none. Quests are never removed or reordered:
// retiring keeps them in the list.

#include "QuestStoreFixture.h"

#include "support/RowRecorder.h"

namespace nb {
namespace {

using test::QuestStoreTest;
using Rows = RowChanges<QUuid>;
using Announced = std::vector<Rows>;

Rows changed(QUuid id) { return {{}, {id}, {}, false}; }

TEST_F(QuestStoreTest, EachChangeNamesOnlyItsQuest) {
    test::RowRecorder<QUuid> rows{store.get(), &QuestStore::questRowsChanged};
    const Quest a = bindNew(QStringLiteral("a"), {QStringLiteral("one")});
    const Quest b = bindNew(QStringLiteral("b"), {QStringLiteral("two")});
    EXPECT_EQ(rows.take(), (Announced{{{a.id}, {}, {}, false}, {{b.id}, {}, {}, false}}));

    store->setReward(a.id, QStringLiteral("cake"));
    store->setDeadline(b.id, clock.now() + 3600);
    store->retire(b.id, true);  // retired, then folded by the user
    EXPECT_EQ(rows.take(), (Announced{changed(a.id), changed(b.id), changed(b.id), changed(b.id)}));

    // Saved and posted as before, but no quest changed.
    posts.clear();
    store->setReward(a.id, QStringLiteral("cake"));
    store->startTimer(a.noteID, notes.find(a.noteID)->items[0].id);
    EXPECT_TRUE(rows.take().empty());
    EXPECT_EQ(questsPosted(), 2);
}

}  // namespace
}  // namespace nb
