/*
 * Shows a column of content either in a small window beside an anchor widget or on a card over a
 * dimmed host widget. Popover windows take their size from the frame inside, and openAt() settles
 * that size, picks a place on the anchor's screen and then shows them. The hover variant runs the
 * same path from the anchor's enter and leave events. The sheet is a child of its host and refits
 * itself when the host resizes. Popovers and sheets emit closed() from their hide events.
 */
#include "ui/Metrics.h"
#include "ui/Popover.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace nb::ui {

namespace {
const Frame popoverLook{palette::raised, white(0.14), 10, 1};
constexpr int anchorGap = 4;
}  // namespace

PopoverFrame::PopoverFrame(int width, int padding, int spacing, QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(spacing);
    if (width > 0) setFixedWidth(width);
}

// setFixedWidth() makes the minimum and maximum width equal, which is how a fixed width is
// recognised here.
QSize PopoverFrame::sizeHint() const {
    // A fixed width decides the height: wrapping texts take every line they need at that width.
    if (minimumWidth() == maximumWidth() && column_->hasHeightForWidth())
        return {minimumWidth(), column_->totalHeightForWidth(minimumWidth())};
    return QWidget::sizeHint();
}

void PopoverFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintFrame(p, rect(), popoverLook);
}

Popover::Popover(int width, QWidget* parent) : Popover(width, Qt::Popup | Qt::FramelessWindowHint, parent) {}

Popover::Popover(int width, Qt::WindowFlags flags, QWidget* parent)
    : QWidget(parent, flags), frame_(new PopoverFrame(width, metric::cardPadding, metric::cardSpacing, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setPalette(darkPalette());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame_);
    // Ties the window to the layout's size hint, so it grows and shrinks with its content.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void Popover::openBelow(QWidget* anchor) { openAt(anchor, Edge::bottom); }
void Popover::openAbove(QWidget* anchor) { openAt(anchor, Edge::top); }

void Popover::openAt(QWidget* anchor, Edge edge) {
    // The size must be settled first, because the centring and the place above the anchor use
    // width() and height().
    adjustSize();
    const int centre = anchor->mapToGlobal(QPoint(anchor->width() / 2, 0)).x();
    const int below = anchor->mapToGlobal(QPoint(0, anchor->height() + anchorGap)).y();
    const int above = anchor->mapToGlobal(QPoint(0, 0)).y() - anchorGap - height();
    // For an anchor 100 wide and 24 high at (300, 200) and a popover of 240 by 150, x is 350 - 120
    // = 230, and y is 228 below or 46 above.
    QPoint place(centre - width() / 2, edge == Edge::bottom ? below : above);
    if (QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        // The inner max keeps the upper bound from falling under the lower one, which std::clamp
        // does not allow. A popover wider than the screen area then starts at its left edge.
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - width())));
        // No room on the asked side: the other one.
        if (edge == Edge::bottom && place.y() + height() > area.bottom()) place.setY(above);
        // Both tests look at the side asked for, so a popover moved to the other side is not moved
        // back.
        if (edge == Edge::top && place.y() < area.top()) place.setY(below);
    }
    move(place);
    show();
}

// Emitting here rather than in the Escape branch also covers a popup that Qt closes on a click
// outside it.
void Popover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit closed();
}

void Popover::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) hide();
    else QWidget::keyPressEvent(event);
}

HoverPopover::HoverPopover(QWidget* anchor, int width, Edge edge)
    : Popover(width, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus, anchor),
      anchor_(anchor),
      edge_(edge) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    // If the popover took the mouse, appearing under the pointer would send the anchor a Leave and
    // hide it again.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    anchor->setAttribute(Qt::WA_Hover);
    anchor->installEventFilter(this);
}

bool HoverPopover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == anchor_) {
        if (event->type() == QEvent::Enter) openAt(anchor_, edge_);
        else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) hide();
    }
    // The anchor's events are only watched, not consumed, so the anchor still handles them itself.
    return Popover::eventFilter(watched, event);
}

Sheet::Sheet(QWidget* host, int width) : QWidget(host), card_(new Card(this, 20, 12)) {
    card_->setFrame(Frame{palette::raised, white(0.14), 12, 1});
    card_->setFixedWidth(width);
    card_->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // A child gets no event when its parent resizes, so the sheet watches the host for it.
    host->installEventFilter(this);
    hide();
}

void Sheet::fitHost() {
    setGeometry(parentWidget()->rect());
    card_->adjustSize();
    // Leaves 20 above and 20 below: a host 300 high allows a card of at most 260. The max keeps
    // the limit from going negative in a host under 40 high.
    const int h = std::min(card_->sizeHint().height(), std::max(0, height() - 40));
    card_->setGeometry((width() - card_->width()) / 2, 20, card_->width(), h);
}

void Sheet::open() {
    fitHost();
    show();
    raise();
    // Takes the focus from the host's fields, so Escape reaches keyPressEvent() below.
    setFocus();
}

void Sheet::close() { hide(); }

// isHidden() is about the sheet's own state, so an open sheet passes the test even while its host
// is not on screen, when isVisible() would be false.
bool Sheet::eventFilter(QObject* watched, QEvent* event) {
    // Opened before its host was first shown or sized, the sheet still follows the host's size.
    if (watched == parentWidget() && event->type() == QEvent::Resize && !isHidden()) fitHost();
    return QWidget::eventFilter(watched, event);
}

void Sheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), rgb(0, 0, 0, 0.45));
}

void Sheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) close();
    else QWidget::keyPressEvent(event);
}

void Sheet::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit closed();
}

}  // namespace nb::ui
