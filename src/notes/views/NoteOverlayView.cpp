#include "notes/views/NoteOverlayView.h"

#include "notes/NoteLayout.h"
#include "notes/NoteStore.h"
#include "notes/views/DesktopFiles.h"

#include <QHash>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace nb {

namespace {

// Labels measured or rendered together: enough to keep the threads busy, few enough for a slice.
constexpr std::size_t labelBatch = 32;
constexpr int maxBuildThreads = 4;

// A label that shows file icons reads them from DesktopFiles, which lives on the main thread.
bool showsFileIcons(const WallNote& note) {
    return std::any_of(note.items.begin(), note.items.end(), [](const ChecklistItem& i) { return i.iconPath.has_value(); });
}

}  // namespace

NoteOverlayView::NoteOverlayView(NoteStore& store, DesktopFiles& files, qreal devicePixelRatio)
    : store_(store), files_(files), dpr_(devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1),
      pool_(std::make_unique<QThreadPool>()) {
    // This thread builds too; the pool's threads help it.
    pool_->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, maxBuildThreads - 1));
    // Every row's family is looked up here, where the lookups are kept, before any thread asks.
    for (int row = 0; row < int(NoteStore::noteFonts.size()); ++row) NoteStyle::familyForRow(row);
    thumbnails_ = QObject::connect(&files_, &DesktopFiles::thumbnailArrived,
                                   [this](const QString& path) { redrawFile(path); });
}

NoteOverlayView::~NoteOverlayView() { QObject::disconnect(thumbnails_); }

void NoteOverlayView::forLabels(std::size_t count, const std::function<std::size_t(std::size_t)>& shown,
                                const std::function<void(std::size_t)>& work) const {
    std::vector<std::size_t> anywhere, here;
    for (std::size_t k = 0; k < count; ++k)
        (showsFileIcons(shownNotes_[shown(k)]) || measured_.contains(shown(k)) ? here : anywhere).push_back(k);
    std::atomic<std::size_t> next{0};
    const auto drain = [&] {
        for (std::size_t i = next++; i < anywhere.size(); i = next++) work(anywhere[i]);
    };
    const int helpers = int(std::min<std::size_t>(anywhere.size() / 2, std::size_t(pool_->maxThreadCount())));
    QSemaphore finished;
    for (int h = 0; h < helpers; ++h)
        pool_->start([&] {
            drain();
            finished.release();
        });
    drain();
    for (std::size_t k : here) work(k);
    finished.acquire(helpers);
}

void NoteOverlayView::setDisplayedScene(std::function<int()> displayedScene) {
    displayedScene_ = std::move(displayedScene);
}

namespace {

// Whether two notes give the same label: equal, with the very same characters (equal notes may
// differ in the code points of their texts), and with no file icon (which may have come since).
bool drawnAlike(const WallNote& x, const WallNote& y) {
    const auto sameItem = [](const ChecklistItem& a, const ChecklistItem& b) {
        return a.text == b.text && !a.iconPath && !b.iconPath;
    };
    return x == y && x.text == y.text && std::equal(x.items.begin(), x.items.end(), y.items.begin(), y.items.end(), sameItem);
}

}  // namespace

bool NoteOverlayView::reload() {
    const int scene = displayedScene_ ? displayedScene_() : -1;
    const std::vector<ActiveQuestNote> quests = store_.activeQuests();
    std::vector<const WallNote*> shown;
    shown.reserve(shownNotes_.size());
    for (const WallNote& note : store_.notes())
        if (NoteVisibility::showsOnDesktop(note, scene, quests)) shown.push_back(&note);
    if (reloaded_ && shown.size() == shownNotes_.size()) {
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (!drawnAlike(*shown[i], shownNotes_[i])) changed.push_back(i);
        // A change elsewhere (a scene's controls) keeps the labels measured, placed and composed.
        if (changed.empty()) return false;
        if (std::all_of(changed.begin(), changed.end(), [&](std::size_t i) { return shown[i]->id == shownNotes_[i].id; })) {
            takeChangedInPlace(changed, shown);
            return true;
        }
    }
    reloaded_ = true;
    std::vector<WallNote> notes;
    notes.reserve(shown.size());
    for (const WallNote* note : shown) notes.push_back(*note);
    keepWhatIsDrawnAlike(notes);
    shownNotes_ = std::move(notes);
    placedFor_.reset();
    composing_.reset();
    composedFor_.reset();
    return true;
}

