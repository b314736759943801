/*
 * Draws dots over the desktop icons of one screen and turns a mouse drag between two of them into
 * a link for a handler. Mouse positions are converted to y-up screen points and passed to the
 * editor, which holds the nodes and the drag state; drawing() reads that state back as one path in
 * widget coordinates. The same path serves painting and, while the window is not see-through, the
 * window's shape, so a change to nodes, drag, geometry or compositing ends in changed().
 */
#include "scenes/views/LightNetworkEditOverlayView.h"

#include "platform/X11Desktop.h"
#include "platform/X11InputCover.h"
#include "ui/HintPill.h"
#include "ui/ScreenSpace.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRegion>
#include <QWindow>

namespace nb {
namespace {

QPainterPath stroked(const QPainterPath& path, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    return stroker.createStroke(path);
}

QPainterPath circle(QPointF centre, double diameter) {
    QPainterPath path;
    path.addEllipse(centre, diameter / 2, diameter / 2);
    return path;
}

}  // namespace

// seeThrough_ copies translucent_, which works because the header declares translucent_ first:
// members are initialised in declaration order.
LightNetworkEditOverlayView::LightNetworkEditOverlayView(LinkHandler onLink, LeaveHandler onLeave, QWidget* parent)
    : QWidget(parent),
      onLink_(std::move(onLink)),
      onLeave_(std::move(onLeave)),
      translucent_(x11::compositorRunning()), seeThrough_(translucent_) {
    setFocusPolicy(Qt::StrongFocus);
    if (translucent_) setAttribute(Qt::WA_TranslucentBackground);
}

LightNetworkEditOverlayView::~LightNetworkEditOverlayView() = default;

void LightNetworkEditOverlayView::coverWholeWindow() {
    cover_ = std::make_unique<x11::InputCover>(windowHandle(), [this](bool compositing) {
        // The alpha channel is settled at construction, so a window made without a compositing
        // manager stays cut to its drawing even if one starts later.
        seeThrough_ = translucent_ && compositing;
        // changed() leaves the shape alone while see-through, so an earlier cut has to be undone
        // here.
        if (seeThrough_) x11::shapeWindow(windowHandle(), rect());  // whole again
        changed();
    });
}

void LightNetworkEditOverlayView::setScreenGeometry(const QRect& screen) {
    screen_ = screen;
    changed();
}

ui::ScreenSpace LightNetworkEditOverlayView::screenSpace() const { return ui::ScreenSpace::of(*this, screen_); }

QPointF LightNetworkEditOverlayView::yUp(QPointF widgetPoint) const { return screenSpace().yUp(widgetPoint); }

QPointF LightNetworkEditOverlayView::widgetPoint(QPointF yUpPoint) const {
    return screenSpace().widgetPoint(yUpPoint);
}

void LightNetworkEditOverlayView::setNodes(std::vector<DesktopIcon> icons) {
    editor_.setNodes(std::move(icons));
    changed();
}

QPainterPath LightNetworkEditOverlayView::drawing() const {
    QPainterPath path;
    // The line crosses the dots it joins, and the default odd-even rule would turn those overlaps
    // into holes.
    path.setFillRule(Qt::WindingFill);
    for (const DesktopIcon& node : editor_.nodes()) path.addPath(circle(widgetPoint(node.point), dotDiameter));
    if (!editor_.dragging()) return path;
    const QPointF start = widgetPoint(editor_.dragStart()->point);
    const std::optional<DesktopIcon>& snap = editor_.snapTarget();
    QPainterPath line(start);
    line.lineTo(snap ? widgetPoint(snap->point) : widgetPoint(*editor_.dragCurrent()));
    path.addPath(stroked(line, snap ? 3 : 2));
    // A ring of diameter 18 stroked 2 wide covers radii 8 to 10, which leaves a gap around the dot
    // of radius 5.
    path.addPath(stroked(circle(start, ringDiameter), 2));
    if (snap) path.addPath(stroked(circle(widgetPoint(snap->point), ringDiameter), 2));
    return path;
}

QRectF LightNetworkEditOverlayView::hintRect() const { return ui::hintPill::rect(hint, rect()); }

void LightNetworkEditOverlayView::changed() {
    update();
    // A see-through window needs no cutting, and before the native window exists there is nothing
    // to shape.
    if (seeThrough_ || !windowHandle()) return;
    x11::shapeWindow(windowHandle(), x11::regionOf(drawing()) + x11::regionOf(ui::hintPill::outline(hintRect())));
}

void LightNetworkEditOverlayView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Source mode overwrites the old pixels with transparent ones; blending transparent over them
    // would leave them as they were.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(event->rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
    ui::hintPill::paint(p, hintRect(), hint);
    // One fill of the joined path keeps the 0.9 opacity even where line, ring and dot overlap.
    p.fillPath(drawing(), dotColor());
}

void LightNetworkEditOverlayView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    activateWindow();  // the keys (Escape) come here from now on
    editor_.press(yUp(event->position()));
    changed();
}

void LightNetworkEditOverlayView::mouseMoveEvent(QMouseEvent* event) {
    // Moves count only while the editor has a start icon for the drag.
    if (!(event->buttons() & Qt::LeftButton) || !editor_.dragStart()) return QWidget::mouseMoveEvent(event);
    editor_.drag(yUp(event->position()));
    changed();
}

void LightNetworkEditOverlayView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const std::optional<LightNetworkEditor::Link> link = editor_.release(yUp(event->position()));
    changed();
    if (link && onLink_) onLink_(*link);
}

void LightNetworkEditOverlayView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape || !onLeave_) return QWidget::keyPressEvent(event);
    onLeave_();
}

void LightNetworkEditOverlayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    changed();  // y-up points sit at new places
}

void LightNetworkEditOverlayView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    changed();  // the screen is elsewhere in the window
}

std::unique_ptr<QWidget> openLightNetworkEditOverlay(const QRect& screenGeometry, std::vector<DesktopIcon> icons,
                                                     LightNetworkEditOverlayView::LinkHandler onLink,
                                                     LightNetworkEditOverlayView::LeaveHandler onLeave) {
    auto view = std::make_unique<LightNetworkEditOverlayView>(std::move(onLink), std::move(onLeave));
    view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    view->setAttribute(Qt::WA_ShowWithoutActivating);
    view->setWindowTitle(QStringLiteral("Nimbrelune light network editor"));
    view->setGeometry(screenGeometry);
    view->setScreenGeometry(screenGeometry);
    view->winId();  // the X window exists from here, so its hints and shape go in before it is mapped
    x11::makeBelowOverlay(view->windowHandle());
    view->coverWholeWindow();
    // Comes after the native window exists, so that changed() can cut the shape to the dots before
    // show() maps it.
    view->setNodes(std::move(icons));
    view->show();
    return view;
}

}  // namespace nb
