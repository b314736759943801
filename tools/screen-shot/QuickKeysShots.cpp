// The studio's quick-keys screen over a few bindings held in memory, in each of its states.

#include "platform/HotKeys.h"
#include "platform/QuickKeys.h"
#include "studio/views/QuickKeysView.h"
#include "ui/ScreenRegistry.h"

namespace {

using nb::KeyPress;
using nb::QuickAction;

// X key codes of a common PC keyboard, as the capture field would report them.
constexpr std::uint32_t keyA = 38, keyN = 57, keyP = 33, keyRight = 114, keyF5 = 71, keyReturn = 36;

KeyPress key(int qtKey, Qt::KeyboardModifiers modifiers, std::uint32_t keyCode, const QString& text = {}) {
    return KeyPress{qtKey, modifiers, keyCode, text};
}

const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;

// Each member is used by the next: the manager works on the grabs and the screen on the manager.
// Destruction runs in reverse, so this order keeps a member from outliving what it refers to.
struct QuickKeysShot {
    nb::MemoryHotKeys grabs;
    std::unique_ptr<nb::HotKeyManager> manager;
    std::unique_ptr<nb::QuickKeysView> screen;
};

void bindSome(nb::HotKeyManager& manager) {
    const std::pair<QuickAction, KeyPress> bound[] = {
        {QuickAction::playStopSession, key(Qt::Key_P, ctrlAlt, keyP)},
        {QuickAction::nextScene, key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, keyRight)},
        {QuickAction::addNote, key(Qt::Key_N, ctrlAlt, keyN)},
        {QuickAction::openSettings, key(Qt::Key_F5, Qt::NoModifier, keyF5)},
    };
    // The optional from QuickKey::from is dereferenced unchecked, so each press in the table must
    // be one it accepts, the bare F5 included.
    for (const auto& [action, press] : bound) manager.set(*nb::QuickKey::from(press), action);
}

nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
    // Cleared before the manager is built over the same settings, so stored bindings cannot show
    // up in the empty state or beside the four from bindSome.
    context.defaults.remove(nb::HotKeyManager::storageKey);
    auto shot = std::make_shared<QuickKeysShot>();
    shot->manager = std::make_unique<nb::HotKeyManager>(context.defaults, context.queue, shot->grabs);
    if (state != QLatin1String("empty")) bindSome(*shot->manager);
    shot->screen = std::make_unique<nb::QuickKeysView>(*shot->manager, context.queue);
    nb::QuickKeysModel& model = shot->screen->model();

    if (state != QLatin1String("default") && state != QLatin1String("empty")) model.toggleEditing();
    if (state == QLatin1String("capturing") || state == QLatin1String("pending"))
        model.clickRow(QuickAction::toggleAutoCycle);
    if (state == QLatin1String("pending")) model.handleKey(key(Qt::Key_A, ctrlAlt, keyA));
    if (state == QLatin1String("clash")) {
        // bindSome gave Ctrl+Alt+N to addNote, so pressing it on the nextScene row asks for a key
        // already taken; Return then follows as a second key press to the same row.
        model.clickRow(QuickAction::nextScene);
        model.handleKey(key(Qt::Key_N, ctrlAlt, keyN));
        model.handleKey(key(Qt::Key_Return, Qt::NoModifier, keyReturn));
    }
    if (state == QLatin1String("bareKey")) {
        model.clickRow(QuickAction::addNote);
        // A letter without modifiers, and the one press here that carries its typed text. It goes
        // to a row that already holds Ctrl+Alt+N.
        model.handleKey(key(Qt::Key_A, Qt::NoModifier, keyA, QStringLiteral("a")));
    }

    nb::ui::Shot out;
    out.widget = shot->screen.get();
    out.owner = shot;
    return out;
}

const nb::ui::ScreenRegistration registration{
    {QStringLiteral("studio.quickKeys"),
     {QStringLiteral("default"), QStringLiteral("editing"), QStringLiteral("capturing"), QStringLiteral("pending"),
      QStringLiteral("clash"), QStringLiteral("bareKey"), QStringLiteral("empty")},
     build}};

}  // namespace
