#pragma once
// Keyed rows: a list of row widgets kept in step with a list of items, matched by id.
//
// apply() updates the row of every id that stays, in place (the same widget, so a focused text
// field keeps its text, cursor and focus while its store saves each keystroke), makes rows for
// new ids, drops rows of ids that left and moves rows into the items' order. A row is never
// rebuilt because its item changed.
//
// The rows may sit in a QBoxLayout or a FlowLayout (chips keyed by id), or any layout with
// insertWidget(index, widget). Rows that leave are hidden at once and deleted on the next event-loop turn, so a row may
// remove itself from one of its own signals (a delete button) without pulling the widget out
// from under the running handler.

#include <QBoxLayout>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace nb::ui {

template <class Item, class Row, class Id, class Layout = QBoxLayout>
class KeyedRows {
public:
    struct Hooks {
        std::function<Id(const Item&)> id;
        // A new, empty row for the item; update() fills it right after.
        std::function<Row*(const Item&)> make;
        // Brings a row up to date with its item (also its first filling).
        std::function<void(Row&, const Item&)> update;
    };

    // Rows live in layout, from position first on (items before it, such as a header, stay put).
    KeyedRows(Layout* layout, Hooks hooks, int first = 0)
        : layout_(layout), hooks_(std::move(hooks)), first_(first) {}

    void apply(const std::vector<Item>& items) {
        std::vector<std::pair<Id, Row*>> order;
        std::set<Id> seen;
        for (const Item& item : items) {
            Id id = hooks_.id(item);
            if (!seen.insert(id).second) continue;  // a repeated id keeps its first item
            Row* row = rowFor(id, item);
            hooks_.update(*row, item);
            order.emplace_back(std::move(id), row);
        }
        dropAllBut(seen);
        for (int i = 0; i < int(order.size()); ++i) place(order[std::size_t(i)].second, first_ + i);
        ids_.clear();
        for (auto& [id, row] : order) ids_.push_back(id);
    }

    Row* row(const Id& id) const {
        auto it = rows_.find(id);
        return it == rows_.end() ? nullptr : it->second.data();
    }
    // The ids in on-screen order.
    const std::vector<Id>& ids() const { return ids_; }
    bool empty() const { return ids_.empty(); }

private:
    Row* rowFor(const Id& id, const Item& item) {
        auto it = rows_.find(id);
        if (it != rows_.end() && it->second) return it->second.data();
        Row* row = hooks_.make(item);
        rows_[id] = row;
        return row;
    }

    void dropAllBut(const std::set<Id>& keep) {
        for (auto it = rows_.begin(); it != rows_.end();) {
            if (keep.count(it->first)) {
                ++it;
                continue;
            }
            if (QWidget* w = it->second.data()) {
                layout_->removeWidget(w);
                w->hide();
                w->deleteLater();
            }
            it = rows_.erase(it);
        }
    }

    // Moving a widget within its layout keeps it shown, so it keeps the keyboard focus.
    void place(Row* row, int index) {
        if (layout_->indexOf(row) == index) return;
        if (layout_->indexOf(row) >= 0) layout_->removeWidget(row);
        layout_->insertWidget(index, row);
    }

    Layout* layout_;
    Hooks hooks_;
    int first_;
    std::map<Id, QPointer<Row>> rows_;
    std::vector<Id> ids_;
};

}  // namespace nb::ui
