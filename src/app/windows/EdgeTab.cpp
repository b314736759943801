/*
 * Puts a small floating panel on each listed screen and turns pointer input on it into calls of
 * the actions given to EdgeTabs. A panel hands enter, leave, move and release to its EdgeTabModel
 * and reacts to the model's signals: one animates the window to its new size, another repaints.
 * The pressed signal goes to the lambda set up in wire, which opens the menu or calls an action.
 * Buttons are painted rather than made of child widgets, so drawing, tooltips and the menu's
 * position share the rectangles from edgeTab::buttonRect. EdgeTabs owns the panels and replaces
 * them all on every rebuild.
 */
#include "app/windows/EdgeTab.h"

#include "platform/MainQueue.h"
#include "platform/Screens.h"
#include "platform/X11Desktop.h"
#include "ui/Surfaces.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QToolTip>

namespace nb {
namespace {

const QColor red = ui::rgb(1.0, 0.37, 0.34);
const QColor yellow = ui::rgb(1.0, 0.74, 0.18);
const QColor green = ui::rgb(0.16, 0.78, 0.25);
constexpr double resizeSeconds = 0.13;
constexpr double wideRadius = 13;

// The collapsed tab's pill. Where the tab cannot be see-through it is drawn solid out to the
// screen's edge, so the window cut to it still meets the pointer pushed against the edge.
QRectF narrowPill(const QSizeF& size, bool toTheEdge) {
    // The pill is 52 high and centred: in a window 200 high it runs from 74 to 126. It starts 5
    // from the right edge either way, so the 3 wide form leaves a gap of 2 and the 5 wide form
    // leaves none.
    const double midY = size.height() / 2.0;
    return {size.width() - 5, midY - 26, toTheEdge ? 5.0 : 3.0, 52};
}
QRectF wideBody(const QSizeF& size) { return {2, 0, size.width() - 2, size.height()}; }

struct WindowButton {
    edgeTab::Button button;
    QColor colour;
    QString glyph;
    QString help;
};
// The menu button is not listed here: paintWide draws it separately, and it gets no tooltip.
const WindowButton windowButtons[] = {
    {edgeTab::Button::close, red, QStringLiteral("✕"), QStringLiteral("Close the studio window")},
    {edgeTab::Button::minimize, yellow, QStringLiteral("–"), QStringLiteral("Minimize the studio window")},
    {edgeTab::Button::zoom, green, QStringLiteral("+"), QStringLiteral("Zoom the studio window")},
};

}  // namespace

EdgeTabPanel::EdgeTabPanel(const QRect& screenGeometry, MainQueue& queue, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                          Qt::NoDropShadowWindowHint),
      screen_(screenGeometry),
      model_(queue) {
    setObjectName(QStringLiteral("edgeTab"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AlwaysShowToolTips);  // the tab never becomes the active window
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setGeometry(edgeTab::frameOn(screen_, false));
    winId();  // the native window, so its hints are set before it is first shown
    x11::makeEdgePanel(windowHandle());
    // Called directly because a hidden widget gets its resize event only once it is shown. It
    // needs the native window created above.
    reshape();
    connect(&model_, &EdgeTabModel::expandedChanged, this, &EdgeTabPanel::resizeTo);
    connect(&model_, &EdgeTabModel::hoveredChanged, this, qOverload<>(&QWidget::update));
}

QPoint EdgeTabPanel::menuAnchor() const {
    const QRectF menu = edgeTab::buttonRect(edgeTab::Button::menu, model_.width());
    return mapToGlobal(QPointF(menu.left(), menu.bottom()).toPoint());
}

void EdgeTabPanel::resizeTo(bool expanded) {
    if (expanded) raise();  // its buttons over any window that came up beside it since
    const QRect target = edgeTab::frameOn(screen_, expanded);
    // The content takes its new width at once; the window follows in a short animation.
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    // No start value is set, so the animation begins at the current geometry. If the pointer turns
    // back halfway, the new animation stops the one still running on this property and carries on
    // from there.
    animation->setDuration(int(resizeSeconds * 1000));
    animation->setEndValue(QRect(target.x(), geometry().y(), target.width(), target.height()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    update();
}

// The animation resizes the window in steps, and each step has to cut the shape again to fit the
// new size.
void EdgeTabPanel::resizeEvent(QResizeEvent*) { reshape(); }

void EdgeTabPanel::reshape() {
    // Asked again at each resize, so a compositor that started or stopped is noticed the next time
    // the tab widens or narrows. paintNarrow relies on the answer kept here.
    seeThrough_ = x11::compositorRunning();
    if (seeThrough_) {
        // The full rectangle undoes a cut made earlier while no compositor was running.
        x11::shapeWindow(windowHandle(), rect());
        return;
    }
    QPainterPath drawn;
    if (model_.expanded())
        drawn.addRoundedRect(wideBody(size()), wideRadius, wideRadius);
    else
        drawn.addRect(narrowPill(size(), true));
    x11::shapeWindow(windowHandle(), x11::regionOf(drawn));
}

void EdgeTabPanel::enterEvent(QEnterEvent*) { model_.pointerEntered(); }
void EdgeTabPanel::leaveEvent(QEvent*) { model_.pointerExited(); }
bool EdgeTabPanel::event(QEvent* e) {
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    // The window buttons are painted, not widgets: the tooltip is the one of the button under the pointer.
    const auto* help = static_cast<QHelpEvent*>(e);
    // Tooltips wait until the window has its full width. While it is collapsed or still moving,
    // the empty optional equals no button and the code falls through to hiding the tip.
    const std::optional<edgeTab::Button> under =
        width() == edgeTab::wideWidth ? edgeTab::buttonAt(help->pos(), width()) : std::nullopt;
    for (const WindowButton& b : windowButtons)
        if (under == b.button) {
            // The rectangle ties the tip to its button: Qt hides it once the pointer leaves that
            // area.
            QToolTip::showText(help->globalPos(), b.help, this, edgeTab::buttonRect(b.button, width()).toAlignedRect());
            return true;
        }
    QToolTip::hideText();
    e->ignore();
    return true;
}

void EdgeTabPanel::mouseMoveEvent(QMouseEvent* e) { model_.pointerMoved(e->position()); }
// QWidget ignores a press by default; accepting it keeps the click from passing on to a parent.
void EdgeTabPanel::mousePressEvent(QMouseEvent* e) { e->accept(); }  // acts on release
void EdgeTabPanel::mouseReleaseEvent(QMouseEvent* e) { model_.released(e->position()); }

void EdgeTabPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Source mode overwrites the old pixels with transparent ones. Under the usual SourceOver,
    // filling with a transparent colour would change nothing and earlier frames would show
    // through.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (model_.expanded()) paintWide(p);
    else paintNarrow(p);
}

void EdgeTabPanel::paintNarrow(QPainter& p) {
    // A faint vertical pill; a solid grey one where nothing blends it with what lies below.
    if (seeThrough_) ui::paintFrame(p, narrowPill(size(), false), {ui::white(0.3), QColor(), 1.5, 0});
    else p.fillRect(narrowPill(size(), true), ui::rgb(0.45, 0.45, 0.45));
}

void EdgeTabPanel::paintWide(QPainter& p) {
    const double w = width(), midX = w / 2;
    ui::paintFrame(p, wideBody(size()), {ui::rgb(0.1, 0.1, 0.1, 0.93), ui::white(0.12), wideRadius, 1});

    // The menu button: three bars, on an accent disc while hovered.
    const QRectF menu = edgeTab::buttonRect(edgeTab::Button::menu, w);
    const bool menuHovered = model_.hovered() == edgeTab::Button::menu;
    if (menuHovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(ui::palette::accent, 0.22));
        p.drawEllipse(menu.adjusted(-3, -3, 3, 3));
    }
    const QColor bars = ui::white(menuHovered ? 1.0 : 0.88);
    // Each offset is a bar's top edge and each bar is 2 high, so they cover -5 to -3, -1 to 1 and
    // 3 to 5 around the centre: symmetric, with gaps of 2.
    for (double dy : {-5.0, -1.0, 3.0})
        ui::paintFrame(p, QRectF(menu.center().x() - 8, menu.center().y() + dy, 16, 2), {bars, QColor(), 1, 0});

    p.setPen(QPen(ui::white(0.12), 1));
    p.drawLine(QPointF(midX - 11, 50), QPointF(midX + 11, 50));

    QFont glyphFont = ui::TextStyle{10, QFont::Bold}.font();
    for (const WindowButton& b : windowButtons) {
        const QRectF r = edgeTab::buttonRect(b.button, w);
        const bool hovered = model_.hovered() == b.button;
        // Reset for each button, since a hovered one leaves its glyph pen set and the next disc
        // would get an outline.
        p.setPen(Qt::NoPen);
        p.setBrush(b.colour);
        p.drawEllipse(hovered ? r.adjusted(-1.5, -1.5, 1.5, 1.5) : r);
        if (!hovered) continue;
        p.setFont(glyphFont);
        p.setPen(ui::rgb(0, 0, 0, 0.65));
        p.drawText(r.adjusted(-1.5, -1.5, 1.5, 1.5), Qt::AlignCenter, b.glyph);
    }
}

// ---- The tabs of every screen -------------------------------------------------------------------------

EdgeTabs::EdgeTabs(MainQueue& queue, Actions actions, QObject* parent)
    : QObject(parent), queue_(queue), actions_(std::move(actions)) {
    // Installed on the application, the filter sees the events of every widget, including windows
    // this class knows nothing about.
    if (qApp) qApp->installEventFilter(this);
}

EdgeTabs::~EdgeTabs() = default;

bool EdgeTabs::eventFilter(QObject* watched, QEvent* event) {
    const bool stacked = event->type() == QEvent::Show || event->type() == QEvent::WindowActivate;
    if (stacked && !panels_.empty()) {
        auto* window = qobject_cast<QWidget*>(watched);
        // The panels carry these same flags, so they are excluded below; otherwise showing a panel
        // would itself queue another raise.
        const bool floating = window && window->isWindow() && window->windowType() == Qt::Tool &&
                              window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // On the next turn, once the window system has stacked the window it showed or raised.
        if (floating && !qobject_cast<EdgeTabPanel*>(window)) queue_.post(this, [this] { raisePanels(); });
    }
    return QObject::eventFilter(watched, event);
}

void EdgeTabs::raisePanels() {
    for (const auto& panel : panels_) panel->raise();
}

void EdgeTabs::rebuild(bool enabled) {
    // Destroys the old panels together with their models, connections and running animations, even
    // if the tabs stay enabled.
    panels_.clear();
    if (!enabled) return;
    for (const ScreenInfo& screen : Screens::shared().list()) {
        auto panel = std::make_unique<EdgeTabPanel>(screen.geometry, queue_);
        wire(panel.get());
        panel->show();
        panels_.push_back(std::move(panel));
    }
}

// The pointers are borrowed and are valid only until the next rebuild or the end of this object.
std::vector<EdgeTabPanel*> EdgeTabs::panels() const {
    std::vector<EdgeTabPanel*> out;
    for (const auto& p : panels_) out.push_back(p.get());
    return out;
}

void EdgeTabs::wire(EdgeTabPanel* panel) {
    // The statusMenu callback is outside code and could cause a rebuild that deletes this panel,
    // so the pointer is tested again after that call, before the anchor is read.
    QPointer<EdgeTabPanel> weak(panel);
    connect(&panel->model(), &EdgeTabModel::pressed, panel, [this, weak](edgeTab::Button button) {
        switch (button) {
        case edgeTab::Button::menu:
            if (QMenu* menu = actions_.statusMenu ? actions_.statusMenu() : nullptr; menu && weak)
                popUpLeftOf(menu, weak->menuAnchor());
            break;
        case edgeTab::Button::close:
            if (actions_.close) actions_.close();
            break;
        case edgeTab::Button::minimize:
            if (actions_.minimize) actions_.minimize();
            break;
        case edgeTab::Button::zoom:
            if (actions_.zoom) actions_.zoom();
            break;
        }
    });
}

void popUpLeftOf(QMenu* menu, const QPoint& anchor) {
    // The width comes from the size hint because a menu not yet shown has no reliable size of its
    // own. With the anchor at x 1880 and a hint of 240, the menu opens at 1640. The call returns
    // at once, without waiting for a choice.
    menu->popup(QPoint(anchor.x() - menu->sizeHint().width(), anchor.y()));
}

}  // namespace nb
