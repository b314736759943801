#include "ui/Snapshot.h"

#include "ui/Surfaces.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyleOptionComboBox>
#include <QTextStream>
#include <QWidget>

#include <algorithm>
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

void listGeometry(QTextStream& out, const QRect& r, bool cut = false) {
    out << " @" << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height() << (cut ? " cut" : "") << '\n';
}

// Whether a label's text needs more room than the label has: a line wider than it, or (wrapping)
// more lines than fit its height.
bool labelCut(const QLabel& label) {
    if (label.text().isEmpty() || label.textFormat() == Qt::RichText) return false;
    const int margin = label.margin();
    const QRect box = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics m(label.font());
    if (label.wordWrap()) {
        // Wrapped: too short for its lines, or a word wider than the label.
        // A last line short of its leading still shows, so whole lines are compared.
        const int needed = m.boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, label.text()).height();
        const double line = m.lineSpacing();
        if (needed > box.height() + 1 && std::lround(needed / line) > int((box.height() + 1) / line)) return true;
        const QStringList words = label.text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        return std::any_of(words.begin(), words.end(),
                           [&](const QString& word) { return m.horizontalAdvance(word) > box.width() + 1; });
    }
    const QStringList lines = label.text().split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, m.horizontalAdvance(line));
    return widest > box.width() + 1 || int(lines.size()) * m.height() > box.height() + 1;
}

bool comboCut(const QComboBox& combo) {
    if (combo.isEditable() || combo.currentText().isEmpty()) return false;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    const int icon = combo.itemIcon(combo.currentIndex()).isNull() ? 0 : combo.iconSize().width() + 4;
    return QFontMetrics(combo.font()).horizontalAdvance(combo.currentText()) + icon > field.width();
}

bool fieldCut(const QLineEdit& edit) {
    const QString text = edit.text().isEmpty() ? edit.placeholderText() : edit.text();
    if (text.isEmpty() || edit.echoMode() != QLineEdit::Normal) return false;
    // The frame, and the 2 pixels a line edit keeps clear on each side.
    const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) : 0;
    const QMargins margins = edit.textMargins();
    const int room = edit.contentsRect().width() - 2 * frame - 4 - margins.left() - margins.right();
    return QFontMetrics(edit.font()).horizontalAdvance(text) > room;
}

// Whether the widget draws its text shortened (with an ellipsis) or clipped by its own bounds.
bool drawnShortened(const QWidget* widget) {
    if (auto* chip = qobject_cast<const Chip*>(widget)) return chip->shownTitle() != chip->title();
    if (auto* label = qobject_cast<const TruncatingLabel*>(widget)) return label->shownText() != label->text();
    if (auto* label = qobject_cast<const QLabel*>(widget)) return labelCut(*label);
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) return comboCut(*combo);
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) return fieldCut(*edit);
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->sizeHint().width() > button->width();
    return false;
}

// Whether a part of the widget falls outside one of its ancestors up to the root, so is not
// drawn. A scroll area's content is left out: the user scrolls to it.
bool clippedByAncestors(const QWidget* root, const QWidget* widget) {
    QRect whole(widget->mapTo(root, QPoint()), widget->size());
    // A label's blank room past a short text may be hidden: only the part the text covers counts.
    if (auto* label = qobject_cast<const QLabel*>(widget); label && !label->wordWrap() && (label->alignment() & Qt::AlignLeft))
        whole.setWidth(std::min(whole.width(), label->sizeHint().width()));
    QRect visible = whole;
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
        if (area && area->viewport() == w) return false;
        visible &= QRect(w == root ? QPoint() : w->mapTo(root, QPoint()), w->size());
        if (w == root) break;
    }
    return visible != whole;
}

// Only the widgets that draw the text listed for them: an accessible name alone is not drawn.
bool drawsText(const QWidget* widget) {
    if (auto* chip = qobject_cast<const Chip*>(widget)) return !chip->title().isEmpty();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) return !button->text().isEmpty();
    return qobject_cast<const QLabel*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

bool showsCutText(const QWidget* root, const QWidget* widget, const QString& text) {
    if (text.isEmpty() || !drawsText(widget)) return false;
    return drawnShortened(widget) || (widget != root && clippedByAncestors(root, widget));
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
    // A text drawn shortened or clipped is marked "cut", so a screen can be checked without looking.
    listGeometry(out, QRect(at, widget->size()), showsCutText(root, widget, text));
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
