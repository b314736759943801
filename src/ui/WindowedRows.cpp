/*
 * Does the arithmetic and the layout chores for showing a long list with only some of its rows
 * built. Row heights become a table of tops, which the other functions search to find the rows in
 * a band, the row at a position and the gaps that stand in for unbuilt rows. That table has one
 * entry more than there are rows, and the searches leave the last one out.
 */
#include "ui/WindowedRows.h"

#include <QApplication>
#include <QLayoutItem>
#include <QScrollBar>

#include <algorithm>
#include <set>

namespace nb::ui {

std::vector<int> rowTops(const std::vector<int>& heights, int spacing) {
    std::vector<int> tops;
    tops.reserve(heights.size() + 1);
    int y = 0;
    tops.push_back(y);
    // Heights 20 and 30 with spacing 5 give 0, 25, 60; the final entry includes a trailing
    // spacing.
    for (int h : heights) tops.push_back(y += h + spacing);
    return tops;
}

RowSpan rowsInBand(const std::vector<int>& tops, int top, int height, int margin) {
    const int count = int(tops.size()) - 1;
    if (count <= 0) return {};
    const auto rowTopsBegin = tops.begin(), rowTopsEnd = tops.end() - 1;
    // The last row starting at or above the band's top, and the first starting at or below its bottom.
    const int first = int(std::upper_bound(rowTopsBegin, rowTopsEnd, top - margin) - rowTopsBegin) - 1;
    const int end = int(std::lower_bound(rowTopsBegin, rowTopsEnd, top + height + margin) - rowTopsBegin);
    const int from = std::clamp(first, 0, count - 1);
    // At least one row comes back even for a band beyond the list. With tops 0, 25, 60, a band
    // from 30 to 40 without margin gives the span 1 to 2.
    return {from, std::clamp(end, from + 1, count)};
}

std::vector<RowPiece> rowPieces(const std::vector<int>& tops, int spacing, RowSpan span, std::optional<int> kept) {
    const int count = int(tops.size()) - 1;
    std::set<int> built;
    for (int i = span.first; i < span.end; ++i) built.insert(i);
    // The kept row may lie outside the span; the set puts it in order and drops it if it is
    // already there.
    if (kept && *kept >= 0 && *kept < count) built.insert(*kept);
    std::vector<RowPiece> pieces;
    // A gap stands for the rows [from, to), their spacing included but for the one the layout adds.
    auto gap = [&](int from, int to) {
        // With tops 0, 25, 60 and spacing 5, a gap for both rows is 55 high: 20 + 5 + 30.
        if (to > from) pieces.push_back({-1, tops[std::size_t(to)] - tops[std::size_t(from)] - spacing});
    };
    int next = 0;
    for (int row : built) {
        gap(next, row);
        pieces.push_back({row, 0});
        next = row + 1;
    }
    gap(next, count);
    return pieces;
}

RowPoint rowAt(const std::vector<int>& tops, int y) {
    const int count = int(tops.size()) - 1;
    if (count <= 0) return {};
    // A position outside the list goes to the nearest end row, so the offset can be negative or
    // exceed the row's height.
    const int row = std::clamp(int(std::upper_bound(tops.begin(), tops.end() - 1, y) - tops.begin()) - 1, 0, count - 1);
    return {row, y - tops[std::size_t(row)]};
}

namespace windowed {

int heightIn(QBoxLayout& layout, QWidget& row, int width) {
    QLayoutItem* item = layout.itemAt(layout.indexOf(&row));
    // A row that is not in this layout has no item, so its own hint serves.
    if (!item) return row.sizeHint().height();
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

void settle(QScrollArea& scroll) {
    // Pending layout requests of all widgets run first, so that the scroll area then updates its
    // scroll bars from settled sizes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(&scroll, &request);
}

bool holdsFocus(const QWidget& row) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == &row || row.isAncestorOf(focus));
}

ResizeWatch::ResizeWatch(QWidget* watched, std::function<void()> resized) : resized_(std::move(resized)) {
    watched->installEventFilter(this);
}

bool ResizeWatch::eventFilter(QObject*, QEvent* event) {
    // The callback runs before the watched widget handles the resize itself; returning false lets
    // the event go on to it.
    if (event->type() == QEvent::Resize) resized_();
    return false;
}

}  // namespace windowed

}  // namespace nb::ui
