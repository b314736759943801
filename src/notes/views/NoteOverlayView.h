#pragma once
// The notes drawn over one screen's wallpaper: a styled label (NoteStyle) for every note the
// visibility rule lets through, each where the layout rule puts it. All screens show the same
// notes, each within its own view. The wallpaper window draws the rendered labels over its
// scene in the same GPU pass (no widget of its own, so nothing to composite and nothing that
// takes a click).
//
// The labels are measured, placed and composed into one image (the layer) only after reload():
// the wallpaper uploads it once per change and draws it in one pass. Only labels that can show
// are rendered: one off the screen or buried under enough later labels (whose translucent
// backgrounds leave less than one 8-bit level of it) is not. Building takes a moment per label,
// so the wallpaper builds in slices (build()) between events: with thousands of notes the program
// stays responsive. Within a slice the labels of a batch are measured and rendered on threads of
// the view's own (each label's text document and image are its own), but for those that show file
// icons, which come from the main thread's DesktopFiles. A resize places and composes again. The
// application controller reloads on every nimbreluneCustomizationChanged (a change that leaves the
// shown notes as they were keeps the layer) and hides the notes while note edit mode is on. A
// reload measures only the labels that look otherwise, and when a few labels changed, moved, or
// came out from under others, only the part of the layer they stand in is drawn again (typing in
// one of thousands of notes redraws that note's neighbourhood, rendering the neighbours' labels
// only the first time: their images are kept while they are drawn in part). The labels below the
// lowest label redrawn are composed once over the room it may grow into and kept while none of them
// changes there: the next keys draw the typed label and those above it over that base alone, and
// lay the label out once for measuring and drawing. Among thousands of notes a
// key typed touches its own label alone: a reload that finds notes changed where they stand takes just
// those, labels keep their rects while they stay put, and only the labels under what changed are tested
// again for being buried. A thumbnail that arrives is no
// reload: the labels that show it are measured and drawn again. The rules work y-up; this view
// turns their origins into its own y-down space.

#include "notes/NoteRecords.h"
#include "notes/views/NoteStyle.h"

#include <QImage>
#include <QMetaObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSize>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QThreadPool;

namespace nb {

class NoteStore;
class DesktopFiles;

class NoteOverlayView {
public:
    // Shows the notes of `store` with the file icons of `files`, labels rendered at the given
    // device pixel ratio. Shows nothing until reload().
    NoteOverlayView(NoteStore& store, DesktopFiles& files, qreal devicePixelRatio = 1);
    ~NoteOverlayView();
    NoteOverlayView(const NoteOverlayView&) = delete;
    NoteOverlayView& operator=(const NoteOverlayView&) = delete;

    // The scene now displayed (−1 for none), asked at every reload; a quest's note is not
    // shown while its own scene is. Until one is set, no scene is known.
    void setDisplayedScene(std::function<int()> displayedScene);

    // Takes the notes to show from the store; their layer is built by build() or, all at once,
    // by the first question about it (layer); labelFrames measures what is missing. False when
    // the notes to show are drawn as before: what was built stays.
    bool reload();
    // Builds for about `budget`; true once layer() holds every shown note for the current size.
    bool build(std::chrono::milliseconds budget);
    // Called when the layer must be built again without a reload (a thumbnail arrived for a
    // file a label shows): build() then composes it anew.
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

