// The quick-keys screen as the user meets it: the capture field takes the focus on the next turn
// of the main queue and hands over every key but lone modifiers, the rows' buttons, and leaving
// the screen mid-capture.
#include "studio/views/QuickKeysView.h"
#include "ui/Surfaces.h"
#include "ui/Theme.h"

#include "support/ScreenRig.h"
#include "support/ServiceRig.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace nb {
namespace {

constexpr std::uint32_t keyN = 57;

// The screen runs over in-memory hot keys and a queue that moves only when a test runs it, so what
// happens before and after a turn can be checked apart. One binding, Ctrl+N for addNote, exists
// from the start.
class QuickKeysScreenTest : public ::testing::Test {
protected:
    QuickKeysScreenTest() {
        manager.set(QuickKey{keyN, QuickKey::ctrlBit, QStringLiteral("Ctrl+N")}, QuickAction::addNote);
        test::showAt(screen, {640, 480});
        // Runs what the setup has queued, so a test's own runPending() meets only work from its
        // own steps.
        rig.queue.runPending();
    }
    // Rows carry their action's raw value as object name; an action without a row gives null.
    QWidget* row(QuickAction a) { return screen.findChild<QWidget*>(quickAction::rawValue(a)); }
    // A hidden or missing chip reads as an empty string, so comparing the text also checks that
    // the chip is on screen.
    QString chipText(QuickAction a, const char* chip) {
        auto* capsule = row(a)->findChild<ui::Capsule*>(QString::fromLatin1(chip));
        return capsule && capsule->isVisible() ? capsule->text() : QString();
    }
    // The Edit button is a toggle, so this must be called while the screen is not in editing;
    // otherwise the first click would end it. Settling handles Qt's own events, and running the
    // queue then gives the field its focus.
    void startCapture(QuickAction a) {
        test::click(screen.findChild<QWidget*>(QStringLiteral("editButton")));
        test::click(row(a));
        test::settle();
        rig.queue.runPending();
    }

    test::ServiceRig rig;
    MemoryHotKeys keys;
    // Holds references to the members above and is itself used by the screen below, so the order
    // of declaration matters: members are destroyed from the last to the first.
    HotKeyManager manager{*rig.defaults, rig.queue, keys};
    QuickKeysView screen{manager, rig.queue};
};

TEST_F(QuickKeysScreenTest, TheEditButtonWearsTheStudioAccentInBothStates) {
    auto* edit = screen.findChild<QWidget*>(QStringLiteral("editButton"));
    for (const char* state : {"viewing", "editing"}) {
        const QImage image = test::snapshot(*edit);
        // Three pixels in from the left edge at half height, where the button's fill shows and not
        // its label.
        const QColor fill = test::pixelAt(image, QPoint(3, edit->height() / 2));
        EXPECT_NEAR(fill.hueF(), ui::palette::accent.hueF(), 0.03) << state;
        // Hue alone would let a washed-out tint pass, so the fill must be strongly coloured too.
        EXPECT_GT(fill.saturationF(), 0.6) << state;
        // Flips the button, so the second pass looks at the editing state.
        test::click(edit);
    }
}

TEST_F(QuickKeysScreenTest, TheCaptureFieldTakesTheFocusOnTheNextTurn) {
    test::click(row(QuickAction::nextScene));
    EXPECT_EQ(screen.captureField(), nullptr) << "a click outside editing does nothing";

    test::click(screen.findChild<QWidget*>(QStringLiteral("editButton")));
    test::click(row(QuickAction::nextScene));
    KeyCaptureField* field = screen.captureField();
    ASSERT_NE(field, nullptr);
    EXPECT_NE(screen.focusWidget(), field) << "not before the queue turns";
    rig.queue.runPending();
    EXPECT_EQ(screen.focusWidget(), field);

    // Qt sends this event before it tries a window's shortcuts; accepting it makes the key arrive
    // as an ordinary key press, which the field can then capture.
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_BracketLeft, Qt::ControlModifier);
    QApplication::sendEvent(field, &shortcut);
    EXPECT_TRUE(shortcut.isAccepted()) << "a window's shortcut does not take the key";
}

