#include "app/windows/StatusMenu.h"

#include "app/windows/ExcludableMenuRow.h"

#include <QAction>
#include <QCursor>
#include <QFont>
#include <QFontMetricsF>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMenu>
#include <QScreen>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <algorithm>
#include <utility>

namespace nb {
namespace {

const QString leaveOutPrefix = QStringLiteral("leaveOut:");
const QString hidePrefix = QStringLiteral("hide:");

bool isBoxRow(const MenuRow& r) { return r.kind == MenuRow::Kind::Excludable && r.row.has_value(); }

}  // namespace

struct StatusMenu::Item {
    enum class Kind { Action, Separator, Submenu, Row };
    Kind kind = Kind::Action;
    QString key;  // unique in the whole menu: the row's id, or one derived from it
    QString text;
    QString shortcut;
    QString toolTip;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    std::function<void()> trigger;
    std::vector<Item> children;  // a submenu's, also a row's
    std::optional<ExcludableRow> row;
};

StatusMenu::StatusMenu(Style style, QObject* parent)
    : QObject(parent), style_(style), menu_(std::make_unique<QMenu>()) {
    // Qt matches a menu's shortcuts only in a menu bar: the drawn menu answers its keys itself.
    if (style_ == Style::Drawn) qApp->installEventFilter(this);
}

namespace {

// A text field keeps the standard keys it uses (Ctrl+C copies there, not "All Scenes").
bool keptByTextField(QObject* receiver, const QKeyEvent& key) {
    const bool editsText = qobject_cast<QLineEdit*>(receiver) || qobject_cast<QTextEdit*>(receiver) ||
                           qobject_cast<QPlainTextEdit*>(receiver) || qobject_cast<QAbstractSpinBox*>(receiver);
    if (!editsText) return false;
    for (auto standard : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
                          QKeySequence::Redo, QKeySequence::SelectAll, QKeySequence::Delete})
        if (key.matches(standard)) return true;
    return false;
}

}  // namespace

// A key the menu shows acts wherever one of the program's windows has the keyboard, the open
// menu included; an exported copy of the menu shows the same keys and leaves them to this one.
bool StatusMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* sub = qobject_cast<QMenu*>(watched); sub && isOwnMenu(sub)) keepCascadeSide(*sub);
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.modifiers() == Qt::NoModifier || keptByTextField(watched, key)) return false;
    const QKeySequence pressed(key.keyCombination());
    for (const auto& [id, action] : actions_) {
        if (!action || !action->isEnabled() || action->shortcut() != pressed) continue;
        action->trigger();
        return true;
    }
    return false;
}
StatusMenu::~StatusMenu() = default;

bool StatusMenu::isOwnMenu(const QWidget* widget) const {
    for (; widget; widget = widget->parentWidget())
        if (widget == menu_.get()) return true;
    return false;
}

// Qt opens a submenu on the right wherever it fits there. A menu at the screen's right edge (the
// tray's, the edge tab's) opens its submenu on the left; that submenu's own submenus would then
// open on the right, over the menu they came from. They follow their parent to the left instead,
// where there is room.
void StatusMenu::keepCascadeSide(QMenu& sub) {
    auto* parent = qobject_cast<QMenu*>(sub.parentWidget());
    auto* grandparent = parent ? qobject_cast<QMenu*>(parent->parentWidget()) : nullptr;
    if (!grandparent || !grandparent->isVisible()) return;
    const QRect s = sub.geometry(), p = parent->geometry();
    const bool parentWentLeft = p.center().x() < grandparent->geometry().center().x();
    if (!parentWentLeft || s.center().x() < p.center().x()) return;
    const int x = p.left() - s.width();
    const QScreen* screen = parent->screen();
    if (screen && x < screen->availableGeometry().left()) return;
    sub.move(x, s.y());
}

QAction* StatusMenu::action(const QString& id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second.data();
}

bool StatusMenu::hasRows() const { return !menu_->actions().isEmpty(); }

