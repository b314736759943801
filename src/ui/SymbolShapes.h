#pragma once
// The symbols' drawings (ui/Symbols.h), by family: the one map from a symbol's name to a shape
// drawn on a 16 × 16 grid, or to an icon-theme name with a shape of its own to fall back on.

#include <QColor>
#include <QString>

#include <functional>
#include <map>

class QPainter;

namespace nb::ui::symbols {

// Draws on the 16 × 16 grid in the colour it is given.
using Shape = std::function<void(QPainter&, const QColor&)>;

struct Entry {
    QString icon;  // freedesktop name, empty for a drawn shape
    Shape shape;   // also the fallback when the icon theme lacks the icon
};
using Table = std::map<QString, Entry>;

// Every symbol, built once.
const Table& table();
// The dashed frame that holds an unknown name's place (and stands out in a screen shot).
void paintUnknown(QPainter& p, const QColor& c);

}  // namespace nb::ui::symbols
