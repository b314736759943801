#pragma once
// Ends the Qt event loop cleanly on SIGTERM and SIGINT, so that quitting flushes settings.

namespace nb {

// Call once after the application object exists.
void quitOnTerminationSignals();

}  // namespace nb
