// Nimbrelune: the animated wallpaper agent and its command-line render modes.
#include "platform/Defaults.h"
#include "platform/Termination.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nimbrelune"));
    QApplication::setQuitOnLastWindowClosed(false);
    nb::quitOnTerminationSignals();
    nb::Defaults::shared();
    return 0;
}
