#include "app/RealmPanels.h"

#include "realm/views/ZizadoruvBanner.h"
#include "realm_screens/views/BallMenuView.h"

namespace nb {

RealmPanels::RealmPanels(Stores stores, PointerPosition& pointer)
    : s_(stores), ball_(stores.queue, pointer, [this](MagicBallWindows::MenuHost host) { return makeRealmMenu(host); }) {}

RealmPanels::~RealmPanels() = default;

bool RealmPanels::anyVisible() const { return realmMenuVisible(); }

void RealmPanels::setFocusHandlers(std::function<void(int)> ledgerAndMenu, std::function<void(int)>) {
    ball_.controller().setFocusScene(ledgerAndMenu);
}

// ---- The magic ball and its realm menu ---------------------------------------------------------------

bool RealmPanels::realmMenuVisible() const { return ball_.controller().drawerOpen(); }

void RealmPanels::setBallVisible(bool visible) { ball_.controller().setVisible(visible); }

void RealmPanels::dismissBall() { ball_.controller().setVisible(false); }

std::unique_ptr<QWidget> RealmPanels::makeRealmMenu(MagicBallWindows::MenuHost host) const {
    ZizadoruvBanner& banner = s_.banner;
    return std::make_unique<BallMenuView>(
        s_.realm, BallMenuView::Host{host.focusScene, host.close, [&banner](const QString& line) { banner.show(line); }});
}

// ---- The Quest Ledger -------------------------------------------------------------------------------

void RealmPanels::showQuestLedger() {}

}  // namespace nb
