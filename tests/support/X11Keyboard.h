#pragma once
// The keyboard of the test X server (Xvfb under scripts/test): keys typed with xdotool, as the user
// of another program would type them, and the event loop turned until they arrive. Tests using it
// run on the xcb platform and skip themselves without a display.

#include "platform/X11Desktop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace nb::test {

inline bool onX11() { return nb::x11::available(); }

// Types a key with its modifiers ("ctrl+alt+n", "Caps_Lock"); true when xdotool ran and succeeded.
inline bool typeKey(const QString& keys) {
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
    return xdotool.waitForFinished(5000) && xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

// The first key code that types the key symbol in the server's keymap; 0 when none does.
inline std::uint32_t keyCodeOf(std::uint32_t keysym) {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(nb::x11::connection());
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(xcb_key_symbols_get_keycode(symbols, keysym),
                                                               &std::free);
    xcb_key_symbols_free(symbols);
    return codes ? *codes : 0;
}

// Turns the event loop until the condition holds or the time is up.
template <class Condition>
bool turnUntil(Condition condition, int ms = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// The entry point: the xcb platform when the display opens, offscreen (and every test skipped) otherwise.
inline int runOnX11(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", nb::x11::displayOpens() ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace nb::test
