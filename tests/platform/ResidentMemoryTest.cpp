// What the process hands back: the freed top of a thread's heap once large blocks have come and gone.
#include "platform/ResidentMemory.h"

#include <gtest/gtest.h>


#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

long anonymousKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        if (key == "RssAnon:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return -1;
}

// Through a volatile pointer, so that the compiler cannot leave out a block that is freed unread.
void* (*volatile allocate)(std::size_t) = std::malloc;

void* touched(std::size_t size) {
    void* block = allocate(size);
    std::memset(block, 1, size);
    return block;
}

// A worker builds 20 MiB of 64 KiB blocks, as the thread that links shaders ahead does, and frees them.
void workOnAThread() {
    std::thread([] {
        std::vector<void*> blocks;
        for (int i = 0; i < 320; ++i) blocks.push_back(touched(64 << 10));
        for (void* block : blocks) std::free(block);
    }).join();
}

TEST(ResidentMemory, AThreadsFreedHeapGoesBackAfterALargeBlockCameAndWent) {
    nb::resident::returnFreedMemory();
    std::free(touched(24 << 20));  // a render target's worth
    const long before = anonymousKiB();
    workOnAThread();
    workOnAThread();
    EXPECT_LT(anonymousKiB() - before, 4 * 1024) << "KiB kept by the worker's heap";
}

}  // namespace
