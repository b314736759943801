#pragma once
// The status menu as a Qt menu built from menu rows, and the tray item that shows it.
//
// Where Qt draws the menu itself (XEmbed tray hosts, the edge tab), each scene or pack row is an
// ExcludableMenuRow with its box. A tray host that draws an exported (D-Bus) menu has no room for
// custom row views: there each such row becomes a plain checkable action and its box a checkable
// action in a "Leave Out" submenu beside the rows (for the pack rows of the Scene section, whose
// box hides the pack, a "Hide Pack" submenu). Every action of the model stays reachable.
//
// There is one menu for the life of the item. Such hosts keep the menu they were handed and only
// follow its layout and property updates, so a menu swapped for a new one would leave them
// showing dead items; every change is made to the one menu instead.

#include "app/controller/ShellServices.h"
#include "app/controller/StatusMenuModel.h"

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace nb {

class StatusMenu : public QObject {
    Q_OBJECT
public:
    // Who draws the menu: Qt (rows with boxes), or a tray host reading it over D-Bus (plain items).
    enum class Style { Drawn, Exported };

    explicit StatusMenu(Style style = Style::Drawn, QObject* parent = nullptr);
    ~StatusMenu() override;

    // Brings the menu in line with the rows. Rows are matched by id: an action whose row stays
    // keeps its identity and takes the row's title, check mark, enabled state and action; only
    // rows that came or went are added or removed. Safe to call from one of the menu's own actions.
    void setRows(const std::vector<MenuRow>& rows);
    QMenu* menu() const { return menu_.get(); }
    // Whether any rows were set.
    bool hasRows() const;
    // The action of a row (drawn rows: an ExcludableMenuAction; exported: "leaveOut:<id>" and
    // "hide:<id>" for the box of a row); null if absent.
    QAction* action(const QString& id) const;
    void setWillOpen(std::function<void(const QString&)> handler) { willOpen_ = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item;  // one action of a Qt menu, as the rows ask for it

    std::vector<Item> itemsFor(const std::vector<MenuRow>& rows, const QString& parentKey) const;
    void apply(QMenu* menu, const std::vector<Item>& items);
    QAction* make(QMenu* menu, const Item& item);
    QMenu* makeSubmenu(QMenu* menu, const QString& key);
    bool isOwnMenu(const QWidget* widget) const;
    void keepCascadeSide(QMenu& sub);
    void drop(QMenu* menu, QAction* action);
    void forget(QAction* action);

    Style style_;
    std::unique_ptr<QMenu> menu_;
    std::map<QString, QPointer<QAction>> actions_;
    std::map<const QAction*, std::function<void()>> triggers_;
    std::function<void(const QString&)> willOpen_;
};

// A painted icon for the tray from the item's title (emoji drawn into a transparent square).
QIcon iconForTitle(const QString& title);
// The program's own icon: the status item's plain title, painted.
QIcon programIcon();

// The status item on the system tray.
class TrayStatusItem : public QObject, public StatusItemHost {
    Q_OBJECT
public:
    explicit TrayStatusItem(QObject* parent = nullptr);
    ~TrayStatusItem() override;

    bool create(const QString& title) override;
    void setTitle(const QString& title) override;
    QString title() const override { return title_; }
    void setMenu(std::vector<MenuRow> rows) override;
    void updateMenu(const std::vector<MenuRow>& rows) override;
    bool hasMenu() const override { return menu_.hasRows(); }
    void closeMenu() override;
    void setMenuWillOpen(std::function<void(const QString&)> handler) override;

    // The menu Qt draws: the tray's, unless the tray host draws an exported one; the edge tab's.
    StatusMenu& statusMenu() { return menu_; }
    QSystemTrayIcon* trayIcon() const { return tray_.get(); }

private:
    void giveTrayItsMenu();

    std::unique_ptr<QSystemTrayIcon> tray_;
    StatusMenu menu_;
    std::unique_ptr<StatusMenu> exported_;  // only for a tray host that draws exported menus
    std::vector<MenuRow> rows_;
    std::function<void(const QString&)> willOpen_;
    QString title_;
};

}  // namespace nb
