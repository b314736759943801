#include "platform/ResidentMemory.h"

#include <malloc.h>

namespace nb::resident {

void returnFreedMemory() {
    constexpr int threshold = 128 * 1024;  // the allocator's own starting values
    mallopt(M_MMAP_THRESHOLD, threshold);
    mallopt(M_TRIM_THRESHOLD, threshold);
}

}  // namespace nb::resident
