#include "realm_screens/views/QuestLedgerLook.h"

#include <QHBoxLayout>
#include <QPainter>

namespace nb::ledger {

QColor goldAt(double alpha) { return ui::withAlpha(gold, alpha); }

ui::Chip* symbolButton(const QString& symbol, double points, const QColor& colour, int side, const QColor& disc) {
    const ui::TextStyle style{points};
    auto* button = new ui::Chip({}, symbol, style);
    const ui::ChipLook look{ui::Frame{disc, QColor(), ui::capsule, 0}, colour};
    button->setLooks(look, look);
    const int inset = (side - style.pixelSize()) / 2;
    button->setPadding(QMargins(inset, 0, 0, 0));  // the symbol is centred vertically by the chip
    button->setFixedSize(side, side);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

ui::Chip* textButton(const QString& title, const ui::TextStyle& style, const QColor& colour, const QMargins& padding,
                     const ui::Frame& frame) {
    auto* button = new ui::Chip(title, {}, style);
    const ui::ChipLook look{frame, colour, style.weight};
    button->setLooks(look, look);
    button->setPadding(padding);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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