void NoteOverlayView::takeChangedInPlace(const std::vector<std::size_t>& changed,
                                         const std::vector<const WallNote*>& shown) {
    // Every other label keeps its note, its size and its part of the last layer.
    for (std::size_t i : changed) {
        shownNotes_[i] = *shown[i];
        if (drawn_) drawn_->changed[i] = true;
        rendered_.erase(i);
        measured_.erase(i);
    }
    // Still in order from the back: measureLabels takes the first label from there.
    unmeasured_.insert(unmeasured_.end(), changed.begin(), changed.end());
    std::sort(unmeasured_.begin(), unmeasured_.end(), std::greater<>());
    unmeasured_.erase(std::unique(unmeasured_.begin(), unmeasured_.end()), unmeasured_.end());
    placedFor_.reset();
    composing_.reset();
    composedFor_.reset();
}

void NoteOverlayView::keepWhatIsDrawnAlike(const std::vector<WallNote>& shown) {
    // The last layer stays the base to redraw in part while each label keeps its place in the list.
    if (drawn_ && shown.size() == shownNotes_.size()) {
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (!drawnAlike(shown[i], shownNotes_[i])) {
                drawn_->changed[i] = true;
                rendered_.erase(i);
            }
    } else {
        drawn_.reset();
        layer_ = {};
        rendered_.clear();
    }
    measured_.clear();
    // A label drawn alike keeps its size wherever it now stands.
    std::vector<bool> measured(shownNotes_.size(), true);
    for (std::size_t i : unmeasured_) measured[i] = false;
    QHash<QUuid, std::size_t> before;
    for (std::size_t i = 0; i < shownNotes_.size(); ++i)
        if (measured[i]) before.insert(shownNotes_[i].id, i);
    std::vector<Shown> labels(shown.size());
    unmeasured_.clear();
    for (std::size_t i = shown.size(); i-- > 0;) {
        const auto it = before.constFind(shown[i].id);
        if (it != before.cend() && drawnAlike(shown[i], shownNotes_[*it])) labels[i].size = labels_[*it].size;
        else unmeasured_.push_back(i);  // last first: measured from the back, so in order
    }
    labels_ = std::move(labels);
}

NoteLabel NoteOverlayView::label(std::size_t shown) const {
    NoteLabel label(shownNotes_[shown], files_);
    label.setReminderBorder(shownNotes_[shown].reminderDue);
    return label;
}

void NoteOverlayView::measureLabels() const {
    const std::size_t count = std::min(labelBatch, unmeasured_.size());
    const auto shown = [&](std::size_t k) { return unmeasured_[unmeasured_.size() - 1 - k]; };
    // A few labels measured are those of notes just changed, drawn next: laid out once for both.
    // Only those made on this thread are kept, which draws them (their documents stay on it).
    const bool keep = unmeasured_.size() <= labelBatch;
    QThread* const here = QThread::currentThread();
    forLabels(count, shown, [&](std::size_t k) {
        NoteLabel made = label(shown(k));
        labels_[shown(k)].size = made.size();
        labels_[shown(k)].placed = false;
        if (keep && QThread::currentThread() == here) measured_.insert_or_assign(shown(k), std::move(made));
    });
    unmeasured_.resize(unmeasured_.size() - count);
    placedFor_.reset();
}

void NoteOverlayView::measureAll() const {
    while (!unmeasured_.empty()) measureLabels();
}

void NoteOverlayView::setLabelsRedrawn(std::function<void()> redrawn) { labelsRedrawn_ = std::move(redrawn); }

void NoteOverlayView::redrawFile(const QString& path) {
    bool redrawn = false;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (!NoteStyle::showsFile(shownNotes_[i], path)) continue;
        // A thumbnail of another shape than the file-type icon may change the label's size.
        const QSizeF size = label(i).size();
        if (size != labels_[i].size) {
            placedFor_.reset();
            labels_[i].placed = false;
        }
        labels_[i].size = size;
        if (drawn_) drawn_->changed[i] = true;
        rendered_.erase(i);
        measured_.erase(i);
        redrawn = true;
    }
    if (!redrawn) return;
    composing_.reset();
    composedFor_.reset();
    if (labelsRedrawn_) labelsRedrawn_();
}

