#include "notes/views/NoteOverlayView.h"

#include "notes/NoteStore.h"
#include "notes/NoteLayout.h"
#include "notes/views/DesktopFiles.h"

#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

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
    for (std::size_t k = 0; k < count; ++k) (showsFileIcons(shownNotes_[shown(k)]) ? here : anywhere).push_back(k);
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
    std::vector<WallNote> shown;
    for (const WallNote& note : store_.notes())
        if (NoteVisibility::showsOnDesktop(note, scene, quests)) shown.push_back(note);
    // A change elsewhere (a scene's controls) keeps the labels measured, placed and composed.
    if (reloaded_ && std::equal(shown.begin(), shown.end(), shownNotes_.begin(), shownNotes_.end(), drawnAlike))
        return false;
    reloaded_ = true;
    shownNotes_ = std::move(shown);

    labels_.clear();
    labels_.reserve(shownNotes_.size());
    placedFor_.reset();
    composing_.reset();
    composedFor_.reset();
    layer_ = {};
    return true;
}

NoteLabel NoteOverlayView::label(std::size_t shown) const {
    NoteLabel label(shownNotes_[shown], files_);
    label.setReminderBorder(shownNotes_[shown].reminderDue);
    return label;
}

void NoteOverlayView::measureLabels() const {
    const std::size_t first = labels_.size();
    const std::size_t count = std::min(labelBatch, shownNotes_.size() - first);
    labels_.resize(first + count);
    forLabels(count, [first](std::size_t k) { return first + k; },
              [&](std::size_t k) { labels_[first + k].size = label(first + k).size(); });
    placedFor_.reset();
}

void NoteOverlayView::setLabelsRedrawn(std::function<void()> redrawn) { labelsRedrawn_ = std::move(redrawn); }

void NoteOverlayView::redrawFile(const QString& path) {
    // Labels not measured yet take the new icon when they are.
    bool redrawn = false;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (!NoteStyle::showsFile(shownNotes_[i], path)) continue;
        // A thumbnail of another shape than the file-type icon may change the label's size.
        const QSizeF size = label(i).size();
        if (size != labels_[i].size) placedFor_.reset();
        labels_[i].size = size;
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

void NoteOverlayView::place() const {
    while (labels_.size() < shownNotes_.size()) measureLabels();
    if (placedFor_ == size_) return;
    std::vector<NoteLayout::Label> sized;
    sized.reserve(labels_.size());
    for (std::size_t i = 0; i < labels_.size(); ++i) sized.push_back({&shownNotes_[i], labels_[i].size});
    const QSizeF view = size_;
    const auto origins = NoteLayout::origins(sized, view);
    placedFor_ = size_;
    if (!origins) return;  // too small to lay out: labels stay where they were
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        // The rules give the bottom-left corner with y up; the view wants the top-left, y down.
        const QPointF yUp = (*origins)[i];
        labels_[i].origin = QPointF(yUp.x(), view.height() - yUp.y() - labels_[i].size.height());
    }
}

std::vector<QRectF> NoteOverlayView::labelFrames() const {
    place();
    std::vector<QRectF> frames;
    frames.reserve(labels_.size());
    for (const Shown& label : labels_) frames.emplace_back(label.origin, label.size);
    return frames;
}

QRect NoteOverlayView::imageRect(std::size_t i) const {
    const QPointF margin(NoteLabel::shadowMargin, NoteLabel::shadowMargin);
    // Rounded as a painter places an image.
    const QPoint corner = ((labels_[i].origin - margin) * dpr_).toPoint();
    return QRect(corner, NoteLabel::renderSize(labels_[i].size, dpr_));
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
        for (int y = (background.top() + cell - 1) / cell; y < (background.bottom() + 1) / cell; ++y)
            for (int x = (background.left() + cell - 1) / cell; x < (background.right() + 1) / cell; ++x)
                if (at(x, y) < buryingLabels) ++at(x, y);
    }

private:
    static constexpr int cell = 8;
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

NoteOverlayView::Composition NoteOverlayView::startComposing() const {
    const QRect screen(QPoint(), QSize(int(std::lround(size_.width() * dpr_)), int(std::lround(size_.height() * dpr_))));
    CoverGrid grid(screen.size());
    Composition out;
    QRect area;
    for (std::size_t i = labels_.size(); i-- > 0;) {
        const QRect image = imageRect(i) & screen;
        if (image.isEmpty() || grid.buries(image)) continue;
        out.labels.push_back(i);
        area |= image;
        grid.cover(solidBackground(QRectF(labels_[i].origin, labels_[i].size), dpr_) & imageRect(i) & screen);
    }
    std::reverse(out.labels.begin(), out.labels.end());
    out.layer.corner = area.topLeft();
    if (!area.isEmpty()) {
        out.layer.image = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
        out.layer.image.fill(Qt::transparent);
    }
    return out;
}

void NoteOverlayView::drawNext(QPainter& painter) const {
    const std::vector<std::size_t>& labels = composing_->labels;
    const std::size_t first = composing_->drawn;
    const std::size_t count = std::min(labelBatch, labels.size() - first);
    std::vector<QImage> images(count);
    forLabels(count, [&](std::size_t k) { return labels[first + k]; },
              [&](std::size_t k) { images[k] = label(labels[first + k]).render(dpr_); });
    for (std::size_t k = 0; k < count; ++k) {
        images[k].setDevicePixelRatio(1);  // placed in device pixels
        painter.drawImage(imageRect(labels[first + k]).topLeft() - composing_->layer.corner, images[k]);
    }
    composing_->drawn += count;
}

bool NoteOverlayView::compose(std::optional<std::chrono::steady_clock::time_point> end) const {
    const auto timeLeft = [&end] { return !end || std::chrono::steady_clock::now() < *end; };
    while (labels_.size() < shownNotes_.size() && timeLeft()) measureLabels();
    if (labels_.size() < shownNotes_.size()) return false;
    if (composedFor_ == size_) return true;
    place();
    if (!composing_) composing_ = startComposing();
    if (composing_->drawn < composing_->labels.size()) {
        QPainter painter(&composing_->layer.image);
        while (composing_->drawn < composing_->labels.size() && timeLeft()) drawNext(painter);
        if (composing_->drawn < composing_->labels.size()) return false;
    }
    layer_ = std::move(composing_->layer);
    composing_.reset();
    composedFor_ = size_;
    return true;
}

const NoteOverlayView::Layer& NoteOverlayView::layer() const {
    compose(std::nullopt);
    return layer_;
}

}  // namespace nb
