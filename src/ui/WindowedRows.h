#pragma once
// Windowed rows: keyed rows for a list too long to build whole, inside a scroll area. Only the rows
// in and around the scroll area's view are built (kept by id as KeyedRows keeps them, so a row
// that stays is the same widget, updated in place); each run of rows not built is a gap as tall as
// they are, so the scroll bar spans the whole list.
//
// Each built row's height is measured and remembered by id; a row never built counts as the mean
// of those measured. When measurements replace estimates, the row at the top of the view keeps its
// place in it, so the list never jumps under the user. The row holding the keyboard focus is kept
// built, in its place, wherever the view goes.

#include "ui/KeyedRows.h"

#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace nb::ui {

// The tops of rows of the given heights laid one under another with `spacing` between them; one
// entry more than heights: the end of the list, plus one spacing.
std::vector<int> rowTops(const std::vector<int>& heights, int spacing);

// The rows [first, end) of a list.
struct RowSpan {
    int first = 0;
    int end = 0;
    bool operator==(const RowSpan&) const = default;
};

// The rows (tops as rowTops gives them) that meet the band from `top - margin` to
// `top + height + margin`: at least one row of a list that has any, the last when the band lies past
// the end.
RowSpan rowsInBand(const std::vector<int>& tops, int top, int height, int margin);

// One piece of the list as built: a row (its index), or a gap of `gap` pixels that stands for a run of
// rows not built.
struct RowPiece {
    int row = -1;
    int gap = 0;
    bool operator==(const RowPiece&) const = default;
};

// The rows of the span, and a kept row outside it, with a gap for each run of rows around them: as
// tall as those rows and their spacing, less the spacing the layout puts beside the gap.
std::vector<RowPiece> rowPieces(const std::vector<int>& tops, int spacing, RowSpan span,
                                std::optional<int> kept = {});

// A point of the list: the row it falls in (the last whose top is at or above it) and how far below
// that row's top it lies.
struct RowPoint {
    int row = 0;
    int within = 0;
    bool operator==(const RowPoint&) const = default;
};
RowPoint rowAt(const std::vector<int>& tops, int y);

namespace windowed {
// The height the layout gives the row at the width.
int heightIn(QBoxLayout& layout, QWidget& row, int width);
// Lays out every pending layout, and the scroll area's contents, now rather than on the next turn.
void settle(QScrollArea& scroll);
// Whether the keyboard focus is in the row.
bool holdsFocus(const QWidget& row);

// Calls back each time the widget it watches is resized.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QWidget* watched, std::function<void()> resized);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> resized_;
};
}  // namespace windowed

template <class Item, class Row, class Id>
class WindowedRows {
public:
    struct Hooks {
        // The whole list, as it stands.
        std::function<const std::vector<Item>&()> items;
        std::function<Id(const Item&)> id;
        // A new, empty row for the item; update() fills it right after.
        std::function<Row*(const Item&)> make;
        // Brings a row up to date with its item (also its first filling).
        std::function<void(Row&, const Item&)> update;
    };

    // The rows sit in widget(), which the owner places in the scroll area's contents, `spacing` apart.
    WindowedRows(QScrollArea* scroll, int spacing, Hooks hooks)
        : scroll_(scroll),
          box_(new QWidget),
          spacing_(spacing),
          hooks_(std::move(hooks)),
          watch_(scroll->viewport(), [this] { layOut({}, false); }) {
        layout_ = new QVBoxLayout(box_);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(spacing);
        keyed_ = std::make_unique<Keyed>(layout_, typename Keyed::Hooks{[this](const Piece& p) { return keyOf(p); },
                                                                        [this](const Piece& p) { return make(p); },
                                                                        [this](QWidget& w, const Piece& p) {
                                                                            fill(w, p);
                                                                        }});
        QScrollBar* bar = scroll->verticalScrollBar();
        QObject::connect(bar, &QScrollBar::valueChanged, &watch_, [this] { layOut({}, false); });
        QObject::connect(bar, &QScrollBar::rangeChanged, &watch_, [this] { layOut({}, false); });
    }

    QWidget* widget() const { return box_; }

    // The list came, went or moved, or what its rows show did: the rows in view again, every built
    // row brought up to date.
    void apply() { layOut({}, true); }

    // One item changed: its row, when built, is brought up to date; the others are left alone.
    void changed(const Id& id) {
        Row* r = row(id);
        const std::vector<Item>& items = hooks_.items();
        const std::optional<int> index = r ? indexOf(items, id) : std::nullopt;
        if (!index) return;
        hooks_.update(*r, items[std::size_t(*index)]);
        if (remember(id, windowed::heightIn(*layout_, *r, box_->width()))) layOut({}, false);
    }

    // Scrolls the item's row to the top of the view (as far as the list goes), built, and returns it.
    Row* reveal(const Id& id) {
        const std::optional<int> index = indexOf(hooks_.items(), id);
        if (!index) return nullptr;
        layOut(RowPoint{*index, -spacing_}, false);
        return row(id);
    }

    // The item's row while it is built.
    Row* row(const Id& id) const { return static_cast<Row*>(keyed_->row(Key{0, id})); }

private:
    // A row's key is {0, its id}; the n-th gap's is {1 + n, {}}.
    using Key = std::pair<int, Id>;
    struct Piece {
        const Item* item = nullptr;  // a row's item, or none for a gap
        int gap = 0;
        int ordinal = 0;
    };
    using Keyed = KeyedRows<Piece, QWidget, Key>;
    static constexpr int maxPasses = 4;

