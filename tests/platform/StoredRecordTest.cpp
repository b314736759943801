// The stored-record helper: what a store cannot take is kept under key + "_corrupt"; what it
// can take, or what is absent, writes nothing.
#include "platform/StoredRecord.h"

#include "support/ServiceRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace nb {
namespace {

const QString key = QStringLiteral("k");
const QString corrupt = QStringLiteral("k_corrupt");

TEST(StoredRecord, RefusedValuesAreSetAsideAndTakenOnesWriteNothing) {
    using Read = std::function<bool(Defaults&)>;  // true when the read gave a value
    const Read record = [](Defaults& d) { return stored::record<std::vector<int>>(d, key).has_value(); };
    const Read boolean = [](Defaults& d) { return stored::boolean(d, key).has_value(); };
    const Read number = [](Defaults& d) { return stored::number(d, key).has_value(); };
    struct Case {
        const char* name;
        Read read;
        DefaultsValue stored;
        bool taken;
    };
    const Case cases[] = {
        {"record", record, QByteArray("[1, 2]"), true},
        {"record, undecodable", record, QByteArray("[1, \"two\"]"), false},
        {"record, text instead of data", record, QStringLiteral("[1]"), false},
        {"boolean", boolean, false, true},
        {"boolean, a number", boolean, 1, false},
        {"number, integer", number, 3, true},
        {"number, double", number, 2.5, true},
        {"number, not finite", number, std::numeric_limits<double>::infinity(), false},
        {"number, text", number, QStringLiteral("3"), false},
    };
    for (const Case& c : cases) {
        auto d = Defaults::inMemory();
        d->set(key, c.stored);
        test::DefaultsWrites writes(*d);
        EXPECT_EQ(c.read(*d), c.taken) << c.name;
        EXPECT_EQ(d->value(key), c.stored) << c.name << ": the key itself is left for the store's save";
        if (c.taken) EXPECT_EQ(writes.count(), 0) << c.name;
        else EXPECT_EQ(d->value(corrupt), c.stored) << c.name;
    }
}

TEST(StoredRecord, TextNestedPastTheBoundIsDamaged) {
    auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    EXPECT_NO_THROW(json::parse(nested(json::maxDepth)));
    EXPECT_THROW(json::parse(nested(json::maxDepth + 1)), json::DecodeError);
    EXPECT_THROW(json::parse(nested(100000)), json::DecodeError);
}

TEST(StoredRecord, AbsentValuesWriteNothing) {
    auto d = Defaults::inMemory();
    test::DefaultsWrites writes(*d);
    EXPECT_FALSE(stored::record<std::vector<int>>(*d, key));
    EXPECT_FALSE(stored::boolean(*d, key));
    EXPECT_FALSE(stored::number(*d, key));
    EXPECT_FALSE(stored::read(*d, key, &DefaultsValue::toBool));
    EXPECT_EQ(writes.count(), 0);
}

}  // namespace
}  // namespace nb
