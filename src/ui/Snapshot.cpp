#include "ui/Snapshot.h"

#include "ui/Symbols.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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

namespace {

// The text as shown: Qt reads '&' in button and action texts as a shortcut mark and "&&" as '&'.
QString shownMnemonicText(const QString& text) {
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        else if (text[i] == QLatin1Char('&')) continue;
        shown += text[i];
    }
    return shown;
}

QString visibleText(const QWidget* widget) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
    else if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    else if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        text = plain->toPlainText().isEmpty() ? plain->placeholderText() : plain->toPlainText();
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget)) text = shownMnemonicText(button->text());
    if (text.isEmpty()) text = widget->accessibleName();
    return text;
}

QString quoted(QString text) {
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void listGeometry(QTextStream& out, const QRect& r) {
    out << " @" << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height() << '\n';
}

// A menu's rows are actions, not widgets: one line each, as the menu shows them.
void listMenuActions(QTextStream& out, QMenu* menu, const QPoint& at, int depth) {
    for (QAction* action : menu->actions()) {
        if (!action->isVisible()) continue;
        out << QString(depth * 2, QLatin1Char(' ')) << (action->isSeparator() ? "separator" : "action");
        if (!action->isSeparator()) out << ' ' << quoted(shownMnemonicText(action->text()));
        if (action->isCheckable()) out << (action->isChecked() ? " checked" : " unchecked");
        if (!action->isEnabled()) out << " disabled";
        if (action->menu()) out << " submenu";
        if (!action->shortcut().isEmpty()) out << " shortcut=" << action->shortcut().toString();
        listGeometry(out, menu->actionGeometry(action).translated(at));
    }
}

void listWidget(QTextStream& out, QWidget* root, QWidget* widget, int depth) {
    const QPoint at = widget == root ? QPoint() : widget->mapTo(root, QPoint());
    out << QString(depth * 2, QLatin1Char(' ')) << widget->metaObject()->className();
    if (!widget->objectName().isEmpty()) out << " #" << widget->objectName();
    const QString text = visibleText(widget);
    if (!text.isEmpty()) out << ' ' << quoted(text);
    const QString symbol = widget->property(symbolProperty).toString();
    if (!symbol.isEmpty()) out << " symbol=" << symbol;
    listGeometry(out, QRect(at, widget->size()));
    if (auto* menu = qobject_cast<QMenu*>(widget)) listMenuActions(out, menu, at, depth + 1);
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
