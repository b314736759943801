/*
 * Draws a small tab and lets QAbstractButton turn clicks on it into a signal, which
 * MagicBallWindows passes to its controller. The body() rectangle, centred in the fixed-size
 * widget, serves both painting and hit testing, so the visible tab and the clickable area stay in
 * step.
 */
#include "realm_screens/views/EdgeHandle.h"

#include "realm_screens/MagicBallController.h"
#include "realm_screens/views/RealmMenuParts.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QPainter>

namespace nb {

namespace {
constexpr double bodyWidth = 13;
constexpr double bodyHeight = 104;
constexpr double corner = 5;
constexpr double stripWidth = 1.5;
constexpr double chevronPoints = 8;
constexpr double chevronInset = 3;
}  // namespace

// Runs clockwise from the top left, stopping each straight side 5 points short of a right-hand
// corner. For a 13 × 104 body at (0, 0) the top side ends at x = 8 and the curve lands at (13, 5).
QPainterPath unevenRoundedCorners(const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - corner, r.top());
    path.quadTo(QPointF(r.right(), r.top()), QPointF(r.right(), r.top() + corner));
    path.lineTo(r.right(), r.bottom() - corner);
    path.quadTo(QPointF(r.right(), r.bottom()), QPointF(r.right() - corner, r.bottom()));
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    return path;
}

EdgeHandle::EdgeHandle(QWidget* parent) : QAbstractButton(parent) {
    setProperty(ui::symbolProperty, QStringLiteral("chevron.right"));
    ui::setPlainToolTip(this, tooltip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
}

QSize EdgeHandle::sizeHint() const { return {int(magicBall::handleWidth), int(magicBall::handleHeight)}; }

QRectF EdgeHandle::body() const {
    return {(width() - bodyWidth) / 2, (height() - bodyHeight) / 2, bodyWidth, bodyHeight};
}

// A press on the widget outside the body does not count as a click, even though the widget covers
// that area.
bool EdgeHandle::hitButton(const QPoint& pos) const { return body().contains(pos); }

void EdgeHandle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = body();
    p.fillPath(unevenRoundedCorners(r), ui::withAlpha(realmMenu::background, 0.88));
    p.fillRect(QRectF(r.left(), r.top(), stripWidth, r.height()), realmMenu::gold(0.55));
    // The chevron is bold at 8 points: drawn in a box of that size, a touch heavier when pressed.
    const QRectF box(r.left() + chevronInset, r.center().y() - chevronPoints / 2, chevronPoints, chevronPoints);
    ui::symbols::paint(p, QStringLiteral("chevron.right"), box, realmMenu::gold(isDown() ? 1.0 : 0.75));
}

}  // namespace nb
