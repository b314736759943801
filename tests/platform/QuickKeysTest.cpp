// Quick keys: the combination of a key press, the stored form, and the manager against the
// memory twin of the global grabs.
#include "platform/Log.h"
#include "platform/QuickKeys.h"

#include "support/ServiceRig.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

// Checks the path of a quick key from a key press to a performed action. QuickKey::from turns a
// press into key code, modifier bits and display text; HotKeyManager stores such keys as JSON
// under one settings key and grabs them through MemoryHotKeys, which stands in for the system's
// grabs. A press then travels through the rig's queue before the action runs. The manager reads
// its stored bindings when constructed, so tests put data in place first and create it afterwards.
constexpr std::uint32_t keyN = 57, keyA = 38, keySpace = 65, keyF5 = 71;

// The defaults suit rows in which only the key or its modifiers matter; a key without text passes
// an empty string.
KeyPress press(int key, Qt::KeyboardModifiers modifiers, std::uint32_t keyCode = keyA, QString text = {}) {
    return KeyPress{key, modifiers, keyCode, std::move(text)};
}

// Its modifier bits are 256 + 2048 = 2304, the number that stands in the stored form.
QuickKey ctrlAltN() { return QuickKey{keyN, QuickKey::ctrlBit | QuickKey::altBit, QStringLiteral("Alt+Ctrl+N")}; }

// Each row gives a press and the key it must become, or nothing when the press may not be bound
// alone.
TEST(QuickKeyFromPress, ModifiersOrderAndNames) {
    struct Row {
        const char* name;
        KeyPress press;
        std::optional<QuickKey> expected;
    };
    const auto shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier, super = Qt::MetaModifier;
    // Modifier bits add up: Ctrl 256, Shift 512, Alt 2048 and Super 4096, so all four make 6912.
    // The display names them as Super, Alt, Shift, Ctrl whatever order they were combined in. The
    // key's name is a symbol or word for special keys, otherwise its character in upper case, with
    // a question mark when there is none.
    const Row rows[] = {
        {"Shift-A", press(Qt::Key_A, shift, keyA, "A"), QuickKey{keyA, 512, "Shift+A"}},
        {"A alone does not bind", press(Qt::Key_A, Qt::NoModifier, keyA, "a"), std::nullopt},
        {"F5 binds alone", press(Qt::Key_F5, Qt::NoModifier, keyF5), QuickKey{keyF5, 0, "F5"}},
        {"F12 binds alone", press(Qt::Key_F12, Qt::NoModifier, 96), QuickKey{96, 0, "F12"}},
        {"F13 needs a modifier", press(Qt::Key_F13, Qt::NoModifier, 191), std::nullopt},
        {"keypad alone is no modifier", press(Qt::Key_5, Qt::KeypadModifier, 84, "5"), std::nullopt},
        {"all four, in the fixed order", press(Qt::Key_Space, ctrl | shift | super | alt, keySpace, " "),
         QuickKey{keySpace, 6912, "Super+Alt+Shift+Ctrl+Space"}},
        {"Ctrl-N: the key's character, not the control code", press(Qt::Key_N, ctrl, keyN, "\x0e"),
         QuickKey{keyN, 256, "Ctrl+N"}},
        {"Super-Ctrl-N", press(Qt::Key_N, ctrl | super, keyN), QuickKey{keyN, 4352, "Super+Ctrl+N"}},
        {"Tab", press(Qt::Key_Tab, alt, 23), QuickKey{23, 2048, "Alt+⇥"}},
        {"Shift-Tab is Tab", press(Qt::Key_Backtab, shift, 23), QuickKey{23, 512, "Shift+⇥"}},
        {"Backspace", press(Qt::Key_Backspace, ctrl, 22), QuickKey{22, 256, "Ctrl+⌫"}},
        {"arrows", press(Qt::Key_Left, ctrl, 113), QuickKey{113, 256, "Ctrl+←"}},
        {"up", press(Qt::Key_Up, ctrl, 111), QuickKey{111, 256, "Ctrl+↑"}},
        {"a shifted character", press(Qt::Key_Exclam, shift | ctrl, 10, "!"), QuickKey{10, 768, "Shift+Ctrl+!"}},
        {"a lower-case letter by its text", press(0, ctrl, 40, "é"), QuickKey{40, 256, "Ctrl+É"}},
        {"a key without characters", press(Qt::Key_Home, ctrl, 110), QuickKey{110, 256, "Ctrl+?"}},
    };
    for (const Row& r : rows) EXPECT_EQ(QuickKey::from(r.press), r.expected) << r.name;
}

