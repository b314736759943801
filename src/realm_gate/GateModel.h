#pragma once
// The gate's one route model: which screen shows, and the two values read when the next screen is built.

#include <QObject>

#include <optional>

namespace nb {

enum class GateRoute { intro, continueRun, bindExisting, newQuest, campaign, oracle, summary, settings, guide };

class GateModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    GateRoute route() const { return route_; }
    void setRoute(GateRoute route) {
        route_ = route;
        emit routeChanged();
    }

    // Written just before the route is set, read when the next screen is built.
    bool guideShouldOffer = false;
    std::optional<int> pendingStage;

signals:
    void routeChanged();

private:
    GateRoute route_ = GateRoute::intro;
};

}  // namespace nb
