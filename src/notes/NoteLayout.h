#pragma once
// Where a note's label stands on a screen, and whether a note is drawn on the wallpaper.
// Pure rules in the holding view's coordinates: origin bottom-left, y up, in points.

#include "notes/NoteRecords.h"
#include "notes/NoteServices.h"

#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace nb {

namespace NoteLayout {

inline constexpr double sideInset = 60;   // column centres from the left and right edges
inline constexpr double topBand = 44;     // kept free above the top inset
inline constexpr double topInset = 60;    // top row centre 104 below the top edge
inline constexpr double bottomInset = 60; // bottom row centre above the bottom edge
inline constexpr double stackGap = 10;    // between notes stacked in one slot
inline constexpr double edgeMargin = 12;  // labels keep this far from every edge

// One label to place: its note and its final size (from the note's style).
struct Label {
    const WallNote* note;
    QSizeF size;
};

// The frame origin of each label, in order. A note with both posX and posY is centred on
// (W·posX, H·posY); any other note sits in its slot (clamped to 0 … 8) of the 3 × 3 grid,
// and later notes of a slot stack below the earlier ones, each starting 10 below the lower
// edge of the note placed before it. A note that would run past the bottom margin starts a new
// column of the stack 10 beside the last (to the right, or to the left in the right-hand
// column of slots), so stacked notes never pile up over each other. Every origin is then
// clamped to the edge margin (the far edge last). Nothing when the view is 1 point or less in
// either direction.
std::optional<std::vector<QPointF>> origins(const std::vector<Label>& labels, QSizeF view);

}  // namespace NoteLayout

namespace NoteVisibility {

// Whether the note is drawn on the wallpaper while `displayedScene` (−1 for none) is shown:
// not without visible content, not when hidden on the desktop, not when "automated", and
// not while the scene of the first active quest bound to it is displayed.
bool showsOnDesktop(const WallNote& note, int displayedScene, const std::vector<ActiveQuestNote>& activeQuests);

}  // namespace NoteVisibility

}  // namespace nb
