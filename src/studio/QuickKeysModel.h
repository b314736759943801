#pragma once
// The quick-keys screen's model: editing mode, the action that captures a new combination, the
// combination typed so far and the message line, over the manager's bindings. Widget-free: the
// screen renders the State and hands over the key presses of its capture field.
//
// While a capture runs every global quick key is off, so a combination already in use reaches
// the screen rather than firing its action; every way a capture ends turns them on again.

#include "platform/QuickKeys.h"
#include "ui/ScreenModel.h"

#include <QString>

#include <optional>
#include <vector>

namespace nb {

struct QuickKeysState {
    struct Row {
        QuickAction action;
        QString title;
        QString subtitle;
        std::optional<QString> bound;  // the bound combination's display
        bool capturing = false;
        std::optional<QString> pending;  // while capturing: the display of what is typed so far
        bool removable = false;  // the remove button shows
        QString help;            // the row's tooltip; empty for none

        bool operator==(const Row&) const = default;
    };

    bool editing = false;
    std::optional<QuickAction> capturing;
    std::optional<QuickKey> pending;  // typed, not yet saved
    QString message;                  // the orange line; hidden while empty
    QString hint;                     // the accent hint; empty outside editing
    QString editButton;               // "Edit" or "Done"
    std::vector<Row> rows;            // every action, in allCases() order

    bool operator==(const QuickKeysState&) const = default;
};

class QuickKeysModel : public ui::ScreenModel<QuickKeysState> {
public:
    static inline const QString description = QStringLiteral(
        "Set your own key combos for Nimbrelune's most useful functions. They work from anywhere — no need to "
        "open the app first.");
    static inline const QString pickHint = QStringLiteral("Click the function you'd like to set next.");
    static inline const QString typeHint =
        QStringLiteral("Type the new key combo, then press ENTER to save. Esc cancels.");
    static inline const QString modifierRule = QStringLiteral(
        "Add a modifier (Ctrl Alt Super Shift) — bare keys would block normal typing everywhere. Function keys "
        "work alone.");

    explicit QuickKeysModel(HotKeyManager& hotkeys, QObject* parent = nullptr);
    // A capture still running ends, so the global quick keys do not stay off.
    ~QuickKeysModel() override;

    // The Edit/Done button.
    void toggleEditing();
    // A click on the action's row: starts (or restarts) its capture while editing; nothing otherwise.
    void clickRow(QuickAction action);
    // The capture row's cancel button.
    void cancelCapture();
    // The row's remove button.
    void remove(QuickAction action);
    // A key press in the capture field: Esc cancels, Return or keypad Enter saves what is pending,
    // any other key becomes the pending combination when it may be bound.
    void handleKey(const KeyPress& press);
    // The screen left the window: any capture ends, nothing is saved.
    void leave();

protected:
    QuickKeysState compute() const override;

private:
    // Clears the capture and turns the global quick keys on again.
    void endCapture();

    HotKeyManager& hotkeys_;
    bool editing_ = false;
    std::optional<QuickAction> capturing_;
    std::optional<QuickKey> pending_;
    QString message_;
};

}  // namespace nb