std::vector<StatusMenu::Item> StatusMenu::itemsFor(const std::vector<MenuRow>& rows,
                                                  const QString& parentKey) const {
    std::vector<Item> items;
    std::vector<const MenuRow*> group;  // consecutive box rows, whose boxes follow them
    auto flushBoxes = [&] {
        if (group.empty()) return;
        // Pack rows of the Scene section hide their pack; the other rows leave theirs out.
        const bool hides = group.front()->row->boxAlwaysMinus;
        items.push_back({Item::Kind::Separator, parentKey + QStringLiteral(":boxes:sep")});
        Item box{Item::Kind::Submenu, parentKey + QStringLiteral(":boxes")};
        box.text = hides ? QStringLiteral("Hide Pack") : QStringLiteral("Leave Out");
        for (const MenuRow* r : group) {
            Item entry{Item::Kind::Action, (hides ? hidePrefix : leaveOutPrefix) + r->id, r->row->rowTitle};
            entry.checkable = !hides;
            entry.checked = !hides && r->row->excluded;
            entry.trigger = r->row->onToggleExclude;
            box.children.push_back(std::move(entry));
        }
        items.push_back(std::move(box));
        group.clear();
    };
    for (const MenuRow& r : rows) {
        if (!isBoxRow(r)) flushBoxes();
        Item item{Item::Kind::Action, r.id};
        switch (r.kind) {
        case MenuRow::Kind::Separator:
            item.kind = Item::Kind::Separator;
            break;
        case MenuRow::Kind::Header:
        case MenuRow::Kind::Action:
            item.text = r.title;
            item.enabled = r.enabled && r.kind == MenuRow::Kind::Action;
            item.checkable = r.checkable;
            item.checked = r.checked;
            item.shortcut = r.shortcut;
            item.toolTip = r.toolTip;
            item.trigger = r.action;
            break;
        case MenuRow::Kind::Excludable:
            if (style_ == Style::Drawn && isBoxRow(r)) {
                item.kind = Item::Kind::Row;
                item.text = r.title;
                item.trigger = r.row->onPrimary;
                item.row = r.row;
                item.children = itemsFor(r.children, r.id);
                break;
            }
            if (isBoxRow(r)) group.push_back(&r);
            [[fallthrough]];
        case MenuRow::Kind::Submenu:
            if (r.kind == MenuRow::Kind::Submenu || !r.children.empty()) {
                item.kind = Item::Kind::Submenu;
                item.text = isBoxRow(r) ? r.row->rowTitle : r.title;
                item.children = itemsFor(r.children, r.id);
            } else {
                item.text = r.row->rowTitle;
                item.checkable = true;
                item.checked = r.row->current;
                item.trigger = r.row->onPrimary;
                item.enabled = bool(r.row->onPrimary);
            }
            break;
        }
        items.push_back(std::move(item));
    }
    flushBoxes();
    return items;
}

void StatusMenu::setRows(const std::vector<MenuRow>& rows) {
    actions_.clear();
    apply(menu_.get(), itemsFor(rows, QString()));
}

void StatusMenu::apply(QMenu* menu, const std::vector<Item>& items) {
    // Actions whose row went (or changed its kind) go first, so the ones that stay keep their
    // order without being moved.
    auto kindOf = [](const QAction* a) {
        if (a->isSeparator()) return Item::Kind::Separator;
        if (qobject_cast<const ExcludableMenuAction*>(a)) return Item::Kind::Row;
        return a->menu() ? Item::Kind::Submenu : Item::Kind::Action;
    };
    std::map<QString, Item::Kind> wanted;
    for (const Item& item : items) wanted.emplace(item.key, item.kind);
    std::map<QString, QAction*> kept;
    for (QAction* a : menu->actions()) {
        auto it = wanted.find(a->objectName());
        if (it == wanted.end() || it->second != kindOf(a) || kept.count(a->objectName())) drop(menu, a);
        else kept.emplace(a->objectName(), a);
    }

    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        auto found = kept.find(item.key);
        QAction* a = found != kept.end() ? found->second : make(menu, item);
        if (item.kind != Item::Kind::Separator) {
            // A menu reads "&" as the mark of a mnemonic: the row's title is shown as written.
            a->setText(QString(item.text).replace(QLatin1Char('&'), QStringLiteral("&&")));
            a->setEnabled(item.enabled);
            a->setCheckable(item.checkable);
            a->setChecked(item.checked);
            const QKeySequence shortcut(item.shortcut);
            if (a->shortcut() != shortcut) a->setShortcut(shortcut);
            a->setToolTip(item.toolTip);
            triggers_[a] = item.trigger;
        }
        if (item.row) static_cast<ExcludableMenuAction*>(a)->setRow(*item.row);
        if (QMenu* sub = a->menu()) apply(sub, item.children);
        // Every action before i is in place: this one goes at i.
        const QList<QAction*> now = menu->actions();
        QAction* atPlace = int(i) < now.size() ? now[int(i)] : nullptr;
        if (atPlace != a) menu->insertAction(atPlace, a);
        actions_[item.key] = a;
    }
}

