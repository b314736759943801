#pragma once
// The edge control tab's state, without widgets: a thin pill at the right edge of a screen that
// widens while the pointer is over it into a column of four buttons (the status menu, then the
// studio window's close, minimise and zoom), and narrows again 0.35 s after the pointer left.
// Geometry is in the tab's own coordinates, Qt's space (origin top left).

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <memory>
#include <optional>

namespace nb {

class Defaults;
class MainQueue;

namespace edgeTab {
inline constexpr int height = 168;
inline constexpr int narrowWidth = 6;
inline constexpr int wideWidth = 54;
inline constexpr double collapseDelay = 0.35;  // seconds after the pointer left
inline constexpr double hitSlop = 4;           // a button answers this far outside its rectangle

// The switch of the status menu's "Edge Controls", stored as a Boolean; on unless a stored false says off.
inline const QString enabledKey = QStringLiteral("nimbrelune_edge_hud");
bool enabled(Defaults& defaults);
// Stores the negation of the switch; returns the new state.
bool toggle(Defaults& defaults);

enum class Button { menu = 0, close = 1, minimize = 2, zoom = 3 };
inline constexpr int buttonCount = 4;

// A button's rectangle in a tab of the given width (drawn only while wide).
QRectF buttonRect(Button button, double width);
// The first button whose rectangle, grown by hitSlop, holds the point.
std::optional<Button> buttonAt(const QPointF& point, double width);
// The tab's window on a screen (Qt's space): at the screen's right edge, centred vertically.
QRect frameOn(const QRect& screenGeometry, bool expanded);
}  // namespace edgeTab

class EdgeTabModel : public QObject {
    Q_OBJECT
public:
    explicit EdgeTabModel(MainQueue& queue, QObject* parent = nullptr);
    ~EdgeTabModel() override;

    bool expanded() const { return expanded_; }
    std::optional<edgeTab::Button> hovered() const { return hovered_; }
    double width() const { return expanded_ ? edgeTab::wideWidth : edgeTab::narrowWidth; }

    // Pointer events in the tab's coordinates.
    void pointerEntered();
    void pointerExited();
    void pointerMoved(const QPointF& point);
    // A release acts on the button under it while the tab is wide; elsewhere it does nothing.
    void released(const QPointF& point);

signals:
    void expandedChanged(bool expanded);
    void hoveredChanged();
    void pressed(edgeTab::Button button);

private:
    void setHovered(std::optional<edgeTab::Button> button);

    MainQueue& queue_;
    bool expanded_ = false;
    std::optional<edgeTab::Button> hovered_;
    std::unique_ptr<QObject> collapseWork_;  // the pending narrowing; dropping it cancels it
};

}  // namespace nb
