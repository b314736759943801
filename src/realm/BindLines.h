#pragma once
// What the realm's screens show of the lists offered for binding and what the Zizadoruv says when the
// quest store refuses one: the same texts in the Quest Ledger, the realm menu and the Wizard Gate.

#include "notes/NoteRecords.h"

#include <QString>

namespace nb::bindLines {

inline const QString untitledList = QStringLiteral("Untitled list");
inline const QString allRoadsWalked =
    QStringLiteral("Every road in the realm is walked at once. Finish one and I'll draw the next.");

// A list's text as stored, or "Untitled list" when it has none.
inline QString listTitle(const QString& noteText) { return noteText.isEmpty() ? untitledList : noteText; }
// The refusal for a note whose every task is ticked.
QString allTicked(const QString& noteText);
// Why the quest store refused to bind the note: every task with text on it is ticked (and it has one), or
// else the realm is full.
QString refusal(const WallNote& note);

}  // namespace nb::bindLines
