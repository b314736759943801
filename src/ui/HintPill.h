#pragma once
// The hint pill of the desktop's edit modes: one line of white text on an accent capsule, centred
// at the top of a screen, its lower edge a fixed distance below the screen's top. The edit
// overlays draw it and cut their windows to it where nothing composites them.

#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace nb::ui::hintPill {

inline constexpr double lowerEdge = 64;  // below the top of the screen

// The pill for the text over a screen's rectangle (y down).
QRectF rect(const QString& text, const QRectF& screen);
QPainterPath outline(const QRectF& pill);
void paint(QPainter& painter, const QRectF& pill, const QString& text);

}  // namespace nb::ui::hintPill
