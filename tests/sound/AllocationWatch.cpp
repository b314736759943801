/*
 * Replaces the global operator new and delete of the whole test binary. Each replaced form ends in
 * allocate() or release(), which call malloc and free and consult the calling thread's own state.
 * A Watch switches counting on for its lifetime, and a size limit, independent of it, makes large
 * requests fail.
 */
#include "AllocationWatch.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool watching = false;
thread_local int allocationCount = 0;
thread_local int freeCount = 0;
thread_local std::size_t refusedFrom = 0;  // 0: nothing refused

void* allocate(std::size_t size) {
    // Thrown before the count, so a refused request is not an allocation.
    if (refusedFrom && size >= refusedFrom) throw std::bad_alloc();
    if (watching) ++allocationCount;
    // malloc(0) may return null, but operator new must not, so zero bytes become one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void release(void* p) noexcept {
    if (watching && p) ++freeCount;
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The standard library's temporary buffers (std::stable_sort) come from the nothrow form and go back
// through the plain delete: both sides must be these.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }

namespace allocwatch {

Watch::Watch() {
    // Starting a Watch restarts both counts; they stay readable after it ends. Use one at a time
    // per thread.
    allocationCount = freeCount = 0;
    watching = true;
}
Watch::~Watch() { watching = false; }
int allocations() { return allocationCount; }
int frees() { return freeCount; }
void refuseFrom(std::size_t bytes) { refusedFrom = bytes; }
void stopRefusing() { refusedFrom = 0; }

}  // namespace allocwatch
