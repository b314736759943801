// Nimbrelune: the animated wallpaper agent and its command-line render modes.
#include "app/Agent.h"
#include "app/CommandLine.h"
#include "app/ModeDispatch.h"
#include "platform/InstanceLock.h"
#include "platform/Log.h"
#include "platform/X11Desktop.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    nb::setCliArgs(nb::filterCliArgs(arguments));

    // A mode does its one job and ends the process; no window, tray item or timer of the agent is made.
    if (auto mode = nb::findMode(nb::cliArgs())) std::exit(nb::runMode(*mode, nb::cliArgs()));

    // One agent per user: a second start leaves the running one alone.
    nb::InstanceLock lock(nb::InstanceLock::agentPath());
    if (lock.state() == nb::InstanceLock::State::heldElsewhere) {
        std::fputs("Nimbrelune is already running\n", stderr);
        return 0;
    }
    if (lock.state() == nb::InstanceLock::State::failed)
        nb::logLine(QStringLiteral("Nimbrelune: cannot tell whether another copy is running (") + lock.error() +
                    QStringLiteral("); starting anyway"));

    if (!nb::x11::displayOpens()) {
        const QByteArray display = qgetenv("DISPLAY");
        std::fprintf(stderr, "nimbrelune: cannot open the X display (%s)\n",
                     display.isEmpty() ? "DISPLAY is not set" : ("DISPLAY=" + display).constData());
        return 1;
    }
    return nb::runAgent(argc, argv);
}
