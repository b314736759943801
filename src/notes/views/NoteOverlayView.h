#pragma once
// The notes drawn over one screen's wallpaper: a styled label (NoteStyle) for every note the
// visibility rule lets through, each where the layout rule puts it. All screens show the same
// notes, each within its own view. The wallpaper window draws the rendered labels over its
// scene in the same GPU pass (no widget of its own, so nothing to composite and nothing that
// takes a click).
//
// The labels are built and rendered (shadow included) only after reload(); a resize only moves
// them. Building takes a moment per label, so the wallpaper builds them in slices (build())
// between events: with thousands of notes the program stays responsive. The application
// controller reloads on every nimbreluneCustomizationChanged and hides the notes while note
// edit mode is on. A thumbnail that arrives is no reload: only the built labels of the notes
// that show its file are drawn again, in place. The rules work y-up; this view turns their
// origins into its own y-down space.

#include "notes/NoteRecords.h"
#include "notes/views/NoteStyle.h"

#include <QImage>
#include <QMetaObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace nb {

class CustomizationStore;
class DesktopFiles;

class NoteOverlayView {
public:
    // Shows the notes of `store` with the file icons of `files`, labels rendered at the given
    // device pixel ratio. Shows nothing until reload().
    NoteOverlayView(CustomizationStore& store, DesktopFiles& files, qreal devicePixelRatio = 1);
    ~NoteOverlayView();
    NoteOverlayView(const NoteOverlayView&) = delete;
    NoteOverlayView& operator=(const NoteOverlayView&) = delete;

    // The scene now displayed (−1 for none), asked at every reload; a quest's note is not
    // shown while its own scene is. Until one is set, no scene is known.
    void setDisplayedScene(std::function<int()> displayedScene);

    // Takes the notes to show from the store; their labels are built by build() or, all at
    // once, by the first question about them (labelFrames, placedImages).
    void reload();
    // Builds labels for about `budget`; true once every shown note has its label.
    bool build(std::chrono::milliseconds budget);
    // Called after labels were drawn again in place (a thumbnail arrived for a file they show):
    // placedImages() then holds new images for them.
    void setLabelsRedrawn(std::function<void()> redrawn);

    // The area the notes stand in, in points (the screen's size).
    void resize(QSize size);
    QSize size() const { return size_; }
    QRect rect() const { return QRect(QPoint(), size_); }
    qreal devicePixelRatio() const { return dpr_; }

    // The notes now shown, in the store's order, and their labels' frames in this view's
    // coordinates (y down), in the same order.
    const std::vector<WallNote>& shownNotes() const { return shownNotes_; }
    std::vector<QRectF> labelFrames() const;

    // A rendered label (shadow margin included) and the top-left corner of its image in device
    // pixels, y down, rounded as a painter places an image.
    struct Placed {
        const QImage* image;
        QPoint corner;
    };
    // What to draw, later notes above earlier ones.
    std::vector<Placed> placedImages() const;

private:
    struct Shown {
        QImage image;    // the rendered label with its shadow margin
        QSizeF size;     // the label's frame size
        QPointF origin;  // the frame's top-left corner, y down
    };
    Shown render(const WallNote& note) const;
    void buildLabel() const;
    // Draws again the built labels of the shown notes that show the file.
    void redrawFile(const QString& path);
    // Builds what is missing, then places the labels for the current size when they were
    // placed for another one.
    void place() const;

    CustomizationStore& store_;
    DesktopFiles& files_;
    qreal dpr_;
    QSize size_;
    std::function<int()> displayedScene_;
    std::function<void()> labelsRedrawn_;
    QMetaObject::Connection thumbnails_;
    std::vector<WallNote> shownNotes_;
    mutable std::vector<Shown> labels_;
    mutable std::optional<QSize> placedFor_;
};

}  // namespace nb
