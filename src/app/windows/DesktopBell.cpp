// The realm's short sounds on the desktop. It has no named system sounds to match them, so every one
// rings the window system's bell.

#include "app/windows/DesktopBell.h"

#include <QApplication>

namespace nb {

void DesktopBell::play(const QString&) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

}  // namespace nb
