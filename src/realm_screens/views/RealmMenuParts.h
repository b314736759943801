#pragma once
// The pieces the realm menu and its journey strip are built from: the plate button (a row of
// child widgets on a filled rounded plate, the whole rectangle its hit area) and the gold pill of
// the "Next:" and "Open the gate" rows.

#include "ui/Surfaces.h"
#include "ui/Theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>

class QLabel;

namespace nb::realmMenu {

// The realm's plates are drawn with these.
inline const QColor background = ui::palette::parchment;
QColor gold(double alpha = 1.0);

// A button whose label is the row of widgets in row(), padded, on a frame; the whole rectangle
// takes the click. Child labels let mouse events through to it.
class PlateButton : public QAbstractButton {
    Q_OBJECT
public:
    PlateButton(const ui::Frame& frame, const QMargins& padding, int spacing = 6, QWidget* parent = nullptr);
    QHBoxLayout* row() const { return row_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QHBoxLayout* row_;
    ui::Frame frame_;
};

// The gold pill: the text on one line (cut at the tail when narrow), room of at least 4, then the
// symbol "arrow.forward"; 11 semibold gold on gold at 12 %, radius 7, padded 9 by 5, full width.
// The text label is named "text".
PlateButton* makeArrowPill(const QString& text, QWidget* parent = nullptr);
void setArrowPillText(PlateButton* pill, const QString& text);

// A symbol at a text size in a colour, as a widget of the kit.
QWidget* makeSymbol(const QString& name, double points, const QColor& colour, QWidget* parent = nullptr);

}  // namespace nb::realmMenu
