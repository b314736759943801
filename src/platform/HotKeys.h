#pragma once
// Global key combinations: a combination grabbed here reaches its press handler whichever
// program has the keyboard focus. The desktop implementation grabs keys on X11
// (platform/X11HotKeys.h); MemoryHotKeys is the twin for tests.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace nb {

// The modifier keys of a combination, or-ed together.
namespace hotkey {
inline constexpr std::uint32_t shift = 1;
inline constexpr std::uint32_t ctrl = 2;
inline constexpr std::uint32_t alt = 4;
inline constexpr std::uint32_t super = 8;
inline constexpr std::uint32_t allModifiers = shift | ctrl | alt | super;
}  // namespace hotkey

struct HotKeyCombo {
    std::uint32_t keyCode = 0;    // the X key code: the key's place, whatever the keyboard layout
    std::uint32_t modifiers = 0;  // hotkey:: flags

    auto operator<=>(const HotKeyCombo&) const = default;
};

class HotKeys {
public:
    using PressHandler = std::function<void(std::uint32_t id)>;

    virtual ~HotKeys() = default;
    // Grabs the combination under the caller's id (replacing what that id held). False when it is
    // refused: another program (or another id) holds it, the key code is unknown, the modifiers are
    // not hotkey:: flags, or there is no desktop to grab on. A refused combination holds nothing.
    virtual bool grab(std::uint32_t id, HotKeyCombo combo) = 0;
    // Releases the id's combination; nothing when it holds none.
    virtual void ungrab(std::uint32_t id) = 0;
    // Called on the main thread with the id behind every press of a grabbed combination.
    virtual void setPressHandler(PressHandler handler) = 0;
};

// Grabs kept in memory. Combinations can be marked as held by another program, and presses are
// made by hand.
class MemoryHotKeys : public HotKeys {
public:
    bool grab(std::uint32_t id, HotKeyCombo combo) override;
    void ungrab(std::uint32_t id) override;
    void setPressHandler(PressHandler handler) override { handler_ = std::move(handler); }

    // Another program holds the combination: grabs of it are refused.
    void holdElsewhere(HotKeyCombo combo) { heldElsewhere_.insert(combo); }
    // The user presses the combination: the handler hears the id that grabbed it. False when no
    // id holds it (the press goes to the focused program).
    bool press(HotKeyCombo combo);

    // What each id holds now.
    const std::map<std::uint32_t, HotKeyCombo>& grabbed() const { return grabbed_; }

private:
    std::map<std::uint32_t, HotKeyCombo> grabbed_;
    std::set<HotKeyCombo> heldElsewhere_;
    PressHandler handler_;
};

}  // namespace nb
