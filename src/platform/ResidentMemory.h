#pragma once
// What the process keeps resident and hands back to the system.

namespace nb::resident {

// Fixes the allocator's thresholds, so that a freed large block, and the freed top of any thread's heap,
// go back to the system. Left to itself, glibc's allocator raises both thresholds past the largest block
// freed so far: after that, blocks that size come from the heap, and a thread's heap keeps a free top of up
// to twice that size for good. Call once, early.
void returnFreedMemory();

}  // namespace nb::resident
