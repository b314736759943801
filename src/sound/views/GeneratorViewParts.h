#pragma once
// The small builders the generator screen's files share: its bordered chip, fixed-width labels,
// bare rows and a visibility switch that leaves an unchanged widget alone.

#include "ui/Theme.h"

#include <QColor>
#include <QMargins>
#include <QString>

class QHBoxLayout;
class QLabel;
class QWidget;

namespace nb {

namespace ui {
class Chip;
}

namespace generatorui {

// A bordered chip: lit in the colour (fill at `fillAlpha`, outline), a quiet bezel when not.
ui::Chip* chip(const QString& title, const QColor& colour, const ui::TextStyle& style = ui::text::caption,
               double fillAlpha = 0.22, double outline = 1, const QString& symbol = {});
QLabel* fixedLabel(const QString& text, int width, const ui::TextStyle& style = ui::text::callout,
                   Qt::Alignment align = Qt::AlignLeft);
// A row without margins.
QHBoxLayout* row(int spacing, QWidget* parent = nullptr);
// A widget holding a row, for rows shown and hidden whole.
QWidget* rowWidget(QHBoxLayout*& layout, int spacing);
void setShown(QWidget* w, bool shown);

}  // namespace generatorui
}  // namespace nb
