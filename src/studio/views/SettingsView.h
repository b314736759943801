#pragma once
// The studio's settings screen as drawn: one scrolling column of sections over SettingsModel.
// The view owns its model; it is displayed (polling trust, hearing notes-sheet requests) while
// the widget is shown. Each presentation of the notes sheet makes a new one from the maker; without
// a maker a request shows nothing.

#include "studio/SettingsModel.h"
#include "studio/views/NotesSheetView.h"

#include <QPointer>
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
    SettingsView(SceneSettingsStore& settings, DesktopModes& modes, StudioRouter& router, AccessibilityTrust& trust,
                 NotificationHub& hub, MainQueue& queue, std::function<void()> openQuickKeys, NotesSheetMaker notesSheet = {},
                 QWidget* parent = nullptr);
    ~SettingsView() override;

    SettingsModel& model() { return model_; }

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QWidget* buildColumn();
    void addProductivity(QVBoxLayout* column);
    void addAudioReactive(QVBoxLayout* column);
    void addQuickKeysAndAbout(QVBoxLayout* column);
    void presentNotesSheet(bool shown);

    SettingsModel model_;
    NotesSheetMaker makeNotesSheet_;
    QPointer<ui::Sheet> notesSheet_;
};

}  // namespace nb
