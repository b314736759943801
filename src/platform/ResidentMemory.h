#pragma once
// What the process keeps resident and hands back to the system.

#include <cstddef>
#include <string_view>

namespace nb::resident {

// The resident pages of the process that files back (code and data of libraries, mapped files), in bytes:
// cheap to read, so a caller can tell when code ran that was not resident before.
std::size_t fileBackedBytes();

// Lets go of the code pages of the loaded libraries whose path contains `library`: their resident
// pages are dropped from the process, to be read back from the page cache when the code runs again.
// Only code mappings that hold no page of their own (none written) are touched. Returns the bytes
// dropped.
std::size_t releaseCode(std::string_view library);

}  // namespace nb::resident
