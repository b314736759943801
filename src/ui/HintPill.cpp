/*
 * Measures, outlines and paints the pill. The rectangle from rect() is meant for outline() and
 * paint(), and both measuring and drawing use the same font(), so the text fits the width computed
 * for it.
 */
#include "ui/HintPill.h"

#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace nb::ui::hintPill {
namespace {

constexpr double padding = 12;  // left and right of the text; half of it above and below

QFont font() {
    QFont f;
    f.setPixelSize(12);
    f.setWeight(QFont::DemiBold);
    return f;
}

}  // namespace

QRectF rect(const QString& text, const QRectF& screen) {
    const QFontMetricsF metrics(font());
    const double tw = metrics.horizontalAdvance(text);
    const double h = metrics.height() + padding;
    // For a 200 wide text on a 1000 wide screen starting at 0, the left edge is 400 - 12 = 388 and
    // the width 224, which leaves 388 on the right too.
    return {screen.left() + (screen.width() - tw) / 2 - padding, screen.top() + lowerEdge - h, tw + 2 * padding, h};
}

QPainterPath outline(const QRectF& pill) {
    QPainterPath path;
    // A radius of half the height turns both ends into half circles.
    path.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    return path;
}

void paint(QPainter& painter, const QRectF& pill, const QString& text) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(palette::accent, 0.82));
    painter.drawPath(outline(pill));
    painter.setFont(font());
    painter.setPen(Qt::white);
    painter.drawText(pill.adjusted(padding, padding / 2, -padding, -padding / 2),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

}  // namespace nb::ui::hintPill
