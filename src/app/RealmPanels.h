#pragma once
// The realm's windows as the application controller sees them (RealmWindows): the magic ball
// with its realm menu drawer, and the Quest Ledger panel. Each keeps its own members; the
// controller's calls are answered by the one they concern.

#include "app/ShellServices.h"
#include "realm_screens/BallMenuModel.h"
#include "realm_screens/views/MagicBallWindows.h"

#include <functional>

namespace nb {

class MainQueue;
class PointerPosition;
class ZizadoruvBanner;

class RealmPanels : public RealmWindows {
public:
    struct Stores {
        BallMenuModel::Stores realm;  // the notes, quest, campaign and manna stores, hub and clock
        ZizadoruvBanner& banner;
        MainQueue& queue;
    };
    RealmPanels(Stores stores, PointerPosition& pointer);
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

    Stores s_;
    MagicBallWindows ball_;
};

}  // namespace nb
