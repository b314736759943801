/*
 * Moves a global screen rectangle into a window's coordinates: a window at y 30 sees its top at
 * -30.
 */
#include "ui/ScreenSpace.h"

#include <QWidget>

namespace nb::ui {

ScreenSpace ScreenSpace::of(const QWidget& widget, const std::optional<QRect>& screen) {
    if (!screen || !widget.isWindow()) return {QRectF(widget.rect())};
    return {QRectF(QPointF(screen->topLeft() - widget.geometry().topLeft()), QSizeF(screen->size()))};
}

}  // namespace nb::ui
