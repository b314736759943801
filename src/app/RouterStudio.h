#pragma once
// The studio router and the studio's root view behind the studio window, and the screens that are
// part of the program so far.

#include "app/ProcessStores.h"
#include "app/StudioHost.h"
#include "studio/StudioView.h"

namespace nb {

class AccessibilityTrust;
class HotKeyManager;

class RouterStudioContent : public StudioContent {
public:
    // `screens` makes each screen's content; the view shows its "not built yet" panel for the others.
    RouterStudioContent(StudioRouter& router, StudioShellModel::Services services, StudioContentFactory screens);

    QWidget* makeView() override;
    StudioScreen current() const override { return router_.current(); }
    void navigate(StudioScreen screen) override { router_.show(screen); }
    // The running video export (the generator's audio export comes with its screen).
    std::vector<RunningExport> runningExports() const override;
    void cancelExports() override;
    // The frequency library comes with the generator screen.
    void openLibraryIfClosed() override {}
    void setIsochronic(bool tempo) override;
    // The generator model plays no session yet.
    void playStopSession() override {}

private:
    StudioRouter& router_;
    StudioShellModel::Services services_;
    StudioContentFactory screens_;
};

// The studio's screens that are built: the settings screen with its notes and scene studio, and the
// quick-keys screen.
StudioContentFactory builtStudioScreens(ProcessStores& stores, const ProcessStores::Services& services,
                                        AccessibilityTrust& trust, HotKeyManager& hotKeys);

}  // namespace nb
