// Nimbrelune: the animated wallpaper agent and its command-line commands.
#include "app/assembly/Agent.h"
#include "app/commands/CommandDispatch.h"
#include "app/commands/CommandLine.h"
#include "planner/VdirCalendarStore.h"
#include "platform/Defaults.h"
#include "platform/InstanceLock.h"
#include "platform/Log.h"
#include "platform/OutputFile.h"
#include "platform/X11Desktop.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// No export or save replaces the program's own files or writes among them, whatever it is asked.
void protectOwnFiles() {
    // The settings folder holds the file, its temporaries and its set-aside copies.
    nb::OutputFile::protect(QFileInfo(nb::Defaults::sharedFilePath()).path());
    nb::OutputFile::protect(nb::VdirCalendarStore::defaultRoot());
    // Asked for a runtime folder that is not set, Qt warns as it picks one: the lock is then left out.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) nb::OutputFile::protect(nb::InstanceLock::agentPath());
}

// Where a file system refuses unnamed files, outputs are written under temporary names noted here; a
// start removes those that a killed run left.
void removeUnfinishedOutputs() {
    const QString notes = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                          QStringLiteral("/nimbrelune/unfinished-outputs");
    nb::OutputFile::protect(notes);
    nb::OutputFile::noteTemporariesIn(notes);
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    nb::setCliArgs(nb::filterCliArgs(arguments));
    protectOwnFiles();
    removeUnfinishedOutputs();
    // Past a file-size limit a write fails with "File too large", reported like a full disk, instead of
    // the signal ending the program mid-write.
    std::signal(SIGXFSZ, SIG_IGN);

    // A command does its one job and ends the process; no window, tray item or timer of the agent is made.
    if (auto command = nb::findCommand(nb::cliArgs())) std::exit(nb::runCommand(*command, nb::cliArgs()));
    if (nb::asksForHelp(nb::cliArgs())) return nb::printHelp();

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
