#include "app/controller/NoteEditWindows.h"

#include "notes/DesktopModes.h"
#include "notes/NoteStore.h"
#include "notes/views/NoteEditOverlayView.h"

#include <QPointer>

#include <utility>

namespace nb {
namespace {

// The overlay widget as one window. Closing it saves a text edit still open (the mode switched off
// from the studio, the screens changed). The mode is often switched off from inside the overlay's
// own event handler (Escape, "Done Editing Notes"), so the window is hidden at once and deleted
// once that handler has returned.
class SystemNoteEditOverlay : public NoteEditOverlay {
public:
    explicit SystemNoteEditOverlay(std::unique_ptr<NoteEditOverlayView> view) : view_(view.release()) {}
    ~SystemNoteEditOverlay() override {
        if (!view_) return;
        view_->commitEditing();
        view_->hide();
        view_->deleteLater();
    }
    void reload() override {
        if (view_) view_->reload();
    }
    void setDesktopIcons(std::vector<NoteDropRules::DesktopIconSpot> icons) override {
        if (view_) view_->setDesktopIcons(std::move(icons));
    }

private:
    QPointer<NoteEditOverlayView> view_;
};

}  // namespace

NoteEditOverlayFactory systemNoteEditOverlays(NoteStore& store, DesktopModes& modes, DesktopFiles& files,
                                              NotificationHub& hub) {
    return [&store, &modes, &files, &hub](const ScreenInfo& screen) -> std::unique_ptr<NoteEditOverlay> {
        return std::make_unique<SystemNoteEditOverlay>(openNoteEditOverlay(screen.geometry, store, modes, files, hub));
    };
}

NoteEditWindows::NoteEditWindows(Services services, NoteEditOverlayFactory openOverlay)
    : s_(std::move(services)), openOverlay_(std::move(openOverlay)) {}

void NoteEditWindows::noteEditModeChanged() {
    // Closing an overlay may save its open edit, and the save reloads the open overlays: by then
    // the closing ones are no longer among them.
    auto closing = std::exchange(overlays_, {});
    closing.clear();
    overlayScreens_.clear();
    ++overlayGeneration_;
    const bool on = s_.modes.noteEditModeOn();
    if (s_.hideWallpaperNotes) s_.hideWallpaperNotes(on);
    if (!on || !openOverlay_) return;
    const std::vector<ScreenInfo> screens = s_.screens();
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (auto overlay = openOverlay_(screens[i])) {
            overlays_.push_back(std::move(overlay));
            overlayScreens_.push_back(int(i));
        }
    }
    handOutIcons();
}

void NoteEditWindows::screensChanged() {
    if (s_.modes.noteEditModeOn()) noteEditModeChanged();
}

void NoteEditWindows::reload() {
    for (const auto& overlay : overlays_) overlay->reload();
    handOutIcons();
}

void NoteEditWindows::handOutIcons() {
    if (overlays_.empty() || !s_.readIcons) return;
    s_.readIcons([this, generation = overlayGeneration_](const IconsByScreen& icons) {
        if (generation != overlayGeneration_) return;
        for (std::size_t i = 0; i < overlays_.size(); ++i) {
            std::vector<NoteDropRules::DesktopIconSpot> spots;
            if (auto found = icons.find(overlayScreens_[i]); found != icons.end())
                for (const DesktopIcon& icon : found->second) spots.push_back({icon.title, icon.point});
            overlays_[i]->setDesktopIcons(std::move(spots));
        }
    });
}

}  // namespace nb
