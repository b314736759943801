#pragma once
// The list steps the planner's stores share for their rows filed by horizon (dump items, journal goals).

#include <utility>
#include <vector>

namespace nb {

// The rows filed under `horizon`, in their order.
template <class Row, class Horizon>
std::vector<Row> rowsUnder(const std::vector<Row>& rows, Horizon horizon) {
    std::vector<Row> out;
    for (const Row& row : rows)
        if (row.horizon == horizon) out.push_back(row);
    return out;
}

// The rows with `row` added at their end.
template <class Row>
std::vector<Row> withRowAdded(std::vector<Row> rows, Row row) {
    rows.push_back(std::move(row));
    return rows;
}

}  // namespace nb
