#include "ui/Snapshot.h"

#include "ui/Symbols.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextStream>
#include <QWidget>

#include <cmath>

namespace nb::ui {

QImage renderWidget(QWidget* widget, double devicePixelRatio) {
    const QSize size = widget->size();
    QImage image(QSize(int(std::lround(size.width() * devicePixelRatio)), int(std::lround(size.height() * devicePixelRatio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

QString visibleText(const QWidget* widget) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
    else if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    else if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        text = plain->toPlainText().isEmpty() ? plain->placeholderText() : plain->toPlainText();
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
    if (text.isEmpty()) text = widget->accessibleName();
    return text;
}

namespace {

QString quoted(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void listWidget(QTextStream& out, QWidget* root, QWidget* widget, int depth) {
    const QPoint at = widget == root ? QPoint() : widget->mapTo(root, QPoint());
    out << QString(depth * 2, QLatin1Char(' ')) << widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) out << " #" << widget->objectName();
    const QString text = visibleText(widget);
    if (!text.isEmpty()) out << ' ' << quoted(text);
    const QString symbol = widget->property(symbolProperty).toString();
    if (!symbol.isEmpty()) out << " symbol=" << symbol;
    out << " @" << at.x() << ',' << at.y() << ' ' << widget->width() << 'x' << widget->height() << '\n';
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Windows of their own (popups, tooltips) are not part of this widget's picture.
        if (w && !w->isWindow() && w->isVisibleTo(root)) listWidget(out, root, w, depth + 1);
    }
}

}  // namespace

QString widgetTree(QWidget* root) {
    QString tree;
    QTextStream out(&tree);
    listWidget(out, root, root, 0);
    return tree;
}

}  // namespace nb::ui
