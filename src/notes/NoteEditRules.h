#pragma once
// The rules of the note edit overlay, free of widgets: which notes get a label, where a label is
// drawn and hit, how a dragged label is held on the screen, where a dropped one is stored, and
// the items of its context menus. All positions are in points of one screen, y up, origin at its
// bottom-left corner.

#include "notes/NoteRecords.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace nb::NoteEditRules {

inline constexpr double hitSlop = 6;        // a click this far outside a label still hits it
inline constexpr double screenInset = 4;    // a dragged label keeps this far from every edge
inline constexpr double outlineGrowth = 5;  // the dashed outline stands this far outside a label
inline constexpr int noticeMilliseconds = 5000;  // a refusal stands in the banner this long

inline const QString banner = QStringLiteral(
    "Editing Notes \u2014 drag to move \u00b7 drag files in & out of notes \u00b7 double-click to rewrite \u00b7 "
    "right-click for options");

// A note gets a label when its text is not empty, or when it is a checklist with an item that
// has text. Hidden, system and quest notes are shown like any other.
bool showsLabel(const WallNote& note);

// The label's rectangle as drawn: its origin floored to whole points, its own size.
QRectF drawnFrame(QPointF origin, QSizeF size);

// The topmost label (the last in the list) whose drawn frame, grown by hitSlop, holds the point.
std::optional<std::size_t> hit(const std::vector<QRectF>& drawnFrames, QPointF point);

// The origin of a label of `size` dragged with the pointer at `pointer`, grabbed `grab` from its
// origin: held screenInset from every edge of `view`, the far edges last (a label larger than the
// screen less twice the inset goes below the near inset).
QPointF dragOrigin(QPointF pointer, QPointF grab, QSizeF size, QSizeF view);

// The stored position of a label dropped at `frame`: its centre in fractions of the view.
QPointF storedCentre(const QRectF& frame, QSizeF view);

enum class MenuAction {
    addNoteHere,
    routeToNotesStudio,
    editContextNote,
    deleteContextNote,
    dismissContextReminder,
    doneEditing,
    separator,
};

struct MenuItem {
    QString title;  // as shown
    MenuAction action;
    bool operator==(const MenuItem&) const = default;
};

// The menu of a right-click on empty space.
std::vector<MenuItem> emptySpaceMenu();
// The menu of a right-click on a note: "Dismiss Reminder" only with a due reminder, "Edit Title"
// for a checklist, "Edit Text" otherwise. A note that is gone reads as a plain note.
std::vector<MenuItem> noteMenu(const WallNote* note);

// A title as a menu item takes it: '&' marks a mnemonic there, so a shown '&' is doubled.
QString menuText(const QString& title);

}  // namespace nb::NoteEditRules
