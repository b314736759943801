// Row announcements: which ids a change of a list added, changed, removed, and whether the rows
// that stayed moved.
#include "platform/RowChanges.h"

#include "support/Printers.h"
#include "support/RowRecorder.h"

#include <gtest/gtest.h>

#include <map>

namespace nb {
namespace {

// Equality takes in id and value, so two records with one id and different values compare unequal,
// which is what the cases mean by an edited row.
struct Record {
    QString id;
    int value = 0;
    bool operator==(const Record&) const = default;
};
using Rows = RowChanges<QString>;

// "a1 b2" is the list {a: 1, b: 2}.
std::vector<Record> list(const char* text) {
    // A word's first character is the id and the rest its value, so "d4" gives {d, 4}. Empty parts
    // are skipped, which makes "" an empty list and not one blank record.
    std::vector<Record> out;
    for (const QString& word : QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.push_back({word.left(1), word.mid(1).toInt()});
    return out;
}

TEST(RowChangesTest, AnnouncesExactlyTheRowsThatChanged) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        Rows expected;
    };
    // Expected holds the added, changed and removed ids, then the moved flag. In "all at once" d
    // is new, a goes from 1 to 7, b is gone, and c now stands before a, so the flag is set.
    const Case cases[] = {
        {"nothing changed", "a1 b2", "a1 b2", {}},
        {"added at the end", "a1", "a1 b2", {{"b"}, {}, {}, false}},
        {"added between, the others keep their order", "a1 c3", "a1 b2 c3", {{"b"}, {}, {}, false}},
        {"added to an empty list, in the new order", "", "b2 a1", {{"b", "a"}, {}, {}, false}},
        {"one edited among unchanged", "a1 b2 c3", "a1 b9 c3", {{}, {"b"}, {}, false}},
        {"removed, the others keep their order", "a1 b2 c3", "a1 c3", {{}, {}, {"b"}, false}},
        {"all removed, in the old order", "b2 a1", "", {{}, {}, {"b", "a"}, false}},
        {"moved without a change", "a1 b2 c3", "c3 a1 b2", {{}, {}, {}, true}},
        {"moved and edited", "a1 b2", "b5 a1", {{}, {"b"}, {}, true}},
        {"all at once", "a1 b2 c3", "d4 c3 a7", {{"d"}, {"a"}, {"b"}, true}},
        // Only the first record with an id is a row.
        {"a later twin changed", "a1 a2", "a1 a5", {}},
        {"the first twin changed", "a1 a2", "a3 a2", {{}, {"a"}, {}, false}},
        {"the first twin removed: the row now shows the second", "a1 a2", "a2", {{}, {"a"}, {}, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rows rows = rowChanges(list(c.before), list(c.after), &Record::id);
        EXPECT_EQ(rows, c.expected);
        // A bare move is still a change: its three lists are empty but the flag is true, so
        // empty() must be false.
        EXPECT_EQ(rows.empty(), c.expected == Rows{});
    }
}

TEST(RowChangesTest, AMapIsKeyedByAFunction) {
    const std::map<QString, int> before{{"mon", 1}, {"tue", 2}, {"wed", 3}};
    const std::map<QString, int> after{{"mon", 1}, {"tue", 5}, {"thu", 4}};
    const auto key = [](const std::pair<const QString, int>& entry) { return entry.first; };
    // tue goes from 2 to 5, wed is gone and thu is new; mon and tue keep their order, so nothing
    // moved.
    EXPECT_EQ(rowChanges(before, after, key), (Rows{{"thu"}, {"tue"}, {"wed"}, false}));
}

}  // namespace
}  // namespace nb
