// What the process hands back: the code pages of a library, which read back from the file when the code
// runs again.
#include "platform/ResidentMemory.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace {

// A field of the mapping that holds `address`, in KiB, from smaps (which walks the page tables, where
// the counts statm gives may lag behind on a busy machine).
long mappingKiB(const void* address, const std::string& field) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        if (const auto dash = line.find('-'); dash != std::string::npos && line.find(' ') > dash) {
            const auto end = line.find(' ');
            inside = std::stoull(line.substr(0, dash), nullptr, 16) <= at &&
                     at < std::stoull(line.substr(dash + 1, end - dash - 1), nullptr, 16);
        } else if (inside && line.rfind(field, 0) == 0) {
            return std::stol(line.substr(field.size()));
        }
    }
    return -1;
}

struct Zlib {
    void* handle = dlopen("libz.so.1", RTLD_NOW);
    using Version = const char* (*)();
    Version version = handle ? reinterpret_cast<Version>(dlsym(handle, "zlibVersion")) : nullptr;
};

TEST(ResidentMemory, ReleasedCodeReadsBackWhenItRunsAgain) {
    Zlib zlib;
    ASSERT_NE(zlib.version, nullptr);
    const std::string version = zlib.version();  // brings its code in
    const void* code = reinterpret_cast<const void*>(zlib.version);
    ASSERT_GT(mappingKiB(code, "Rss:"), 0);
    EXPECT_GT(nb::resident::releaseCode("/libz.so"), 0u);
    EXPECT_EQ(mappingKiB(code, "Rss:"), 0);
    EXPECT_EQ(nb::resident::releaseCode("/libz.so"), 0u) << "nothing of it is resident any more";
    EXPECT_EQ(zlib.version(), version);
}

TEST(ResidentMemory, ACodePageWrittenInPlaceIsKept) {
    Zlib zlib;
    ASSERT_NE(zlib.version, nullptr);
    const std::string version = zlib.version();
    // A page of the code written in place, as a debugger's breakpoint is: the file no longer holds it.
    const long pageSize = sysconf(_SC_PAGESIZE);
    auto* page = reinterpret_cast<unsigned char*>(reinterpret_cast<std::uintptr_t>(zlib.version) & ~(pageSize - 1));
    ASSERT_EQ(mprotect(page, pageSize, PROT_READ | PROT_WRITE | PROT_EXEC), 0);
    volatile unsigned char* first = page;
    *first = *first;
    ASSERT_EQ(mprotect(page, pageSize, PROT_READ | PROT_EXEC), 0);
    ASSERT_GT(mappingKiB(page, "Private_Dirty:"), 0);
    nb::resident::releaseCode("/libz.so");
    EXPECT_GT(mappingKiB(page, "Private_Dirty:"), 0) << "the written page was dropped, and with it what was written";
    EXPECT_EQ(zlib.version(), version);
}

}  // namespace
