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

}  // namespace

std::optional<std::vector<QPointF>> origins(const std::vector<Label>& labels, QSizeF view) {
    if (!(view.width() > 1) || !(view.height() > 1)) return std::nullopt;
    // The lower edge of the last note placed in each slot, as it stands after clamping.
    std::array<std::optional<double>, 9> lowerEdge{};
    std::vector<QPointF> out;
    out.reserve(labels.size());
    for (const Label& label : labels) {
        const WallNote& note = *label.note;
        QPointF origin;
        if (note.hasFreePosition() && std::isfinite(*note.posX) && std::isfinite(*note.posY)) {
            origin = {view.width() * *note.posX - label.size.width() / 2,
                      view.height() * *note.posY - label.size.height() / 2};
            out.push_back(clampToEdges(origin, view, label.size));
            continue;
        }
        const int slot = int(std::clamp<std::int64_t>(note.slot, 0, 8));
        origin = clampToEdges(slotOrigin(slot, view, label.size, lowerEdge[slot]), view, label.size);
        lowerEdge[slot] = origin.y();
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
