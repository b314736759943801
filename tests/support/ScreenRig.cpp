/*
 * Drives widgets by building Qt events and handing them straight to the target, so a handler has
 * run by the time typeText(), pressKey(), click() or hover() returns. Work those handlers post,
 * deletions included, waits until settle() turns the event loop; showAt() does that itself.
 */
#include "support/ScreenRig.h"

#include "ui/Snapshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSpontaneKeyEvent>
#include <QStyleHints>
#include <QWheelEvent>
#include <QWidget>

namespace nb::test {

void showAt(QWidget& widget, QSize size) {
    widget.resize(size);
    widget.show();
    settle();
}

// processEvents() alone can leave deleteLater() objects alive, so their events are flushed by
// type. The last pass runs whatever the deletions posted.
void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void passDoubleClickInterval() {
    QElapsedTimer timer;
    timer.start();
    // With an interval of 400 ms the wait is 400 + 20 + 80 = 500, and the loop ends only once more
    // than that has elapsed.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // A coarse timer may fire 5 % late, and a loaded machine adds to it.
    while (timer.elapsed() <= interval + interval / 20 + 80) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

QImage snapshot(QWidget& widget, double devicePixelRatio) { return ui::renderWidget(&widget, devicePixelRatio); }

QColor pixelAt(const QImage& image, QPoint logical) {
    // At ratio 2 the logical point (10, 5) reads device pixel (20, 10); fractions are cut off, so
    // at ratio 1.5 an x of 3 reads column 4.
    const double r = image.devicePixelRatio();
    return image.pixelColor(int(logical.x() * r), int(logical.y() * r));
}

QString treeOf(QWidget& widget) { return ui::widgetTree(&widget); }

void typeText(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        // Key code 0 leaves only the text to act on; pressKey() is the reverse and carries a key
        // code without text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

void click(QWidget* widget, std::optional<QPoint> at) {
    const QPointF local = at.value_or(widget->rect().center());
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void wheel(QWidget* widget, int notches, std::optional<QPoint> at) {
    const QPointF local = at.value_or(widget->rect().center());
    // The deepest widget under the point takes it first, as from the window system.
    QWidget* target = widget->childAt(local.toPoint());
    if (!target) target = widget;
    const QPointF there = target->mapFrom(widget, local.toPoint());
    // Qt counts 120 units to a wheel notch, so -2 notches give an angle delta of -240.
    QWheelEvent event(there, widget->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent as QTest sends its keys: sendEvent() would mark it as the program's own, which Qt does not pass on.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}

void hover(QWidget* widget) {
    // The global point also serves as the scene position; the real cursor does not move.
    QEnterEvent enter(widget->rect().center(), widget->mapToGlobal(widget->rect().center()),
                      widget->mapToGlobal(widget->rect().center()));
    QApplication::sendEvent(widget, &enter);
}

void unhover(QWidget* widget) {
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

}  // namespace nb::test
