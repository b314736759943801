#pragma once
// The realm's windows as the application controller sees them (RealmWindows): the Quest Ledger
// panel, the magic ball with its realm menu drawer, and the Wizard Gate. Each window keeps its own
// members; the controller's calls are answered by the one they concern. Main thread only.

#include "app/assembly/ProcessStores.h"
#include "app/controller/ShellServices.h"
#include "realm_screens/BallMenuModel.h"
#include "realm_screens/views/MagicBallWindows.h"
#include "realm_screens/views/QuestLedgerPanel.h"

#include <functional>
#include <memory>

namespace nb {

class PointerPosition;
class WizardGateController;
class ZizadoruvBanner;

class RealmPanels : public RealmWindows {
public:
    // `displayedScene` is the wallpaper's scene: the realm menu names the quest drawn there.
    RealmPanels(ProcessStores& stores, ZizadoruvBanner& banner, const ProcessStores::Services& services,
                PointerPosition& pointer, WizardGateController& gate, std::function<int()> displayedScene);
    ~RealmPanels() override;

    bool anyVisible() const override;
    void setFocusHandlers(std::function<void(int scene)> ledgerAndMenu, std::function<void(int scene)> gate) override;

    // --- The magic ball and its realm menu ---
    bool realmMenuVisible() const override;
    void setBallVisible(bool visible) override;
    void dismissBall() override;
    MagicBallWindows& ball() { return ball_; }

    // --- The Quest Ledger ---
    void showQuestLedger() override;

private:
    std::unique_ptr<QWidget> makeRealmMenu(MagicBallWindows::MenuHost host) const;

    BallMenuModel::Stores menuStores_;
    ZizadoruvBanner& banner_;
    MagicBallWindows ball_;
    QuestPanelController ledger_;
    WizardGateController& gate_;
    std::function<int()> displayedScene_;
};

}  // namespace nb
