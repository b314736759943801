#include "realm_screens/MagicBallController.h"

#include <algorithm>

namespace nb {

namespace magicBall {

QPointF handleOrigin(const QRectF& visible) {
    return {visible.left(), visible.center().y() - handleHeight / 2};
}

QRectF drawerStartFrame(const QRectF& visible) {
    const double h = std::min(visible.height() - drawerMargin, drawerMaxHeight);
    return {visible.left() - drawerWidth, visible.center().y() - h / 2, drawerWidth, h};
}

QRectF drawerOpenFrame(const QRectF& visible) {
    return drawerStartFrame(visible).translated(drawerWidth, 0);
}

}  // namespace magicBall

using namespace magicBall;

MagicBallController::MagicBallController(MainQueue& queue, BallDesk& desk, BallPanels& panels, QObject* parent)
    : QObject(parent), queue_(queue), desk_(desk), panels_(panels) {}

MagicBallController::~MagicBallController() = default;

void MagicBallController::setVisible(bool visible) {
    armed_ = visible;
    if (visible) {
        showHandle();
        startWatching();
        return;
    }
    stopWatching();
    if (handle_) panels_.dropHandle();
    handle_ = false;
    closeMenu();
}

void MagicBallController::showHandle() {
    // The tab keeps the place it was made at (also above an open drawer's left edge).
    if (handle_) return panels_.raiseHandle();
    const std::optional<QRectF> visible = desk_.visibleFrame();
    if (!visible) return;
    panels_.makeHandle(handleOrigin(*visible));
    handle_ = true;
}

void MagicBallController::startWatching() {
    if (watching_) return;
    watching_ = std::make_unique<QObject>();
    // Only later changes of position count as moves, as a resting pointer sends no events.
    lastPointer_ = desk_.pointer();
    queue_.after(pollSeconds, watching_.get(), [this] { poll(); });
}

void MagicBallController::stopWatching() {
    watching_.reset();
    cancelDwell();
}

void MagicBallController::poll() {
    const QPointF p = desk_.pointer();
    if (p != lastPointer_) {
        lastPointer_ = p;
        pointerMoved(p);
    }
    if (watching_) queue_.after(pollSeconds, watching_.get(), [this] { poll(); });
}

void MagicBallController::pointerMoved(QPointF p) {
    if (!armed_) return;
    const std::optional<QRectF> visible = desk_.visibleFrame();
    if (!visible) return;
    // The frame grown by one point, its minimum edges inclusive and maximum edges exclusive; a move
    // outside it neither starts nor cancels a dwell.
    const QRectF f = visible->adjusted(-1, -1, 1, 1);
    if (p.x() < f.left() || p.x() >= f.right() || p.y() < f.top() || p.y() >= f.bottom()) return;
    if (menu_) {
        if (panels_.drawerFrame(*menu_).right() + leaveSlack < p.x()) closeMenu();
        return;
    }
    if (p.x() <= visible->left() + triggerWidth) {
        if (dwell_) return;  // further moves inside the band do not restart it
        dwell_ = std::make_unique<QObject>();
        queue_.after(dwellSeconds, dwell_.get(), [this] { dwellEnded(); });
    } else {
        cancelDwell();
    }
}

void MagicBallController::dwellEnded() {
    // Dropped on the next turn: this call runs from inside the context's own delivery.
    dwell_.release()->deleteLater();
    if (!armed_) return;
    const double x = desk_.pointer().x();
    const std::optional<QRectF> visible = desk_.visibleFrame();
    if (x <= (visible ? visible->left() : 0) + triggerWidth) openDrawer();
}

void MagicBallController::openDrawer() {
    if (menu_) return;
    const std::optional<QRectF> visible = desk_.visibleFrame();
    if (!visible) return;
    menu_ = panels_.openDrawer(drawerStartFrame(*visible), drawerOpenFrame(*visible), slideInSeconds);
    if (handle_) panels_.orderOutHandle();
}

void MagicBallController::closeMenu() {
    if (!menu_) return;
    const BallPanels::Drawer drawer = *menu_;
    menu_.reset();  // closed from now on: an opening during the slide makes a fresh drawer
    panels_.slideDrawer(drawer, panels_.drawerFrame(drawer).translated(-(drawerWidth + slideOutOvershoot), 0),
                        slideOutSeconds);
    queue_.after(slideOutSeconds, this, [this, drawer] {
        panels_.removeDrawer(drawer);
        if (armed_) showHandle();
    });
}

void MagicBallController::menuFocusScene(int scene) {
    focusScene_(scene);
    closeMenu();
}

}  // namespace nb
