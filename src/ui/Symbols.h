#pragma once
// Named symbols: one map from the screens' symbol names ("checkmark.square.fill", "clock", …) to
// a freedesktop icon name where one fits, else a small shape drawn with QPainter. Shapes take the
// colour they are drawn in; icon-theme symbols keep the theme's colours and fall back to a drawn
// shape of their own when the theme lacks them. An unknown name draws a dashed frame.
//
// Every widget that shows a symbol keeps its name in the "symbol" property, so tests and the
// widget tree check names, not pixels.

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

namespace nb::ui {

inline constexpr const char* symbolProperty = "symbol";

namespace symbols {
// Whether the name is in the map.
bool known(const QString& name);
// Every name in the map, sorted.
QStringList names();
// The freedesktop icon name behind a symbol, or empty when it is drawn.
QString iconName(const QString& name);
// Draws the symbol into the box in the colour; an unknown name draws a dashed frame.
void paint(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour);
// The symbol as an icon (for buttons and actions), drawn at the requested sizes.
QIcon icon(const QString& name, const QColor& colour);
}  // namespace symbols

// A symbol on its own, square, sized like text of the given point size.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    explicit SymbolView(const QString& name, double points = 13, const QColor& colour = QColor(), QWidget* parent = nullptr);

    QString symbol() const { return property(symbolProperty).toString(); }
    void setSymbol(const QString& name);
    // An invalid colour draws in the widget's text colour.
    void setColour(const QColor& colour);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int side_;
    QColor colour_;
};

}  // namespace nb::ui
