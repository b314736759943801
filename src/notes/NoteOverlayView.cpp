/*
 * Keeps copies of the visible notes beside their rendered labels, index for index, and paints them
 * over the parent. Data flows from the store through reload, which renders, to place, which asks
 * NoteLayout::origins for positions. placedFor_ records the size those positions belong to, so
 * painting and labelFrames can call place freely and cost little until the size changes. A change
 * in the store shows only after another reload.
 */
#include "notes/NoteOverlayView.h"

#include "notes/CustomizationStore.h"
#include "notes/DesktopFiles.h"
#include "notes/NoteLayout.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace nb {

NoteOverlayView::NoteOverlayView(CustomizationStore& store, DesktopFiles& files, QWidget* parent)
    : QWidget(parent), store_(store), files_(files) {
    // Only displays: clicks go to whatever lies below, and nothing behind is painted over.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    if (parent) {
        setGeometry(parent->rect());
        // A child widget isn't resized along with its parent by itself, so the parent's resize
        // events are watched to keep the two the same size.
        parent->installEventFilter(this);
    }
    reload();
}

NoteOverlayView::NoteOverlayView(QWidget* parent)
    : NoteOverlayView(CustomizationStore::shared(), DesktopFiles::shared(), parent) {}

NoteOverlayView::~NoteOverlayView() = default;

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
    const qreal dpr = devicePixelRatioF();
    for (const WallNote& note : shownNotes_) {
        NoteLabel label(note, files_);
        label.setReminderBorder(note.reminderDue);
        labels_.push_back({label.render(dpr), label.size(), QPointF()});
    }
    // The new labels still have origin (0, 0). Without this reset, place would return early at an
    // unchanged size and leave them all there.
    placedFor_.reset();
    place();
    update();
}

void NoteOverlayView::place() const {
    if (placedFor_ == size()) return;
    std::vector<NoteLayout::Label> sized;
    sized.reserve(labels_.size());
    // These pointers lead into shownNotes_, which must not change until the layout call is over.
    for (std::size_t i = 0; i < labels_.size(); ++i) sized.push_back({&shownNotes_[i], labels_[i].size});
    const QSizeF view = size();
    const auto origins = NoteLayout::origins(sized, view);
    // Recorded even when the layout gives nothing, so a view that is too small is not tried again
    // until its size changes.
    placedFor_ = size();
    if (!origins) return;  // too small to lay out: labels stay where they were
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        // The rules give the bottom-left corner with y up; the widget wants the top-left, y down.
        const QPointF yUp = (*origins)[i];
        // In a view 600 high, a label 40 high with its lower edge at 100 gets its top at 600 - 100
        // - 40 = 460.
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

void NoteOverlayView::paintEvent(QPaintEvent* event) {
    if (labels_.empty()) return;
    place();
    QPainter p(this);
    const QPointF margin(NoteLabel::shadowMargin, NoteLabel::shadowMargin);
    // Later notes lie above earlier ones.
    for (const Shown& label : labels_) {
        const QPointF corner = label.origin - margin;
        // Tested with the whole image rather than the label's frame, so a label is also redrawn
        // when only its shadow touches the dirty area.
        const QRectF area(corner, label.image.deviceIndependentSize());
        if (area.intersects(QRectF(event->rect()))) p.drawImage(corner, label.image);
    }
}

void NoteOverlayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
    update();
}

bool NoteOverlayView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

}  // namespace nb
