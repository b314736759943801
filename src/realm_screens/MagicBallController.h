#pragma once
// The magic ball: while a realm scene is the wallpaper, a small tab (the edge handle) sits against
// the left edge of the main screen's visible frame, and resting the pointer against that edge for
// 0.22 s, or clicking the tab, slides in the realm menu's drawer, 310 points wide. The drawer
// slides out again when the pointer goes more than 40 points to the right of it, when the menu
// shows a scene, or when the menu asks to close.
//
// The application controller arms and disarms the ball (setVisible). While armed, the pointer is
// polled at a low rate and each change of position counts as a move; nothing is polled while
// disarmed. The controller decides; the panels themselves are made by a BallPanels
// implementation (the views). Geometry is in screen points in the system's space (y up, origin
// at the bottom left of the primary screen). Main thread only.

#include "platform/MainQueue.h"

#include <QObject>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

namespace nb {

namespace magicBall {
inline constexpr double triggerWidth = 4;  // the edge band, from the visible frame's left edge
inline constexpr double drawerWidth = 310;
inline constexpr double leaveSlack = 40;   // how far right of the drawer the pointer may go
inline constexpr double dwellSeconds = 0.22;
inline constexpr double slideInSeconds = 0.16;
inline constexpr double slideOutSeconds = 0.13;
inline constexpr double slideOutOvershoot = 8;  // the drawer slides this far past its own width
inline constexpr double pollSeconds = 0.1;      // how often the pointer is read while armed
inline constexpr double handleWidth = 14;
inline constexpr double handleHeight = 108;
inline constexpr double drawerMaxHeight = 620;
inline constexpr double drawerMargin = 24;  // a low visible frame leaves this much free

// The tab's bottom-left corner: against the frame's left edge, centred vertically.
QPointF handleOrigin(const QRectF& visible);
// The drawer's frame before it slides in: entirely left of the visible frame, centred vertically,
// min(visible height − 24, 620) high.
QRectF drawerStartFrame(const QRectF& visible);
// The same frame slid in against the visible frame's left edge.
QRectF drawerOpenFrame(const QRectF& visible);
}  // namespace magicBall

// What the ball reads of the desktop.
class BallDesk {
public:
    virtual ~BallDesk() = default;
    // The main screen's visible frame (the screen less panels and docks); nothing without a screen.
    virtual std::optional<QRectF> visibleFrame() const = 0;
    virtual QPointF pointer() const = 0;
};

// The ball's two panels. Both float above ordinary windows without taking the focus from other
// programs; a drawer is made anew at every opening and hosts a fresh realm menu.
class BallPanels {
public:
    using Drawer = int;
    virtual ~BallPanels() = default;
    // Makes the tab with its bottom-left corner at the origin and shows it.
    virtual void makeHandle(QPointF origin) = 0;
    // Brings the tab back to the front where it was made.
    virtual void raiseHandle() = 0;
    virtual void orderOutHandle() = 0;
    // Removes the tab and releases it.
    virtual void dropHandle() = 0;
    // Makes a drawer at `from`, shows it and slides it to `to` over the seconds (easing out).
    virtual Drawer openDrawer(const QRectF& from, const QRectF& to, double seconds) = 0;
    // Where a drawer is now (also while it slides).
    virtual QRectF drawerFrame(Drawer drawer) const = 0;
    // Slides a drawer to `to` over the seconds (easing in).
    virtual void slideDrawer(Drawer drawer, const QRectF& to, double seconds) = 0;
    // Orders a drawer out and releases it.
    virtual void removeDrawer(Drawer drawer) = 0;
};

class MagicBallController : public QObject {
    Q_OBJECT
public:
    MagicBallController(MainQueue& queue, BallDesk& desk, BallPanels& panels, QObject* parent = nullptr);
    ~MagicBallController() override;

    // Arms the ball (tab shown, pointer watched) or disarms it (tab removed, nothing watched, drawer
    // closed). Called repeatedly with the same value; both directions are idempotent.
    void setVisible(bool visible);
    // Slides the drawer out if it is open.
    void closeMenu();
    // Shows a scene on the wallpaper: set once by the application's wiring.
    void setFocusScene(std::function<void(int scene)> focusScene) { focusScene_ = std::move(focusScene); }

    // The tab was clicked: the drawer opens at once.
    void handleClicked() { openDrawer(); }
    // The menu in the drawer shows a scene: the wallpaper changes first, then the drawer slides out.
    void menuFocusScene(int scene);

    bool armed() const { return armed_; }
    // The drawer is open and not closing.
    bool drawerOpen() const { return menu_.has_value(); }

private:
    void showHandle();
    void startWatching();
    void stopWatching();
    void poll();
    void pointerMoved(QPointF p);
    void dwellEnded();
    void openDrawer();
    void cancelDwell() { dwell_.reset(); }

    MainQueue& queue_;
    BallDesk& desk_;
    BallPanels& panels_;
    std::function<void(int)> focusScene_ = [](int) {};

    bool armed_ = false;
    bool handle_ = false;                  // the tab exists (made once per arming)
    std::optional<BallPanels::Drawer> menu_;  // the open drawer; cleared as soon as closing begins
    std::unique_ptr<QObject> watching_;    // the pointer poll; dropping it stops the poll
    std::unique_ptr<QObject> dwell_;       // the pending dwell; dropping it cancels it
    QPointF lastPointer_;
};

}  // namespace nb
