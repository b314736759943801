#pragma once
// The Zizadoruv's portrait, drawn from shapes only: a dusk disc with a gold rim, the pointed hat
// with its band, and a small star. Everything scales with the side; only the rim's line width
// and the gradient's start radius stay 1.

#include <QPainterPath>
#include <QSizeF>
#include <QWidget>

class QPainter;

namespace nb::ui {

// The hat's outline in a rectangle of the given size at the origin: the brim is the bottom edge,
// the tip leans to the right.
QPainterPath wizHatPath(const QSizeF& size);

// Draws the portrait into a square of side `side` with its top-left corner at the painter's origin.
void paintZizadoruvPortrait(QPainter& painter, double side);

class ZizadoruvPortrait : public QWidget {
    Q_OBJECT
public:
    explicit ZizadoruvPortrait(int side, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {side_, side_}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int side_;
};

}  // namespace nb::ui
