/*
 * Keeps at most one id per combination, so a press can stop at its first match.
 */
#include "platform/HotKeys.h"

namespace nb {

bool MemoryHotKeys::grab(std::uint32_t id, HotKeyCombo combo) {
    // The old grab goes first, so an id can grab its own combination again without conflicting
    // with itself.
    ungrab(id);
    if (combo.keyCode == 0 || (combo.modifiers & ~hotkey::allModifiers) != 0) return false;
    if (heldElsewhere_.count(combo)) return false;
    for (const auto& [other, held] : grabbed_)
        if (held == combo) return false;
    grabbed_[id] = combo;
    return true;
}

void MemoryHotKeys::ungrab(std::uint32_t id) { grabbed_.erase(id); }

bool MemoryHotKeys::press(HotKeyCombo combo) {
    for (const auto& [id, held] : grabbed_) {
        if (held != combo) continue;
        if (handler_) handler_(id);
        return true;
    }
    return false;
}

}  // namespace nb
