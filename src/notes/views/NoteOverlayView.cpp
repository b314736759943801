#include "notes/views/NoteOverlayView.h"

#include "notes/CustomizationStore.h"
#include "notes/NoteLayout.h"
#include "notes/views/DesktopFiles.h"

#include <cmath>

namespace nb {

NoteOverlayView::NoteOverlayView(CustomizationStore& store, DesktopFiles& files, qreal devicePixelRatio)
    : store_(store), files_(files), dpr_(devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1) {
    thumbnails_ = QObject::connect(&files_, &DesktopFiles::thumbnailArrived,
                                   [this](const QString& path) { redrawFile(path); });
}

NoteOverlayView::~NoteOverlayView() { QObject::disconnect(thumbnails_); }

void NoteOverlayView::setDisplayedScene(std::function<int()> displayedScene) {
    displayedScene_ = std::move(displayedScene);
}

void NoteOverlayView::reload() {
    const int scene = displayedScene_ ? displayedScene_() : -1;
    const std::vector<ActiveQuestNote> quests = store_.activeQuests();
    shownNotes_.clear();
    for (const WallNote& note : store_.notes())
        if (NoteVisibility::showsOnDesktop(note, scene, quests)) shownNotes_.push_back(note);

    labels_.clear();
    labels_.reserve(shownNotes_.size());
    placedFor_.reset();
}

NoteOverlayView::Shown NoteOverlayView::render(const WallNote& note) const {
    NoteLabel label(note, files_);
    label.setReminderBorder(note.reminderDue);
    return {label.render(dpr_), label.size(), QPointF()};
}

void NoteOverlayView::buildLabel() const {
    labels_.push_back(render(shownNotes_[labels_.size()]));
    placedFor_.reset();
}

void NoteOverlayView::setLabelsRedrawn(std::function<void()> redrawn) { labelsRedrawn_ = std::move(redrawn); }

void NoteOverlayView::redrawFile(const QString& path) {
    // Labels not built yet take the new icon when they are.
    bool redrawn = false;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (!NoteStyle::showsFile(shownNotes_[i], path)) continue;
        Shown label = render(shownNotes_[i]);
        // A thumbnail of another shape than the file-type icon may change the label's size.
        if (label.size != labels_[i].size) placedFor_.reset();
        label.origin = labels_[i].origin;
        labels_[i] = std::move(label);
        redrawn = true;
    }
    if (redrawn && labelsRedrawn_) labelsRedrawn_();
}

bool NoteOverlayView::build(std::chrono::milliseconds budget) {
    const auto end = std::chrono::steady_clock::now() + budget;
    while (labels_.size() < shownNotes_.size() && std::chrono::steady_clock::now() < end) buildLabel();
    return labels_.size() == shownNotes_.size();
}

void NoteOverlayView::resize(QSize size) { size_ = size; }

void NoteOverlayView::place() const {
    while (labels_.size() < shownNotes_.size()) buildLabel();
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

std::vector<NoteOverlayView::Placed> NoteOverlayView::placedImages() const {
    place();
    const QPointF margin(NoteLabel::shadowMargin, NoteLabel::shadowMargin);
    std::vector<Placed> out;
    out.reserve(labels_.size());
    for (const Shown& label : labels_) out.push_back({&label.image, ((label.origin - margin) * dpr_).toPoint()});
    return out;
}

}  // namespace nb
