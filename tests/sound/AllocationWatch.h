#pragma once
// The test binary's global operator new and delete, watched per thread: a Watch counts what the thread
// allocates and frees while it is alive (the rendering thread must do neither), and refuseFrom() makes
// the thread's large allocations fail, as they would when memory runs out.

#include <cstddef>

namespace allocwatch {

struct Watch {
    Watch();
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
};
int allocations();
int frees();

// From now on, allocations of at least `bytes` on this thread throw std::bad_alloc, until stopRefusing().
void refuseFrom(std::size_t bytes);
void stopRefusing();

}  // namespace allocwatch
