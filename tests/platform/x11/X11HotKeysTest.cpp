// Global key grabs on a real X server: presses typed with xdotool reach the grab in every lock
// state, a held combination is one press, and a combination another client holds is refused
// whole. Skipped without a display.
#include "platform/X11HotKeys.h"

#include "support/X11Keyboard.h"

#include <xcb/xcb.h>

#include <vector>

namespace nb {
namespace {

// Checks X11HotKeys with real key events. The fixture's press handler appends each reported id to
// one vector, and pressedNow types a combination and judges what that vector then holds.
// OtherClient is a second connection that takes a grab of its own, so that refusals come from the
// server. Lock keys are toggled on the server itself, so a test that turns one on has to turn it
// off again for those after it.
constexpr std::uint32_t symN = 'n', symM = 'm';

class X11HotKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::onX11()) GTEST_SKIP() << "needs an X server";
        keys.setPressHandler([this](std::uint32_t id) { pressed.push_back(id); });
    }
    bool pressedNow(const QString& combo, std::uint32_t id) {
        pressed.clear();
        EXPECT_TRUE(test::typeKey(combo)) << "xdotool key " << combo.toStdString();
        // The vector must hold this id exactly once, so a second press or another id fails too.
        // Where no press is expected, the wait runs to its limit.
        return test::turnUntil([&] { return !pressed.empty(); }, 1500) && pressed == std::vector<std::uint32_t>{id};
    }

    X11HotKeys keys;
    std::vector<std::uint32_t> pressed;
};

// A client of its own that grabs a combination on the root window, as another program does.
class OtherClient {
public:
    OtherClient() : c_(xcb_connect(nullptr, nullptr)) {}
    ~OtherClient() { xcb_disconnect(c_); }
    bool grab(std::uint32_t keyCode, std::uint16_t modifiers) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        // The checked request blocks until the server has answered, and null means success. X
        // refuses when another client already holds the same key and modifiers on that window.
        xcb_generic_error_t* error = xcb_request_check(
            c_, xcb_grab_key_checked(c_, 1, root, modifiers, xcb_keycode_t(keyCode), XCB_GRAB_MODE_ASYNC,
                                     XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }

private:
    xcb_connection_t* c_;
};

TEST_F(X11HotKeysTest, APressReachesTheGrabInEveryLockState) {
    const std::uint32_t n = test::keyCodeOf(symN);
    ASSERT_NE(n, 0u);
    ASSERT_TRUE(keys.grab(7, {n, hotkey::ctrl | hotkey::alt}));
    EXPECT_TRUE(pressedNow("ctrl+alt+n", 7));

    // Neither lock is undone inside the loop, so the second round runs with both on. Taking Caps
    // Lock off afterwards leaves the fourth state.
    for (const char* lock : {"Caps_Lock", "Num_Lock"}) {
        ASSERT_TRUE(test::typeKey(lock));
        EXPECT_TRUE(pressedNow("ctrl+alt+n", 7)) << lock << " on";
    }
    ASSERT_TRUE(test::typeKey("Caps_Lock"));
    EXPECT_TRUE(pressedNow("ctrl+alt+n", 7)) << "Num Lock alone on";
    ASSERT_TRUE(test::typeKey("Num_Lock"));

    EXPECT_FALSE(pressedNow("ctrl+n", 7)) << "other modifiers are another combination";
    keys.ungrab(7);
    EXPECT_FALSE(pressedNow("ctrl+alt+n", 7)) << "released";
}

TEST_F(X11HotKeysTest, ACombinationAnotherClientHoldsIsRefusedWhole) {
    const std::uint32_t m = test::keyCodeOf(symM);
    ASSERT_NE(m, 0u);
    {
        OtherClient other;
        ASSERT_TRUE(other.grab(m, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
        EXPECT_FALSE(keys.grab(3, {m, hotkey::ctrl | hotkey::alt}));
        EXPECT_TRUE(keys.grab(4, {m, hotkey::ctrl | hotkey::shift})) << "the others still grab";
    }
    // The lock variants taken before the refusal were released: another program may have them.
    OtherClient next;
    EXPECT_TRUE(next.grab(m, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK));
}

TEST_F(X11HotKeysTest, UnknownKeysModifiersAndSecondGrabsAreRefused) {
    const std::uint32_t n = test::keyCodeOf(symN);
    EXPECT_FALSE(keys.grab(1, {0, hotkey::ctrl}));
    // X key codes are one byte: if n is 57, n + 256 is 313, which a cast would turn back into 57,
    // a valid key.
    EXPECT_FALSE(keys.grab(1, {n + 256, hotkey::ctrl})) << "beyond the key codes, never cut to a byte";
    EXPECT_FALSE(keys.grab(1, {n, hotkey::ctrl | 64}));
    ASSERT_TRUE(keys.grab(1, {n, hotkey::super}));
    EXPECT_FALSE(keys.grab(2, {n, hotkey::super})) << "one combination, one id";
    // Id 2 never got its grab, so ungrabbing it must leave id 1's alone.
    keys.ungrab(2);
    EXPECT_TRUE(pressedNow("super+n", 1));
}

TEST_F(X11HotKeysTest, AHeldCombinationIsOnePress) {
    const std::uint32_t n = test::keyCodeOf(symN);
    ASSERT_TRUE(keys.grab(7, {n, hotkey::ctrl | hotkey::alt}));
    // The second round shows that the release was noticed: a combination still taken for held
    // would give no new press.
    for (int round = 0; round < 2; ++round) {
        pressed.clear();
        QProcess hold;
        const QString script = QStringLiteral("xdotool keydown ctrl+alt+n; sleep 1; xdotool keyup ctrl+alt+n");
        hold.start(QStringLiteral("sh"), {QStringLiteral("-c"), script});
        ASSERT_TRUE(test::turnUntil([&] { return hold.state() == QProcess::NotRunning; }, 5000));
        // The condition is never true, so this only keeps events flowing, for late repeats to
        // arrive before the count.
        test::turnUntil([] { return false; }, 200);
        EXPECT_EQ(pressed, std::vector<std::uint32_t>{7}) << "the keyboard repeats a held key";
    }
}

}  // namespace
}  // namespace nb

int main(int argc, char** argv) { return nb::test::runOnX11(argc, argv); }
