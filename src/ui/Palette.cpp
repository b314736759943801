/*
 * Turns unit-range doubles into QColor values, narrowing them to float for QColor's calls.
 */
#include "ui/Palette.h"

namespace nb::ui {

QColor rgb(double r, double g, double b, double alpha) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(alpha));
}

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

}  // namespace nb::ui