// Raw values are what the settings store and identifiers are what the grabs are registered under,
// so a change to either breaks saved bindings or the numbers expected in the tests below.
// Identifiers count from 1 to 13.
TEST(QuickActionTable, OrderRawValuesAndIdentifiers) {
    const auto& all = quickAction::allCases();
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(quickAction::rawValue(all.front()), "playStopSession");
    EXPECT_EQ(quickAction::hotKeyId(QuickAction::playStopSession), 1u);
    EXPECT_EQ(quickAction::hotKeyId(QuickAction::openSettings), 13u);
    EXPECT_EQ(quickAction::title(QuickAction::toggleNoteEdit), "Move & Edit Notes On / Off");
    EXPECT_EQ(quickAction::subtitle(QuickAction::addNote), "Pin a fresh note onto your wallpaper");
    for (QuickAction a : all) EXPECT_EQ(quickAction::fromRawValue(quickAction::rawValue(a)), a);
    // Names are matched by exact case: the action's raw value is addNote.
    EXPECT_EQ(quickAction::fromRawValue("AddNote"), std::nullopt);
}

// Holds what outlives a manager: settings, queue and grabs. Managers are locals of the tests and
// keep references to these, so they are gone before the fixture's members are destroyed.
class HotKeyManagerTest : public ::testing::Test {
protected:
    HotKeyManagerTest() { setLogSink([this](const QString& line) { log << line; }); }
    // The sink captures this fixture, so it is removed before the log it appends to is destroyed.
    ~HotKeyManagerTest() override { setLogSink(nullptr); }

    // Loading and grabbing happen in the constructor, so stored data and keys held elsewhere must
    // be set up before this call.
    std::unique_ptr<HotKeyManager> makeManager() {
        auto manager = std::make_unique<HotKeyManager>(*rig.defaults, rig.queue, keys);
        manager->setOnAction([this](QuickAction a) { performed.push_back(a); });
        return manager;
    }
    void store(const char* json) { rig.defaults->set(HotKeyManager::storageKey, QByteArray(json)); }
    // Needs a saved value: the result of data is dereferenced without a check.
    json::Json stored() const { return json::parse(*rig.defaults->data(HotKeyManager::storageKey)); }

    test::ServiceRig rig;
    MemoryHotKeys keys;
    QStringList log;
    std::vector<QuickAction> performed;
};

TEST_F(HotKeyManagerTest, StoredFormRoundTrip) {
    auto manager = makeManager();
    EXPECT_TRUE(manager->bindings().empty()) << "no default bindings";
    EXPECT_EQ(manager->set(QuickKey{keyN, 4352, "Super+Ctrl+N"}, QuickAction::addNote), std::nullopt);
    EXPECT_EQ(stored(), json::parse(R"({"addNote":{"keyCode":57,"carbonMods":4352,"display":"Super+Ctrl+N"}})"));
    manager->set(QuickKey{keyF5, 0, "F5"}, QuickAction::openSettings);

    // A second manager on the same settings shows that the bindings come from the stored form and
    // not from memory. It lives only for this statement, and the map is copied out before it goes.
    auto reread = HotKeyManager(*rig.defaults, rig.queue, keys).bindings();
    EXPECT_EQ(reread, manager->bindings());
    EXPECT_EQ(reread.at("openSettings"), (QuickKey{keyF5, 0, "F5"}));
}

// Bindings are keyed by name rather than by action, which is how a name that matches no action can
// be kept.
TEST_F(HotKeyManagerTest, ExtraMembersAreIgnoredAndUnknownNamesKept) {
    store(R"({"nextScene":{"keyCode":57,"carbonMods":256,"display":"Ctrl+N","colour":"red"},
              "retiredAction":{"keyCode":38,"carbonMods":256,"display":"Ctrl+A"}})");
    auto manager = makeManager();
    EXPECT_EQ(manager->bindings().at("nextScene"), (QuickKey{57, 256, "Ctrl+N"}));
    EXPECT_EQ(manager->bindings().count("retiredAction"), 1u);
    // The 3 is the identifier of nextScene.
    EXPECT_EQ(keys.grabbed(), (std::map<std::uint32_t, HotKeyCombo>{{3, {57, hotkey::ctrl}}}))
        << "a member that names no action is never grabbed";
    // The unknown member still occupies its combination. Having no title to show, it is reported
    // by a general phrase.
    EXPECT_EQ(manager->set(QuickKey{38, 256, "Ctrl+A"}, QuickAction::addNote), QStringLiteral("another function"));
}

