#pragma once
// The light-network edit overlay: a window over one screen, just above the desktop icons, that marks
// every icon with a magenta dot and links two icons when the user drags from one to the other (the
// rules are LightNetworkEditor's), under the edit modes' hint pill. It stores nothing itself: a
// finished drag goes to its link handler, and Escape (once a click gave it the keys) to its leave
// handler.
//
// It takes every press on its screen, with or without a compositing manager, so no press meant for a
// link reaches the desktop's icons below. With one the window is transparent. Without one a window
// cannot be see-through, so it is cut to what it draws (the dots, and the line and rings of a drag
// under way): the wallpaper shows around them, and an input-only cover under the window
// (x11::InputCover) hands it the presses there. A compositing manager that stops while the window is
// open leaves it cut the same way.

#include "scenes/LightNetworkEditor.h"
#include "ui/Palette.h"
#include "ui/ScreenSpace.h"

#include <QColor>
#include <QPainterPath>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nb {
namespace x11 {
class InputCover;
}

class LightNetworkEditOverlayView : public QWidget {
    Q_OBJECT
public:
    using LinkHandler = std::function<void(const LightNetworkEditor::Link& link)>;
    using LeaveHandler = std::function<void()>;

    static constexpr double dotDiameter = 10;
    static constexpr double ringDiameter = 18;
    static QColor dotColor() { return ui::withAlpha(ui::palette::accent, 0.9); }
    static inline const QString hint = QStringLiteral(
        "Editing Light Nodes \u2014 drag between items on your desktop to draw your own connections, the same two "
        "again to toggle one off \u00b7 Esc to stop");

    explicit LightNetworkEditOverlayView(LinkHandler onLink, LeaveHandler onLeave = {}, QWidget* parent = nullptr);
    ~LightNetworkEditOverlayView() override;

    // Once the widget is a window with its handle: from then on it takes every press over its
    // rectangle, drawn or not, and follows a compositing manager's coming and going.
    void coverWholeWindow();

    // The screen the overlay stands for, in Qt's global space. The dots stay on their icons wherever
    // the window manager puts the window (one may keep it below a panel, in the work area); without
    // one, the widget's own rectangle is the screen.
    void setScreenGeometry(const QRect& screen);

    // The screen's icons (screen-local points, y up), kept in order; redraws.
    void setNodes(std::vector<DesktopIcon> icons);
    const LightNetworkEditor& editor() const { return editor_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // The screen in this widget's coordinates.
    ui::ScreenSpace screenSpace() const;
    // Screen-local y-up points and this widget's y-down ones.
    QPointF yUp(QPointF widgetPoint) const;
    QPointF widgetPoint(QPointF yUpPoint) const;
    // Everything drawn in the dot colour, as one outline.
    QPainterPath drawing() const;
    QRectF hintRect() const;
    void changed();

    LightNetworkEditor editor_;
    LinkHandler onLink_;
    LeaveHandler onLeave_;
    bool translucent_ = false;  // made with an alpha channel, for a compositing manager
    bool seeThrough_ = false;   // and one draws the window's transparency now
    std::unique_ptr<x11::InputCover> cover_;
    std::optional<QRect> screen_;
};

// Opens the overlay window over a screen (its geometry in Qt's space) with the screen's icons: above
// the desktop icons, below every other window, on every desktop, focused by a click into it. It
// closes when destroyed.
std::unique_ptr<QWidget> openLightNetworkEditOverlay(const QRect& screenGeometry, std::vector<DesktopIcon> icons,
                                                     LightNetworkEditOverlayView::LinkHandler onLink,
                                                     LightNetworkEditOverlayView::LeaveHandler onLeave);

}  // namespace nb
