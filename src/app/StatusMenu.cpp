/*
 * Turns a tree of menu rows into a QMenu and keeps that menu on a system tray icon. A build makes
 * a whole new menu and records its actions by row id; an update walks the rows again and changes
 * the recorded actions in place, so adding, removing or reordering rows takes a build. The tray
 * item owns the menu builder and hands each new menu to the icon when the rebuilt signal arrives.
 * A menu built before the tray icon exists is picked up when the icon is created. The title is
 * drawn as text into a pixmap, which becomes the icon.
 */
#include "app/StatusMenu.h"

#include <QAction>
#include <QFont>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <utility>

namespace nb {
namespace {

// A row and its box share one id, so the box's action is filed under a prefixed key: row "7" is
// found as "7", its box as "leaveOut:7" or "hide:7".
const QString leaveOutPrefix = QStringLiteral("leaveOut:");
const QString hidePrefix = QStringLiteral("hide:");

bool isBoxRow(const MenuRow& r) { return r.kind == MenuRow::Kind::Excludable && r.row.has_value(); }

}  // namespace

StatusMenu::StatusMenu(QObject* parent) : QObject(parent) {}
StatusMenu::~StatusMenu() = default;

// The map holds QPointers, so an id whose action has been destroyed gives null instead of a
// dangling pointer.
QAction* StatusMenu::action(const QString& id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second.data();
}

void StatusMenu::build(std::vector<MenuRow> rows) {
    // Emptied before the fill, so an id missing from the new rows gives null even while the old
    // menu still waits for its deferred deletion.
    actions_.clear();
    auto menu = std::make_unique<QMenu>();
    fill(menu.get(), rows);
    std::unique_ptr<QMenu> old = std::exchange(menu_, std::move(menu));
    emit rebuilt();  // the tray takes the new menu before the old one goes
    // Later: the rebuild may come from one of the old menu's own actions.
    if (old) old.release()->deleteLater();
}

// Box rows collect in a group until a row of another kind, or the end, closes it. For box rows A
// and B followed by a separator the menu reads A, B, separator, "Leave Out" with A and B inside,
// then the row's own separator.
void StatusMenu::fill(QMenu* menu, const std::vector<MenuRow>& rows) {
    std::vector<const MenuRow*> group;  // consecutive box rows, whose boxes follow them
    auto flush = [&] {
        if (!group.empty()) addBoxMenu(menu, group);
        group.clear();
    };
    for (const MenuRow& r : rows) {
        if (!isBoxRow(r)) flush();
        switch (r.kind) {
        case MenuRow::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuRow::Kind::Header:
        case MenuRow::Kind::Action: {
            QAction* a = menu->addAction(r.title);
            a->setEnabled(r.enabled && r.kind == MenuRow::Kind::Action);
            a->setCheckable(r.checkable);
            a->setChecked(r.checked);
            if (!r.shortcut.isEmpty()) a->setShortcut(QKeySequence(r.shortcut));
            if (!r.toolTip.isEmpty()) a->setToolTip(r.toolTip);
            // The callback is copied into the connection because the rows are gone once the build
            // returns. With the action as context, the connection ends with the menu.
            if (r.action) connect(a, &QAction::triggered, a, [fn = r.action] { fn(); });
            actions_[r.id] = a;
            break;
        }
        case MenuRow::Kind::Submenu:
        case MenuRow::Kind::Excludable: {
            if (r.kind == MenuRow::Kind::Excludable) group.push_back(&r);
            if (r.kind == MenuRow::Kind::Submenu || !r.children.empty()) {
                QMenu* sub = menu->addMenu(isBoxRow(r) ? r.row->rowTitle : r.title);
                fill(sub, r.children);
                const QString id = r.id;
                // The handler is read when the submenu opens, so one set after the build still
                // gets called.
                connect(sub, &QMenu::aboutToShow, this, [this, id] {
                    if (willOpen_) willOpen_(id);
                });
                actions_[r.id] = sub->menuAction();
            } else {
                QAction* a = menu->addAction(r.row->rowTitle);
                a->setCheckable(true);
                a->setChecked(r.row->current);
                if (r.row->onPrimary) connect(a, &QAction::triggered, a, [fn = r.row->onPrimary] { fn(); });
                else a->setEnabled(false);
                actions_[r.id] = a;
            }
            break;
        }
        }
    }
    // Closes a group that runs to the last row, which no later row would flush.
    flush();
}

// The first row decides between hiding and leaving out for the whole group.
void StatusMenu::addBoxMenu(QMenu* menu, const std::vector<const MenuRow*>& group) {
    // Pack rows of the Scene section hide their pack; the other rows leave theirs out.
    const bool hides = group.front()->row->boxAlwaysMinus;
    menu->addSeparator();
    QMenu* box = menu->addMenu(hides ? QStringLiteral("Hide Pack") : QStringLiteral("Leave Out"));
    for (const MenuRow* r : group) {
        QAction* a = box->addAction(r->row->rowTitle);
        // Hide actions are plain commands without a check mark; Leave Out actions show whether the
        // row is excluded.
        a->setCheckable(!hides);
        a->setChecked(!hides && r->row->excluded);
        if (r->row->onToggleExclude) connect(a, &QAction::triggered, a, [fn = r->row->onToggleExclude] { fn(); });
        actions_[(hides ? hidePrefix : leaveOutPrefix) + r->id] = a;
    }
}

void StatusMenu::update(const std::vector<MenuRow>& rows) {
    if (menu_) updateRows(rows);
}

// Ids without a recorded action are skipped. Headers stay disabled whatever their enabled flag
// says, and a row that opens a submenu keeps the title it was built with.
void StatusMenu::updateRows(const std::vector<MenuRow>& rows) {
    for (const MenuRow& r : rows) {
        if (QAction* a = action(r.id)) {
            if (r.kind == MenuRow::Kind::Header || r.kind == MenuRow::Kind::Action) {
                a->setText(r.title);
                a->setChecked(r.checked);
                if (r.kind == MenuRow::Kind::Action) a->setEnabled(r.enabled);
            } else if (isBoxRow(r) && r.children.empty()) {
                a->setChecked(r.row->current);
            }
        }
        // A box filed under the hide prefix is not found here, and it has no check mark to
        // refresh.
        if (isBoxRow(r))
            if (QAction* box = action(leaveOutPrefix + r.id)) box->setChecked(r.row->excluded);
        updateRows(r.children);
    }
}

QIcon iconForTitle(const QString& title) {
    constexpr int side = 64;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(side);
    // Shrink until the whole title fits the square.
    for (int px = side; px > 8; px -= 2) {
        // Tries 64, 62, 60 and so on down to 10 pixels; 10 stays when nothing fits. The width may
        // reach 64 and the height 80 (64 × 1.25).
        font.setPixelSize(px);
        const QRectF bounds = QFontMetricsF(font).boundingRect(title);
        if (bounds.width() <= side && bounds.height() <= side * 1.25) break;
    }
    painter.setFont(font);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, title);
    painter.end();
    return QIcon(pixmap);
}