// Decoding is all or nothing: in the second row addNote is complete, but nextScene lacks its
// display, and neither is bound. Other rows try a key code as text, negative, fractional, and
// 4294967296, one more than 32 bits can hold.
TEST_F(HotKeyManagerTest, UndecodableDataIsKeptAsideAndNoKeyIsBound) {
    const char* rows[] = {
        "not json",
        R"({"addNote":{"keyCode":57,"carbonMods":256,"display":"Ctrl+N"},"nextScene":{"keyCode":38,"carbonMods":256}})",
        R"({"addNote":{"keyCode":"57","carbonMods":256,"display":"Ctrl+N"}})",
        R"({"addNote":{"keyCode":-1,"carbonMods":256,"display":"Ctrl+N"}})",
        R"({"addNote":{"keyCode":4294967296,"carbonMods":256,"display":"Ctrl+N"}})",
        R"({"addNote":{"keyCode":57.5,"carbonMods":256,"display":"Ctrl+N"}})",
        R"({"addNote":"Ctrl+N"})",
        R"(["addNote"])",
    };
    for (const char* row : rows) {
        // Clears the copy and the grabs of the row before, so that each row is judged by its own
        // results.
        rig.defaults->remove(HotKeyManager::storageKey + "_corrupt");
        keys = MemoryHotKeys{};
        store(row);
        auto manager = makeManager();
        EXPECT_TRUE(manager->bindings().empty()) << row;
        EXPECT_TRUE(keys.grabbed().empty()) << row;
        EXPECT_EQ(rig.defaults->data(HotKeyManager::storageKey), QByteArray(row)) << "the key is left as it is";
        EXPECT_EQ(rig.defaults->data(HotKeyManager::storageKey + "_corrupt"), QByteArray(row));
        // This save overwrites the main key, after which the copy is the only place where the old
        // data remains.
        manager->set(ctrlAltN(), QuickAction::addNote);
        EXPECT_EQ(rig.defaults->data(HotKeyManager::storageKey + "_corrupt"), QByteArray(row))
            << "the copy outlives the next save";
    }
}

// Here the settings hold a string instead of bytes; the copy must keep that kind as well as the
// text.
TEST_F(HotKeyManagerTest, AValueOfAnotherKindIsKeptAside) {
    rig.defaults->set(HotKeyManager::storageKey, QStringLiteral("Ctrl+N"));
    auto manager = makeManager();
    manager->set(ctrlAltN(), QuickAction::addNote);
    EXPECT_EQ(rig.defaults->value(HotKeyManager::storageKey + "_corrupt"), DefaultsValue(QStringLiteral("Ctrl+N")));
}

TEST_F(HotKeyManagerTest, AClashChangesNothingAndNamesTheOtherAction) {
    auto manager = makeManager();
    manager->set(ctrlAltN(), QuickAction::addNote);
    // Starts counting after the first binding, so only the saves made from here on are seen.
    const test::DefaultsWrites writes(*rig.defaults);
    QuickKey same = ctrlAltN();
    // The display differs but key code and modifiers are equal, and that alone decides a clash.
    same.display = QStringLiteral("shown differently");
    EXPECT_EQ(manager->set(same, QuickAction::nextScene), QStringLiteral("Add a Note"));
    EXPECT_EQ(manager->bindings().size(), 1u);
    EXPECT_EQ(writes.count(), 0) << "nothing saved";

    QuickKey otherModifiers = ctrlAltN();
    otherModifiers.carbonMods |= QuickKey::shiftBit;
    EXPECT_EQ(manager->set(otherModifiers, QuickAction::nextScene), std::nullopt) << "modifiers tell keys apart";

    EXPECT_EQ(manager->set(ctrlAltN(), QuickAction::addNote), std::nullopt) << "its own key is no clash";
    // One save for the combination with Shift and one for setting the action's own key again; the
    // clash added none.
    EXPECT_EQ(writes.count(), 2);
    EXPECT_EQ(keys.grabbed().at(quickAction::hotKeyId(QuickAction::addNote)),
              (HotKeyCombo{keyN, hotkey::ctrl | hotkey::alt}));
}

// A press only queues its action, and the binding may have lost its manager by the time the queue
// runs.
TEST_F(HotKeyManagerTest, APressPerformsItsActionOnTheNextTurn) {
    auto manager = makeManager();
    manager->set(QuickKey{keyF5, 0, "F5"}, QuickAction::openSettings);
    EXPECT_EQ(keys.grabbed(), (std::map<std::uint32_t, HotKeyCombo>{{13, {keyF5, 0}}}));

    ASSERT_TRUE(keys.press({keyF5, 0}));
    EXPECT_TRUE(performed.empty()) << "deferred to the main queue";
    rig.queue.runPending();
    EXPECT_EQ(performed, std::vector<QuickAction>{QuickAction::openSettings});

    EXPECT_FALSE(keys.press({keyF5, hotkey::shift})) << "another combination is not grabbed";
    // Queued while the manager lives and run after it is gone: the pending entry must neither
    // perform the action nor reach into the destroyed object.
    keys.press({keyF5, 0});
    manager.reset();
    rig.queue.runPending();
    EXPECT_EQ(performed.size(), 1u) << "nothing runs once the manager is gone";
    EXPECT_TRUE(keys.grabbed().empty()) << "a manager that goes releases its grabs";
}

