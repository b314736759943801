/*
 * Turns key presses into combinations that can be stored, grabs the bound ones and reports the
 * action when one is pressed. A captured press goes through QuickKey::from to HotKeyManager::set,
 * which saves and rebuilds the grabs. A grabbed press comes back as a number to fire, which finds
 * its action in ids_ and posts it to the main queue. bindings_ holds what is bound and ids_ only
 * what is grabbed at the moment, so a binding can exist without a grab.
 */
#include "platform/QuickKeys.h"

#include "platform/Defaults.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/StoredRecord.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>

namespace nb {
namespace {

// raw is also the key a binding is stored under: changing one leaves saved bindings under a name
// that matches no action. The title and subtitle are free to change.
struct ActionInfo {
    QuickAction action;
    const char* raw;
    const char* title;
    const char* subtitle;
};

// Declaration order: the position fixes the hot-key identifier.
constexpr std::array<ActionInfo, 13> actionTable{{
    {QuickAction::playStopSession, "playStopSession", "Play / Stop Binaural Session",
     "Start or stop the current session with your saved mix"},
    {QuickAction::pauseWallpaper, "pauseWallpaper", "Pause / Resume Wallpaper",
     "Freeze or resume the animated wallpaper"},
    {QuickAction::nextScene, "nextScene", "Next Scene", "Jump to the next wallpaper scene"},
    {QuickAction::toggleAutoCycle, "toggleAutoCycle", "Auto-Cycle On / Off", "Resume or stop drifting between scenes"},
    {QuickAction::addNote, "addNote", "Add a Note", "Pin a fresh note onto your wallpaper"},
    {QuickAction::clipboardToNote, "clipboardToNote", "Paste Clipboard as Note",
     "Pin whatever you just copied as a note"},
    {QuickAction::toggleNoteEdit, "toggleNoteEdit", "Move & Edit Notes On / Off",
     "Enter or leave desktop note editing"},
    {QuickAction::toggleOverlay, "toggleOverlay", "Desktop Light Network On / Off", "Show or hide the icon light web"},
    {QuickAction::toggleAudioReact, "toggleAudioReact", "Audio-Reactive Wallpaper On / Off",
     "Scenes breathe with the beat while playing"},
    {QuickAction::openPlanner, "openPlanner", "Open Brain Dump & Schedule", "Jump to your brain dump and calendar"},
    {QuickAction::openBinaural, "openBinaural", "Open Binaural Generator", "Bring up the generator screen"},
    {QuickAction::openVideoExport, "openVideoExport", "Open Video Export", "Bring up the video export screen"},
    {QuickAction::openSettings, "openSettings", "Open Settings", "Bring up settings"},
}};

// Indexes by the enum's value, so the table's rows must stand in the enum's order: nextScene is 2
// and has to be the third row.
const ActionInfo& info(QuickAction action) { return actionTable[std::size_t(action)]; }

// One modifier in its three encodings. QuickKey::from goes from Qt's flag to the stored bit, and
// combo() from the stored bit to the grab flag.
struct Modifier {
    Qt::KeyboardModifier qt;
    std::uint32_t storedBit;
    std::uint32_t grabFlag;
    const char* name;
};

// The modifiers in the order the display names them.
constexpr Modifier modifierTable[] = {
    {Qt::MetaModifier, QuickKey::superBit, hotkey::super, "Super"},
    {Qt::AltModifier, QuickKey::altBit, hotkey::alt, "Alt"},
    {Qt::ShiftModifier, QuickKey::shiftBit, hotkey::shift, "Shift"},
    {Qt::ControlModifier, QuickKey::ctrlBit, hotkey::ctrl, "Ctrl"},
};

std::uint32_t unsigned32(const json::Json& object, const char* key) {
    // Read as 64 bits so that -1 or 4294967296 is rejected here instead of wrapping to 4294967295
    // or 0.
    const std::int64_t value = json::required<std::int64_t>(object, key);
    if (value < 0 || value > std::numeric_limits<std::uint32_t>::max())
        throw json::DecodeError(std::string(key) + " is not an unsigned 32-bit number");
    return std::uint32_t(value);
}

}  // namespace

namespace quickAction {

const std::vector<QuickAction>& allCases() {
    static const std::vector<QuickAction> all = [] {
        std::vector<QuickAction> out;
        for (const ActionInfo& a : actionTable) out.push_back(a.action);
        return out;
    }();
    return all;
}

QString rawValue(QuickAction action) { return QString::fromLatin1(info(action).raw); }

std::optional<QuickAction> fromRawValue(const QString& raw) {
    for (const ActionInfo& a : actionTable)
        if (raw == QLatin1String(a.raw)) return a.action;
    return std::nullopt;
}

QString title(QuickAction action) { return QString::fromUtf8(info(action).title); }
QString subtitle(QuickAction action) { return QString::fromUtf8(info(action).subtitle); }
// Starts at 1, so no action has the identifier 0.
std::uint32_t hotKeyId(QuickAction action) { return std::uint32_t(action) + 1; }

}  // namespace quickAction

// --- QuickKey ---

QuickKey QuickKey::fromJson(const json::Json& j) {
    const json::Json& object = json::expectObject(j);
    // Unknown modifier bits are let through here and refused only in combo(), so such a record
    // still loads and is saved again unchanged.
    return QuickKey{unsigned32(object, "keyCode"), unsigned32(object, "carbonMods"),
                    json::required<QString>(object, "display")};
}

json::Json QuickKey::toJson() const {
    return json::Json{{"keyCode", keyCode}, {"carbonMods", carbonMods}, {"display", json::fromString(display)}};
}

bool QuickKey::isFunctionKey(int key) { return key >= Qt::Key_F1 && key <= Qt::Key_F12; }

QString QuickKey::keyName(const KeyPress& press) {
    switch (press.key) {
    // Qt reports Shift+Tab as Key_Backtab; both are the same key to the user.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QStringLiteral("⇥");
    case Qt::Key_Space: return QStringLiteral("Space");
    case Qt::Key_Backspace: return QStringLiteral("⌫");
    case Qt::Key_Left: return QStringLiteral("←");
    case Qt::Key_Right: return QStringLiteral("→");
    case Qt::Key_Down: return QStringLiteral("↓");
    case Qt::Key_Up: return QStringLiteral("↑");
    default: break;
    }
    if (isFunctionKey(press.key)) return QStringLiteral("F%1").arg(press.key - Qt::Key_F1 + 1);
    // Any other key by its character without the modifiers (Qt names a printable key by its code point).
    if (press.key > 0 && press.key < Qt::Key_Escape) {
        const auto codePoint = char32_t(press.key);
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (character.at(0).isPrint()) return character.toUpper();
    }
    // The last resort is the typed text. A key that types only white space or a control character,
    // such as Return, ends as "?".
    const QString typed = press.text.trimmed();
    const bool printable =
        !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
    return printable ? typed.toUpper() : QStringLiteral("?");
}

std::optional<QuickKey> QuickKey::from(const KeyPress& press) {
    // Only the table's four modifiers count: a keypad digit carries Qt's keypad flag but is still
    // refused on its own.
    const bool modified = std::any_of(std::begin(modifierTable), std::end(modifierTable),
                                      [&](const Modifier& m) { return press.modifiers.testFlag(m.qt); });
    if (!modified && !isFunctionKey(press.key)) return std::nullopt;
    // Ctrl+Alt+K gives carbonMods 2048 + 256 = 2304 and the display "Alt+Ctrl+K".
    QuickKey key;
    key.keyCode = press.keyCode;
    // Always in the table's order, whatever order the keys were pressed in.
    for (const Modifier& m : modifierTable) {
        if (!press.modifiers.testFlag(m.qt)) continue;
        key.carbonMods |= m.storedBit;
        key.display += QLatin1String(m.name) + QLatin1Char('+');
    }
    key.display += keyName(press);
    return key;
}

std::optional<HotKeyCombo> QuickKey::combo() const {
    HotKeyCombo combo{keyCode, 0};
    std::uint32_t known = 0;
    for (const Modifier& m : modifierTable) {
        known |= m.storedBit;
        if (carbonMods & m.storedBit) combo.modifiers |= m.grabFlag;
    }
    // The four known bits add up to 6912. A mask with any other bit is refused whole, since
    // dropping the bit would grab a different combination from the one stored.
    if ((carbonMods & ~known) != 0) return std::nullopt;
    return combo;
}

// --- HotKeyManager ---

HotKeyManager::HotKeyManager(Defaults& defaults, MainQueue& queue, HotKeys& keys, QObject* parent)
    : QObject(parent), defaults_(defaults), queue_(queue), keys_(keys) {
    bindings_ = stored::record<Bindings>(defaults_, storageKey).value_or(Bindings{});
    // Set before the grabs are made, so that the first press already finds its handler.
    keys_.setPressHandler([this](std::uint32_t id) { fire(id); });
    registerAll();
}

HotKeyManager::~HotKeyManager() {
    // The handler captures this, so it is taken away before the manager goes.
    keys_.setPressHandler(nullptr);
    releaseAll();
}

std::optional<QString> HotKeyManager::set(const QuickKey& key, QuickAction action) {
    const QString raw = quickAction::rawValue(action);
    for (const auto& [name, bound] : bindings_) {
        // The action's own entry is skipped, so binding the same key to it again succeeds. The
        // display is not compared: two names for one key code and mask still conflict.
        if (name == raw || bound.keyCode != key.keyCode || bound.carbonMods != key.carbonMods) continue;
        const std::optional<QuickAction> other = quickAction::fromRawValue(name);
        return other ? quickAction::title(*other) : QStringLiteral("another function");
    }
    bindings_[raw] = key;
    // Receivers called directly see the new binding while the old grabs are still in place,
    // because registerAll runs later.
    emit bindingsChanged();
    save();
    registerAll();
    return std::nullopt;
}

void HotKeyManager::remove(QuickAction action) {
    // Signals only when something was bound; the save and the new grabs follow either way.
    if (bindings_.erase(quickAction::rawValue(action)) != 0) emit bindingsChanged();
    save();
    registerAll();
}

void HotKeyManager::save() {
    QByteArray data;
    try {
        data = json::dump(json::encode(bindings_));
    } catch (const std::exception&) {
        // The new bindings stay in force for this run, while the defaults keep the earlier value.
        return;
    }
    defaults_.set(storageKey, data);
}

void HotKeyManager::releaseAll() {
    for (const auto& [id, action] : ids_) keys_.ungrab(id);
    ids_.clear();
}

void HotKeyManager::registerAll() {
    // Every grab goes first, so an action given a new key does not keep its old one, and
    // suspending needs nothing more than the return below.
    releaseAll();
    if (suspended_) return;
    for (QuickAction action : quickAction::allCases()) {
        const QString raw = quickAction::rawValue(action);
        auto bound = bindings_.find(raw);
        if (bound == bindings_.end()) continue;
        const std::uint32_t id = quickAction::hotKeyId(action);
        const std::optional<HotKeyCombo> combo = bound->second.combo();
        // Only successful grabs enter ids_, so releaseAll ungrabs exactly those. A mask that
        // combo() refuses is logged like a failed grab.
        if (combo && keys_.grab(id, *combo)) {
            ids_[id] = action;
            continue;
        }
        logLine(QStringLiteral("Nimbrelune: hotkey ") + bound->second.display + QStringLiteral(" for ") + raw +
                QStringLiteral(" failed to register (taken by the system?)"));
    }
}

void HotKeyManager::setSuspended(bool suspended) {
    suspended_ = suspended;
    // Runs even when the flag is unchanged, so a repeated call with false tries failed
    // combinations again.
    registerAll();
}

void HotKeyManager::fire(std::uint32_t id) {
    auto found = ids_.find(id);
    if (found == ids_.end()) return;
    // Copied out because registerAll may have cleared ids_ before the posted call runs.
    const QuickAction action = found->second;
    // After the press has been handled; nothing once the manager is gone.
    queue_.post(this, [this, action] {
        // The callback is looked up at this point, so one set or replaced after the press is the
        // one called.
        if (onAction_) onAction_(action);
    });
}

}  // namespace nb
