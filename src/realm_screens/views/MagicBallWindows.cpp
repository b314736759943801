/*
 * Carries out the ball controller's orders with real windows and answers its questions about the
 * desktop. The controller works in a y-up space measured from the primary screen's bottom edge, so
 * rectangles and points are flipped on their way to and from Qt. The handle is a single panel,
 * while drawers live in a map under numeric ids. User actions go the other way: a click on the
 * handle and the hosted menu's callbacks call the controller, which decides what happens next.
 */
#include "realm_screens/views/MagicBallWindows.h"

#include "platform/PointerPosition.h"
#include "platform/X11Desktop.h"
#include "realm_screens/views/EdgeHandle.h"

#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>

namespace nb {

namespace {

// The primary screen's bottom edge in Qt's space: the system's y-up space starts there.
std::optional<int> primaryBottom() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return screen->geometry().y() + screen->geometry().height();
}

// A y-up rectangle's top edge is y + height, and Qt wants the distance down to it. With the bottom
// at 1080, y = 100 and height 200 give a Qt top of 1080 - 300 = 780.
QRect qtRect(const QRectF& yUp, int bottom) {
    return QRectF(yUp.x(), bottom - (yUp.y() + yUp.height()), yUp.width(), yUp.height()).toRect();
}

// The inverse of qtRect(), apart from the rounding to whole pixels there: a Qt top of 780 with
// height 200 and bottom 1080 gives y = 100 again.
QRectF yUpRect(const QRect& qt, int bottom) { return {double(qt.x()), double(bottom - (qt.y() + qt.height())), double(qt.width()), double(qt.height())}; }

// A panel above ordinary windows on every desktop that takes no focus from other programs.
std::unique_ptr<QWidget> floatingPanel(const QString& name) {
    auto panel = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                                        Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    panel->setObjectName(name);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    panel->winId();  // the native window, so its hints are set before it is first shown
    x11::makeEdgePanel(panel->windowHandle());
    return panel;
}

}  // namespace

MagicBallWindows::MagicBallWindows(MainQueue& queue, PointerPosition& pointer, MenuFactory menu, QObject* parent)
    : QObject(parent), pointer_(pointer), menu_(std::move(menu)), controller_(queue, *this, *this, this) {}

MagicBallWindows::~MagicBallWindows() = default;

std::optional<QRectF> MagicBallWindows::visibleFrame() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const std::optional<int> bottom = primaryBottom();
    if (!screen || !bottom) return std::nullopt;
    // The available area leaves out space reserved by desktop panels, but it is flipped about the
    // full screen's bottom, so a reserved strip at the bottom shows as a y above zero.
    return yUpRect(screen->availableGeometry(), *bottom);
}

QPointF MagicBallWindows::pointer() const {
    const QPoint p = pointer_.position();
    return {double(p.x()), double(primaryBottom().value_or(0) - p.y())};
}

// Without a primary screen no handle is made. Otherwise the new panel replaces any earlier one,
// whose window is destroyed by the assignment.
void MagicBallWindows::makeHandle(QPointF origin) {
    const std::optional<int> bottom = primaryBottom();
    if (!bottom) return;
    handle_ = floatingPanel(QStringLiteral("edgeHandlePanel"));
    auto* layout = new QVBoxLayout(handle_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tab = new EdgeHandle(handle_.get());
    layout->addWidget(tab);
    connect(tab, &QAbstractButton::clicked, this, [this] { controller_.handleClicked(); });
    handle_->setGeometry(qtRect({origin, QSizeF(magicBall::handleWidth, magicBall::handleHeight)}, *bottom));
    handle_->show();
}

void MagicBallWindows::raiseHandle() {
    if (!handle_) return;
    // The panel may have been hidden by orderOutHandle(), so it is shown before it is raised.
    handle_->show();
    handle_->raise();
}

void MagicBallWindows::orderOutHandle() {
    if (handle_) handle_->hide();
}

// Destroys the panel and its tab, unlike orderOutHandle(), which keeps them for a later
// raiseHandle().
void MagicBallWindows::dropHandle() { handle_.reset(); }

BallPanels::Drawer MagicBallWindows::openDrawer(const QRectF& from, const QRectF& to, double seconds) {
    // Ids count up and are not reused, so one kept after its drawer was removed does not find a
    // newer drawer.
    const Drawer id = nextDrawer_++;
    std::unique_ptr<QWidget> panel = floatingPanel(QStringLiteral("realmMenuDrawer"));
    auto* layout = new QVBoxLayout(panel.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The menu's callbacks go through this guarded pointer and do nothing once this object is
    // gone.
    QPointer<MagicBallWindows> self(this);
    std::unique_ptr<QWidget> menu = menu_(MenuHost{[self](int scene) {
                                                       if (self) self->controller_.menuFocusScene(scene);
                                                   },
                                                   [self] {
                                                       if (self) self->controller_.closeMenu();
                                                   }});
    // The layout gives the menu the panel as its parent, so the panel owns it from here on.
    layout->addWidget(menu.release());
    panel->setGeometry(qtRect(from, primaryBottom().value_or(0)));
    panel->show();
    slide(panel.get(), to, seconds, true);
    drawers_[id] = std::move(panel);
    return id;
}

// Gives the panel's geometry at this moment, which during a slide lies between the two ends; an
// unknown id gives an empty rectangle.
QRectF MagicBallWindows::drawerFrame(Drawer drawer) const {
    auto it = drawers_.find(drawer);
    if (it == drawers_.end()) return {};
    return yUpRect(it->second->geometry(), primaryBottom().value_or(0));
}

void MagicBallWindows::slideDrawer(Drawer drawer, const QRectF& to, double seconds) {
    auto it = drawers_.find(drawer);
    if (it != drawers_.end()) slide(it->second.get(), to, seconds, false);
}

// Destroys the panel with its menu and any slide still running, as both are its children. An
// unknown id is ignored.
void MagicBallWindows::removeDrawer(Drawer drawer) { drawers_.erase(drawer); }

void MagicBallWindows::slide(QWidget* panel, const QRectF& to, double seconds, bool easeOut) {
    // No start value is set, so the slide begins at the panel's present geometry, even when that
    // is partway through another slide.
    auto* animation = new QPropertyAnimation(panel, "geometry", panel);
    animation->setDuration(int(seconds * 1000));
    animation->setEndValue(qtRect(to, primaryBottom().value_or(0)));
    // The opening slide slows down as it arrives; the other one starts slowly and speeds up as it
    // leaves.
    animation->setEasingCurve(easeOut ? QEasingCurve::OutQuad : QEasingCurve::InQuad);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace nb