bool NoteOverlayView::build(std::chrono::milliseconds budget) {
    return compose(std::chrono::steady_clock::now() + budget);
}

void NoteOverlayView::resize(QSize size) {
    if (size != size_) composing_.reset();
    size_ = size;
}

namespace {

QRect solidBackground(const QRectF& frame, qreal dpr);

}  // namespace

void NoteOverlayView::place() const {
    measureAll();
    if (placedFor_ == size_) return;
    std::vector<NoteLayout::Label> sized;
    sized.reserve(labels_.size());
    for (std::size_t i = 0; i < labels_.size(); ++i) sized.push_back({&shownNotes_[i], labels_[i].size});
    const QSizeF view = size_;
    const auto origins = NoteLayout::origins(sized, view);
    placedFor_ = size_;
    const bool sameScreen = rectsFor_ == size_;
    rectsFor_ = size_;
    const QRect screen = screenPixels();
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        Shown& shown = labels_[i];
        // The rules give the bottom-left corner with y up; the view wants the top-left, y down. A view
        // too small to lay out leaves the labels where they were.
        const QPointF yUp = origins ? (*origins)[i] : QPointF();
        const QPointF origin = origins ? QPointF(yUp.x(), view.height() - yUp.y() - shown.size.height()) : shown.origin;
        if (shown.placed && sameScreen && origin == shown.origin) continue;
        shown.origin = origin;
        shown.image = imageRectOf(shown);
        shown.cover = solidBackground(QRectF(shown.origin, shown.size), dpr_) & shown.image & screen;
        shown.placed = true;
    }
}

std::vector<QRectF> NoteOverlayView::labelFrames() const {
    place();
    std::vector<QRectF> frames;
    frames.reserve(labels_.size());
    for (const Shown& label : labels_) frames.emplace_back(label.origin, label.size);
    return frames;
}

QRect NoteOverlayView::imageRectOf(const Shown& label) const {
    const QPointF margin(NoteLabel::shadowMargin, NoteLabel::shadowMargin);
    // Rounded as a painter places an image.
    const QPoint corner = ((label.origin - margin) * dpr_).toPoint();
    return QRect(corner, NoteLabel::renderSize(label.size, dpr_));
}

QRect NoteOverlayView::screenPixels() const {
    return QRect(QPoint(), QSize(int(std::lround(size_.width() * dpr_)), int(std::lround(size_.height() * dpr_))));
}

namespace {

// How many later labels over every pixel of a label bury it: each background lets 28 % of what
// lies below through, and 0.28⁶ × 255 is under a fifth of one 8-bit level.
constexpr int buryingLabels = 6;
static_assert(NoteStyle::backgroundAlpha >= 0.72, "buryingLabels assumes backgrounds this opaque");

// How many label backgrounds cover each 8 × 8 cell of the screen, counted from the top label down.
class CoverGrid {
public:
    explicit CoverGrid(QSize pixels)
        : columns_((pixels.width() + cell - 1) / cell), counts_(std::size_t(columns_) * ((pixels.height() + cell - 1) / cell)) {}

