// The status item on the tray: a left click that the tray host passes on opens the status menu, as a
// right click does through the host itself.
#include "app/windows/StatusMenu.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

namespace nb {
namespace {

TEST(TrayItem, ALeftClickOpensTheMenuAndOtherActivationsLeaveItToTheHost) {
    struct Case {
        const char* name;
        QSystemTrayIcon::ActivationReason reason;
        bool opens;
    };
    const Case cases[] = {
        {"left click", QSystemTrayIcon::Trigger, true},
        {"right click, which the host answers with the menu itself", QSystemTrayIcon::Context, false},
        {"middle click", QSystemTrayIcon::MiddleClick, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrayStatusItem item;
        item.create(statusTitle(0));
        item.setMenu({MenuRow{MenuRow::Kind::Action, menuId::quit, QStringLiteral("Quit Nimbrelune")}});
        ASSERT_FALSE(item.statusMenu().menu()->isVisible());
        emit item.trayIcon()->activated(c.reason);
        EXPECT_EQ(item.statusMenu().menu()->isVisible(), c.opens);
        item.closeMenu();
    }
}

}  // namespace
}  // namespace nb
