#pragma once
// The Quest Ledger's small shared pieces: its colours and its plain buttons (a symbol in a square
// or circle, a text on a padded or filled shape), each a kit chip whose whole shape is the hit area.

#include "ui/Surfaces.h"
#include "ui/Theme.h"

#include <QAbstractButton>

class QHBoxLayout;

namespace nb::ledger {

inline const QColor gold = ui::palette::gold;
inline const QColor bronze = ui::palette::goldDim;
inline const QColor white = QColor(255, 255, 255);
// The panel's opaque background.
inline const QColor panelBackground = ui::palette::parchment;

// The gold at an opacity.
QColor goldAt(double alpha);

// A symbol of `points` in `colour`, centred in a side × side square (on a circle of `disc` when given).
ui::Chip* symbolButton(const QString& symbol, double points, const QColor& colour, int side, const QColor& disc = {});
// A text of the style in `colour`, padded, on the frame (none by default).
ui::Chip* textButton(const QString& title, const ui::TextStyle& style, const QColor& colour, const QMargins& padding,
                     const ui::Frame& frame = {});

// A button drawn as a frame around a row of widgets (two fonts, symbols, lines of text): the
// whole frame is the hit area and the row's widgets let the clicks through.
class FramedButton : public QAbstractButton {
public:
    FramedButton(const ui::Frame& frame, const QMargins& padding, int spacing, QWidget* parent = nullptr);
    QHBoxLayout* row() const { return row_; }
    // Adds a widget to the row; it lets clicks through to the button.
    void add(QWidget* widget, int stretch = 0);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ui::Frame frame_;
    QHBoxLayout* row_;
};

}  // namespace nb::ledger
