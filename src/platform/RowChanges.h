#pragma once
// What one change of a store's list did to its rows, by id: the announcement a screen's keyed
// rows follow, so that only the rows that changed are touched.
//
// A row is the first record with its id, as the keyed rows show it; a later record with the
// same id is not a row of its own. A record counts as changed when it no longer equals its
// earlier self.

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <vector>

namespace nb {

template <class Id>
struct RowChanges {
    std::vector<Id> added;    // in the new list's order
    std::vector<Id> changed;  // in the new list's order
    std::vector<Id> removed;  // in the old list's order
    bool reordered = false;   // the rows that stayed now stand in another order

    bool empty() const { return added.empty() && changed.empty() && removed.empty() && !reordered; }
    bool operator==(const RowChanges&) const = default;
};

namespace rows {

// Each id's first record, and the ids in list order.
template <class Id, class List, class IdOf>
std::pair<std::map<Id, const typename List::value_type*>, std::vector<Id>> firstRecords(const List& list, IdOf& idOf) {
    std::map<Id, const typename List::value_type*> byId;
    std::vector<Id> order;
    for (const auto& record : list) {
        Id id = std::invoke(idOf, record);
        if (byId.emplace(id, &record).second) order.push_back(std::move(id));
    }
    return {std::move(byId), std::move(order)};
}

// The usual change, a few records edited where they stand (the same ids in the same order), worked
// out without the maps: the rows changed are the records that differ, each the first with its id.
// Nothing for any other change.
template <class Id, class List, class IdOf>
std::optional<RowChanges<Id>> editedInPlace(const List& before, const List& after, IdOf& idOf) {
    constexpr std::size_t few = 16;  // each is looked for among the records before it
    if (before.size() != after.size()) return std::nullopt;
    std::vector<typename List::const_iterator> differing;
    for (auto b = before.begin(), a = after.begin(); a != after.end(); ++a, ++b) {
        if (!(std::invoke(idOf, *b) == std::invoke(idOf, *a))) return std::nullopt;
        if (*b == *a) continue;
        if (differing.size() == few) return std::nullopt;
        differing.push_back(a);
    }
    RowChanges<Id> changes;
    for (auto a : differing) {
        Id id = std::invoke(idOf, *a);
        if (std::none_of(after.begin(), a, [&](const auto& record) { return std::invoke(idOf, record) == id; }))
            changes.changed.push_back(std::move(id));
    }
    return changes;
}

}  // namespace rows

// The rows that `after` adds, changes and removes against `before`; `idOf` gives a record's id
// (a member pointer or a function).
template <class List, class IdOf>
auto rowChanges(const List& before, const List& after, IdOf idOf) {
    using Id = std::decay_t<std::invoke_result_t<IdOf&, const typename List::value_type&>>;
    if (std::optional<RowChanges<Id>> edited = rows::editedInPlace<Id>(before, after, idOf)) return *edited;
    const auto [oldById, oldOrder] = rows::firstRecords<Id>(before, idOf);
    const auto [newById, newOrder] = rows::firstRecords<Id>(after, idOf);

    RowChanges<Id> changes;
    std::vector<Id> keptInNewOrder;
    for (const Id& id : newOrder) {
        auto old = oldById.find(id);
        if (old == oldById.end()) {
            changes.added.push_back(id);
            continue;
        }
        keptInNewOrder.push_back(id);
        if (!(*old->second == *newById.at(id))) changes.changed.push_back(id);
    }
    std::vector<Id> keptInOldOrder;
    for (const Id& id : oldOrder) {
        if (newById.count(id))
            keptInOldOrder.push_back(id);
        else
            changes.removed.push_back(id);
    }
    changes.reordered = keptInOldOrder != keptInNewOrder;
    return changes;
}

}  // namespace nb
