#pragma once
// The Quest Ledger's own buttons: a text on a padded or filled shape, and a frame around a row of
// widgets; the whole shape is the hit area, and neither takes the focus from the panel. Its colours,
// symbol buttons and plain buttons are the UI kit's (ui/Theme.h, ui/Buttons.h).

#include "ui/Buttons.h"
#include "ui/Surfaces.h"
#include "ui/Theme.h"

#include <QAbstractButton>

class QHBoxLayout;

namespace nb::ledger {

// A text of the style (and its weight) in `colour`, padded, on the frame (none by default); it keeps
// its width.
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
