#pragma once
// File names from outside (the disk, the desktop's icons) as the program draws them.

#include <QString>

namespace nb {

// The name with its direction isolated (between U+2068 FIRST STRONG ISOLATE and U+2069 POP
// DIRECTIONAL ISOLATE) and every direction control inside it (embeddings, overrides, isolates,
// marks) shown as U+FFFD, so that a name such as "\u202Eevil.exe\u202Dgnp." cannot disguise its
// extension nor reorder the text around it. For text that is drawn, never for a path or a stored title.
QString shownFileName(const QString& name);

}  // namespace nb
