/*
 * Puts the Quest Ledger behind the RealmWindows interface: showing it, its visibility and its
 * focus handler go to the ledger's controller, while the calls for the ball and the menu do
 * nothing.
 */
#include "app/RealmPanels.h"

namespace nb {
namespace {

QuestLedgerServices ledgerServices(ProcessStores& stores, const ProcessStores::Services& services) {
    // The closure below keeps a reference to the stores' own banner, so the stores must outlive
    // the ledger.
    ZizadoruvBanner& banner = stores.banner;
    return QuestLedgerServices{stores.notes, stores.quests, services.hub, services.clock, services.dates,
                               [&banner](const QString& line) { banner.show(line); }, {}};
}

}  // namespace

RealmPanels::RealmPanels(ProcessStores& stores, const ProcessStores::Services& services)
    : ledger_(ledgerServices(stores, services)) {}

RealmPanels::~RealmPanels() = default;

bool RealmPanels::anyVisible() const { return ledger_.visible(); }

// The magic ball and its drawer are not part of this program yet.
bool RealmPanels::realmMenuVisible() const { return false; }
void RealmPanels::setBallVisible(bool) {}
void RealmPanels::dismissBall() {}

void RealmPanels::showQuestLedger() { ledger_.show(); }

// The second handler, the gate's, is dropped.
void RealmPanels::setFocusHandlers(std::function<void(int scene)> ledgerAndMenu, std::function<void(int scene)>) {
    ledger_.setFocusMap(std::move(ledgerAndMenu));
}

}  // namespace nb
