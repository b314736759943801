// The gate's window on a real X server: a utility window above ordinary windows on every desktop,
// also after the window manager's close button took its native window away. Skipped without a display.

#include "../GateFixture.h"

#include "realm_gate/views/WizardGateController.h"
#include "support/X11Keyboard.h"
#include "support/X11Properties.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace nb;

void expectFloatingOnEveryDesktop(const test::Xcb& x, xcb_window_t w) {
    EXPECT_EQ(x.words(w, x.atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM),
              std::vector<std::uint32_t>{x.atom("_NET_WM_WINDOW_TYPE_UTILITY")});
    const std::vector<std::uint32_t> state = x.words(w, x.atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    for (const char* s : {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_NE(std::find(state.begin(), state.end(), x.atom(s)), state.end()) << s;
    EXPECT_EQ(x.words(w, x.atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL), std::vector<std::uint32_t>{0xFFFFFFFF});
}

TEST(WizardGateOnX11, AFloatingWindowOnEveryDesktopAtEachShowing) {
    if (!test::onX11()) GTEST_SKIP() << "needs an X server";
    test::Xcb x;
    test::GateFixture f;
    WizardGateController gate({f.rig.hub, f.sources()}, {});

    gate.show();
    ASSERT_TRUE(test::turnUntil([&] { return gate.visible(); }));
    expectFloatingOnEveryDesktop(x, xcb_window_t(gate.window()->winId()));

    // The close button of the title bar: the window goes, its native window with it.
    gate.window()->windowHandle()->close();
    ASSERT_TRUE(test::turnUntil([&] { return !gate.visible(); }));
    f.rig.hub.post(notify::openWizardGate, QStringLiteral("settings"));
    ASSERT_TRUE(test::turnUntil([&] { return gate.visible(); }));
    expectFloatingOnEveryDesktop(x, xcb_window_t(gate.window()->winId()));
    EXPECT_EQ(gate.gateModel().route(), GateRoute::settings);
}

}  // namespace

int main(int argc, char** argv) { return nb::test::runOnX11(argc, argv); }