    // The rendered labels (shadows included), later notes above earlier ones, composed as a
    // painter draws them, premultiplied, in device pixels: the image covers the labels' part of
    // the view, its top-left pixel at `corner` (y down). Empty without labels.
    struct Layer {
        QImage image;
        QPoint corner;
    };
    const Layer& layer() const;

private:
    struct Shown {
        QSizeF size;     // the label's frame size
        QPointF origin;  // the frame's top-left corner, y down
        // Where its rendered image stands and what its background covers wholly of the screen, in
        // device pixels, while `placed`: kept while the label stays as large and where it was.
        QRect image, cover;
        bool placed = false;
    };
    // The labels that can show, bottom first, and the area they cover.
    struct Selection {
        std::vector<std::size_t> labels;
        QRect area;
    };
    // The labels below one label composed over an area around it, in device pixels of the screen:
    // what the layer holds there before that label is drawn. Typing in a note draws its label over
    // this at every key instead of every label beneath it again.
    struct Below {
        std::size_t label;
        QRect area;
        QImage image;
    };
    // A layer being composed: the labels to render, bottom first, and how many are drawn; when only
    // part of the last layer is drawn again, that part (empty: the whole layer), drawn on `patch` (its
    // bounding rect) and copied into the layer at the end, so that the last layer stays as it was
    // until then.
    struct Composition {
        Layer layer;
        Selection selection;
        std::vector<std::size_t> labels;
        std::size_t drawn = 0;
        QRegion redrawn;
        Layer patch;
        std::map<std::size_t, QImage> rendered;  // when drawn in part: the labels' images, by label
        bool fromBelow = false;                  // the patch started from below_, which stays
        std::optional<Below> below;              // kept once the labels below its label are drawn
    };
    // What the last layer composed was drawn from, the base a change redraws in part.
    struct Drawn {
        QSize size;                  // the view's size
        std::vector<QRect> images;   // each label's image rect
        std::vector<QRect> covers;   // what each label's background covers of the screen, if selected
        std::vector<bool> selected;  // whether each label is in the layer
        std::vector<bool> changed;   // labels that look otherwise since
    };
    NoteLabel label(std::size_t shown) const;
    // Keeps the sizes of the labels drawn alike in `shown` and what the last layer was drawn from.
    void keepWhatIsDrawnAlike(const std::vector<WallNote>& shown);
    // Takes the notes at `changed` (each the note that stood there, changed) from `shown`; every
    // other label stays as it is.
    void takeChangedInPlace(const std::vector<std::size_t>& changed, const std::vector<const WallNote*>& shown);
    // Runs work(k) for k below `count`, the label of shownNotes_[shown(k)] built in each: on the
    // pool's threads and this one, labels that show file icons or were kept from measuring on this one.
    void forLabels(std::size_t count, const std::function<std::size_t(std::size_t)>& shown,
                   const std::function<void(std::size_t)>& work) const;
    // Measures the next labels, at most a batch.
    void measureLabels() const;
    void measureAll() const;
    // Where a label's rendered image stands, in device pixels.
    QRect imageRectOf(const Shown& label) const;
    // Measures what is missing, then places the labels for the current size when they were
    // placed for another one.
    void place() const;
    // The screen in device pixels.
    QRect screenPixels() const;
    // The labels that can show; with the last layer's base, tested again only where labels changed.
    Selection selectLabels(const Drawn* before) const;
    // Keeps what the layer just composed was drawn from.
    void remember(const Selection& selection) const;
    // Every selected label drawn anew.
    Composition startComposing() const;
    // The last layer with only what changed since drawn again; none when too much did.
    std::optional<Composition> startRedrawing() const;
    // Starts drawing `redrawn` of the layer from below_ when it is the base for the labels changed
    // there, else keeps what is below the lowest of them for the keys to come. `lowest`: the lowest
    // label redrawn (every one above it is drawn again where `redrawn` lies).
    void startFromBelow(Composition& out, std::size_t lowest) const;
    // Renders the next labels to draw, at most a batch (and none past the label whose base is being
    // kept), and draws them in order.
    void drawNext(QPainter& painter) const;
    // Measures, places and composes for about `budget` (none: to the end).
    bool compose(std::optional<std::chrono::steady_clock::time_point> end) const;
    // Measures again the labels of the shown notes that show the file.
    void redrawFile(const QString& path);

    NoteStore& store_;
    DesktopFiles& files_;
    qreal dpr_;
    std::unique_ptr<QThreadPool> pool_;
    QSize size_;
    std::function<int()> displayedScene_;
    std::function<void()> labelsRedrawn_;
    QMetaObject::Connection thumbnails_;
    std::vector<WallNote> shownNotes_;
    bool reloaded_ = false;
    mutable std::vector<Shown> labels_;       // one for each shown note
    mutable std::vector<std::size_t> unmeasured_;  // the labels whose size is still to be measured
    mutable std::optional<QSize> placedFor_;
    mutable QSize rectsFor_;  // the size the labels' rects were worked out for
    mutable std::optional<Composition> composing_;
    mutable Layer layer_;
    mutable std::optional<Drawn> drawn_;        // what layer_ shows
    mutable std::optional<QSize> composedFor_;  // the size layer_ was composed for, while it is current
    // The images of the labels the last layer drawn in part drew, by label, while they look the same:
    // typing in a note draws its neighbours again at every key, and renders them once.
    mutable std::map<std::size_t, QImage> rendered_;
    // Labels measured for a few changed notes, kept until they are drawn, by label.
    mutable std::map<std::size_t, NoteLabel> measured_;
    // The base of the label last typed in, while the labels below it are drawn as they were.
    mutable std::optional<Below> below_;
};

}  // namespace nb
