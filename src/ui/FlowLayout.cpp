/*
 * Wraps items into rows with a single walk, arrange(), which heightForWidth() runs to measure and
 * setGeometry() runs to place, so the promised height and the real rows agree. The layout owns its
 * items until takeAt() hands one to the caller.
 */
#include "ui/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace nb::ui {

FlowLayout::FlowLayout(QWidget* parent, int hSpacing, int vSpacing)
    : QLayout(parent), hSpacing_(hSpacing), vSpacing_(vSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // This frees the layout items only; the widgets they wrap belong to their parent widget.
    for (QLayoutItem* item : items_) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

void FlowLayout::insertWidget(int index, QWidget* widget) {
    // Gives the widget the layout's parent widget as its parent and takes it out of any layout it
    // was in.
    addChildWidget(widget);
    auto* item = new QWidgetItem(widget);
    if (index < 0 || index > count()) index = count();
    items_.insert(items_.begin() + index, item);
    invalidate();
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? items_[std::size_t(index)] : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    // The null past the end is what stops a caller's loop that takes item 0 until none is left.
    if (index < 0 || index >= count()) return nullptr;
    QLayoutItem* item = items_[std::size_t(index)];
    items_.erase(items_.begin() + index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
    // The widest single item sets the minimum width, since the others can wrap below it.
    QSize size;
    for (QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // One row of everything: the width it would like; the height is heightForWidth's.
    int width = 0, height = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        width += (width > 0 ? hSpacing_ : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;  // hidden widgets take no room
        QSize size = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        // QRect::right() is left + width - 1, hence the + 1: in an area 100 wide from 0, a 40 wide
        // item at x = 60 still fits. The first test keeps a row's first item from wrapping and
        // leaving an empty row.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + vSpacing_;
            rowHeight = 0;
        }
        if (place) item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + hSpacing_;
        rowHeight = std::max(rowHeight, size.height());
    }
    const QMargins m = contentsMargins();
    // y started below the top margin, so the difference already includes it and only the bottom
    // margin is added.
    return y + rowHeight - rect.y() + m.bottom();
}

}  // namespace nb::ui
