#pragma once
// The studio's quick-keys screen: one row per quick action with its combination, an Edit/Done
// mode in which a click on a row captures a new combination, and the capture field that takes
// the keyboard focus while a capture runs. It renders QuickKeysModel's state.

#include "studio/QuickKeysModel.h"
#include "ui/KeyedRows.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace nb {

class MainQueue;

namespace ui {
class Capsule;
class Chip;
}  // namespace ui

// A field of no size that takes the keyboard focus and hands every key press over: no key
// moves the focus, no shortcut takes one, and modifier keys on their own are not presses.
class KeyCaptureField : public QWidget {
    Q_OBJECT
public:
    KeyCaptureField(MainQueue& queue, std::function<void(const KeyPress&)> onEvent, QWidget* parent = nullptr);
    // Takes the focus on the next turn of the main queue, unless the field is gone by then.
    void takeFocusSoon();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    MainQueue& queue_;
    std::function<void(const KeyPress&)> onEvent_;
};

class QuickKeyRow;

class QuickKeysView : public QWidget {
    Q_OBJECT
public:
    // The studio accent.
    static QColor accent();

    QuickKeysView(HotKeyManager& hotkeys, MainQueue& queue, QWidget* parent = nullptr);
    ~QuickKeysView() override;

    QuickKeysModel& model() { return *model_; }
    // The capture field while a capture runs, else null.
    KeyCaptureField* captureField() const { return field_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildHeader();
    void render(const QuickKeysState& state);

    MainQueue& queue_;
    std::unique_ptr<QuickKeysModel> model_;
    QLabel* hint_ = nullptr;
    QLabel* message_ = nullptr;
    ui::Chip* editButton_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    std::unique_ptr<ui::KeyedRows<QuickKeysState::Row, QuickKeyRow, QString>> rows_;
    QPointer<KeyCaptureField> field_;
};

}  // namespace nb
