#pragma once
// The studio's settings screen as drawn: one scrolling column of sections over SettingsScreen.
// The view owns its model; it is displayed (polling trust, hearing notes-sheet requests) while
// the widget is shown.

#include "studio/SettingsScreen.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace nb {

namespace ui {
class Chip;
}

class SettingsView : public QWidget {
    Q_OBJECT
public:
    SettingsView(CustomizationStore& customization, AccessibilityTrust& trust, NotificationHub& hub,
                 MainQueue& queue, std::function<void()> openQuickKeys, QWidget* parent = nullptr);
    ~SettingsView() override;

    SettingsScreen& model() { return model_; }

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* buildColumn();
    void addProductivity(QVBoxLayout* column);
    void addAudioReactive(QVBoxLayout* column);
    void addQuickKeysAndAbout(QVBoxLayout* column);
    QWidget* buildNotesSheet();

    SettingsScreen model_;
    QWidget* notesSheet_ = nullptr;
};

}  // namespace nb
