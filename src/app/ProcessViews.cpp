/*
 * Fills in the process-wide services that ProcessViews is built from.
 */
#include "app/ProcessViews.h"

#include "platform/MainQueue.h"

namespace nb {

ProcessViews::Services ProcessViews::system() {
    return Services{MainQueue::shared(), DesktopFiles::systemLocations(), {}};
}

}  // namespace nb
