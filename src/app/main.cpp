// Nimbrelune: the animated wallpaper agent and its command-line render modes.
#include "app/Agent.h"
#include "app/CommandLine.h"
#include "app/ModeDispatch.h"

#include <QString>
#include <QStringList>

#include <cstdlib>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    nb::setCliArgs(nb::filterCliArgs(arguments));

    // A mode does its one job and ends the process; no window, tray item or timer of the agent is made.
    if (auto mode = nb::findMode(nb::cliArgs())) std::exit(nb::runMode(*mode, nb::cliArgs()));

    return nb::runAgent(argc, argv);
}
