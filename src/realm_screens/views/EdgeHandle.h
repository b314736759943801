#pragma once
// The magic ball's edge handle: the small dark tab against the left screen edge that opens the
// realm menu when clicked. Its body has square corners against the edge and rounded ones away
// from it (UnevenRoundedCorners), a thin gold strip at the edge and a small gold chevron.

#include <QAbstractButton>
#include <QPainterPath>
#include <QRectF>

namespace nb {

// The tab's outline in the rectangle (y down): square leading corners, the trailing two rounded
// over 5 points by quadratic curves whose control point is the rectangle's own corner.
QPainterPath unevenRoundedCorners(const QRectF& r);

class EdgeHandle : public QAbstractButton {
    Q_OBJECT
public:
    static inline const QString tooltip =
        QStringLiteral("The realm menu — your journey, travel, side quests, the shelf");
    explicit EdgeHandle(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRectF body() const;  // the 13 × 104 label, centred
};

}  // namespace nb
