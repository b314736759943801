#pragma once
// The Wizard Gate: the controller that owns the gate's window and its route model, answers the
// gate's open notification and shows the window on the route asked for.
//
// The window, "The Wizard Realm", is a floating tool window that stays above ordinary windows, on
// every desktop; it is made on the first showing and kept for the whole run, so its size and place
// after the first showing are the user's. Showing it again never rebuilds it. A click into it acts at
// once, also while another program is active.

#include "platform/Notifications.h"
#include "realm_gate/GateModel.h"
#include "realm_gate/GateStart.h"
#include "realm_gate/views/GateView.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace nb {

class WizardGateController : public QObject {
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("The Wizard Realm");
    static constexpr QSize contentSize{640, 660};

    struct Services {
        NotificationHub& hub;
        GateStartSources starts;
    };

    // Registers for the gate's open notification; the window waits for the first show().
    WizardGateController(Services services, GateScreens screens, QObject* parent = nullptr);
    ~WizardGateController() override;

    GateModel& gateModel() { return model_; }
    // What a screen calls to show a realm scene on the wallpaper; read at each call, so a hook set
    // after the window was made still takes effect. Does nothing until set.
    void setFocusScene(std::function<void(int scene)> hook) { focusScene_ = std::move(hook); }

    // Sets the route (the default screen without one) and brings the window to the front, making it
    // on first use, centred on the primary screen's usable area.
    void show(std::optional<GateRoute> route = std::nullopt);
    // Hides the window (the route stays).
    void close();
    // The window exists and is on screen.
    bool visible() const;
    // The window, null before the first showing.
    QWidget* window() const { return window_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openRequested(const QString& page);
    void makeWindow();
    void present();

    Services services_;
    GateScreens screens_;
    GateModel model_;
    std::function<void(int)> focusScene_;
    std::unique_ptr<QWidget> window_;
};

}  // namespace nb
