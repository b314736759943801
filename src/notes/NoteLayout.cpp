#include "notes/NoteLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace nb {

namespace NoteLayout {

namespace {

// The origin of a label in its slot, before the edge clamp. `below` is the lower edge of
// the note placed before it in the same slot, if any.
QPointF slotOrigin(int slot, QSizeF view, QSizeF label, std::optional<double> below) {
    const double W = view.width(), H = view.height();
    const double column = slot % 3, row = slot / 3;
    const double x = (W - 2 * sideInset) * (column / 2) + sideInset - label.width() / 2;
    const double rowCentre = (H - topBand - topInset) - (H - topBand - topInset - bottomInset) * (row / 2);
    const double y = below ? *below - stackGap - label.height() : rowCentre - label.height() / 2;
    return {x, y};
}

QPointF clampToEdges(QPointF origin, QSizeF view, QSizeF label) {
    // The far edge is applied last, so an oversized label ends at the margin of the far edge.
    const double x = std::min(std::max(origin.x(), edgeMargin), view.width() - label.width() - edgeMargin);
    const double y = std::min(std::max(origin.y(), edgeMargin), view.height() - label.height() - edgeMargin);
    return {x, y};
}

// One slot's stack as placed so far: its current column, and where the last label of it ended.
struct Stack {
    int inColumn = 0;                  // labels in the current column
    std::optional<double> lowerEdge;   // of the last label placed in the column
    std::optional<double> columnEdge;  // a column beside the first: the x its labels line up on
    double farLeft = 0, farRight = 0;  // the current column's extent
};

// The origin of a label in its slot's stack. A label that would run past the bottom margin starts
// a column beside the stack, away from the screen edge nearest the slot, rather than piling up at
// the margin over the labels above it. Labels of a side column line up on the edge that faces the
// column before.
QPointF stackOrigin(Stack& stack, int slot, QSizeF view, QSizeF label) {
    const bool leftwards = slot % 3 == 2;
    QPointF origin = slotOrigin(slot, view, label, stack.lowerEdge);
    if (stack.inColumn > 0 && origin.y() < edgeMargin) {
        stack.columnEdge = leftwards ? stack.farLeft - stackGap : stack.farRight + stackGap;
        stack.inColumn = 0;
        stack.lowerEdge.reset();
        origin = slotOrigin(slot, view, label, std::nullopt);
    }
    if (stack.columnEdge) origin.setX(leftwards ? *stack.columnEdge - label.width() : *stack.columnEdge);
    return origin;
}

}  // namespace

std::optional<std::vector<QPointF>> origins(const std::vector<Label>& labels, QSizeF view) {
    if (!(view.width() > 1) || !(view.height() > 1)) return std::nullopt;
    std::array<Stack, 9> stacks{};
    std::vector<QPointF> out;
    out.reserve(labels.size());
    for (const Label& label : labels) {
        const WallNote& note = *label.note;
        if (note.hasFreePosition() && std::isfinite(*note.posX) && std::isfinite(*note.posY)) {
            const QPointF origin = {view.width() * *note.posX - label.size.width() / 2,
                                    view.height() * *note.posY - label.size.height() / 2};
            out.push_back(clampToEdges(origin, view, label.size));
            continue;
        }
        const int slot = int(std::clamp<std::int64_t>(note.slot, 0, 8));
        Stack& stack = stacks[std::size_t(slot)];
        const QPointF origin = clampToEdges(stackOrigin(stack, slot, view, label.size), view, label.size);
        const double left = origin.x(), right = origin.x() + label.size.width();
        stack.farLeft = stack.inColumn == 0 ? left : std::min(stack.farLeft, left);
        stack.farRight = stack.inColumn == 0 ? right : std::max(stack.farRight, right);
        stack.lowerEdge = origin.y();  // as it stands after clamping
        ++stack.inColumn;
        out.push_back(origin);
    }
    return out;
}

}  // namespace NoteLayout

namespace NoteVisibility {

bool showsOnDesktop(const WallNote& note, int displayedScene, const std::vector<ActiveQuestNote>& activeQuests) {
    if (!note.hasVisibleContent()) return false;
    if (note.hiddenOnDesktop) return false;
    if (note.isSystemKind(noteKind::automated)) return false;
    auto quest = std::find_if(activeQuests.begin(), activeQuests.end(),
                              [&](const ActiveQuestNote& q) { return q.noteID == note.id; });
    if (quest != activeQuests.end() && quest->scene() == displayedScene) return false;
    return true;
}

}  // namespace NoteVisibility

}  // namespace nb
