#pragma once
// The desktop's two edit modes, held for the run and never saved: the light-network edit mode
// (the overlay for drawing links between icons) and the note edit mode (the overlay for moving
// and rewriting notes). Each change signal is emitted on every assignment; a change of value
// also posts its notification. Main thread only.

#include "platform/Notifications.h"

#include <QObject>

namespace nb {

class SceneSettingsStore;

class DesktopModes : public QObject {
    Q_OBJECT
public:
    // Turning the light-network edit mode on switches on `settings`' light network.
    DesktopModes(SceneSettingsStore& settings, NotificationHub& hub, QObject* parent = nullptr);
    ~DesktopModes() override;

    // Light-network edit mode. Turning it on with the light network off turns the network on
    // (a save) first; a change of value posts nimbreluneEditModeChanged.
    bool editModeOn() const { return editModeOn_; }
    void setEditModeOn(bool on);
    // Note edit mode; a change of value posts nimbreluneNoteEditModeChanged. Does not save.
    bool noteEditModeOn() const { return noteEditModeOn_; }
    void setNoteEditModeOn(bool on);

signals:
    void editModeOnChanged();
    void noteEditModeOnChanged();

private:
    SceneSettingsStore& settings_;
    NotificationHub& hub_;
    bool editModeOn_ = false;
    bool noteEditModeOn_ = false;
};

}  // namespace nb