TrayStatusItem::TrayStatusItem(QObject* parent) : QObject(parent) {
    connect(&menu_, &StatusMenu::rebuilt, this, [this] {
        if (tray_) tray_->setContextMenu(menu_.menu());
    });
}

TrayStatusItem::~TrayStatusItem() = default;

// The icon is set up and shown either way; the result only tells whether the desktop has a system
// tray now.
bool TrayStatusItem::create(const QString& title) {
    tray_ = std::make_unique<QSystemTrayIcon>();
    setTitle(title);
    if (menu_.menu()) tray_->setContextMenu(menu_.menu());
    tray_->show();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayStatusItem::setTitle(const QString& title) {
    // The null-icon test matters when the title was set before the tray existed: the text is then
    // already stored, but the icon still has to be drawn.
    if (title == title_ && tray_ && !tray_->icon().isNull()) return;
    title_ = title;
    if (!tray_) return;
    tray_->setIcon(iconForTitle(title));
    tray_->setToolTip(title);
}

void TrayStatusItem::setMenu(std::vector<MenuRow> rows) { menu_.build(std::move(rows)); }

void TrayStatusItem::updateMenu(const std::vector<MenuRow>& rows) { menu_.update(rows); }

void TrayStatusItem::closeMenu() {
    if (menu_.menu()) menu_.menu()->close();
}

void TrayStatusItem::setMenuWillOpen(std::function<void(const QString&)> handler) {
    menu_.setWillOpen(std::move(handler));
}

}  // namespace nb
