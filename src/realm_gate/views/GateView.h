#pragma once
// The gate's frame: a header (the emblem, "THE WIZARD REALM", Back and the settings button) over the
// screen of the current route, on dark parchment in a scrolling column. The route switch builds one
// screen per route from a table of factories; a route without one shows an empty page.
//
// A screen is built, with its route's starting values, each time its route becomes current after
// another route; showing the gate again on the same route keeps the screen and tells it it was shown.
// Either way the column starts at its top, with the header in view.

#include "realm_gate/GateFrameModel.h"
#include "realm_gate/GateStart.h"

#include <QWidget>

#include <functional>
#include <map>

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace nb {

// What a gate screen is built with besides its starting values.
struct GateScreenContext {
    GateModel& model;  // a screen moves on by its route; Back and the guide's end by goToDefault()
    std::function<void(int scene)> focusScene;  // shows a realm scene on the wallpaper
    std::function<void()> close;                // hides the gate
};

// A built screen: its widget (the frame owns it from then on) and what it does each time the gate
// is shown on its route, with the route's starting values as they are then (may be empty).
struct GateScreen {
    QWidget* widget = nullptr;
    std::function<void(const GateStart& start)> shown;
};

using GateScreenFactory = std::function<GateScreen(const GateScreenContext& context, const GateStart& start)>;
using GateScreens = std::map<GateRoute, GateScreenFactory>;

class GateView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize minimumFrame{540, 520};

    GateView(GateModel& model, GateStartSources starts, GateScreens screens, GateScreenContext hooks,
             QWidget* parent = nullptr);

    GateFrameModel& frame() { return frame_; }
    // The screen on show.
    QWidget* screen() const { return screen_; }
    QAbstractButton* backButton() const { return back_; }
    QAbstractButton* settingsButton() const { return settings_; }
    QScrollArea* scrollArea() const { return scroll_; }

private:
    QWidget* makeHeader();
    void buildScreen();
    void screenShown();
    void scrollToTop();

    GateModel& model_;
    GateStartSources starts_;
    GateScreens screens_;
    GateScreenContext context_;
    GateFrameModel frame_;
    QVBoxLayout* column_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QAbstractButton* back_ = nullptr;
    QAbstractButton* settings_ = nullptr;
    QWidget* screen_ = nullptr;
    std::function<void(const GateStart&)> shown_;
};

}  // namespace nb