// Suspending releases the grabs but not the bindings. A key set meanwhile is saved at once and
// grabbed on resuming, together with the older one.
TEST_F(HotKeyManagerTest, WhileSuspendedNothingIsGrabbed) {
    auto manager = makeManager();
    manager->set(ctrlAltN(), QuickAction::addNote);
    manager->setSuspended(true);
    EXPECT_TRUE(keys.grabbed().empty());
    EXPECT_FALSE(keys.press({keyN, hotkey::ctrl | hotkey::alt}));

    EXPECT_EQ(manager->set(QuickKey{keyF5, 0, "F5"}, QuickAction::nextScene), std::nullopt);
    EXPECT_TRUE(keys.grabbed().empty()) << "saved, not grabbed";
    EXPECT_EQ(stored().size(), 2u);

    manager->setSuspended(false);
    EXPECT_EQ(keys.grabbed().size(), 2u);
}

TEST_F(HotKeyManagerTest, ARefusedCombinationIsLoggedAndStaysBound) {
    // Held before the manager is made, because its constructor is what tries to grab.
    keys.holdElsewhere({keyN, hotkey::ctrl | hotkey::alt});
    // Three of the four cannot be grabbed: addNote's combination is held elsewhere, openPlanner
    // has modifier value 1, which is none of the four known bits, and openBinaural has key code 0.
    // One refusal must not stop the rest, so F5 is still grabbed.
    store(R"({"addNote":{"keyCode":57,"carbonMods":2304,"display":"Alt+Ctrl+N"},
              "nextScene":{"keyCode":71,"carbonMods":0,"display":"F5"},
              "openPlanner":{"keyCode":38,"carbonMods":1,"display":"odd A"},
              "openBinaural":{"keyCode":0,"carbonMods":256,"display":"Ctrl+?"}})");
    auto manager = makeManager();
    const QString failed = QStringLiteral(" failed to register (taken by the system?)");
    EXPECT_EQ(log, (QStringList{"Nimbrelune: hotkey Alt+Ctrl+N for addNote" + failed,
                                "Nimbrelune: hotkey odd A for openPlanner" + failed,
                                "Nimbrelune: hotkey Ctrl+? for openBinaural" + failed}));
    EXPECT_EQ(manager->bindings().size(), 4u);
    EXPECT_EQ(keys.grabbed(), (std::map<std::uint32_t, HotKeyCombo>{{3, {keyF5, 0}}}));
}

// Which action counts as first follows neither the order in the stored text nor the alphabet:
// addNote leads in both, yet nextScene gets the grab and addNote is logged.
TEST_F(HotKeyManagerTest, TwoStoredActionsWithOneCombinationGrabTheFirst) {
    store(R"({"addNote":{"keyCode":57,"carbonMods":256,"display":"Ctrl+N"},
              "nextScene":{"keyCode":57,"carbonMods":256,"display":"Ctrl+N"}})");
    auto manager = makeManager();
    EXPECT_EQ(keys.grabbed(), (std::map<std::uint32_t, HotKeyCombo>{{3, {keyN, hotkey::ctrl}}}));
    EXPECT_EQ(log.size(), 1);
    EXPECT_TRUE(log.value(0).contains("for addNote"));
}

TEST_F(HotKeyManagerTest, RemoveUnbindsSavesAndReleases) {
    auto manager = makeManager();
    manager->set(ctrlAltN(), QuickAction::addNote);
    manager->set(QuickKey{keyF5, 0, "F5"}, QuickAction::nextScene);
    int changes = 0;
    // Connected after both keys are set, so the count covers the removal alone.
    QObject::connect(manager.get(), &HotKeyManager::bindingsChanged, [&] { ++changes; });
    manager->remove(QuickAction::addNote);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(stored(), json::parse(R"({"nextScene":{"keyCode":71,"carbonMods":0,"display":"F5"}})"));
    // Only the removed action's grab is released; the other keeps its identifier and stays active.
    EXPECT_EQ(keys.grabbed(), (std::map<std::uint32_t, HotKeyCombo>{{3, {keyF5, 0}}}));
    EXPECT_FALSE(keys.press({keyN, hotkey::ctrl | hotkey::alt}));
}

}  // namespace
}  // namespace nb
