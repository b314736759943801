#pragma once
// The studio router and the studio's root view behind the studio window, and the studio's screens.

#include "app/assembly/ProcessStores.h"
#include "app/assembly/StudioHost.h"
#include "studio/views/StudioView.h"

namespace nb {

class AccessibilityTrust;
class HotKeyManager;
struct ProcessViews;

class RouterStudioContent : public StudioContent {
public:
    // `screens` makes each screen's content.
    RouterStudioContent(StudioRouter& router, StudioShellModel::Services services, StudioContentFactory screens);

    QWidget* makeView() override;
    StudioScreen current() const override { return router_.current(); }
    void navigate(StudioScreen screen) override { router_.show(screen); }
    void openNotesStudio() override { router_.openNotesStudio(); }
    std::vector<RunningExport> runningExports() const override;
    void cancelExports() override;
    void openLibraryIfClosed() override;
    void setIsochronic(bool tempo) override;
    void playStopSession() override;

private:
    StudioRouter& router_;
    StudioShellModel::Services services_;
    StudioContentFactory screens_;
};

// The studio's screens: the settings screen with its notes and scene studio, the quick-keys screen,
// the generator, the export and the planner. `showLedger` opens the Quest Ledger (a note row's link).
StudioContentFactory builtStudioScreens(ProcessStores& stores, ProcessViews& views,
                                        const ProcessStores::Services& services,
                                        AccessibilityTrust& trust, HotKeyManager& hotKeys,
                                        std::function<void()> showLedger, std::function<int()> sceneOnScreen);

}  // namespace nb
