#pragma once
// The studio's settings screen, without widgets: its State from the scene settings, the desktop
// modes and the screen's own view state (the notes sheet, the accessibility answer), and the actions its
// switches, buttons, picker and slider call.
//
// Saved switches go through the settings store's setters, which save and announce; the two edit
// modes are run-time fields the desktop modes announce themselves. While the screen is displayed (setDisplayed), it
// asks for accessibility trust every second and when the application becomes active, and it
// opens the notes sheet on each request of the studio's router; hidden, it does neither, and answers
// or requests that arrive then are dropped.

#include "notes/DesktopModes.h"
#include "notes/SceneSettingsStore.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "studio/SettingsTrust.h"
#include "studio/StudioRouter.h"
#include "ui/ScreenModel.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace nb {

struct SettingsState {
    bool noteEditModeOn = false;
    bool lightNetworkEnabled = false;
    int lightNetworkDesign = 1;  // as stored: a value outside 1 … 6 matches no segment
    bool editModeOn = false;
    bool hasManualEdges = false;
    bool audioReactEnabled = false;
    double audioReactDepth = 1.0;  // as stored, never clamped here
    // The last answer of the trust check; none before the first answer.
    std::optional<bool> trusted;
    bool showNotesStudio = false;

    // Derived from the fields above.
    QString designBlurb;
    bool showsAccessibilityCard = false;  // the network is on and trust was refused
    bool showsResetRouting = false;
    bool showsDepthRow = false;

    bool operator==(const SettingsState&) const = default;
};

class SettingsModel : public ui::ScreenModel<SettingsState> {
public:
    using State = SettingsState;

    static constexpr double pollSeconds = 1.0;
    static constexpr double minDepth = 0.2, maxDepth = 2.0;
    // The light-network designs 1 … 6: the picker's labels, and each design's description.
    static const std::array<QString, 6> designLabels;
    static QString designBlurb(int design);

    SettingsModel(SceneSettingsStore& settings, DesktopModes& modes, StudioRouter& router, AccessibilityTrust& trust,
                   NotificationHub& hub, MainQueue& queue, std::function<void()> openQuickKeys,
                   QObject* parent = nullptr);
    ~SettingsModel() override;

    // Starts or stops the trust poll and the two subscriptions.
    void setDisplayed(bool displayed);
    bool isDisplayed() const { return displayed_ != nullptr; }

    // --- Actions ---
    void openNotesStudio();
    void notesStudioDismissed();
    void toggleNoteEditMode();
    // Saves; turning the network on while trust was refused asks for access.
    void setLightNetworkEnabled(bool on);
    void setLightNetworkDesign(int design);
    void requestAccess();
    void toggleLightNodeEditMode();
    void resetToAutomaticRouting();
    void setAudioReactEnabled(bool on);
    void setAudioReactDepth(double depth);
    void openQuickKeys();

    // Asks for trust again; a change to trusted posts nimbreluneCustomizationChanged.
    void refreshTrust();

protected:
    State compute() const override;

private:
    void takeTrust(bool trusted);
    void pollLater();

    SceneSettingsStore& settings_;
    DesktopModes& modes_;
    StudioRouter& router_;
    AccessibilityTrust& trust_;
    NotificationHub& hub_;
    MainQueue& queue_;
    std::function<void()> openQuickKeys_;
    std::optional<bool> trusted_;
    bool showNotesStudio_ = false;
    // Exists while displayed: the context of the poll, the answers and the subscriptions.
    std::unique_ptr<QObject> displayed_;
};

}  // namespace nb
