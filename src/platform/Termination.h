#pragma once
// Ends the Qt event loop cleanly on SIGTERM and SIGINT, so that quitting flushes settings; a signal
// that comes while start-up still holds the main thread ends the process at once.

namespace nb {

// Call once after the application object exists.
void quitOnTerminationSignals();

}  // namespace nb
