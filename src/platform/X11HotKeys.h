#pragma once
// Global key combinations on X11: passive key grabs on the root window through xcb, on the Qt
// application's own connection, so presses arrive through its event loop on the main thread.
//
// Each combination is grabbed once for every lock state (none, Caps Lock, Num Lock, both), so a
// lit lock key does not stop it. A combination another client already grabbed (BadAccess) is
// refused whole: the lock variants that were taken before the refusal are released again. A held
// combination is one press: the keyboard's repeats of it are swallowed until the key is released.

#include "platform/HotKeys.h"

#include <QAbstractNativeEventFilter>

#include <map>
#include <set>
#include <vector>

namespace nb {

class X11HotKeys : public HotKeys, private QAbstractNativeEventFilter {
public:
    // Made after the application object, whose event loop delivers the presses. Without an X11
    // session (no Qt application on xcb) every grab is refused.
    X11HotKeys();
    ~X11HotKeys() override;
    X11HotKeys(const X11HotKeys&) = delete;
    X11HotKeys& operator=(const X11HotKeys&) = delete;

    bool grab(std::uint32_t id, HotKeyCombo combo) override;
    void ungrab(std::uint32_t id) override;
    void setPressHandler(PressHandler handler) override { handler_ = std::move(handler); }

private:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    struct Grab {
        HotKeyCombo combo;
        std::vector<std::uint16_t> masks;  // the X modifier masks grabbed, one per lock state
    };
    std::map<std::uint32_t, Grab> grabbed_;
    std::set<std::uint32_t> held_;                         // key codes of grabbed combinations that are down
    std::map<std::uint32_t, std::uint32_t> releasedAt_;  // key code: the server time it was last let go
    PressHandler handler_;
};

}  // namespace nb
