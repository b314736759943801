#pragma once
// Drawing a widget offscreen and listing its tree: what tools/screen-shot writes and what
// screen tests read.

#include <QImage>
#include <QString>

class QWidget;

namespace nb::ui {

// The widget and its children drawn into an image at the device pixel ratio (1 or 2).
QImage renderWidget(QWidget* widget, double devicePixelRatio);

// One visible widget a line, indented by depth: class, object name, the text it shows (a label's
// or button's text, a field's text or placeholder, else its accessible name), symbol name and
// geometry relative to the root ("x,y WxH"). A menu lists its actions the same way.
QString widgetTree(QWidget* root);

}  // namespace nb::ui
