/*
 * Makes a file name fit for drawing: direction controls are swapped one for one, and the enclosing
 * isolates, added outside that loop, make it two UTF-16 units longer.
 */
#include "platform/FileNameText.h"

namespace nb {
namespace {

bool isDirectionControl(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

QString shownFileName(const QString& name) {
    QString shown;
    shown.reserve(name.size() + 2);
    shown += QChar(0x2068);
    for (QChar c : name) shown += isDirectionControl(c.unicode()) ? QChar(QChar::ReplacementCharacter) : c;
    shown += QChar(0x2069);
    return shown;
}

}  // namespace nb
