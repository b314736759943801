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
// Must stay the text of key plus "_corrupt", since the tests look there for the value set aside.
const QString corrupt = QStringLiteral("k_corrupt");

TEST(StoredRecord, RefusedOrConvertedValuesAreSetAsideAndTakenOnesWriteNothing) {
    using Read = std::function<bool(Defaults&)>;  // true when the read gave a value
    // Each reader is wrapped to one signature so that a single table can hold them all. Only
    // whether a value came back is kept here; what a converted number reads as is checked in the
    // next test.
    const Read record = [](Defaults& d) { return stored::record<std::vector<int>>(d, key).has_value(); };
    const Read boolean = [](Defaults& d) { return stored::boolean(d, key).has_value(); };
    const Read lenient = [](Defaults& d) { return stored::lenientBoolean(d, key).has_value(); };
    const Read integer = [](Defaults& d) { return stored::integer(d, key).has_value(); };
    const Read number = [](Defaults& d) { return stored::number(d, key).has_value(); };
    const Read string = [](Defaults& d) { return stored::string(d, key).has_value(); };
    // A converted value passes the read like a taken one but must also leave a copy, as a refused
    // one does. So the number 1 is refused by the strict boolean and converted by the lenient one.
    enum Outcome { taken, converted, refused };  // converted: taken, and kept aside
    struct Case {
        const char* name;
        Read read;
        DefaultsValue stored;
        Outcome outcome;
    };
    const Case cases[] = {
        {"record", record, QByteArray("[1, 2]"), taken},
        {"record, undecodable", record, QByteArray("[1, \"two\"]"), refused},
        {"record, text instead of data", record, QStringLiteral("[1]"), refused},
        {"boolean", boolean, false, taken},
        {"boolean, a number", boolean, 1, refused},
        {"lenient boolean", lenient, true, taken},
        {"lenient boolean, a number", lenient, 1, converted},
        {"lenient boolean, text", lenient, QStringLiteral("yes"), refused},
        {"integer", integer, 3, taken},
        {"integer, a double", integer, 3.5, converted},
        {"integer, not finite", integer, std::numeric_limits<double>::quiet_NaN(), refused},
        {"number, integer", number, 3, taken},
        {"number, double", number, 2.5, taken},
        {"number, not finite", number, std::numeric_limits<double>::infinity(), refused},
        {"number, text", number, QStringLiteral("3"), refused},
        {"string", string, QStringLiteral("off"), taken},
        {"string, a Boolean", string, false, refused},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so a copy set aside by one cannot satisfy the next.
        auto d = Defaults::inMemory();
        d->set(key, c.stored);
        // Created after the value is set, so that the count covers what the reads write and not
        // the setup.
        test::DefaultsWrites writes(*d);
        EXPECT_EQ(c.read(*d), c.outcome != refused) << c.name;
        EXPECT_EQ(d->value(key), c.stored) << c.name << ": the key itself is left for the store's save";
        if (c.outcome == taken) EXPECT_EQ(writes.count(), 0) << c.name;
        else EXPECT_EQ(d->value(corrupt), c.stored) << c.name;
        // Read again (stores read some keys at every use): nothing more is written.
        const int before = writes.count();
        // The result is dropped on purpose: only the write count matters, and it must stay the
        // same even when the first read set a copy aside.
        c.read(*d);
        EXPECT_EQ(writes.count(), before) << c.name;
    }
}

TEST(StoredRecord, AConvertedNumberReadsAsTheStoreWouldTakeIt) {
    struct Case {
        DefaultsValue stored;
        std::optional<std::int64_t> integer;
        std::optional<bool> boolean;
    };
    // The two readers part on 1e300: no 64-bit integer can hold it, yet it is not zero and so
    // reads as true. NaN gives neither.
    const Case cases[] = {
        {2.9, 2, true},  // a double truncates toward zero
        {-2.9, -2, true},
        {0.0, 0, false},
        {true, 1, true},
        {1e300, std::nullopt, true},  // beyond the integer range
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        auto d = Defaults::inMemory();
        d->set(key, c.stored);
        // Both reads use the same store. The second still sees the original value because setting
        // a copy aside leaves the key as it was.
        EXPECT_EQ(stored::integer(*d, key), c.integer);
        EXPECT_EQ(stored::lenientBoolean(*d, key), c.boolean);
    }
}

TEST(StoredRecord, TextNestedPastTheBoundIsDamaged) {
    // nested(2) gives "[[]]": balanced text, so depth is the only thing that can make it fail.
    auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    EXPECT_NO_THROW(json::parse(nested(json::maxDepth)));
    // The bound itself is still accepted, so one level more is the first depth refused. The far
    // deeper text below must end in the same exception and not exhaust the stack.
    EXPECT_THROW(json::parse(nested(json::maxDepth + 1)), json::DecodeError);
    EXPECT_THROW(json::parse(nested(100000)), json::DecodeError);
}

TEST(StoredRecord, AbsentValuesWriteNothing) {
    auto d = Defaults::inMemory();
    // One recorder watches every read below, so a write by any of them shows in the final count.
    test::DefaultsWrites writes(*d);
    EXPECT_FALSE(stored::record<std::vector<int>>(*d, key));
    EXPECT_FALSE(stored::boolean(*d, key));
    EXPECT_FALSE(stored::number(*d, key));
    EXPECT_FALSE(stored::lenientBoolean(*d, key));
    EXPECT_EQ(writes.count(), 0);
}

}  // namespace
}  // namespace nb
