#pragma once
// Offscreen widget helpers for screen tests: show a widget as a window of a given size, let the
// event loop settle, draw it, list its tree, and send the user's keys and clicks.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace nb::test {

// Shows the widget as a window of the size and lets it lay out and paint.
void showAt(QWidget& widget, QSize size = {480, 320});
// Runs posted events, deferred deletes included.
void settle();
// Turns the event loop until the double-click interval has passed: a click then stands alone.
void passDoubleClickInterval();
// The widget drawn at the device pixel ratio.
QImage snapshot(QWidget& widget, double devicePixelRatio = 1);
// The colour at a point given in logical pixels.
QColor pixelAt(const QImage& image, QPoint logical);
// The widget tree, one visible widget a line (see ui/Snapshot.h).
QString treeOf(QWidget& widget);

// Types text into the widget, one key press and release per character, as the user does.
void typeText(QWidget* widget, const QString& text);
void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A left click at the point (the widget's centre by default).
void click(QWidget* widget, std::optional<QPoint> at = std::nullopt);
// A turn of the mouse wheel over the widget (its centre by default), in notches (positive: away from
// the user), delivered as the window system's: Qt passes it to the parents while it is ignored.
void wheel(QWidget* widget, int notches, std::optional<QPoint> at = std::nullopt);
// The pointer entering and leaving a widget.
void hover(QWidget* widget);
void unhover(QWidget* widget);

}  // namespace nb::test
