#include "ui/InputRules.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace nb::ui {
namespace {

// The value field that the wheel over the widget would change, if any: a drop-down or a spin box
// (date and time fields included), or a month calendar's day table, whose wheel turns its pages of
// months (the wheel reaches the table's viewport first).
QWidget* valueField(QWidget* widget) {
    if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)) return widget;
    auto isDayTable = [](QWidget* w) {
        return w && qobject_cast<QAbstractItemView*>(w) && qobject_cast<QCalendarWidget*>(w->parentWidget());
    };
    if (isDayTable(widget)) return widget;
    if (QWidget* parent = widget->parentWidget(); isDayTable(parent)) {
        auto* table = static_cast<QAbstractItemView*>(parent);
        if (table->viewport() == widget) return table;
    }
    return nullptr;
}

// The focus, when it is in the widget about to be hidden, goes to the nearest ancestor that keeps it
// outside the widget (one whose focus proxy does not lead back in).
void keepFocusOutside(QWidget* hidden) {
    auto inHidden = [hidden] {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == hidden || hidden->isAncestorOf(focus));
    };
    if (hidden->isWindow() || !inHidden()) return;
    for (QWidget* home = hidden->parentWidget(); home && inHidden(); home = home->parentWidget()) {
        home->setFocus(Qt::OtherFocusReason);
        if (home->isWindow()) break;
    }
}

class InputRules : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Polish:
            // The wheel would otherwise give the field the focus before it is delivered.
            if (valueField(widget) == widget && (widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
            break;
        case QEvent::Wheel:
            if (QWidget* field = valueField(widget); field && !field->hasFocus()) {
                event->ignore();  // on to the parents: the scroll area under the field scrolls
                return true;
            }
            break;
        case QEvent::Hide:
            if (!event->spontaneous()) keepFocusOutside(widget);
            break;
        default: break;
        }
        return false;
    }
};

}  // namespace

void installInputRules() {
    static QPointer<QObject> rules;  // gone with the application it was installed on
    if (rules) return;
    rules = new InputRules(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(rules);
}

}  // namespace nb::ui
