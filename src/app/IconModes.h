#pragma once
// The desktop-icon modes of the command line.
//   --inspect-desktop-ax
//       prints what the desktop's file manager shows over the accessibility bus, the icons its icon
//       source reads and the screen frames; exit code 0.

#include "app/CommandLine.h"

#include <QStringList>

namespace nb {

int runInspectDesktopAx(const QStringList& args = cliArgs());

}  // namespace nb
