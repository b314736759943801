/*
 * Picks the Zizadoruv's refusal from the note's own ticks: 3 of 3 tasks done names the note, while
 * 2 of 3 or 0 of 0 gives the full-realm line.
 */
#include "realm/BindLines.h"

namespace nb::bindLines {

QString allTicked(const QString& noteText) {
    return QStringLiteral("Every task on “") + noteText + QStringLiteral("” is already ticked — there's no road left to walk.");
}

QString refusal(const WallNote& note) {
    const auto [done, tasks] = note.checkProgress();
    return tasks > 0 && done == tasks ? allTicked(note.text) : allRoadsWalked;
}

}  // namespace nb::bindLines
