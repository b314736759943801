/*
 * Joins the ledger, the ball's menu and the gate behind one interface by forwarding each call to
 * the window concerned. The stores, the banner and the gate are borrowed, so they must outlive
 * these panels. Spoken lines from both the ledger and the realm menu end in the same banner, while
 * focus requests leave through the handlers given to setFocusHandlers.
 */
#include "app/assembly/RealmPanels.h"

#include "app/controller/EdgeTabModel.h"
#include "realm/views/ZizadoruvBanner.h"
#include "realm_gate/views/WizardGateController.h"
#include "realm_screens/views/BallMenuView.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace nb {
namespace {

// The Quest Ledger opens beside the edge tab's widened column, not under it: the primary screen's
// usable area less that column while the tab is on.
QuestPanelController::ScreenArea clearOfEdgeTab(Defaults& defaults) {
    return [&defaults]() -> std::optional<QRect> {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return std::nullopt;
        QRect area = screen->availableGeometry();
        // QRect::right() is the last column inside, so the subtraction frees exactly the tab's
        // width: on a screen ending at 1919, a width of 100 would give 1819 and leave 1820 to
        // 1919. min keeps a tighter edge if the desktop already reserves more.
        if (edgeTab::enabled(defaults))
            area.setRight(std::min(area.right(), screen->geometry().right() - edgeTab::wideWidth));
        return area;
    };
}

QuestLedgerServices ledgerServices(ProcessStores& stores, ZizadoruvBanner& banner,
                                   const ProcessStores::Services& services) {
    return QuestLedgerServices{stores.notes, stores.quests, services.hub, services.clock, services.dates,
                               [&banner](const QString& line) { banner.show(line); }, {}};
}

}  // namespace

// The ball's menu factory captures this and reads displayedScene_, which is initialised last, so
// it must not run before construction ends.
RealmPanels::RealmPanels(ProcessStores& stores, ZizadoruvBanner& banner, const ProcessStores::Services& services,
                         PointerPosition& pointer, WizardGateController& gate, std::function<int()> displayedScene)
    : menuStores_{stores.notes, stores.quests, stores.campaigns, stores.manna, services.hub, services.clock},
      banner_(banner),
      ball_(services.queue, pointer, [this](MagicBallWindows::MenuHost host) { return makeRealmMenu(host); }),
      ledger_(ledgerServices(stores, banner, services), clearOfEdgeTab(services.defaults)),
      gate_(gate),
      displayedScene_(std::move(displayedScene)) {}

RealmPanels::~RealmPanels() = default;

// The ball on its own does not count as visible; only its open menu drawer does.
bool RealmPanels::anyVisible() const { return ledger_.visible() || realmMenuVisible() || gate_.visible(); }

void RealmPanels::setFocusHandlers(std::function<void(int)> ledgerAndMenu, std::function<void(int)> gate) {
    // The ball takes a copy first and the ledger then takes the original; in the reverse order the
    // ball could receive an emptied function.
    ball_.controller().setFocusScene(ledgerAndMenu);
    ledger_.setFocusMap(std::move(ledgerAndMenu));
    gate_.setFocusScene(std::move(gate));
}

// ---- The magic ball and its realm menu ---------------------------------------------------------------

bool RealmPanels::realmMenuVisible() const { return ball_.controller().drawerOpen(); }

void RealmPanels::setBallVisible(bool visible) { ball_.controller().setVisible(visible); }

void RealmPanels::dismissBall() { ball_.controller().setVisible(false); }

std::unique_ptr<QWidget> RealmPanels::makeRealmMenu(MagicBallWindows::MenuHost host) const {
    ZizadoruvBanner& banner = banner_;
    return std::make_unique<BallMenuView>(
        menuStores_, BallMenuView::Host{host.focusScene, host.close, [&banner](const QString& line) { banner.show(line); },
                                        displayedScene_});
}

// ---- The Quest Ledger -------------------------------------------------------------------------------

void RealmPanels::showQuestLedger() { ledger_.show(); }

}  // namespace nb
