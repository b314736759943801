#pragma once
// A full-screen overlay's screen in the overlay's own y-down coordinates, and the turn between the
// screen's y-up points and the overlay's points. A window manager may place such an overlay off the
// screen's corner (below a panel), so the screen is not always the overlay's own rectangle.

#include <QPointF>
#include <QRect>
#include <QRectF>

#include <optional>

class QWidget;

namespace nb::ui {

struct ScreenSpace {
    QRectF area;  // the screen, in the widget's coordinates

    // `screen` (global coordinates) as the window `widget` sees it; the widget's own rectangle while
    // no screen is given or the widget is not a window.
    static ScreenSpace of(const QWidget& widget, const std::optional<QRect>& screen);
    QPointF yUp(QPointF widgetPoint) const { return {widgetPoint.x() - area.left(), area.bottom() - widgetPoint.y()}; }
    QPointF widgetPoint(QPointF yUpPoint) const { return {area.left() + yUpPoint.x(), area.bottom() - yUpPoint.y()}; }
};

}  // namespace nb::ui
