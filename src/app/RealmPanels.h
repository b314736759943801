#pragma once
// The realm's windows as the application controller sees them (RealmWindows): the Quest Ledger
// panel and the magic ball with its realm menu drawer. Each window keeps its own members, so
// the Ledger and the ball stay apart. Main thread only.

#include "app/ProcessStores.h"
#include "app/ShellServices.h"
#include "realm_screens/views/QuestLedgerPanel.h"

namespace nb {

class RealmPanels : public RealmWindows {
public:
    RealmPanels(ProcessStores& stores, const ProcessStores::Services& services);
    ~RealmPanels() override;

    bool anyVisible() const override;
    bool realmMenuVisible() const override;
    void setBallVisible(bool visible) override;
    void showQuestLedger() override;
    void dismissBall() override;
    void setFocusHandlers(std::function<void(int scene)> ledgerAndMenu, std::function<void(int scene)> gate) override;

private:
    // --- The Quest Ledger ---
    QuestPanelController ledger_;
};

}  // namespace nb
