#pragma once
// The binder: widgets shown from a value, and user edits written back, without echo.
//
// show() sets a widget from a value without firing the widget's user-edit signal, and changes
// nothing when the widget already shows the value (so a field whose store saves every keystroke
// keeps its cursor). bind() shows a projection of a Value now and on every change, and calls
// write only for the user's own edits: QLineEdit::textEdited, QAbstractButton::clicked, and the
// kit controls' edited() signal, never the "changed" signals that programmatic sets also fire.
//
// The kit's controls (SegmentedPicker, Slider, the date pickers) follow one shape: value(),
// a quiet setValue(), and edited(value) for user input only.

#include "ui/Value.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <type_traits>
#include <utility>

namespace nb::ui {

void show(QLineEdit* edit, const QString& text);
void show(QPlainTextEdit* edit, const QString& text);
void show(QAbstractButton* button, bool checked);
template <class Control, class V>
    requires requires(Control* c, V v) { c->setValue(v); }
void show(Control* control, const V& value) {
    if (!(control->value() == value)) control->setValue(value);
}

void onUserEdit(QLineEdit* edit, std::function<void(const QString&)> write);
void onUserEdit(QPlainTextEdit* edit, std::function<void(const QString&)> write);
void onUserEdit(QAbstractButton* button, std::function<void(bool)> write);
template <class Control, class Write>
    requires requires(Control* c) { &Control::edited; }
void onUserEdit(Control* control, Write write) {
    QObject::connect(control, &Control::edited, control, std::move(write));
}

// Shows project(state) in the widget now and whenever source changes; the user's edits go to write.
template <class Widget, class S, class Project, class Write>
void bind(Widget* widget, const Value<S>& source, Project project, Write write) {
    source.bind(widget, [widget, project](const S& state) { show(widget, project(state)); });
    onUserEdit(widget, std::move(write));
}
// The same for a Value that holds the shown value itself.
template <class Widget, class V, class Write>
void bind(Widget* widget, const Value<V>& source, Write write) {
    bind(widget, source, [](const V& v) -> const V& { return v; }, std::move(write));
}

}  // namespace nb::ui
