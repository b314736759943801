#pragma once
// The wallpaper's notes and settings as one unit: the one writer of the ten stored keys and the
// three stores that share it. Whoever builds the stores of a program keeps one and hands each
// store to the code that needs it. Main thread only.

#include "notes/CustomizationWriter.h"
#include "notes/DesktopModes.h"
#include "notes/NoteStore.h"
#include "notes/SceneSettingsStore.h"

namespace nb {

struct CustomizationStores {
    CustomizationStores(Defaults& defaults, Clock& clock, NotificationHub& hub)
        : writer(defaults, hub), notes(writer, clock), sceneSettings(writer), modes(sceneSettings, hub) {}
    CustomizationStores(const CustomizationStores&) = delete;
    CustomizationStores& operator=(const CustomizationStores&) = delete;

    CustomizationWriter writer;
    NoteStore notes;
    SceneSettingsStore sceneSettings;
    DesktopModes modes;
};

}  // namespace nb
