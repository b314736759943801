// The Oracle: offers of the user's own open items, the reading, and taking an item off its list.

#include "DirectorFixture.h"

#include "realm/Oracle.h"
#include "realm/RealmMaps.h"

namespace nb {
namespace {

// The oracle keeps to the rig's notes and stores, so tests change those and then ask it again. In
// the item texts passed to addList(), a leading "x " makes the item a done one.
class OracleTest : public ::testing::Test, public test::DirectorRig {
protected:
    Oracle oracle{*defaults, notes, quests, campaigns, manna};

    // Manna grants are passed to the campaigns, and the campaigns get to know the quests. Both
    // links are set here, once the rig has built all three.
    void SetUp() override {
        manna.setCredit(&campaigns);
        campaigns.setQuests(&quests);
    }
    QStringList offered(int limit = 6) const {
        QStringList out;
        for (const Borrowable& b : oracle.borrowables(limit, clock.now())) out << b.text;
        return out;
    }
};

TEST_F(OracleTest, OffersOpenItemsOfTheUsersOwnListsWithTheirReasons) {
    const QUuid groceries = addList(QStringLiteral("Groceries"), {QStringLiteral("x milk"), QStringLiteral("bread"),
                                                                 QString(), QStringLiteral(" ")});
    // Two notes that must not be offered from: one is a checklist but belongs to the system, the
    // other holds an open line but is not marked as a checklist.
    WallNote system;
    system.isChecklist = true;
    system.systemKind = noteKind::todaySchedule;
    system.items.emplace_back(QStringLiteral("calendar"), false);
    WallNote plain;
    plain.text = QStringLiteral("just text");
    plain.items.emplace_back(QStringLiteral("hidden line"), false);
    std::vector<WallNote> all = notes.notes();
    all.push_back(system);
    all.push_back(plain);
    notes.setNotes(all);

    const std::vector<Borrowable> offers = oracle.borrowables(6, clock.now());
    ASSERT_EQ(offers.size(), 2u) << "open items only; blanks count, empty texts and system or plain notes do not";
    EXPECT_EQ(offers[0].text, QStringLiteral("bread"));
    EXPECT_EQ(offers[0].reason, QStringLiteral("on your own list “Groceries”"));
    // An offer names its list and its item by id, which is what take() needs to find it again. The
    // index 1 counts the done milk item as well.
    EXPECT_EQ(offers[0].ref, (Borrowable::Ref{groceries, item(groceries, 1)}));
    EXPECT_EQ(offers[0].id(), item(groceries, 1));
    EXPECT_EQ(offers[1].text, QStringLiteral(" "));
}

struct DeadlineRow {
    const char* name;
    double hoursAhead;
    bool counts;
};

class OracleDeadline : public OracleTest, public ::testing::WithParamInterface<DeadlineRow> {};

// The list with the deadline is added second, so its items can lead only by a higher score. When
// the deadline does not count, all seven items score the same and "first" stays in front.
TEST_P(OracleDeadline, OnlyADeadlineWithinFourDaysLeads) {
    const DeadlineRow row = GetParam();
    addList(QStringLiteral("Other"), {QStringLiteral("first")});
    const QUuid due = addList(QStringLiteral("Due"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                                     QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")});
    const Quest q = bind(due);
    quests.setDeadline(q.id, clock.now() + row.hoursAhead * 3600);

    const std::vector<Borrowable> offers = oracle.borrowables(10, clock.now());
    // One item from "Other" and all six from "Due"; the limit of 10 cuts nothing off.
    ASSERT_EQ(offers.size(), 7u);
    if (row.counts) {
        EXPECT_EQ(offers[0].text, QStringLiteral("a"));
        EXPECT_EQ(offers[0].reason, QStringLiteral("the nearest deadline you set yourself"));
    } else {
        EXPECT_EQ(offers[0].text, QStringLiteral("first")) << "equal scores keep their list order";
        EXPECT_EQ(offers[1].reason, QStringLiteral("on your own list “Due”"));
    }
}

// Four days are 96 hours, so 96.5 lies just outside the window. A deadline that has passed gives
// no lead either.
INSTANTIATE_TEST_SUITE_P(Oracle, OracleDeadline,
                         ::testing::Values(DeadlineRow{"Tomorrow", 24.5, true}, DeadlineRow{"Passed", -2.5, false},
                                           DeadlineRow{"FourDaysAhead", 96.5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OracleTest, ADeadlineExactlyNowAddsNothing) {
    const QUuid due = addList(QStringLiteral("Due"), {QStringLiteral("a")});
    const Quest q = bind(due);
    quests.setDeadline(q.id, clock.now() + 1800);
    // The moment to judge by is the argument, not the clock, so the deadline can be met to the
    // second without moving the clock. The time left has to be above zero to count.
    EXPECT_EQ(oracle.borrowables(1, clock.now() + 1800)[0].reason, QStringLiteral("on your own list “Due”"));
}

// The goal splits into "run", "a", "marathon," and "soon". Only "soon" is both long enough and
// found in an item, so the second item overtakes the first, while the two without a match keep
// their order.
TEST_F(OracleTest, GoalWordsAreSplitAtSpacesOnly) {
    campaigns.startCampaign(0, 1, QStringLiteral("run a marathon, soon"), QStringLiteral("Big"), {});
    addList(QStringLiteral("List"), {QStringLiteral("Marathon shoes"), QStringLiteral("soon maybe"),
                                     QStringLiteral("big plans")});
    const std::vector<Borrowable> offers = oracle.borrowables(6, clock.now());
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0].text, QStringLiteral("soon maybe")) << "“marathon,” keeps its comma; “big” is too short";
    EXPECT_EQ(offers[0].reason, QStringLiteral("matches the goal you named: it shares your own words"));
    EXPECT_EQ(offers[1].text, QStringLiteral("Marathon shoes"));
}

TEST_F(OracleTest, TheBestSixOfTenAndNoneWithoutReadingNotes) {
    QStringList items;
    for (int i = 0; i < 10; ++i) items << QStringLiteral("item %1").arg(i);
    addList(QStringLiteral("Ten"), items);
    // All ten items score the same, so the limit takes the first six in list order. A limit of 0
    // or below gives an empty list.
    EXPECT_EQ(offered(6), (QStringList{"item 0", "item 1", "item 2", "item 3", "item 4", "item 5"}));
    EXPECT_TRUE(offered(0).isEmpty());
    EXPECT_TRUE(offered(-1).isEmpty());

    defaults->set(Oracle::readsNotesKey, false);
    EXPECT_TRUE(offered().isEmpty());
    defaults->set(Oracle::readsNotesKey, 1);  // not a Boolean: read as on
    EXPECT_EQ(offered().size(), 6);
}

// One quest and three items are too little for a reading. A fourth item is enough to open it, even
// without a text.
TEST_F(OracleTest, TheInkIsStillWetForANewUser) {
    const QUuid list = addList(QStringLiteral("List"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("x c")});
    bind(list);
    const QString ink = QStringLiteral("The ink is still wet. Walk two roads and I'll have something worth telling you.");
    EXPECT_EQ(oracle.reading(clock.now()), QStringList{ink});

    notes.addChecklistItem(list);  // a fourth item
    EXPECT_NE(oracle.reading(clock.now()), QStringList{ink});
}

TEST_F(OracleTest, ASecondQuestOfAnyStateOpensTheReading) {
    const Quest first = bind(addList(QStringLiteral("one"), {QStringLiteral("a")}));
    const Quest second = bind(addList(QStringLiteral("two"), {QStringLiteral("x b"), QStringLiteral("c")}));
    // There are three items in all, so it is the number of quests that opens the reading, and a
    // retired quest counts towards it. Retired with false, it is not told of as folded away.
    quests.retire(second.id, false);
    const QStringList lines = oracle.reading(clock.now());
    // The done "x b" is passed over, and "c" is open too but is not mentioned: the reading names a
    // single open item.
    EXPECT_EQ(lines, QStringList{QStringLiteral("“a” is still open on “one”. Worth deciding whether it's real work or not.")});
    (void)first;
}

// Builds a state in which all four kinds of line appear, to fix their order: finished roads,
// folded maps, clean weeks and the open item. Stage quests count among the folded maps but not
// among the finished roads.
TEST_F(OracleTest, TheReadingTellsWhereTheRoadsWent) {
    std::vector<Quest> onMap;
    for (int i = 0; i < 3; ++i) onMap.push_back(bind(addList(QStringLiteral("list %1").arg(i), {QStringLiteral("a")})));
    // Two finished on one map, one on another; a finished stage quest is left out.
    quests.markCelebrated(onMap[0].id, 1, true);
    quests.markCelebrated(onMap[1].id, 1, true);
    campaigns.startCampaign(0, 1, {}, {}, {});
    const Quest stage = *quests.bindStage(addList(QStringLiteral("stage"), {QStringLiteral("a")}), 0);
    quests.markCelebrated(stage.id, 1, true);
    // Two folded away, one of them a stage quest.
    quests.retire(onMap[2].id, true);
    const Quest folded = *quests.bindStage(addList(QStringLiteral("fold"), {QStringLiteral("a")}), 1);
    quests.retire(folded.id, true);
    MannaStore::Ledger ledger = manna.ledger();
    // Clean weeks are counted from the weeks whose bonus was paid, so one key in the ledger is
    // enough and no deadlines have to be played through.
    ledger.bonusPaid = {QStringLiteral("2024-W08")};
    manna.replaceLedger(ledger);

    // Each map has one finished road: the first map in map order is named.
    const std::int64_t favourite = std::min(quest(onMap[0].id).mapIndex, quest(onMap[1].id).mapIndex);
    const QString mapName = Wakelands::maps()[std::size_t(favourite)].name;
    const QStringList lines = oracle.reading(clock.now());
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Your time has been going to ") + mapName +
                            QStringLiteral(" — 1 road finished there. That's a shape, not an accident."));
    EXPECT_EQ(lines[1], QStringLiteral("2 maps folded away unfinished. Not failures — surveys. They tell me where the "
                                       "ground was softer than it looked."));
    EXPECT_EQ(lines[2], QStringLiteral("1 clean week in the ledger — every deadline met. The realm remembers those."));
    EXPECT_EQ(lines[3], QStringLiteral("“a” is still open on “list 0”. Worth deciding whether it's real work or not."))
        << "the first list note with an open item";

    // Without the notes the line on the open item goes and the three from the history stay. With
    // the history shut off too, a single fixed line takes the place of them all.
    defaults->set(Oracle::readsNotesKey, false);
    EXPECT_EQ(oracle.reading(clock.now()).size(), 3);
    defaults->set(Oracle::readsHistoryKey, false);
    EXPECT_EQ(oracle.reading(clock.now()),
              QStringList{QStringLiteral("You've asked me to read with my eyes closed. I respect it. Open a page in "
                                         "the settings when you want a truer telling.")});
}

// Retiring a finished quest frees its map for the next list, but its road still counts for that
// map. The two quests therefore add up to two roads on one map.
TEST_F(OracleTest, TwoRoadsOnOneMapArePlural) {
    const Quest a = bind(addList(QStringLiteral("a"), {QStringLiteral("x")}));
    quests.markCelebrated(a.id, 1, true);
    quests.retire(a.id, false);
    // The freed map is bound again and finished again.
    const Quest b = bind(addList(QStringLiteral("b"), {QStringLiteral("y")}));
    // If the second list got another map, each map would have one road and the plural would not be
    // reached.
    ASSERT_EQ(b.mapIndex, a.mapIndex);
    quests.markCelebrated(b.id, 1, true);
    std::vector<WallNote> all = notes.notes();
    for (WallNote& n : all)
        for (ChecklistItem& i : n.items) i.done = true;
    notes.setNotes(all);
    const QStringList lines = oracle.reading(clock.now());
    EXPECT_EQ(lines, QStringList{QStringLiteral("Your time has been going to ") +
                                 Wakelands::maps()[std::size_t(a.mapIndex)].name +
                                 QStringLiteral(" — 2 roads finished there. That's a shape, not an accident.")});
}

// Two quests open the reading, but nothing is finished, folded, paid as a bonus or still open, so
// the fallback line is given. Setting the items to done in the notes does not by itself count as a
// finished road.
TEST_F(OracleTest, ASteadyUserGetsTheSteadyLine) {
    bind(addList(QStringLiteral("a"), {QStringLiteral("x 1"), QStringLiteral("2")}));
    bind(addList(QStringLiteral("b"), {QStringLiteral("3"), QString()}));
    std::vector<WallNote> all = notes.notes();
    for (WallNote& n : all)
        for (ChecklistItem& i : n.items) i.done = true;
    notes.setNotes(all);
    EXPECT_EQ(oracle.reading(clock.now()),
              QStringList{QStringLiteral("Steady hands, nothing drifting far. Keep the pace; I'll keep the map.")});
}

TEST_F(OracleTest, TakeMovesAnOpenItemOffItsList) {
    const QUuid list = addList(QStringLiteral("List"), {QStringLiteral("a"), QStringLiteral("x b"), QStringLiteral("c")});
    // The ids are read before anything is taken, as taking an item shifts the indices of those
    // after it.
    const QUuid a = item(list, 0), b = item(list, 1), c = item(list, 2);
    test::HubRecorder saves(hub, notify::customizationChanged);

    // Three refusals: a done item, an item the list does not have and a list that does not exist.
    // None of them may save the notes, which is seen from the absence of posts.
    EXPECT_FALSE(oracle.take({list, b})) << "a done item stays";
    EXPECT_FALSE(oracle.take({list, QUuid::createUuid()}));
    EXPECT_FALSE(oracle.take({QUuid::createUuid(), a}));
    EXPECT_TRUE(saves.names().empty()) << "nothing saved";

    EXPECT_TRUE(oracle.take({list, a}));
    EXPECT_EQ(saves.names().size(), 1);
    ASSERT_EQ(note(list).items.size(), 2u);
    EXPECT_EQ(note(list).items[0].id, b);
    EXPECT_EQ(note(list).items[1].id, c);
    EXPECT_FALSE(oracle.take({list, a})) << "already taken";
}

}  // namespace
}  // namespace nb
