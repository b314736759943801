#include "app/NoteEditWindows.h"

#include "notes/CustomizationStore.h"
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

private:
    QPointer<NoteEditOverlayView> view_;
};

}  // namespace

NoteEditOverlayFactory systemNoteEditOverlays(CustomizationStore& store, DesktopFiles& files, NotificationHub& hub) {
    return [&store, &files, &hub](const ScreenInfo& screen) -> std::unique_ptr<NoteEditOverlay> {
        return std::make_unique<SystemNoteEditOverlay>(openNoteEditOverlay(screen.geometry, store, files, hub));
    };
}

NoteEditWindows::NoteEditWindows(Services services, NoteEditOverlayFactory openOverlay)
    : s_(std::move(services)), openOverlay_(std::move(openOverlay)) {}

void NoteEditWindows::noteEditModeChanged() {
    // Closing an overlay may save its open edit, and the save reloads the open overlays: by then
    // the closing ones are no longer among them.
    auto closing = std::exchange(overlays_, {});
    closing.clear();
    const bool on = s_.store.noteEditModeOn();
    if (s_.hideWallpaperNotes) s_.hideWallpaperNotes(on);
    if (!on || !openOverlay_) return;
    for (const ScreenInfo& screen : s_.screens())
        if (auto overlay = openOverlay_(screen)) overlays_.push_back(std::move(overlay));
}

void NoteEditWindows::screensChanged() {
    if (s_.store.noteEditModeOn()) noteEditModeChanged();
}

void NoteEditWindows::reload() {
    for (const auto& overlay : overlays_) overlay->reload();
}

}  // namespace nb
