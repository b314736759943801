#include "platform/Termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace nb {
namespace {

int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t loopRunning = 0;

void onSignal(int) {
    // Before the event loop turns, start-up holds the main thread and nothing the user did waits
    // to be saved (settings are written whole or not at all): end at once rather than after it.
    if (!loopRunning) ::_exit(0);
    char byte = 1;
    // Only async-signal-safe work here: wake the event loop through the pipe.
    [[maybe_unused]] auto n = ::write(signalPipe[0], &byte, 1);
}

// Start-up may turn events itself (processEvents) before the loop runs, where a quit is lost:
// only the loop's own turn counts.
void markLoopRunning() {
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (QThread::currentThread()->loopLevel() > 0) loopRunning = 1;
        else markLoopRunning();
    });
}

}  // namespace

void quitOnTerminationSignals() {
    if (signalPipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte;
        [[maybe_unused]] auto n = ::read(signalPipe[1], &byte, 1);
        QCoreApplication::quit();
    });
    markLoopRunning();
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace nb
