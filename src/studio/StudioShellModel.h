#pragma once
// The studio shell's screen model: the top bar's state (title, which buttons, Back) computed from the
// router's stack and the generator mode, the bar's actions, and the glue between the hosted screens:
// sending the configured sound session to the video export, the planner's pin-to-wallpaper request,
// the settings screen's way to the quick keys, and a rendered narration loaded into the generator.
//
// The narration arrives as notify::loadNarration on the hub; the model listens for as long as it
// lives (its view owns it), and a null narration is ignored.

#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "studio/StudioRouter.h"
#include "ui/ScreenModel.h"

#include <QString>

#include <optional>

namespace nb {

struct StudioBarState {
    StudioScreen current = StudioScreen::binaural;
    QString title;
    bool hasBack = false;                    // with its shortcut Ctrl+[
    std::optional<QString> generatorButton;  // the generator button's label, when it is present
    bool hasVideo = false;
    bool hasSettings = false;
    bool operator==(const StudioBarState&) const = default;
};

// The title of a screen; the generator's follows its mode.
QString studioTitle(StudioScreen screen, GeneratorMode mode);

class StudioShellModel : public ui::ScreenModel<StudioBarState> {
public:
    struct Services {
        NotificationHub& hub;
    };
    // audioModel is the generator model the title reads: the router's own.
    StudioShellModel(StudioRouter& router, BinauralModel& audioModel, Services services, QObject* parent = nullptr);

    StudioRouter& router() const { return router_; }

    // The top bar.
    void back() { router_.pop(); }
    void showGenerator() { router_.show(StudioScreen::binaural); }
    void showVideo() { router_.show(StudioScreen::videoExport); }
    void showSettings() { router_.show(StudioScreen::settings); }

    // The generator screen attaches its session to the next video export and moves on to it.
    void sendToVideo();
    // The planner opens the notes sheet, on the settings screen.
    void pinToWallpaper() { router_.openNotesStudio(); }
    // The settings screen's quick-keys button.
    void openQuickKeys() { router_.show(StudioScreen::quickKeys); }

protected:
    StudioBarState compute() const override;

private:
    void loadNarration(const std::shared_ptr<NarrationTrack>& track);

    StudioRouter& router_;
    BinauralModel& audioModel_;
    Services services_;
};

}  // namespace nb
