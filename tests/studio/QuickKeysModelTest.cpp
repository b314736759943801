// The quick-keys screen's model, without widgets: editing, capturing, the capture rules, clashes,
// saving and removing, and every way a capture ends turning the global quick keys on again.
#include "studio/QuickKeysModel.h"

#include "support/ServiceRig.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

// The tests feed key presses and clicks to the model and read back its state, while a key grabber
// in memory shows which combinations are held. Starting a capture suspends the manager, which
// releases every grabbed key; ending it grabs the current bindings again. A combination typed
// during a capture is only pending until Return or Enter hands it to the manager, which stores it
// in the defaults.
constexpr std::uint32_t keyA = 38, keyN = 57, keyF5 = 71;
const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

// The key code is keyA unless given, whatever the Qt key says. A press meant to be bound must
// therefore name its own code; the plain Key_B presses below can do without, as the modifier rule
// turns them down.
KeyPress press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, std::uint32_t keyCode = keyA) {
    return KeyPress{key, modifiers, keyCode, {}};
}
const KeyPress ctrlAltN = press(Qt::Key_N, ctrlAlt, keyN);
const KeyPress ctrlAltA = press(Qt::Key_A, ctrlAlt, keyA);
const KeyPress returnKey = press(Qt::Key_Return, Qt::NoModifier, 36);
const KeyPress escape = press(Qt::Key_Escape, Qt::NoModifier, 9);

// The members depend on each other in the order they are declared: the manager uses the defaults,
// the queue and the grabber, and the model uses the manager. Destruction runs the other way, so a
// model that goes in mid-capture still finds its manager.
class QuickKeysModelTest : public ::testing::Test {
protected:
    // The model already exists when these two bindings are set, so every test also relies on it
    // following changes made through the manager.
    QuickKeysModelTest() {
        manager.set(*QuickKey::from(ctrlAltN), QuickAction::addNote);
        manager.set(*QuickKey::from(press(Qt::Key_F5, Qt::NoModifier, keyF5)), QuickAction::openSettings);
    }
    const QuickKeysState& state() const { return model->state().current(); }
    // Rows stand in the order of the enum's values; at() throws if an action has no row.
    const QuickKeysState::Row& row(QuickAction a) const { return state().rows.at(std::size_t(a)); }
    // Compares counts only: with two bindings, two grabbed keys mean on and none means off. It
    // says nothing useful when there are no bindings, since 0 equals 0.
    bool keysOn() const { return keys.grabbed().size() == manager.bindings().size(); }
    // Clicks on a row are ignored outside editing, and a second toggle would end it, so editing is
    // switched on only when it is off. That lets loops call this after any kind of ending.
    void capture(QuickAction a) {
        if (!state().editing) model->toggleEditing();
        model->clickRow(a);
    }

    test::ServiceRig rig;
    MemoryHotKeys keys;
    HotKeyManager manager{*rig.defaults, rig.queue, keys};
    // Held by pointer so that a test can destroy the model while the manager and the grabber live
    // on.
    std::unique_ptr<QuickKeysModel> model = std::make_unique<QuickKeysModel>(manager);
};

TEST_F(QuickKeysModelTest, ViewingShowsTheBindingsAndIgnoresClicks) {
    ASSERT_EQ(state().rows.size(), 13u);
    EXPECT_EQ(row(QuickAction::addNote).title, "Add a Note");
    EXPECT_EQ(row(QuickAction::addNote).bound, QStringLiteral("Alt+Ctrl+N"));
    EXPECT_EQ(row(QuickAction::nextScene).bound, std::nullopt);
    EXPECT_EQ(state().editButton, "Edit");
    EXPECT_TRUE(state().hint.isEmpty());

    // Outside editing a click must not start a capture, which would also switch off the user's
    // quick keys.
    model->clickRow(QuickAction::nextScene);
    EXPECT_EQ(state().capturing, std::nullopt);
    EXPECT_TRUE(keysOn());
    for (const auto& r : state().rows) {
        EXPECT_FALSE(r.removable) << r.title.toStdString();
        EXPECT_TRUE(r.help.isEmpty()) << r.title.toStdString();
    }
}

