/*
 * Builds the realm menu's clickable plates: a button that paints a frame behind a row of child
 * widgets, and a pill made from it with a text and an arrow. The pill is returned as a plain
 * button, so its text is later changed by looking the label up by object name.
 */
#include "realm_screens/views/RealmMenuParts.h"

#include "ui/Symbols.h"

#include <QLabel>
#include <QPainter>

namespace nb::realmMenu {

QColor gold(double alpha) { return ui::withAlpha(ui::palette::gold, alpha); }

PlateButton::PlateButton(const ui::Frame& frame, const QMargins& padding, int spacing, QWidget* parent)
    : QAbstractButton(parent), row_(new QHBoxLayout(this)), frame_(frame) {
    row_->setContentsMargins(padding);
    row_->setSpacing(spacing);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

QSize PlateButton::sizeHint() const { return row_->sizeHint(); }
QSize PlateButton::minimumSizeHint() const { return row_->minimumSize(); }

// Qt paints children after their parent, so the pressed shade darkens the plate but not the text
// or symbols on it.
void PlateButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ui::paintFrame(p, rect(), frame_);
    // Pressed: a faint darkening over the plate, as a plain button shows it.
    if (isDown()) ui::paintFrame(p, rect(), {QColor(0, 0, 0, 50), QColor(), frame_.radius});
}

QWidget* makeSymbol(const QString& name, double points, const QColor& colour, QWidget* parent) {
    return new ui::SymbolView(name, points, colour, parent);
}

PlateButton* makeArrowPill(const QString& text, QWidget* parent) {
    auto* pill = new PlateButton({gold(0.12), QColor(), 7}, QMargins(9, 5, 9, 5), 5, parent);
    const ui::TextStyle style{11, QFont::DemiBold};
    auto* label = new ui::TruncatingLabel(text, style, gold(), pill);
    label->setObjectName(QStringLiteral("text"));
    // The stretch gives the label all spare width, which keeps the arrow at the right end.
    pill->row()->addWidget(label, 1);
    pill->row()->addSpacing(4);
    pill->row()->addWidget(makeSymbol(QStringLiteral("arrow.forward"), 11, gold(), pill));
    pill->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return pill;
}

void setArrowPillText(PlateButton* pill, const QString& text) {
    // Relies on the object name given in makeArrowPill(); a plate without such a label is left
    // unchanged.
    if (auto* label = pill->findChild<QLabel*>(QStringLiteral("text"))) label->setText(text);
}

}  // namespace nb::realmMenu
