#pragma once
// The five screens of the studio window. Nothing stores their raw values.

namespace nb {

enum class StudioScreen { binaural = 0, videoExport = 1, planner = 2, settings = 3, quickKeys = 4 };

}  // namespace nb
