#pragma once
// Quick keys: the thirteen actions that global key combinations trigger, one combination and its
// stored form, and the manager that grabs the bound combinations and turns their presses into
// actions. Widget-free: the capture field hands its key presses over as KeyPress values.
//
// On Linux the stored modifier mask keeps its bits: Ctrl stands in for the Command bit, Alt for
// Option, Super for Control; Shift is Shift. Key codes are X key codes, the key's place on the
// keyboard whatever the layout.

#include "platform/HotKeys.h"
#include "platform/Json.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace nb {

class Defaults;
class MainQueue;

enum class QuickAction {
    playStopSession,
    pauseWallpaper,
    nextScene,
    toggleAutoCycle,
    addNote,
    clipboardToNote,
    toggleNoteEdit,
    toggleOverlay,
    toggleAudioReact,
    openPlanner,
    openBinaural,
    openVideoExport,
    openSettings,
};

namespace quickAction {
// Every action, in declaration order.
const std::vector<QuickAction>& allCases();
// The raw value: the case's own name.
QString rawValue(QuickAction action);
// The action of a raw value; none for any other string.
std::optional<QuickAction> fromRawValue(const QString& raw);
QString title(QuickAction action);
QString subtitle(QuickAction action);
// The action's hot-key identifier: its position in allCases() + 1.
std::uint32_t hotKeyId(QuickAction action);
}  // namespace quickAction

// One key press as the capture field saw it.
struct KeyPress {
    int key = 0;  // a Qt::Key
    Qt::KeyboardModifiers modifiers;
    std::uint32_t keyCode = 0;  // the X key code; 0 when the session has none
    QString text;               // the characters the press typed
};

// One global key combination.
struct QuickKey {
    // The bits of the stored modifier mask.
    static constexpr std::uint32_t ctrlBit = 256;  // the stored Command bit
    static constexpr std::uint32_t shiftBit = 512;
    static constexpr std::uint32_t altBit = 2048;    // the stored Option bit
    static constexpr std::uint32_t superBit = 4096;  // the stored Control bit

    std::uint32_t keyCode = 0;
    std::uint32_t carbonMods = 0;
    QString display;  // only shown and logged; registration uses the other two

    bool operator==(const QuickKey&) const = default;
    // All three members are required; others are ignored.
    static QuickKey fromJson(const json::Json& j);
    json::Json toJson() const;

    // The combination of a key press, or none when it may not be bound: a key without Shift, Ctrl,
    // Alt or Super, other than F1 to F12, would block normal typing in every program.
    static std::optional<QuickKey> from(const KeyPress& press);
    // The combination to grab; none when the mask holds bits beyond the four modifiers.
    std::optional<HotKeyCombo> combo() const;

private:
    static QString keyName(const KeyPress& press);
    static bool isFunctionKey(int key);
};

// The bindings, their stored form under `nimbrelune_quick_keys`, and the grabs that mirror them.
// Main thread only.
class HotKeyManager : public QObject {
    Q_OBJECT
public:
    static inline const QString storageKey = QStringLiteral("nimbrelune_quick_keys");
    // Keyed by action raw value; stored members under other names are kept, never grabbed.
    using Bindings = std::map<QString, QuickKey>;

    // Reads the stored bindings and grabs them. Stored data that does not decode leaves no binding
    // for the run; it is first copied to storageKey + "_corrupt", as the next save replaces it.
    HotKeyManager(Defaults& defaults, MainQueue& queue, HotKeys& keys, QObject* parent = nullptr);
    ~HotKeyManager() override;

    const Bindings& bindings() const { return bindings_; }
    // Binds the key to the action (replacing its earlier key), saves and grabs again. When another
    // binding has the same key code and modifiers nothing changes, and the other action's title is
    // returned ("another function" for a member that names no action).
    std::optional<QString> set(const QuickKey& key, QuickAction action);
    // Unbinds the action, saves and grabs again.
    void remove(QuickAction action);
    // Writes the bindings to the defaults; nothing is written when they cannot be encoded.
    void save();
    // Releases every grab, then, unless suspended, grabs each bound action in allCases() order. A
    // combination that cannot be grabbed is logged and stays bound.
    void registerAll();

    bool suspended() const { return suspended_; }
    // While suspended no combination is grabbed (the quick-keys screen captures a new one); sets
    // the flag and grabs again.
    void setSuspended(bool suspended);

    // Called on the main thread, after the press has been handled, for every press of a grabbed
    // combination.
    void setOnAction(std::function<void(QuickAction)> onAction) { onAction_ = std::move(onAction); }

signals:
    void bindingsChanged();

private:
    void fire(std::uint32_t id);
    void releaseAll();

    Defaults& defaults_;
    MainQueue& queue_;
    HotKeys& keys_;
    Bindings bindings_;
    std::map<std::uint32_t, QuickAction> ids_;  // grabbed now
    bool suspended_ = false;
    std::function<void(QuickAction)> onAction_;
};

}  // namespace nb