// A row can be removed only while editing, when it has a binding and isn't the one being captured.
TEST_F(QuickKeysModelTest, EditingOffersRowsAndRemoveButtons) {
    model->toggleEditing();
    EXPECT_EQ(state().editButton, "Done");
    EXPECT_EQ(state().hint, QuickKeysModel::pickHint);
    EXPECT_TRUE(row(QuickAction::addNote).removable);
    EXPECT_FALSE(row(QuickAction::nextScene).removable) << "nothing to remove";
    EXPECT_EQ(row(QuickAction::nextScene).help, "Click to set this quick key");

    model->clickRow(QuickAction::addNote);
    EXPECT_EQ(state().hint, QuickKeysModel::typeHint);
    EXPECT_TRUE(row(QuickAction::addNote).capturing);
    EXPECT_FALSE(row(QuickAction::addNote).removable);
    EXPECT_TRUE(row(QuickAction::addNote).help.isEmpty());
    EXPECT_TRUE(row(QuickAction::openSettings).removable);
}

TEST_F(QuickKeysModelTest, EveryEndOfACaptureTurnsTheKeysOnAgain) {
    const std::pair<const char*, std::function<void(QuickKeysModel&)>> endings[] = {
        {"Esc", [](QuickKeysModel& m) { m.handleKey(escape); }},
        {"Esc with modifiers", [](QuickKeysModel& m) { m.handleKey(press(Qt::Key_Escape, ctrlAlt, 9)); }},
        {"cancel button", [](QuickKeysModel& m) { m.cancelCapture(); }},
        {"Done", [](QuickKeysModel& m) { m.toggleEditing(); }},
        {"leaving the screen", [](QuickKeysModel& m) { m.leave(); }},
    };
    for (const auto& [name, end] : endings) {
        capture(QuickAction::nextScene);
        EXPECT_TRUE(keys.grabbed().empty()) << name << ": every quick key off while capturing";
        // Leaves a valid combination pending, so each ending has something it could wrongly save.
        model->handleKey(ctrlAltA);
        // Made anew in each round and after the typing, so it counts only what the ending itself
        // writes.
        const test::DefaultsWrites writes(*rig.defaults);
        end(*model);
        EXPECT_EQ(state().capturing, std::nullopt) << name;
        EXPECT_EQ(state().pending, std::nullopt) << name;
        EXPECT_TRUE(keysOn()) << name;
        EXPECT_EQ(writes.count(), 0) << name << ": nothing saved";
        EXPECT_EQ(manager.bindings().count("nextScene"), 0u) << name;
    }
}

TEST_F(QuickKeysModelTest, ReturnOrKeypadEnterSavesThePendingCombination) {
    for (const KeyPress& save : {returnKey, press(Qt::Key_Enter, Qt::KeypadModifier, 104),
                                 press(Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier, 36)}) {
        // Drops the binding saved in the previous round; otherwise the checks below could pass on
        // the old one.
        manager.remove(QuickAction::nextScene);
        capture(QuickAction::nextScene);
        model->handleKey(ctrlAltA);
        EXPECT_EQ(row(QuickAction::nextScene).pending, QStringLiteral("Alt+Ctrl+A"));
        model->handleKey(save);
        EXPECT_EQ(manager.bindings().at("nextScene"), *QuickKey::from(ctrlAltA));
        EXPECT_EQ(row(QuickAction::nextScene).bound, QStringLiteral("Alt+Ctrl+A"));
        EXPECT_EQ(state().capturing, std::nullopt);
        EXPECT_TRUE(state().editing);
        EXPECT_TRUE(state().message.isEmpty());
        EXPECT_TRUE(keys.press({keyA, hotkey::ctrl | hotkey::alt})) << "the new combination is grabbed";
    }
}

TEST_F(QuickKeysModelTest, ReturnBeforeTypingDoesNothing) {
    capture(QuickAction::nextScene);
    // A copy, because state() returns a reference to the model's current state and would be
    // compared with itself.
    const QuickKeysState before = state();
    model->handleKey(returnKey);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(state().hint, QuickKeysModel::typeHint);
}

// One capture runs through all the rules: plain A is refused and leaves the pending combination
// alone, while F5 passes without a modifier, replaces it and clears the message. Shift+Enter then
// tries to save F5 and meets the binding from the fixture. Had Enter been taken as a combination,
// there would be no such message.
TEST_F(QuickKeysModelTest, TheCaptureRules) {
    capture(QuickAction::nextScene);
    model->handleKey(ctrlAltA);
    model->handleKey(press(Qt::Key_A));
    EXPECT_EQ(state().message, QuickKeysModel::modifierRule);
    EXPECT_EQ(row(QuickAction::nextScene).pending, QStringLiteral("Alt+Ctrl+A")) << "kept";

    model->handleKey(press(Qt::Key_F5, Qt::NoModifier, keyF5));
    EXPECT_EQ(row(QuickAction::nextScene).pending, QStringLiteral("F5"));
    EXPECT_TRUE(state().message.isEmpty());

    model->handleKey(press(Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, 104));
    EXPECT_EQ(state().message, "F5 is already used by Open Settings — pick another combo.")
        << "Enter with a modifier is Enter, never a combination";
}

