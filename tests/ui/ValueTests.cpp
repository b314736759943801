/*
 * Runs an observable value through sets, binds and removals and checks which callbacks hear which
 * values, in what order. Callbacks write into locals captured by reference, and each is registered
 * with a QObject context whose end also ends the registration. The later tests change the
 * registrations or the value from inside a callback, where the order of delivery matters.
 */
#include "support/Printers.h"
#include "ui/Value.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using nb::ui::Value;

TEST(Value, TellsObserversOfChangesAndDropsEqualSets) {
    Value<QString> title{QStringLiteral("Draft")};
    QObject context;
    std::vector<QString> heard;
    title.observe(&context, [&](const QString& v) { heard.push_back(v); });

    // A set to the value already held returns false and tells nobody, so four sets leave two
    // entries in heard.
    EXPECT_FALSE(title.set(QStringLiteral("Draft")));
    EXPECT_TRUE(title.set(QStringLiteral("Final")));
    EXPECT_FALSE(title.set(QStringLiteral("Final")));
    EXPECT_TRUE(title.set(QStringLiteral("Draft")));

    EXPECT_EQ(heard, (std::vector<QString>{QStringLiteral("Final"), QStringLiteral("Draft")}));
    EXPECT_EQ(title.current(), QStringLiteral("Draft"));
}

TEST(Value, BindDeliversTheCurrentValueFirst) {
    Value<int> count{3};
    QObject context;
    std::vector<int> heard;
    // Unlike observe, bind calls back at once, so 3 is heard before any set.
    count.bind(&context, [&](int v) { heard.push_back(v); });
    count.set(4);
    EXPECT_EQ(heard, (std::vector<int>{3, 4}));
}

TEST(Value, ObserversGoWithTheirContextOrWhenRemoved) {
    Value<int> count;
    int kept = 0, gone = 0, removed = 0;
    QObject keeper;
    count.observe(&keeper, [&](int) { ++kept; });
    {
        QObject shortLived;
        count.observe(&shortLived, [&](int) { ++gone; });
    }
    const auto token = count.observe(&keeper, [&](int) { ++removed; });
    count.remove(token);
    count.set(1);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(removed, 0);
}

TEST(Value, ObserversMayComeAndGoDuringADelivery) {
    Value<int> count;
    QObject context;
    QStringList calls;
    // The first callback captures this by reference before the token exists; it is filled in
    // below, ahead of the set that starts the delivery.
    Value<int>::Token second = 0;
    auto late = std::make_unique<QObject>();
    count.observe(&context, [&](int v) {
        calls << QStringLiteral("first %1").arg(v);
        count.remove(second);  // removed before its turn: not called for this change
        // An observer added during a delivery waits for the next change, so no "added 1" appears.
        count.observe(&context, [&](int w) { calls << QStringLiteral("added %1").arg(w); });
        late.reset();  // its context dies during the delivery
    });
    second = count.observe(&context, [&](int v) { calls << QStringLiteral("second %1").arg(v); });
    count.observe(late.get(), [&](int v) { calls << QStringLiteral("late %1").arg(v); });

    count.set(1);
    EXPECT_EQ(calls, QStringList{QStringLiteral("first 1")});
}

TEST(Value, AnObserverThatSetsAgainLeavesEveryoneWithTheLastValue) {
    Value<int> level;
    QObject context;
    std::vector<int> heardByOther;
    level.observe(&context, [&](int v) {
        // The nested set brings 10 back here, which is not above 10, so the clamping stops after
        // one step.
        if (v > 10) level.set(10);  // clamps
    });
    level.observe(&context, [&](int v) { heardByOther.push_back(v); });
    level.set(15);
    EXPECT_EQ(level.current(), 10);
    // The stale 15 is never delivered after the 10 that replaced it.
    EXPECT_EQ(heardByOther, std::vector<int>{10});
}
