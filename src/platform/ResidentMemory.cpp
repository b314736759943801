#include "platform/ResidentMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace nb::resident {

std::size_t fileBackedBytes() {
    // statm: size, resident, shared (file-backed and shared memory), all in pages.
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0, resident = 0, shared = 0;
    statm >> size >> resident >> shared;
    return shared * std::size_t(sysconf(_SC_PAGESIZE));
}

namespace {

struct CodeMapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::size_t residentKiB = 0;
    bool ownPages = false;  // a page written in the process (a breakpoint, a relocation in code)
};

// The process's executable file mappings of libraries whose path contains `library`, from smaps.
std::vector<CodeMapping> codeMappings(std::string_view library) {
    std::vector<CodeMapping> found;
    std::ifstream smaps("/proc/self/smaps");
    bool wanted = false;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (const auto dash = first.find('-'); dash != std::string::npos && first.back() != ':') {
            std::string permissions, offset, device, inode, path;
            fields >> permissions >> offset >> device >> inode >> path;
            wanted = permissions == "r-xp" && path.find('/') == 0 && path.find(library) != std::string::npos;
            if (wanted)
                found.push_back({std::stoull(first.substr(0, dash), nullptr, 16),
                                 std::stoull(first.substr(dash + 1), nullptr, 16)});
        } else if (wanted) {
            std::size_t kib = 0;
            fields >> kib;
            if (first == "Rss:") found.back().residentKiB = kib;
            if ((first == "Private_Dirty:" || first == "Anonymous:") && kib > 0) found.back().ownPages = true;
        }
    }
    return found;
}

}  // namespace

std::size_t releaseCode(std::string_view library) {
    std::size_t dropped = 0;
    for (const CodeMapping& m : codeMappings(library)) {
        if (m.ownPages || m.residentKiB == 0) continue;
        // Code in a private file mapping that holds no page of its own reads back the same from the file.
        if (madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) == 0)
            dropped += m.residentKiB * 1024;
    }
    return dropped;
}

}  // namespace nb::resident
