// Quick keys end to end on a real X server: a combination typed into the quick-keys screen and
// saved, then typed again with xdotool, performs its action; one that another program holds fails
// its registration with the log line, never a crash. Skipped without a display.
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/QuickKeys.h"
#include "platform/X11HotKeys.h"
#include "studio/views/QuickKeysView.h"

#include "support/X11Keyboard.h"

#include <vector>

namespace nb {
namespace {

class QuickKeysOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::onX11()) GTEST_SKIP() << "needs an X server";
        setLogSink([this](const QString& line) { log << line; });
        manager = std::make_unique<HotKeyManager>(*defaults, MainQueue::shared(), grabs);
        manager->setOnAction([this](QuickAction a) { performed.push_back(a); });
    }
    void TearDown() override { setLogSink(nullptr); }

    // Ctrl+Alt and the key, as the capture field would have made it.
    QuickKey ctrlAlt(char letter) {
        const KeyPress press{Qt::Key_A + (letter - 'a'), Qt::ControlModifier | Qt::AltModifier,
                             test::keyCodeOf(std::uint32_t(letter)), {}};
        return *QuickKey::from(press);
    }

    std::unique_ptr<Defaults> defaults = Defaults::inMemory();
    X11HotKeys grabs;
    std::unique_ptr<HotKeyManager> manager;
    std::vector<QuickAction> performed;
    QStringList log;
};

TEST_F(QuickKeysOnX11, ABoundKeyPerformsItsAction) {
    ASSERT_EQ(manager->set(ctrlAlt('n'), QuickAction::addNote), std::nullopt);
    ASSERT_TRUE(test::typeKey("ctrl+alt+n"));
    EXPECT_TRUE(test::turnUntil([&] { return !performed.empty(); }));
    EXPECT_EQ(performed, std::vector<QuickAction>{QuickAction::addNote});

    manager->setSuspended(true);
    ASSERT_TRUE(test::typeKey("ctrl+alt+n"));
    test::turnUntil([] { return false; }, 400);
    EXPECT_EQ(performed.size(), 1u) << "no quick key while capturing";
    manager->setSuspended(false);
    manager->remove(QuickAction::addNote);
    ASSERT_TRUE(test::typeKey("ctrl+alt+n"));
    test::turnUntil([] { return false; }, 400);
    EXPECT_EQ(performed.size(), 1u) << "removed";
    EXPECT_TRUE(log.isEmpty()) << log.join('\n').toStdString();
}

TEST_F(QuickKeysOnX11, ACombinationCapturedOnTheScreenIsSavedAndGrabbed) {
    manager->set(ctrlAlt('n'), QuickAction::addNote);
    QuickKeysView screen(*manager, MainQueue::shared());
    screen.resize(640, 480);
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(test::turnUntil([&] { return screen.isActiveWindow(); })) << "the screen has the keyboard";
    screen.model().toggleEditing();
    screen.model().clickRow(QuickAction::nextScene);
    ASSERT_TRUE(test::turnUntil([&] { return screen.focusWidget() == screen.captureField(); }));

    const auto pending = [&] { return screen.model().state().current().pending; };
    ASSERT_TRUE(test::typeKey("ctrl+alt+n"));
    ASSERT_TRUE(test::turnUntil([&] { return pending().has_value(); }));
    EXPECT_EQ(pending()->display, "Alt+Ctrl+N") << "a bound combination reaches the screen while capturing";
    EXPECT_TRUE(performed.empty());

    ASSERT_TRUE(test::typeKey("ctrl+alt+k"));
    ASSERT_TRUE(test::turnUntil([&] { return pending() && pending()->display == QLatin1String("Alt+Ctrl+K"); }));
    EXPECT_EQ(pending()->keyCode, test::keyCodeOf('k')) << "the X key code of the press";
    ASSERT_TRUE(test::typeKey("Return"));
    ASSERT_TRUE(test::turnUntil([&] { return manager->bindings().count("nextScene") == 1; }));

    ASSERT_TRUE(test::typeKey("ctrl+alt+k"));
    EXPECT_TRUE(test::turnUntil([&] { return !performed.empty(); }));
    EXPECT_EQ(performed, std::vector<QuickAction>{QuickAction::nextScene});
    // Typed again while the screen still has the keyboard: the first press was let go of.
    ASSERT_TRUE(test::typeKey("ctrl+alt+k"));
    EXPECT_TRUE(test::turnUntil([&] { return performed.size() == 2; }));
}

TEST_F(QuickKeysOnX11, ACombinationAnotherProgramHoldsFailsToRegister) {
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    const QuickKey taken = ctrlAlt('m');
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_grab_key(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, xcb_keycode_t(taken.keyCode),
                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));  // the grab is in place

    EXPECT_EQ(manager->set(taken, QuickAction::nextScene), std::nullopt) << "stored all the same";
    EXPECT_EQ(log,
              QStringList{"Nimbrelune: hotkey Alt+Ctrl+M for nextScene failed to register (taken by the system?)"});
    EXPECT_EQ(manager->bindings().count("nextScene"), 1u);
    // The other program lets go; the round trip makes sure the server has done so before we ask again (a bare
    // disconnect is noticed by the server some time later).
    xcb_ungrab_key(other, xcb_keycode_t(taken.keyCode), root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
    free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    xcb_disconnect(other);

    log.clear();
    manager->registerAll();
    EXPECT_TRUE(log.isEmpty()) << "free again once the other program lets go";
    ASSERT_TRUE(test::typeKey("ctrl+alt+m"));
    EXPECT_TRUE(test::turnUntil([&] { return !performed.empty(); }));
}

}  // namespace
}  // namespace nb

int main(int argc, char** argv) { return nb::test::runOnX11(argc, argv); }
