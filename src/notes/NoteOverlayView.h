#pragma once
// The notes drawn over one screen's wallpaper: a transparent widget, deaf to the mouse,
// that paints a styled label (NoteStyle) for every note the visibility rule lets through,
// each where the layout rule puts it. All screens show the same notes, each within its own
// view.
//
// The labels are built and rendered (shadow included) only by reload(); a resize only moves
// them, and a paint only copies the rendered labels. The application controller calls
// reload() on every nimbreluneCustomizationChanged and hides the view while note edit mode
// is on. The rules work y-up; this widget turns their origins into its own y-down space.

#include "notes/NoteRecords.h"
#include "notes/NoteStyle.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace nb {

class CustomizationStore;
class DesktopFiles;

class NoteOverlayView : public QWidget {
    Q_OBJECT
public:
    // Shows the notes of `store` with the file icons of `files`. With a parent, the view
    // covers the parent's whole area and follows its size. Reloads at once.
    NoteOverlayView(CustomizationStore& store, DesktopFiles& files, QWidget* parent = nullptr);
    // The same on the process's shared store and Desktop files.
    explicit NoteOverlayView(QWidget* parent = nullptr);
    ~NoteOverlayView() override;

    // The scene now displayed (−1 for none), asked at every reload; a quest's note is not
    // shown while its own scene is. Until one is set, no scene is known.
    void setDisplayedScene(std::function<int()> displayedScene);

    // Rebuilds every label from the store's notes.
    void reload();

    // The notes now shown, in the store's order, and their labels' frames in this widget's
    // coordinates (y down), in the same order.
    const std::vector<WallNote>& shownNotes() const { return shownNotes_; }
    std::vector<QRectF> labelFrames() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown {
        QImage image;    // the rendered label with its shadow margin
        QSizeF size;     // the label's frame size
        QPointF origin;  // the frame's top-left corner, y down
    };
    // Places the labels for the current size when they were placed for another one (a
    // hidden widget gets no resize event).
    void place() const;


    CustomizationStore& store_;
    DesktopFiles& files_;
    std::function<int()> displayedScene_;
    std::vector<WallNote> shownNotes_;
    mutable std::vector<Shown> labels_;
    mutable std::optional<QSize> placedFor_;
};

}  // namespace nb
