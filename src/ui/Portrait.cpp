#include "ui/Portrait.h"

#include "ui/Theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace nb::ui {

QPainterPath wizHatPath(const QSizeF& size) {
    const double w = size.width(), h = size.height();
    QPainterPath path;
    path.moveTo(0, h);
    path.quadTo(0.4 * w, 0.275 * h, 0.66 * w, 0);
    path.quadTo(0.72 * w, 0.5 * h, w, h);
    path.closeSubpath();
    return path;
}

void paintZizadoruvPortrait(QPainter& p, double s) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(s / 2, s / 2);
    const QRectF frame(0, 0, s, s);

    // 1. The disc: a radial gradient from a point up and left of the centre.
    const QPointF focus(0.35 * s, 0.28 * s);
    QRadialGradient dusk(focus, 0.7 * s, focus, 1);
    dusk.setColorAt(0, rgb(0.3, 0.26, 0.46));
    dusk.setColorAt(1, rgb(0.1, 0.09, 0.16));
    p.setPen(Qt::NoPen);
    p.setBrush(dusk);
    p.drawEllipse(frame);

    // 2. The rim, inset by half its width so it is not clipped.
    QPen rim(withAlpha(palette::gold, 0.45), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    rim.setMiterLimit(10);
    p.setPen(rim);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(frame.adjusted(0.5, 0.5, -0.5, -0.5));

    // 3. The hat, 0.02 × s above the centre.
    const QSizeF hat(0.66 * s, 0.5 * s);
    const QPointF hatOrigin(centre.x() - hat.width() / 2, centre.y() - hat.height() / 2 - 0.02 * s);
    QLinearGradient cloth(hatOrigin, hatOrigin + QPointF(0, hat.height()));
    cloth.setColorAt(0, rgb(0.38, 0.33, 0.62));
    cloth.setColorAt(1, rgb(0.2, 0.17, 0.38));
    p.setPen(Qt::NoPen);
    p.setBrush(cloth);
    p.drawPath(wizHatPath(hat).translated(hatOrigin));

    // 4. The band, a capsule 0.185 × s below the centre.
    const QSizeF band(0.4 * s, 0.035 * s);
    p.setBrush(withAlpha(palette::gold, 0.55));
    p.drawRoundedRect(QRectF(centre + QPointF(-band.width() / 2, 0.185 * s - band.height() / 2), band),
                      band.height() / 2, band.height() / 2);

    // 5. The star, up and to the right.
    const double star = 0.11 * s;
    p.setBrush(withAlpha(palette::gold, 0.9));
    p.drawEllipse(centre + QPointF(0.29 * s, -0.16 * s), star / 2, star / 2);
    p.restore();
}

ZizadoruvPortrait::ZizadoruvPortrait(int side, QWidget* parent) : QWidget(parent), side_(side) {
    setFixedSize(side, side);
}

void ZizadoruvPortrait::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintZizadoruvPortrait(p, side_);
}

}  // namespace nb::ui
