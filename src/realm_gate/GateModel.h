#pragma once
// The gate's one route model (a stand-in of the gate window's own, with the same interface).

#include <QObject>

#include <optional>

namespace nb {

class CampaignStore;

enum class GateRoute { intro, continueRun, bindExisting, newQuest, campaign, oracle, summary, settings, guide };

class GateModel : public QObject {
    Q_OBJECT
public:
    explicit GateModel(const CampaignStore&, QObject* parent = nullptr) : QObject(parent) {}

    GateRoute route() const { return route_; }
    void setRoute(GateRoute route) {
        route_ = route;
        emit routeChanged();
    }
    bool guideShouldOffer() const { return guideShouldOffer_; }
    void setGuideShouldOffer(bool offer) { guideShouldOffer_ = offer; }
    std::optional<int> pendingStage() const { return pendingStage_; }
    void setPendingStage(std::optional<int> stage) { pendingStage_ = stage; }

signals:
    void routeChanged();

private:
    GateRoute route_ = GateRoute::intro;
    bool guideShouldOffer_ = false;
    std::optional<int> pendingStage_;
};

}  // namespace nb
