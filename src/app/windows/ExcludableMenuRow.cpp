#include "app/windows/ExcludableMenuRow.h"

#include "ui/Theme.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace nb {
namespace {

constexpr double boxSide = 15;
constexpr double boxRightInset = 12;
constexpr double boxCornerRadius = 3.5;
// The box takes clicks a little beyond its edges.
constexpr double boxHitMarginX = 5;
constexpr double boxHitMarginY = 3;
constexpr double arrowGap = 8;
constexpr double checkInset = 6;
constexpr double titleInset = 21;
constexpr double textBottom = 3;  // the text's line sits this far above the row's bottom edge

const QString checkMark = QStringLiteral("✓");
const QString minus = QStringLiteral("−");
const QString arrow = QStringLiteral("▸");

}  // namespace

ExcludableMenuAction::ExcludableMenuAction(QObject* parent) : QWidgetAction(parent) {}

void ExcludableMenuAction::setRow(ExcludableRow row) {
    const bool resized = row.width != row_.width;
    row_ = std::move(row);
    for (QWidget* view : createdWidgets()) {
        view->setAccessibleName(row_.rowTitle);
        if (resized) view->updateGeometry();
    }
    redraw();
}

void ExcludableMenuAction::toggleExclude() {
    const std::function<void()> toggle = row_.onToggleExclude;  // the call may hand over a new row
    if (toggle) toggle();
    redraw();
}

void ExcludableMenuAction::redraw() {
    for (QWidget* view : createdWidgets()) view->update();
}

QWidget* ExcludableMenuAction::createWidget(QWidget* parent) {
    if (!qobject_cast<QMenu*>(parent)) return nullptr;
    parent->installEventFilter(this);
    auto* view = new ExcludableMenuRow(*this, parent);
    view->setAccessibleName(row_.rowTitle);
    return view;
}

void ExcludableMenuAction::deleteWidget(QWidget* widget) {
    if (QWidget* menu = widget->parentWidget()) menu->removeEventFilter(this);
    QWidgetAction::deleteWidget(widget);
}

// The menu sees every key and click meant for the row: keys go to the menu, a click on the row
// goes on to it, and a click while a submenu is open reaches it from that submenu.
bool ExcludableMenuAction::eventFilter(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu) return QWidgetAction::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (menu->activeAction() != this || key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier) break;
        if (!key->isAutoRepeat()) toggleExclude();  // a held key toggles once
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return takesClick(*menu, *static_cast<QMouseEvent*>(event));
    case QEvent::Hide:
        pressedOnBox_ = false;  // a press whose release never came
        break;
    default:
        break;
    }
    return QWidgetAction::eventFilter(watched, event);
}

// A click on the box toggles it and leaves the menu open. The press goes on to the menu, so that
// it sends the release here also from an open submenu; the release is kept from the menu, which
// would close. Only a press on the box counts: the release ending the click that opened the menu
// does not toggle. Any other click is the menu's, which treats the row as any of its items: it
// closes and triggers the row's action, or opens the row's submenu. A row with neither keeps
// its clicks, and the menu stays open.
bool ExcludableMenuAction::takesClick(const QMenu& menu, const QMouseEvent& click) {
    const QRect rowRect = menu.actionGeometry(this);
    const QPointF at = click.position();
    const bool onBox = ExcludableMenuRow::boxHitRect(rowRect.width()).translated(rowRect.topLeft()).contains(at);
    const bool onRow = rowRect.contains(at.toPoint());
    const bool menuTakesClicks = row_.onPrimary || this->menu();
    if (click.type() == QEvent::MouseButtonPress) {
        pressedOnBox_ = onBox && click.button() == Qt::LeftButton;
        return onRow && !menuTakesClicks;
    }
    const bool toggles = std::exchange(pressedOnBox_, false) && onBox;
    if (toggles) toggleExclude();
    return toggles || (onRow && !menuTakesClicks);
}

ExcludableMenuRow::ExcludableMenuRow(ExcludableMenuAction& action, QWidget* parent)
    : QWidget(parent), action_(action) {
    // The menu keeps the keyboard focus; the row only draws.
    setFocusPolicy(Qt::NoFocus);
    // Qt drops a pointer move over a widget without tracking; with it, the move goes on to the
    // menu, which makes the row its active item. Clicks go on to the menu as well.
    setMouseTracking(true);
}

QSize ExcludableMenuRow::sizeHint() const { return {action_.row().width, rowHeight}; }

bool ExcludableMenuRow::highlighted() const {
    const auto* menu = qobject_cast<const QMenu*>(parentWidget());
    return menu && menu->activeAction() == &action_;
}

QRectF ExcludableMenuRow::boxRect(int width) {
    return {width - boxRightInset - boxSide, (rowHeight - boxSide) / 2, boxSide, boxSide};
}

QRectF ExcludableMenuRow::boxHitRect(int width) {
    return boxRect(width).adjusted(-boxHitMarginX, -boxHitMarginY, boxHitMarginX, boxHitMarginY);
}

void ExcludableMenuRow::paintEvent(QPaintEvent*) {
    const ExcludableRow& row = action_.row();
    const bool hovered = highlighted();
    const bool excluded = row.excluded;
    const QColor label = palette().color(QPalette::Text);
    const QColor secondary = ui::withAlpha(label, ui::palette::secondary.alphaF());
    const QColor tertiary = ui::withAlpha(label, ui::palette::tertiary.alphaF());
    const QColor onHighlight = palette().color(QPalette::HighlightedText);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(palette().color(QPalette::Highlight), 0.85));
        p.drawRoundedRect(QRectF(5, 0, width() - 10, rowHeight), 5, 5);
    }

    const QFont font = ui::text::body.font();
    const QFontMetricsF metrics(font);
    const double baseline = rowHeight - textBottom - metrics.descent();
    const QRectF box = boxRect(width());
    const double arrowLeft = box.left() - arrowGap - metrics.horizontalAdvance(arrow);
    p.setFont(font);
    p.setPen(hovered ? onHighlight : excluded ? tertiary : label);
    if (row.current) p.drawText(QPointF(row.indent + checkInset, baseline), checkMark);
    // A long title stops short of the arrow and the box.
    const double titleLeft = row.indent + titleInset;
    const double titleRoom = (row.showArrow ? arrowLeft : box.left()) - arrowGap - titleLeft;
    p.drawText(QPointF(titleLeft, baseline), metrics.elidedText(row.rowTitle, Qt::ElideRight, titleRoom));

    QPainterPath boxPath;
    boxPath.addRoundedRect(box, boxCornerRadius, boxCornerRadius);
    if (excluded) p.fillPath(boxPath, hovered ? ui::withAlpha(onHighlight, 0.25) : ui::withAlpha(label, 0.22));
    p.strokePath(boxPath, QPen(hovered ? ui::withAlpha(onHighlight, 0.8) : tertiary, 1));

    if (excluded || row.boxAlwaysMinus) {
        p.setFont(ui::text::callout.weighted(QFont::Bold).font());
        if (excluded) p.setPen(hovered ? onHighlight : label);
        else p.setPen(hovered ? ui::withAlpha(onHighlight, 0.75) : tertiary);
        p.drawText(box, Qt::AlignCenter, minus);
    }
    if (row.showArrow) {
        p.setFont(font);
        p.setPen(hovered ? onHighlight : secondary);
        p.drawText(QRectF(arrowLeft, 0, box.left() - arrowLeft, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, arrow);
    }
}

}  // namespace nb
