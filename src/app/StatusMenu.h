#pragma once
// The status menu as a Qt menu built from menu rows, and the tray item that shows it.
//
// Tray hosts on Linux show the menu as an exported (D-Bus) menu, which has no room for custom
// row views, so each scene or pack row becomes a plain checkable action and its box a checkable
// action in a "Leave Out" submenu beside the rows (for the pack rows of the Scene section,
// whose box hides the pack, a "Hide Pack" submenu). Every action of the model stays reachable.

#include "app/ShellServices.h"
#include "app/StatusMenuModel.h"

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
    explicit StatusMenu(QObject* parent = nullptr);
    ~StatusMenu() override;

    // Replaces the menu with a new one built from the rows.
    void build(std::vector<MenuRow> rows);
    // Titles, check marks and enabled states by row id (also of the Leave Out actions).
    void update(const std::vector<MenuRow>& rows);
    QMenu* menu() const { return menu_.get(); }
    // The action of a row ("leaveOut:<id>" and "hide:<id>" for the box of a row); null if absent.
    QAction* action(const QString& id) const;
    void setWillOpen(std::function<void(const QString&)> handler) { willOpen_ = std::move(handler); }

signals:
    // A new QMenu replaced the old one.
    void rebuilt();

private:
    void fill(QMenu* menu, const std::vector<MenuRow>& rows);
    void addBoxMenu(QMenu* menu, const std::vector<const MenuRow*>& group);
    void updateRows(const std::vector<MenuRow>& rows);

    std::unique_ptr<QMenu> menu_;
    std::map<QString, QPointer<QAction>> actions_;
    std::function<void(const QString&)> willOpen_;
};

// A painted icon for the tray from the item's title (emoji drawn into a transparent square).
QIcon iconForTitle(const QString& title);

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
    bool hasMenu() const override { return menu_.menu() != nullptr; }
    void closeMenu() override;
    void setMenuWillOpen(std::function<void(const QString&)> handler) override;

    StatusMenu& statusMenu() { return menu_; }
    QSystemTrayIcon* trayIcon() const { return tray_.get(); }

private:
    std::unique_ptr<QSystemTrayIcon> tray_;
    StatusMenu menu_;
    QString title_;
};

}  // namespace nb