// A clash drops the pending combination but not the capture, so the keys stay off and the next
// press is taken without another click.
TEST_F(QuickKeysModelTest, AClashKeepsTheCaptureGoing) {
    capture(QuickAction::nextScene);
    model->handleKey(ctrlAltN);
    const test::DefaultsWrites writes(*rig.defaults);
    model->handleKey(returnKey);
    EXPECT_EQ(state().message, "Alt+Ctrl+N is already used by Add a Note — pick another combo.");
    EXPECT_EQ(state().pending, std::nullopt);
    EXPECT_EQ(state().capturing, QuickAction::nextScene);
    EXPECT_TRUE(keys.grabbed().empty()) << "still off";
    EXPECT_EQ(writes.count(), 0);

    model->handleKey(ctrlAltA);
    EXPECT_TRUE(state().message.isEmpty()) << "the user types another at once";
}

// The clash check has to pass over the action being edited. The unchanged binding is still
// written, once.
TEST_F(QuickKeysModelTest, AnActionsOwnCombinationIsNoClash) {
    capture(QuickAction::addNote);
    model->handleKey(ctrlAltN);
    const test::DefaultsWrites writes(*rig.defaults);
    model->handleKey(returnKey);
    EXPECT_TRUE(state().message.isEmpty());
    EXPECT_EQ(writes.count(), 1) << "saved again";
}

TEST_F(QuickKeysModelTest, EscKeepsTheMessageUntilTheNextClick) {
    capture(QuickAction::nextScene);
    model->handleKey(press(Qt::Key_B));
    model->handleKey(escape);
    EXPECT_EQ(state().message, QuickKeysModel::modifierRule);
    // Works without toggling because Esc ended only the capture, not the editing.
    model->clickRow(QuickAction::nextScene);
    EXPECT_TRUE(state().message.isEmpty());

    model->handleKey(press(Qt::Key_B));
    model->cancelCapture();
    EXPECT_EQ(state().message, QuickKeysModel::modifierRule) << "cancel keeps it too";
    model->toggleEditing();
    EXPECT_TRUE(state().message.isEmpty());
}

// The combination typed for the first row is dropped, not carried over to the new one.
TEST_F(QuickKeysModelTest, ClickingAnotherRowMovesTheCapture) {
    capture(QuickAction::nextScene);
    model->handleKey(ctrlAltA);
    model->clickRow(QuickAction::pauseWallpaper);
    EXPECT_EQ(state().capturing, QuickAction::pauseWallpaper);
    EXPECT_EQ(state().pending, std::nullopt);
    EXPECT_FALSE(row(QuickAction::nextScene).capturing);
    EXPECT_TRUE(keys.grabbed().empty());
}

// The removal is saved at once, leaving one of the two bindings, but grabbing waits for the
// capture to end. Esc then brings back only the F5 key.
TEST_F(QuickKeysModelTest, RemovingWhileAnotherRowCapturesKeepsTheKeysOff) {
    capture(QuickAction::nextScene);
    model->remove(QuickAction::addNote);
    EXPECT_EQ(row(QuickAction::addNote).bound, std::nullopt);
    EXPECT_EQ(json::parse(*rig.defaults->data(HotKeyManager::storageKey)).size(), 1u) << "saved";
    EXPECT_TRUE(keys.grabbed().empty());
    model->handleKey(escape);
    EXPECT_EQ(keys.grabbed().size(), 1u);
}

TEST_F(QuickKeysModelTest, AModelThatGoesMidCaptureTurnsTheKeysOn) {
    capture(QuickAction::nextScene);
    // From here on state() and row() must not be called, as they go through the model; keysOn()
    // asks only the grabber and the manager.
    model.reset();
    EXPECT_FALSE(manager.suspended());
    EXPECT_TRUE(keysOn());
}

// The binding goes straight to the manager and no method of the model is called, so the row can
// change only if the model listens to it.
TEST_F(QuickKeysModelTest, FollowsBindingsChangedElsewhere) {
    EXPECT_EQ(row(QuickAction::toggleOverlay).bound, std::nullopt);
    manager.set(*QuickKey::from(ctrlAltA), QuickAction::toggleOverlay);
    EXPECT_EQ(row(QuickAction::toggleOverlay).bound, QStringLiteral("Alt+Ctrl+A"));
}

}  // namespace
}  // namespace nb
