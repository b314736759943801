#pragma once
// The colours of every window and of the wallpaper's edit overlays: one palette, widget-free, so the
// views libraries that draw without the UI kit's widgets take it from the same place.

#include <QColor>

namespace nb::ui {

// An sRGB colour from unit components.
QColor rgb(double r, double g, double b, double alpha = 1.0);
// The colour at the given opacity (replacing its own).
QColor withAlpha(QColor colour, double alpha);
// White at the given opacity: the dark scheme's lettering, quiet fills and outlines.
inline QColor white(double alpha) { return rgb(1, 1, 1, alpha); }

namespace palette {
// The realm's golds and the parchment behind the gate.
inline const QColor gold = rgb(1.0, 0.84, 0.58);
inline const QColor goldDim = rgb(0.85, 0.68, 0.42);
inline const QColor parchment = rgb(0.1, 0.09, 0.08);
// The accent of the generator and the planner (a magenta); kit controls default to it.
inline const QColor accent = rgb(1.0, 0.15, 0.8);
// The dark scheme of every window.
inline const QColor window = rgb(0.13, 0.13, 0.14);
inline const QColor raised = rgb(0.18, 0.18, 0.19);
inline const QColor primary = white(0.86);
inline const QColor secondary = white(0.55);
inline const QColor tertiary = white(0.25);
inline const QColor separator = white(0.10);
// A line that says why something the user asked for was not done.
inline const QColor notice = rgb(1.0, 0.62, 0.2);
}  // namespace palette

}  // namespace nb::ui