    Key keyOf(const Piece& p) const { return p.item ? Key{0, hooks_.id(*p.item)} : Key{1 + p.ordinal, Id{}}; }
    QWidget* make(const Piece& p) {
        made_ = true;
        return p.item ? static_cast<QWidget*>(hooks_.make(*p.item)) : new QWidget;
    }
    // A new row is filled, and rows that stay only when the whole list is redrawn.
    void fill(QWidget& w, const Piece& p) {
        if (!p.item)
            w.setFixedHeight(p.gap);
        else if (made_ || redraw_)
            hooks_.update(static_cast<Row&>(w), *p.item);
        made_ = false;
    }

    std::optional<int> indexOf(const std::vector<Item>& items, const Id& id) const {
        for (std::size_t i = 0; i < items.size(); ++i)
            if (hooks_.id(items[i]) == id) return int(i);
        return std::nullopt;
    }
    int origin() const {
        QWidget* content = scroll_->widget();
        return content && content->isAncestorOf(box_) ? box_->mapTo(content, QPoint()).y() : 0;
    }
    int viewTop() const { return scroll_->verticalScrollBar()->value() - origin(); }
    int viewHeight() const { return std::max(1, scroll_->viewport()->height()); }

    // Builds the rows around `at` (the row at the view's top, unless told) and scrolls so it stays there.
    void layOut(std::optional<RowPoint> at, bool redraw) {
        if (busy_) return;
        busy_ = true;
        redraw_ = redraw;
        const std::vector<Item>& items = hooks_.items();
        box_->setVisible(!items.empty());
        if (items.empty()) keyed_->apply({});
        std::vector<int> tops = rowTops(heightsOf(items), spacing_);
        RowPoint anchor = at.value_or(rowAt(tops, viewTop()));
        QScrollBar* bar = scroll_->verticalScrollBar();
        // A view at the end of the list stays at its end.
        const bool atEnd = !at && bar->maximum() > 0 && bar->value() == bar->maximum();
        for (int round = 0; round < 2 && !items.empty(); ++round) {
            int built = 0;
            for (int pass = 0; pass < maxPasses; ++pass) {
                built = tops[std::size_t(anchor.row)] + anchor.within;
                build(items, tops, built);
                redraw_ = false;
                if (!measureBuilt()) break;
                tops = rowTops(heightsOf(items), spacing_);
            }
            windowed::settle(*scroll_);
            bar->setValue(atEnd ? bar->maximum() : origin() + tops[std::size_t(anchor.row)] + anchor.within);
            // Held at an end of the list, or kept there: the rows where the view is.
            if (viewTop() == built) break;
            anchor = rowAt(tops, viewTop());
        }
        busy_ = false;
    }

    void build(const std::vector<Item>& items, const std::vector<int>& tops, int top) {
        const RowSpan span = rowsInBand(tops, top, viewHeight(), viewHeight());
        std::vector<Piece> pieces;
        int gaps = 0;
        for (const RowPiece& p : rowPieces(tops, spacing_, span, focusedRow(items)))
            pieces.push_back(p.row >= 0 ? Piece{&items[std::size_t(p.row)]} : Piece{nullptr, p.gap, gaps++});
        keyed_->apply(pieces);
        // Shown now, so that they are measured, scrolled to and focused at once.
        for (const Key& key : keyed_->ids()) keyed_->row(key)->show();
    }

    std::optional<int> focusedRow(const std::vector<Item>& items) const {
        for (const Key& key : keyed_->ids())
            if (key.first == 0 && windowed::holdsFocus(*keyed_->row(key))) return indexOf(items, key.second);
        return std::nullopt;
    }

    // Whether any built row's height differs from what was known.
    bool measureBuilt() {
        bool changed = false;
        for (const Key& key : keyed_->ids())
            if (key.first == 0) changed |= remember(key.second, windowed::heightIn(*layout_, *keyed_->row(key), box_->width()));
        return changed;
    }
    bool remember(const Id& id, int height) {
        const auto [it, added] = measured_.try_emplace(id, height);
        if (!added && it->second == height) return false;
        measuredTotal_ += added ? height : height - it->second;
        it->second = height;
        return true;
    }
    std::vector<int> heightsOf(const std::vector<Item>& items) const {
        const int estimate = measured_.empty() ? viewHeight() : int(measuredTotal_ / qint64(measured_.size()));
        std::vector<int> heights;
        heights.reserve(items.size());
        for (const Item& item : items) {
            const auto it = measured_.find(hooks_.id(item));
            heights.push_back(it == measured_.end() ? estimate : it->second);
        }
        return heights;
    }

    QScrollArea* scroll_;
    QWidget* box_;
    QVBoxLayout* layout_ = nullptr;
    int spacing_;
    Hooks hooks_;
    std::unique_ptr<Keyed> keyed_;
    std::map<Id, int> measured_;
    qint64 measuredTotal_ = 0;
    bool busy_ = false;
    bool redraw_ = false;
    bool made_ = false;
    // The view's size and scroll position, heard from while this lives (declared last, so it goes first).
    windowed::ResizeWatch watch_;
};

}  // namespace nb::ui
