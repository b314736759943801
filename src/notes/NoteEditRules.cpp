/*
 * Answers the edit overlay's geometry and menu questions from the arguments alone, keeping nothing
 * between calls. The rectangles from drawnFrame are what hit expects to search, and storedCentre
 * turns a frame into the fractions that NoteLayout::origins reads back from posX and posY. Both
 * menu builders finish through closed, so they end in the same separator and closing entry.
 */
#include "notes/NoteEditRules.h"

#include <algorithm>
#include <cmath>

namespace nb::NoteEditRules {

bool showsLabel(const WallNote& note) {
    if (!note.text.isEmpty()) return true;
    return note.isChecklist &&
           std::any_of(note.items.begin(), note.items.end(), [](const ChecklistItem& i) { return !i.text.isEmpty(); });
}

QRectF drawnFrame(QPointF origin, QSizeF size) {
    return {QPointF(std::floor(origin.x()), std::floor(origin.y())), size};
}

std::optional<std::size_t> hit(const std::vector<QRectF>& drawnFrames, QPointF point) {
    // The index is tested before it is decremented, so it runs from the last label down to 0
    // without wrapping, and an empty list skips the loop.
    for (std::size_t i = drawnFrames.size(); i-- > 0;) {
        const QRectF grown = drawnFrames[i].adjusted(-hitSlop, -hitSlop, hitSlop, hitSlop);
        // Edges included: a point on the grown frame's border is still within reach.
        if (point.x() >= grown.left() && point.x() <= grown.right() && point.y() >= grown.top() &&
            point.y() <= grown.bottom())
            return i;
    }
    return std::nullopt;
}

QPointF dragOrigin(QPointF pointer, QPointF grab, QSizeF size, QSizeF view) {
    const QPointF wanted = pointer - grab;
    // In a view 100 wide, a label 30 wide is held between x = 4 and 66. At width 98 the far limit
    // is -2 and wins; std::clamp would be undefined with such crossed bounds.
    return {std::min(std::max(wanted.x(), screenInset), view.width() - size.width() - screenInset),
            std::min(std::max(wanted.y(), screenInset), view.height() - size.height() - screenInset)};
}

QPointF storedCentre(const QRectF& frame, QSizeF view) {
    // The view must not be zero in either direction, as its size is the divisor. A centre at (50,
    // 25) in a 200 by 100 view gives (0.25, 0.25).
    return {frame.center().x() / view.width(), frame.center().y() / view.height()};
}

namespace {

const MenuItem closing[] = {{QString(), MenuAction::separator},
                            {QStringLiteral("Done Editing Notes"), MenuAction::doneEditing}};

std::vector<MenuItem> closed(std::vector<MenuItem> items) {
    items.insert(items.end(), std::begin(closing), std::end(closing));
    return items;
}

}  // namespace

std::vector<MenuItem> emptySpaceMenu() {
    return closed({{QStringLiteral("Add Note Here"), MenuAction::addNoteHere},
                   {QStringLiteral("Notes & Fonts in Settings\u2026"), MenuAction::routeToNotesStudio}});
}

std::vector<MenuItem> noteMenu(const WallNote* note) {
    std::vector<MenuItem> items{{QStringLiteral("Fonts, Checklist & Reminder\u2026"), MenuAction::routeToNotesStudio}};
    if (note && note->reminderDue) items.push_back({QStringLiteral("Dismiss Reminder"), MenuAction::dismissContextReminder});
    const bool checklist = note && note->isChecklist;
    items.push_back({checklist ? QStringLiteral("Edit Title") : QStringLiteral("Edit Text"), MenuAction::editContextNote});
    items.push_back({QStringLiteral("Delete Note"), MenuAction::deleteContextNote});
    return closed(std::move(items));
}

QString menuText(const QString& title) {
    QString text = title;
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace nb::NoteEditRules
