/*
 * Both setters keep the old value, store the new one and emit before comparing, so slots already
 * read the new mode.
 */
#include "notes/DesktopModes.h"

#include "notes/SceneSettingsStore.h"

namespace nb {

DesktopModes::DesktopModes(SceneSettingsStore& settings, NotificationHub& hub, QObject* parent)
    : QObject(parent), settings_(settings), hub_(hub) {}

DesktopModes::~DesktopModes() = default;

void DesktopModes::setEditModeOn(bool on) {
    const bool old = editModeOn_;
    editModeOn_ = on;
    emit editModeOnChanged();
    if (old == on) return;
    // Comes before the post, so that whoever handles the notification finds the light network on.
    if (on && !settings_.lightNetworkEnabled()) settings_.setLightNetworkEnabled(true);
    hub_.post(notify::editModeChanged);
}

void DesktopModes::setNoteEditModeOn(bool on) {
    const bool old = noteEditModeOn_;
    noteEditModeOn_ = on;
    emit noteEditModeOnChanged();
    if (old != on) hub_.post(notify::noteEditModeChanged);
}

}  // namespace nb