    // Whether every cell the area touches is covered often enough (the area within the screen).
    bool buries(const QRect& area) const {
        for (int y = area.top() / cell; y <= area.bottom() / cell; ++y)
            for (int x = area.left() / cell; x <= area.right() / cell; ++x)
                if (at(x, y) < buryingLabels) return false;
        return true;
    }
    // Counts the cells lying wholly inside the background (within the screen).
    void cover(const QRect& background) {
        if (background.isEmpty()) return;
        const int left = (background.left() + cell - 1) / cell, right = (background.right() + 1) / cell;
        for (int y = (background.top() + cell - 1) / cell; y < (background.bottom() + 1) / cell; ++y)
            coverRow(&at(0, y), left, right);
    }

private:
    static constexpr int cell = 8;
    // Counts the cells from `from` to `to` of a row, eight at a time (thousands of labels cover hundreds
    // of cells each): a count below buryingLabels plus 128 − buryingLabels stays clear of its byte's
    // high bit, and no byte carries into the next.
    static void coverRow(std::uint8_t* row, int from, int to) {
        constexpr std::uint64_t ones = 0x0101010101010101u, highBits = ones * 0x80, lift = ones * (128 - buryingLabels);
        int x = from;
        for (; x + 8 <= to; x += 8) {
            std::uint64_t counts;
            std::memcpy(&counts, row + x, sizeof counts);
            counts += (~(counts + lift) & highBits) >> 7;
            std::memcpy(row + x, &counts, sizeof counts);
        }
        for (; x < to; ++x) row[x] += row[x] < buryingLabels;
    }
    std::uint8_t& at(int x, int y) { return counts_[std::size_t(y) * columns_ + x]; }
    std::uint8_t at(int x, int y) const { return counts_[std::size_t(y) * columns_ + x]; }

    int columns_;
    std::vector<std::uint8_t> counts_;
};

// The pixels wholly inside a label's rounded background, kept clear of its corners and its
// antialiased edge.
QRect solidBackground(const QRectF& frame, qreal dpr) {
    const qreal inset = (NoteStyle::cornerRadius + 1) * dpr;
    const QRectF inner(frame.topLeft() * dpr + QPointF(inset, inset), frame.bottomRight() * dpr - QPointF(inset, inset));
    if (inner.isEmpty()) return {};
    const QPoint topLeft(int(std::ceil(inner.left())), int(std::ceil(inner.top())));
    const QPoint end(int(std::floor(inner.right())), int(std::floor(inner.bottom())));
    return QRect(topLeft, end - QPoint(1, 1));
}

}  // namespace

NoteOverlayView::Selection NoteOverlayView::selectLabels(const Drawn* before) const {
    const QRect screen = screenPixels();
    CoverGrid grid(screen.size());
    Selection out;
    // Against the last layer's selection, a label is tested again only where a label above it changed
    // what it covers (moved, resized, came in or went out): elsewhere the labels over it are the same,
    // and so is the answer. A wide change tests every label below it.
    constexpr std::size_t manyChanges = 64;
    std::vector<QRect> changedCover;  // in the screen's pixels
    // The covers of the labels selected above, counted only once a label below them is tested: a
    // change near the top leaves every label under it as it was, untested.
    std::vector<QRect> uncounted;
    const auto buried = [&](const QRect& image) {
        for (const QRect& cover : uncounted) grid.cover(cover);
        uncounted.clear();
        return grid.buries(image);
    };
    for (std::size_t i = labels_.size(); i-- > 0;) {
        const Shown& label = labels_[i];
        const bool asBefore = before && changedCover.size() <= manyChanges && label.image == before->images[i] &&
                              label.cover == before->covers[i] &&
                              std::none_of(changedCover.begin(), changedCover.end(),
                                           [&](const QRect& r) { return r.intersects(label.image); });
        const QRect image = label.image & screen;
        const bool selected = asBefore ? bool(before->selected[i]) : !image.isEmpty() && !buried(image);
        if (before && !asBefore && (selected != before->selected[i] || label.cover != before->covers[i])) {
            if (before->selected[i]) changedCover.push_back(before->covers[i]);
            if (selected) changedCover.push_back(label.cover);
        }
        if (!selected) continue;
        out.labels.push_back(i);
        out.area |= image;
        uncounted.push_back(label.cover);
    }
    std::reverse(out.labels.begin(), out.labels.end());
    return out;
}

NoteOverlayView::Composition NoteOverlayView::startComposing() const {
    Composition out;
    out.selection = selectLabels(nullptr);
    out.labels = out.selection.labels;
    const QRect& area = out.selection.area;
    out.layer.corner = area.topLeft();
    if (!area.isEmpty()) {
        out.layer.image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        out.layer.image.fill(Qt::transparent);
    }
    return out;
}

namespace {

// The layer's pixels on an image covering `area` (transparent outside them).
QImage moved(const NoteOverlayView::Layer& layer, const QRect& area) {
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(layer.corner - area.topLeft(), layer.image);
    return image;
}

}  // namespace