QMenu* StatusMenu::makeSubmenu(QMenu* menu, const QString& key) {
    auto* sub = new QMenu(menu);
    connect(sub, &QMenu::aboutToShow, this, [this, key] {
        if (willOpen_) willOpen_(key);
    });
    return sub;
}

QAction* StatusMenu::make(QMenu* menu, const Item& item) {
    QAction* a = nullptr;
    if (item.kind == Item::Kind::Submenu) {
        a = makeSubmenu(menu, item.key)->menuAction();
    } else {
        if (item.kind == Item::Kind::Row) {
            auto* row = new ExcludableMenuAction(menu);
            if (!item.children.empty()) row->setMenu(makeSubmenu(menu, item.key));
            a = row;
        } else {
            a = new QAction(menu);
        }
        a->setSeparator(item.kind == Item::Kind::Separator);
        // The row's action is looked up at each click: a later setRows may have replaced it.
        connect(a, &QAction::triggered, this, [this, a] {
            auto it = triggers_.find(a);
            if (it == triggers_.end() || !it->second) return;
            const std::function<void()> fn = it->second;  // the call may set new rows
            fn();
        });
    }
    a->setObjectName(item.key);
    return a;
}

void StatusMenu::drop(QMenu* menu, QAction* a) {
    forget(a);
    menu->removeAction(a);
    // Later: the change may come from one of this menu's own actions. A submenu's own action
    // goes with it; a row's action and its submenu go one by one.
    QMenu* sub = a->menu();
    if (sub) sub->deleteLater();
    if (!sub || sub->menuAction() != a) a->deleteLater();
}

void StatusMenu::forget(QAction* a) {
    triggers_.erase(a);
    if (QMenu* sub = a->menu())
        for (QAction* child : sub->actions()) forget(child);
}

QIcon iconForTitle(const QString& title) {
    constexpr int side = 64;
    constexpr double margin = 2;  // the glyphs' antialiased rims stay inside the square
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Sized by the title's advance, not its bounding rectangle: colour emoji report a bounding
    // rectangle narrower than what they paint, so a two-glyph title (the moon and the bell) was cut.
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(side);
    const QFontMetricsF full(font);
    const double room = side - 2 * margin;
    const double scale = std::min({1.0, room / full.horizontalAdvance(title), room / full.height()});
    font.setPixelSize(std::max(1, int(side * scale)));
    painter.setFont(font);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter | Qt::TextDontClip, title);
    painter.end();
    return QIcon(pixmap);
}

QIcon programIcon() { return iconForTitle(statusTitle(0)); }

TrayStatusItem::TrayStatusItem(QObject* parent) : QObject(parent) {}

TrayStatusItem::~TrayStatusItem() = default;

bool TrayStatusItem::create(const QString& title) {
    tray_ = std::make_unique<QSystemTrayIcon>();
    setTitle(title);
    giveTrayItsMenu();
    // A left click opens the menu too, where the host passes the click on (a right click is the host's).
    connect(tray_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) menu_.menu()->popup(QCursor::pos());
    });
    tray_->show();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

// For good, before the icon shows: hosts keep the menu they were given. A host that draws an
// exported menu has Qt make a platform menu of the one it is handed; it keeps that plain one,
// and the drawn menu serves the edge tab. Otherwise Qt draws the tray's menu: the drawn one.
void TrayStatusItem::giveTrayItsMenu() {
    auto exported = std::make_unique<StatusMenu>(StatusMenu::Style::Exported);
    tray_->setContextMenu(exported->menu());
    if (!exported->menu()->platformMenu()) {
        tray_->setContextMenu(menu_.menu());
        return;
    }
    exported_ = std::move(exported);
    exported_->setWillOpen(willOpen_);
    exported_->setRows(rows_);
}

void TrayStatusItem::setTitle(const QString& title) {
    if (title == title_ && tray_ && !tray_->icon().isNull()) return;
    title_ = title;
    if (!tray_) return;
    tray_->setIcon(iconForTitle(title));
    tray_->setToolTip(title);
}

void TrayStatusItem::setMenu(std::vector<MenuRow> rows) { updateMenu(rows); }

void TrayStatusItem::updateMenu(const std::vector<MenuRow>& rows) {
    rows_ = rows;
    menu_.setRows(rows);
    if (exported_) exported_->setRows(rows);
}

void TrayStatusItem::closeMenu() {
    menu_.menu()->close();
    if (exported_) exported_->menu()->close();
}

void TrayStatusItem::setMenuWillOpen(std::function<void(const QString&)> handler) {
    willOpen_ = std::move(handler);
    menu_.setWillOpen(willOpen_);
    if (exported_) exported_->setWillOpen(willOpen_);
}

}  // namespace nb
