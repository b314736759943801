// Quick keys end to end on a real X server: a bound combination typed with xdotool performs its
// action, and one that another program holds fails its registration with the log line, never a
// crash. Skipped without a display.
#include "app/QuickKeys.h"
#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/X11HotKeys.h"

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