std::optional<NoteOverlayView::Composition> NoteOverlayView::startRedrawing() const {
    if (!drawn_ || drawn_->size != size_ || drawn_->images.size() != labels_.size()) return std::nullopt;
    Composition out;
    out.selection = selectLabels(&*drawn_);
    std::vector<bool> selected(labels_.size(), false);
    for (std::size_t i : out.selection.labels) selected[i] = true;
    // Where a label looks otherwise, moved, or came into or out of the layer.
    std::size_t redrawnLabels = 0;
    std::optional<std::size_t> lowest;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const QRect& image = labels_[i].image;
        if (image == drawn_->images[i] && !drawn_->changed[i] && selected[i] == drawn_->selected[i]) continue;
        if (!selected[i] && !drawn_->selected[i]) continue;  // in neither layer
        if (++redrawnLabels > labelBatch) return std::nullopt;  // a wide change: composed anew
        if (!lowest) lowest = i;
        // The base kept below a label holds the labels under it as they were drawn.
        if (below_ && i < below_->label &&
            (drawn_->images[i].intersects(below_->area) || image.intersects(below_->area)))
            below_.reset();
        if (drawn_->selected[i]) out.redrawn += drawn_->images[i];
        if (selected[i]) out.redrawn += image;
    }
    // What the layer covers and did not before lies in a label redrawn, which moved or came in.
    const QRect before = layer_.image.isNull() ? QRect() : QRect(layer_.corner, layer_.image.size());
    const QRect& area = out.selection.area;
    out.redrawn &= area;
    if (area == before) out.layer = layer_;
    else if (!area.isEmpty()) out.layer = {moved(layer_, area), area.topLeft()};
    if (out.redrawn.isEmpty()) return out;
    startFromBelow(out, *lowest);
    const QRect patch = out.redrawn.boundingRect();
    out.patch.corner = patch.topLeft();
    if (out.fromBelow) {
        out.patch.image = below_->image.copy(patch.translated(-below_->area.topLeft()));
    } else {
        out.patch.image = QImage(patch.size(), QImage::Format_ARGB32_Premultiplied);
        out.patch.image.fill(Qt::transparent);
    }
    const std::size_t first = out.fromBelow ? below_->label : 0;
    for (std::size_t i : out.selection.labels)
        if (i >= first && out.redrawn.intersects(labels_[i].image)) out.labels.push_back(i);
    return out;
}

namespace {

// Room around a label for the keys to come: as wide as the widest label, a line of the largest
// font higher and lower.
QRect roomToGrow(const QRect& image, qreal dpr) {
    const int widest = NoteLabel::renderSize(QSizeF(NoteStyle::maxLayoutWidth + NoteStyle::marginWidth, 0), dpr).width();
    const int sideways = std::max(0, (widest - image.width()) / 2 + 1);
    const int line = int(std::ceil(NoteStore::noteFontSizes.back() * 1.5 * dpr));
    return image.adjusted(-sideways, -line, sideways, line);
}

}  // namespace

void NoteOverlayView::startFromBelow(Composition& out, std::size_t lowest) const {
    if (below_ && below_->label <= lowest && below_->area.contains(out.redrawn.boundingRect())) {
        out.fromBelow = true;
        return;
    }
    // Kept for the next keys when the lowest label redrawn shows: the room it may grow into is drawn
    // now with the rest.
    const auto shows = std::find(out.selection.labels.begin(), out.selection.labels.end(), lowest);
    if (shows == out.selection.labels.end()) return;
    const QRect room = roomToGrow(labels_[lowest].image, dpr_) & out.selection.area;
    out.redrawn += room;
    out.below = Below{lowest, room, QImage()};
}

void NoteOverlayView::remember(const Selection& selection) const {
    Drawn drawn{size_, std::vector<QRect>(labels_.size()), std::vector<QRect>(labels_.size()),
                std::vector<bool>(labels_.size(), false), std::vector<bool>(labels_.size(), false)};
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        drawn.images[i] = labels_[i].image;
        drawn.covers[i] = labels_[i].cover;
    }
    for (std::size_t i : selection.labels) drawn.selected[i] = true;
    drawn_ = std::move(drawn);
}