// The focus is given by a queued call, and the field may be deleted before the call runs. The
// check on pendingCount() makes sure that such a call really is waiting when the queue is run.
TEST_F(QuickKeysScreenTest, AFocusCallForAFieldThatWentIsDropped) {
    startCapture(QuickAction::nextScene);
    test::pressKey(screen.captureField(), Qt::Key_A, Qt::ControlModifier);  // a redraw asks for the focus again
    test::pressKey(screen.captureField(), Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(screen.captureField(), nullptr);
    EXPECT_GT(rig.queue.pendingCount(), 0u);
    rig.queue.runPending();  // runs nothing on the deleted field
    EXPECT_EQ(screen.model().state().current().capturing, std::nullopt);
}

TEST_F(QuickKeysScreenTest, TypedKeysBecomeTheCombination) {
    startCapture(QuickAction::nextScene);
    KeyCaptureField* field = screen.captureField();
    EXPECT_EQ(chipText(QuickAction::nextScene, "captureChip"), "type combo…");
    test::pressKey(field, Qt::Key_Control, Qt::ControlModifier);
    test::pressKey(field, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(screen.model().state().current().message.isEmpty()) << "a modifier on its own is no press";
    // Tab usually moves the focus and never reaches a field, so it is the hardest key to capture.
    test::pressKey(field, Qt::Key_Tab, Qt::AltModifier);
    EXPECT_EQ(chipText(QuickAction::nextScene, "captureChip"), "Alt+⇥") << "Tab does not move the focus";
    EXPECT_EQ(screen.focusWidget(), field);

    // Return without a modifier confirms the captured combination and is not taken as a new one.
    test::pressKey(field, Qt::Key_Return);
    test::settle();
    EXPECT_EQ(screen.captureField(), nullptr);
    EXPECT_EQ(chipText(QuickAction::nextScene, "keyChip"), "Alt+⇥");
    EXPECT_EQ(manager.bindings().count("nextScene"), 1u);
}

TEST_F(QuickKeysScreenTest, TheRemoveButtonUnbinds) {
    test::click(screen.findChild<QWidget*>(QStringLiteral("editButton")));
    QWidget* remove = nullptr;
    // The chip is found by its accessible name, and hidden chips are skipped because only one on
    // screen can be clicked.
    for (auto* chip : row(QuickAction::addNote)->findChildren<ui::Chip*>())
        if (chip->isVisible() && chip->accessibleName() == QLatin1String("Remove this quick key")) remove = chip;
    ASSERT_NE(remove, nullptr);
    test::click(remove);
    test::settle();
    EXPECT_TRUE(manager.bindings().empty());
    EXPECT_EQ(chipText(QuickAction::addNote, "keyChip"), QString());
    EXPECT_EQ(screen.captureField(), nullptr) << "the button's click is not the row's";
}

TEST_F(QuickKeysScreenTest, LeavingTheScreenEndsTheCapture) {
    startCapture(QuickAction::nextScene);
    test::pressKey(screen.captureField(), Qt::Key_B, Qt::ControlModifier);
    // During the capture no global key is held, so a combination already in use can reach the
    // field.
    EXPECT_TRUE(keys.grabbed().empty());
    screen.hide();
    EXPECT_EQ(screen.model().state().current().capturing, std::nullopt);
    // The one key is the Ctrl+N bound in the setup; the Ctrl+B pressed above was never confirmed.
    EXPECT_EQ(keys.grabbed().size(), 1u) << "the global quick keys are on again";
    EXPECT_EQ(manager.bindings().count("nextScene"), 0u) << "nothing saved";
}

// Space for the message must be kept at all times, or the rows would jump under the mouse. Two
// widths are tried because text may wrap differently in each.
TEST_F(QuickKeysScreenTest, AMessageComingOrGoingMovesNoRow) {
    for (int width : {560, 880}) {
        SCOPED_TRACE(width);
        screen.resize(width, 480);
        startCapture(QuickAction::nextScene);
        test::settle();
        QWidget* last = row(QuickAction::openSettings);
        const QPoint before = last->mapTo(&screen, QPoint());
        test::pressKey(screen.captureField(), Qt::Key_B);  // a bare key: the modifier rule shows
        test::settle();
        ASSERT_EQ(screen.model().state().current().message, QuickKeysModel::modifierRule);
        EXPECT_EQ(last->mapTo(&screen, QPoint()), before);
        // Ends the capture, and the click below ends editing, so that startCapture() finds the
        // toggle off again at the next width.
        test::pressKey(screen.captureField(), Qt::Key_Escape);
        test::click(screen.findChild<QWidget*>(QStringLiteral("editButton")));  // Done
        test::settle();
    }
}

}  // namespace
}  // namespace nb
