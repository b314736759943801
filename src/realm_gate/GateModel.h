#pragma once
// The gate's one route model: which screen the Wizard Gate shows, and the two values the next screen
// is built with. Screens move on only by setting the route; there is no navigation stack, so Back and
// the end of the guide go to the default screen.

#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace nb {

class CampaignStore;

// The gate's screens, in this order.
enum class GateRoute { intro, continueRun, bindExisting, newQuest, campaign, oracle, summary, settings, guide };

inline constexpr std::array<GateRoute, 9> allGateRoutes{
    GateRoute::intro,   GateRoute::continueRun, GateRoute::bindExisting, GateRoute::newQuest, GateRoute::campaign,
    GateRoute::oracle,  GateRoute::summary,     GateRoute::settings,     GateRoute::guide,
};

// The route's case name ("continueRun"), as the screen-shot states name the routes.
QString gateRouteName(GateRoute route);

// The screen the gate's open notice asks for by its page: exactly "summary", "settings" or
// "guide"; any other page, or none (empty), asks for the default screen (nothing).
std::optional<GateRoute> requestedGateRoute(const QString& name);

// The header of the gate's frame: Back everywhere but the intro, the campaign status and the guide;
// the settings button everywhere but the settings.
bool gateShowsBack(GateRoute route);
bool gateShowsSettingsButton(GateRoute route);

class GateModel : public QObject {
    Q_OBJECT
public:
    explicit GateModel(const CampaignStore& campaigns, QObject* parent = nullptr);

    GateRoute route() const { return route_; }
    // Moves to the route; routeChanged() only when it differs.
    void setRoute(GateRoute route);
    // The gate is shown on the route: moves there, or, when it is current already, tells its screen
    // that it is shown again (shownAgain()).
    void present(GateRoute route);

    // The campaign status while the campaign store holds a campaign (finished or not), else the intro.
    GateRoute defaultRoute() const;
    // Back and the end of the guide.
    void goToDefault() { setRoute(defaultRoute()); }

    // The guide screen begins with the Zizadoruv's offer rather than with the interview. Written just
    // before the route is set; read when the guide screen is shown.
    bool guideShouldOffer() const { return guideShouldOffer_; }
    void setGuideShouldOffer(bool offer) { guideShouldOffer_ = offer; }
    // The campaign stage the quest builder is opened for; nothing for a free quest.
    std::optional<int> pendingStage() const { return pendingStage_; }
    void setPendingStage(std::optional<int> stage) { pendingStage_ = stage; }

signals:
    void routeChanged();
    void shownAgain();

private:
    const CampaignStore& campaigns_;
    GateRoute route_ = GateRoute::intro;
    bool guideShouldOffer_ = false;
    std::optional<int> pendingStage_;
};

}  // namespace nb
