// Done counts, the traveller's place on its road and route, and the dragon's stage.

#include "QuestStoreFixture.h"

#include <limits>

namespace nb {
namespace {

// Checks how the quest store turns a note's tasks into progress, a place on the route and a dragon
// stage. Quests are built by hand around a note in the fake notes and passed straight to the
// store, which looks up the tasks through noteID. The journey tests vary the done marks and the
// starting map or stage. The dragon tests vary the time asked about, and move the clock only to
// date a recorded tick.
class JourneyTest : public test::QuestStoreTest {
protected:
    Quest onNote(const QStringList& items, std::int64_t map = 0, std::optional<std::int64_t> stage = std::nullopt) {
        Quest q;
        q.id = json::newUuid();
        q.noteID = notes.add(QStringLiteral("n"), items).id;
        q.mapIndex = map;
        q.stageIndex = stage;
        q.createdAt = clock.now();
        return q;
    }
};

TEST_F(JourneyTest, MissingNoteOrOnlyEmptyItems) {
    Quest missing = onNote({});
    missing.noteID = json::newUuid();
    missing.mapIndex = 3;
    EXPECT_EQ(store->progress(missing), (QuestStore::Progress{0, 0}));
    // Without tasks the journey still gives 1 in its first field and the quest's starting scene:
    // map 3 is 95 + 3 = 98.
    EXPECT_EQ(store->journey(missing), (QuestStore::JourneyPos{1, 0, 0, 98}));
    // An item with empty text is no task, even when it is ticked.
    EXPECT_EQ(store->progress(onNote({"", "x "})), (QuestStore::Progress{0, 0}));
    EXPECT_EQ(store->progress(onNote({" ", "x a", "b"})), (QuestStore::Progress{1, 3})) << "a space is a task";
}

TEST_F(JourneyTest, TheTravellerStandsOnTheFirstOpenTask) {
    EXPECT_EQ(store->journey(onNote({"a", "b", "c"})).current, 0);
    EXPECT_EQ(store->journey(onNote({"x a", "b", "c"})).current, 1);
    QuestStore::JourneyPos all = store->journey(onNote({"x a", "x b", "x c"}, 2));
    // With nothing open the traveller stays on the last task, index 2, and does not step past it
    // to 3.
    EXPECT_EQ(all.current, 2);
    EXPECT_EQ(all.done, 3);
    EXPECT_EQ(all.scene, 99) << "two places on from map 2";
}

TEST_F(JourneyTest, PlacesOnTheRoute) {
    // The route has 25 places: maps 0 to 12 are scenes 95 to 107, then stages 0 to 11 are scenes
    // 110 to 121, then it starts again. One task on from map 12 is therefore 110, and one on from
    // stage 11 is 95.
    struct Case {
        std::int64_t map;
        std::optional<std::int64_t> stage;
        std::int64_t task;
        int scene;
    } cases[] = {
        {13, std::nullopt, 0, 107}, {14, std::nullopt, 0, 107}, {-1, 12, 0, 121}, {-1, 14, 0, 121},
        {-1, 11, 1, 95},  // the route wraps
        {12, std::nullopt, 1, 110}, {0, std::nullopt, 25, 95}, {-1, 0, 0, 110}, {-1, 0, 3, 113},
        {-5, std::nullopt, 0, 95},  // not on the route: from its first place
        // Damaged stored indices are clamped: stages to 0…11, maps to 0…12.
        {-1, -3, 0, 110}, {-1, std::numeric_limits<std::int64_t>::min(), 0, 110},
        {-1, std::numeric_limits<std::int64_t>::max(), 0, 121}, {std::numeric_limits<std::int64_t>::min(), std::nullopt, 0, 95},
        {std::numeric_limits<std::int64_t>::max(), std::nullopt, 0, 107},
        // A task index below 0 is the first task; a huge one still wraps onto the route.
        {2, std::nullopt, -1, 97}, {2, std::nullopt, std::numeric_limits<std::int64_t>::min(), 97},
        {0, std::nullopt, std::numeric_limits<std::int64_t>::max(), 102},  // 2^63 - 1 = 7 (mod 25)
    };
    for (const Case& c : cases) {
        // The task index is passed in separately, so a note with one item is enough for any index.
        Quest q = onNote({"a"}, c.map, c.stage);
        EXPECT_EQ(store->journeyScene(q, c.task), c.scene) << c.map << " " << c.stage.value_or(-9) << " " << c.task;
    }
    EXPECT_EQ(store->journey(onNote({"x a", "b"}, -1, 11)).scene, 95);
}

TEST_F(JourneyTest, WaypointParams) {
    EXPECT_EQ(QuestStore::waypointParams(0), std::vector<double>{});
    EXPECT_EQ(QuestStore::waypointParams(-3), std::vector<double>{});
    // A lone waypoint sits at the end of the road; spacing by k / (n - 1) would divide by zero
    // here.
    EXPECT_EQ(QuestStore::waypointParams(1), std::vector<double>{1.0});
    EXPECT_EQ(QuestStore::waypointParams(2), (std::vector<double>{0, 1}));
    EXPECT_EQ(QuestStore::waypointParams(5), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    std::vector<double> twenty = QuestStore::waypointParams(20);
    // At most 15 waypoints are given, however many tasks there are, so the steps become 1/14.
    ASSERT_EQ(twenty.size(), 15u);
    for (std::size_t k = 0; k < twenty.size(); ++k) EXPECT_DOUBLE_EQ(twenty[k], double(k) / 14);
}

TEST_F(JourneyTest, ProgressParam) {
    // The first done task stands at 0 and the last at 1: 2 of 4 gives (2 - 1) / (4 - 1) = 1/3.
    // Beyond 15 tasks the result still falls on a waypoint: 8 of 16 gives 7/14, not 7/15. Counts
    // out of range end at 0 or 1.
    struct Case {
        std::int64_t done, total;
        double param;
    } cases[] = {{0, 4, 0}, {0, 30, 0}, {1, 4, 0}, {2, 4, 1.0 / 3}, {4, 4, 1}, {1, 1, 1},
                 {8, 16, 0.5}, {9, 4, 1}, {40, 16, 1}, {3, 0, 0}, {-1, 5, 0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(QuestStore::progressParam(c.done, c.total), c.param) << c.done << "/" << c.total;
}

class DragonTest : public JourneyTest {
protected:
    // Taken once, so deadlines and stageAt keep the same origin after a test moves the clock.
    const Date created = clock.now();
    // A quest made now with a deadline 100 hours ahead.
    Quest withDeadline(const QStringList& items = {"a", "b"}) {
        Quest q = onNote(items);
        q.deadline = created + 100 * 3600.0;
        return q;
    }
    double stageAt(const Quest& q, double hoursAfterCreation) const {
        return store->dragonStage(q, created + hoursAfterCreation * 3600.0);
    }
};

TEST_F(DragonTest, NoDragonWithoutPressure) {
    Quest free = onNote({"a"});
    EXPECT_EQ(stageAt(free, 500), 0);
    Quest done = withDeadline();
    done.completedAt = created;
    EXPECT_EQ(stageAt(done, 500), 0);
    EXPECT_EQ(stageAt(withDeadline({"x a", "x b", ""}), 500), 0) << "all done";
}

TEST_F(DragonTest, BeforeTheDeadline) {
    Quest q = withDeadline();
    // The first half of the time rises towards 0.99, so a quarter gives 0.99 * 25 / 50 = 0.495.
    // The step to 1 comes at half time, and 2 is reached at 85 percent.
    EXPECT_NEAR(stageAt(q, 25), 0.495, 1e-12);
    EXPECT_NEAR(stageAt(q, 50), 1.0, 1e-12);
    EXPECT_NEAR(stageAt(q, 85), 2.0, 1e-12);
    // A millisecond before the deadline the stage is still under 2.99; 3 is kept for the deadline
    // itself.
    const double last = store->dragonStage(q, *q.deadline - 0.001);
    EXPECT_LT(last, 2.99);
    EXPECT_GT(last, 2.98);
    EXPECT_LT(stageAt(q, -10), 0) << "the clock went back";
}

TEST_F(DragonTest, DeadlineNotAfterCreation) {
    Quest q = withDeadline();
    // The span from creation to deadline is negative here, so no share of it can be worked out,
    // and the stage is 3 even before the deadline.
    q.createdAt = *q.deadline + 10;
    EXPECT_EQ(store->dragonStage(q, *q.deadline - 5), 3.0);
}

TEST_F(DragonTest, PastTheDeadlineATickBuysADay) {
    Quest q = withDeadline();
    const Date after = *q.deadline + 3600;
    EXPECT_EQ(store->dragonStage(q, after), 3.0) << "never ticked";
    EXPECT_EQ(store->dragonStage(q, *q.deadline), 3.0) << "the deadline itself has passed";
    // recordTick takes its time from the clock, while dragonStage is told the time to judge, so
    // the clock is set back to the moment of the tick.
    clock.set(after - 23 * 3600.0);
    store->recordTick(q.id);
    EXPECT_EQ(store->dragonStage(q, after), 1.0);
    clock.set(after - 25 * 3600.0);
    store->recordTick(q.id);
    // The later call wins although its time is earlier: the tick 25 hours back replaces the one 23
    // hours back, and its day has run out.
    EXPECT_EQ(store->dragonStage(q, after), 3.0);

    Quest empty = withDeadline({});
    EXPECT_EQ(store->dragonStage(empty, after), 3.0) << "no tasks: all-done needs at least one";
    clock.set(after - 60);
    store->recordTick(empty.id);
    EXPECT_EQ(store->dragonStage(empty, after), 1.0);
}

TEST_F(DragonTest, RestDaysHoldTheDragonBack) {
    Quest q = withDeadline();
    rest.rest = true;
    // A rest day caps the stage at 1: 80 hours give 1 + (80 - 50) / 35 = 1.857, which is cut to 1.
    EXPECT_EQ(stageAt(q, 80), 1.0) << "raw 1.857";
    EXPECT_NEAR(stageAt(q, 35), 0.693, 1e-12) << "below 1 stays";
    EXPECT_EQ(stageAt(q, 50), 1.0);
}

}  // namespace
}  // namespace nb
