/*
 * Turns a symbol's name into pixels through one lookup in the shared table: a theme icon where the
 * entry names one and the theme has it, else the entry's drawn shape, else the dashed frame. The
 * icon engine and the widget both end in the same paint(), so a button and a view on its own
 * choose alike. The widget's name lives in its dynamic property, which setSymbol() writes and each
 * paint reads back.
 */
#include "ui/Symbols.h"

#include "ui/SymbolShapes.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace nb::ui {
namespace {

using symbols::Shape;

void paintShape(QPainter& p, const Shape& shape, const QRectF& box, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The grid goes into the largest centred square: a 32 × 20 box gives a side of 20, shifted 6
    // to the right and scaled by 1.25.
    const double side = std::min(box.width(), box.height());
    p.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    p.scale(side / 16, side / 16);
    shape(p, colour);
    p.restore();
}

// Draws a symbol at whatever size and pixel ratio the icon is asked for.
class SymbolEngine : public QIconEngine {
public:
    SymbolEngine(QString name, QColor colour) : name_(std::move(name)), colour_(colour) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        symbols::paint(*painter, name_, rect, mode == QIcon::Disabled ? withAlpha(colour_, 0.35) : colour_);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // Cleared first: a new pixmap holds whatever memory it was given.
        QPixmap pm(size * scale);
        pm.fill(Qt::transparent);
        // From here the painter counts in logical units, so paint() gets the unscaled size: 16 ×
        // 16 at ratio 2 fills 32 × 32 pixels.
        pm.setDevicePixelRatio(scale);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    QIconEngine* clone() const override { return new SymbolEngine(name_, colour_); }

private:
    static QColor withAlpha(QColor c, double a) {
        c.setAlphaF(float(c.alphaF() * a));
        return c;
    }
    QString name_;
    QColor colour_;
};

}  // namespace

namespace symbols {

bool known(const QString& name) { return table().count(name) > 0; }

QStringList names() {
    QStringList list;
    for (const auto& [name, entry] : table()) list << name;
    return list;
}

QString iconName(const QString& name) {
    auto it = table().find(name);
    return it == table().end() ? QString() : it->second.icon;
}

void paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour) {
    auto it = table().find(name);
    if (it != table().end()) {
        const Entry& e = it->second;
        if (!e.icon.isEmpty() && QIcon::hasThemeIcon(e.icon)) {
            QIcon::fromTheme(e.icon).paint(&painter, box.toAlignedRect());
            return;
        }
        // An entry may have no shape, and calling an empty function would throw; such an entry
        // ends at the dashed frame.
        if (e.shape) {
            paintShape(painter, e.shape, box, colour);
            return;
        }
    }
    paintShape(painter, paintUnknown, box, colour);
}

QIcon icon(const QString& name, const QColor& colour) { return QIcon(new SymbolEngine(name, colour)); }

}  // namespace symbols

// The side is 1.15 times the points, rounded, and at least 8: 13 points give 14.95, so 15 pixels.
SymbolView::SymbolView(const QString& name, double points, const QColor& colour, QWidget* parent)
    : QWidget(parent), side_(std::max(8, int(std::lround(points * 1.15)))), colour_(colour) {
    setSymbol(name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setSymbol(const QString& name) {
    // An unset property reads as an empty string, so a view made with an empty name leaves the
    // property unset.
    if (symbol() == name) return;
    setProperty(symbolProperty, name);
    update();
}

void SymbolView::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

QSize SymbolView::sizeHint() const { return {side_, side_}; }

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor c = colour_.isValid() ? colour_ : palette().color(QPalette::WindowText);
    symbols::paint(p, symbol(), QRectF(rect()), c);
}

}  // namespace nb::ui
