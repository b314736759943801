#include "platform/X11HotKeys.h"

#include "platform/X11Desktop.h"

#include <QCoreApplication>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace nb {
namespace {

constexpr xcb_keysym_t numLockSym = 0xff7f;  // XK_Num_Lock
// The modifiers a combination is told apart by; lock keys and pointer buttons are not among them.
constexpr std::uint16_t comboMask =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

std::uint16_t xModifiers(std::uint32_t modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & hotkey::shift) mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & hotkey::ctrl) mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & hotkey::alt) mask |= XCB_MOD_MASK_1;
    if (modifiers & hotkey::super) mask |= XCB_MOD_MASK_4;
    return mask;
}

std::uint32_t comboModifiers(std::uint16_t state) {
    std::uint32_t modifiers = 0;
    if (state & XCB_MOD_MASK_SHIFT) modifiers |= hotkey::shift;
    if (state & XCB_MOD_MASK_CONTROL) modifiers |= hotkey::ctrl;
    if (state & XCB_MOD_MASK_1) modifiers |= hotkey::alt;
    if (state & XCB_MOD_MASK_4) modifiers |= hotkey::super;
    return modifiers;
}

using KeySymbols = std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)>;

// The modifier bit Num Lock sets in the server's current modifier map (0 when no key has it).
std::uint16_t numLockMask(xcb_connection_t* c, xcb_key_symbols_t* symbols) {
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(xcb_key_symbols_get_keycode(symbols, numLockSym),
                                                               &std::free);
    std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> map(
        xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr), &std::free);
    if (!codes || !map) return 0;
    const xcb_keycode_t* mapped = xcb_get_modifier_mapping_keycodes(map.get());
    for (int modifier = 0; modifier < 8; ++modifier)
        for (int k = 0; k < map->keycodes_per_modifier; ++k) {
            const xcb_keycode_t code = mapped[modifier * map->keycodes_per_modifier + k];
            for (const xcb_keycode_t* n = codes.get(); code != 0 && *n != 0; ++n)
                if (*n == code) return std::uint16_t(1u << modifier);
        }
    return 0;
}

// A key code the server knows and that carries a symbol in the current keymap.
bool knownKeyCode(xcb_connection_t* c, xcb_key_symbols_t* symbols, std::uint32_t keyCode) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (keyCode < setup->min_keycode || keyCode > setup->max_keycode) return false;
    return xcb_key_symbols_get_keysym(symbols, xcb_keycode_t(keyCode), 0) != XCB_NO_SYMBOL;
}

// The combination's modifiers with each lock state: none, Caps Lock, Num Lock, both.
std::vector<std::uint16_t> lockVariants(std::uint16_t modifiers, std::uint16_t numLock) {
    std::vector<std::uint16_t> variants{modifiers, std::uint16_t(modifiers | XCB_MOD_MASK_LOCK)};
    if (numLock != 0) {
        variants.push_back(std::uint16_t(modifiers | numLock));
        variants.push_back(std::uint16_t(modifiers | numLock | XCB_MOD_MASK_LOCK));
    }
    return variants;
}

void ungrabVariants(xcb_connection_t* c, xcb_keycode_t key, const std::vector<std::uint16_t>& variants) {
    for (std::uint16_t mods : variants) xcb_ungrab_key(c, key, x11::rootWindow(), mods);
}

}  // namespace

X11HotKeys::X11HotKeys() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

X11HotKeys::~X11HotKeys() {
    while (!grabbed_.empty()) ungrab(grabbed_.begin()->first);
}

bool X11HotKeys::grab(std::uint32_t id, HotKeyCombo combo) {
    ungrab(id);
    xcb_connection_t* c = x11::connection();
    if (!c || (combo.modifiers & ~hotkey::allModifiers) != 0) return false;
    // The server lets a client grab its own combination twice, and one release would free both.
    for (const auto& [other, held] : grabbed_)
        if (held.combo == combo) return false;

    KeySymbols symbols(xcb_key_symbols_alloc(c), &xcb_key_symbols_free);
    if (!knownKeyCode(c, symbols.get(), combo.keyCode)) return false;
    const auto key = xcb_keycode_t(combo.keyCode);
    const std::vector<std::uint16_t> variants =
        lockVariants(xModifiers(combo.modifiers), numLockMask(c, symbols.get()));

    // Not owner events: while one of our windows has the keyboard, the release would go to it rather than to
    // the root, and the combination would count as held from then on.
    std::vector<xcb_void_cookie_t> cookies;
    for (std::uint16_t mods : variants)
        cookies.push_back(xcb_grab_key_checked(c, 0, x11::rootWindow(), mods, key, XCB_GRAB_MODE_ASYNC,
                                               XCB_GRAB_MODE_ASYNC));
    std::vector<std::uint16_t> taken;
    bool refused = false;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        // BadAccess: another client holds this variant.
        if (xcb_generic_error_t* error = xcb_request_check(c, cookies[i])) {
            std::free(error);
            refused = true;
        } else {
            taken.push_back(variants[i]);
        }
    }
    if (refused) {
        ungrabVariants(c, key, taken);
        xcb_flush(c);
        return false;
    }
    grabbed_[id] = Grab{combo, variants};
    return true;
}

void X11HotKeys::ungrab(std::uint32_t id) {
    auto it = grabbed_.find(id);
    if (it == grabbed_.end()) return;
    const Grab held = it->second;
    grabbed_.erase(it);
    held_.erase(held.combo.keyCode);
    if (xcb_connection_t* c = x11::connection()) {
        ungrabVariants(c, xcb_keycode_t(held.combo.keyCode), held.masks);
        xcb_flush(c);
    }
}

bool X11HotKeys::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t" || grabbed_.empty()) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    // Presses and releases share one layout.
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event != x11::rootWindow()) return false;
    if (kind == XCB_KEY_RELEASE) {
        if (held_.erase(key->detail) == 0) return false;
        releasedAt_[key->detail] = key->time;
        return true;
    }

    const HotKeyCombo combo{key->detail, comboModifiers(key->state & comboMask)};
    for (const auto& [id, held] : grabbed_) {
        if (held.combo != combo) continue;
        // The keyboard repeats a held key either as presses without releases or as a release and a
        // press at the same server time.
        auto released = releasedAt_.find(key->detail);
        const bool repeat =
            held_.count(key->detail) || (released != releasedAt_.end() && released->second == key->time);
        held_.insert(key->detail);
        if (!repeat && handler_) handler_(id);
        return true;
    }
    return false;
}

}  // namespace nb
