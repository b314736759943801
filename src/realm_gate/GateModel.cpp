/*
 * Keeps the gate's current route and announces changes to it, with the rules for names and header
 * buttons beside it. The screens' doors end in setRoute(), while present() also covers a gate that
 * is shown again on the same route.
 */
#include "realm_gate/GateModel.h"

#include "realm/CampaignStore.h"

namespace nb {

QString gateRouteName(GateRoute route) {
    switch (route) {
    case GateRoute::intro: return QStringLiteral("intro");
    case GateRoute::continueRun: return QStringLiteral("continueRun");
    case GateRoute::bindExisting: return QStringLiteral("bindExisting");
    case GateRoute::newQuest: return QStringLiteral("newQuest");
    case GateRoute::campaign: return QStringLiteral("campaign");
    case GateRoute::oracle: return QStringLiteral("oracle");
    case GateRoute::summary: return QStringLiteral("summary");
    case GateRoute::settings: return QStringLiteral("settings");
    case GateRoute::guide: return QStringLiteral("guide");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<GateRoute> requestedGateRoute(const QString& name) {
    if (name == QLatin1String("summary")) return GateRoute::summary;
    if (name == QLatin1String("settings")) return GateRoute::settings;
    if (name == QLatin1String("guide")) return GateRoute::guide;
    return std::nullopt;
}

bool gateShowsBack(GateRoute route) {
    return route != GateRoute::intro && route != GateRoute::continueRun && route != GateRoute::guide;
}

bool gateShowsSettingsButton(GateRoute route) { return route != GateRoute::settings; }

GateModel::GateModel(const CampaignStore& campaigns, QObject* parent) : QObject(parent), campaigns_(campaigns) {}

void GateModel::setRoute(GateRoute route) {
    // Setting the current route again emits nothing, so listeners do not rebuild a screen that is
    // already up.
    if (route == route_) return;
    route_ = route;
    emit routeChanged();
}

void GateModel::present(GateRoute route) {
    // setRoute() would stay silent here, hence the separate signal.
    if (route == route_) emit shownAgain();
    else setRoute(route);
}

GateRoute GateModel::defaultRoute() const {
    // Looks only at whether a campaign exists; a finished one leads to its status too.
    return campaigns_.current() ? GateRoute::continueRun : GateRoute::intro;
}

}  // namespace nb
