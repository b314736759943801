#pragma once
// Drawing a widget offscreen and listing its tree: what tools/screen-shot writes and what
// screen tests read.

#include <QImage>
#include <QString>

class QWidget;

namespace nb::ui {

// The widget and its children drawn into an image at the device pixel ratio (1 or 2).
QImage renderWidget(QWidget* widget, double devicePixelRatio);

// The text a widget shows: a label's or button's text, a field's text (else its placeholder),
// else its accessible name; empty for none.
QString visibleText(const QWidget* widget);

// One visible widget a line, indented by depth: class, object name, visible text, symbol name
// and geometry relative to the root ("x,y WxH").
QString widgetTree(QWidget* root);

}  // namespace nb::ui
