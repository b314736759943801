/*
 * Makes two kinds of button that leave the keyboard focus alone, a text chip and a frame round a
 * row of widgets, where the framed one is sized by its layout and its children draw over the
 * frame.
 */
#include "realm_screens/views/QuestLedgerLook.h"

#include <QHBoxLayout>
#include <QPainter>

namespace nb::ledger {

ui::Chip* textButton(const QString& title, const ui::TextStyle& style, const QColor& colour, const QMargins& padding,
                     const ui::Frame& frame) {
    ui::Chip* button =
        ui::keepingWidth(ui::makeButton(title, {}, style, ui::ChipLook{frame, colour, style.weight}, padding));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

FramedButton::FramedButton(const ui::Frame& frame, const QMargins& padding, int spacing, QWidget* parent)
    : QAbstractButton(parent), frame_(frame), row_(new QHBoxLayout(this)) {
    row_->setContentsMargins(padding);
    row_->setSpacing(spacing);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void FramedButton::add(QWidget* widget, int stretch) {
    // Set for each widget added here; one put straight into row() would keep its own mouse events.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    row_->addWidget(widget, stretch);
}

QSize FramedButton::sizeHint() const { return row_->sizeHint(); }
QSize FramedButton::minimumSizeHint() const { return row_->minimumSize(); }

void FramedButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ui::paintFrame(p, rect(), frame_);
}

}  // namespace nb::ledger