void NoteOverlayView::drawNext(QPainter& painter) const {
    Composition& c = *composing_;
    const std::vector<std::size_t>& labels = c.labels;
    const std::size_t first = c.drawn;
    std::size_t count = std::min(labelBatch, labels.size() - first);
    if (c.below && c.below->image.isNull()) {
        const std::size_t below = std::size_t(std::lower_bound(labels.begin(), labels.end(), c.below->label) - labels.begin());
        if (below == first) {  // every label under it drawn: the base it is drawn on is kept
            painter.end();
            c.below->image = c.patch.image.copy(c.below->area.translated(-c.patch.corner));
            painter.begin(&c.patch.image);
            painter.setClipRegion(c.redrawn.translated(-c.patch.corner));
        } else {
            count = std::min(count, below - first);
        }
    }
    const bool inPart = !c.redrawn.isEmpty();
    const QPoint corner = inPart ? c.patch.corner : c.layer.corner;
    std::vector<QImage> images(count);
    std::vector<std::size_t> missing;  // the batch's labels to render, by place in the batch
    for (std::size_t k = 0; k < count; ++k) {
        const auto kept = inPart ? rendered_.find(labels[first + k]) : rendered_.end();
        if (kept != rendered_.end()) images[k] = kept->second;
        else missing.push_back(k);
    }
    // Those kept from measuring are taken here, before the threads start (and rendered on this one).
    const auto toRender = [&](std::size_t m) { return labels[first + missing[m]]; };
    std::vector<std::optional<NoteLabel>> kept(missing.size());
    for (std::size_t m = 0; m < missing.size(); ++m)
        if (const auto found = measured_.find(toRender(m)); found != measured_.end()) kept[m] = std::move(found->second);
    forLabels(missing.size(), toRender, [&](std::size_t m) {
        images[missing[m]] = (kept[m] ? *kept[m] : label(toRender(m))).render(dpr_);
    });
    for (std::size_t m = 0; m < missing.size(); ++m) measured_.erase(toRender(m));
    for (std::size_t k = 0; k < count; ++k) {
        images[k].setDevicePixelRatio(1);  // placed in device pixels
        painter.drawImage(labels_[labels[first + k]].image.topLeft() - corner, images[k]);
        if (inPart) c.rendered.emplace(labels[first + k], std::move(images[k]));
    }
    c.drawn += count;
}

bool NoteOverlayView::compose(std::optional<std::chrono::steady_clock::time_point> end) const {
    const auto timeLeft = [&end] { return !end || std::chrono::steady_clock::now() < *end; };
    while (!unmeasured_.empty() && timeLeft()) measureLabels();
    if (!unmeasured_.empty()) return false;
    if (composedFor_ == size_) return true;
    place();
    if (!composing_) composing_ = startRedrawing();
    if (!composing_) {
        composing_ = startComposing();
        below_.reset();
    }
    Composition& c = *composing_;
    const bool inPart = !c.redrawn.isEmpty();
    if (c.drawn < c.labels.size()) {
        QPainter painter(inPart ? &c.patch.image : &c.layer.image);
        if (inPart) painter.setClipRegion(c.redrawn.translated(-c.patch.corner));
        while (c.drawn < c.labels.size() && timeLeft()) drawNext(painter);
        if (c.drawn < c.labels.size()) return false;
    }
    layer_ = std::move(c.layer);
    if (inPart) {  // the layer is held here alone now: drawn into where it stands
        QPainter painter(&layer_.image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setClipRegion(c.redrawn.translated(-layer_.corner));
        painter.drawImage(c.patch.corner - layer_.corner, c.patch.image);
    }
    // A layer composed whole keeps no label's image; one drawn from the base keeps those of the
    // labels about it, which the base spared drawing.
    if (c.fromBelow) c.rendered.merge(rendered_);
    rendered_ = std::move(c.rendered);
    if (c.below && !c.below->image.isNull()) below_ = std::move(c.below);
    remember(c.selection);
    composing_.reset();
    composedFor_ = size_;
    return true;
}

const NoteOverlayView::Layer& NoteOverlayView::layer() const {
    compose(std::nullopt);
    return layer_;
}

}  // namespace nb
