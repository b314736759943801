/*
 * Keeps the tab's stored switch, its geometry and its pointer state. Entering widens the tab at
 * once, while leaving only schedules the narrowing, which a return in time cancels. Hit tests use
 * the current width, so hover and presses depend on the expanded state.
 */
#include "app/controller/EdgeTabModel.h"

#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/StoredRecord.h"

namespace nb {
namespace edgeTab {

bool enabled(Defaults& defaults) {
    return stored::boolean(defaults, enabledKey).value_or(true);  // absent, or not a Boolean: on
}

bool toggle(Defaults& defaults) {
    // An absent value counts as on, so the first toggle stores false.
    const bool next = !enabled(defaults);
    defaults.set(enabledKey, next);
    return next;
}

QRectF buttonRect(Button button, double width) {
    const double midX = width / 2;
    // Measured from the top: the menu button, a separator at 50, then the three window buttons.
    switch (button) {
    // At the wide width of 54, midX is 27: the menu button spans 14 to 40 across and the others
    // 19.5 to 34.5.
    case Button::menu: return {midX - 13, 14, 26, 26};
    case Button::close: return {midX - 7.5, 57, 15, 15};
    case Button::minimize: return {midX - 7.5, 83, 15, 15};
    case Button::zoom: return {midX - 7.5, 109, 15, 15};
    }
    return {};
}

std::optional<Button> buttonAt(const QPointF& point, double width) {
    for (int i = 0; i < buttonCount; ++i) {
        const auto b = Button(i);
        // The grown rectangles stay apart vertically (10 to 44, 53 to 76, 79 to 102, 105 to 128),
        // so the search order does not affect the answer.
        if (buttonRect(b, width).adjusted(-hitSlop, -hitSlop, hitSlop, hitSlop).contains(point)) return b;
    }
    return std::nullopt;
}

QRect frameOn(const QRect& screen, bool expanded) {
    const int w = expanded ? wideWidth : narrowWidth;
    // QRect::right() would be one less than this sum. On a 1920 × 1080 screen at the origin the
    // wide tab starts at x = 1866, y = 456.
    const int right = screen.x() + screen.width();
    const int centre = screen.y() + screen.height() / 2;
    return {right - w, centre - height / 2, w, height};
}

}  // namespace edgeTab

EdgeTabModel::EdgeTabModel(MainQueue& queue, QObject* parent) : QObject(parent), queue_(queue) {}
EdgeTabModel::~EdgeTabModel() = default;

void EdgeTabModel::pointerEntered() {
    collapseWork_.reset();  // re-entering in time keeps the tab open
    if (expanded_) return;
    expanded_ = true;
    hovered_.reset();
    emit expandedChanged(true);
}

void EdgeTabModel::pointerExited() {
    setHovered(std::nullopt);
    // Replacing the context object drops a narrowing still pending from an earlier exit, so the
    // delay counts from the latest one.
    collapseWork_ = std::make_unique<QObject>();
    queue_.after(edgeTab::collapseDelay, collapseWork_.get(), [this] {
        if (!expanded_) return;
        expanded_ = false;
        hovered_.reset();
        emit expandedChanged(false);
    });
}

void EdgeTabModel::pointerMoved(const QPointF& point) {
    // The narrow pill shows no buttons, so nothing can be hovered there.
    setHovered(expanded_ ? edgeTab::buttonAt(point, width()) : std::nullopt);
}

void EdgeTabModel::released(const QPointF& point) {
    if (!expanded_) return;
    if (const std::optional<edgeTab::Button> b = edgeTab::buttonAt(point, width())) emit pressed(*b);
}

void EdgeTabModel::setHovered(std::optional<edgeTab::Button> button) {
    // Moves within one button end here, so the signal marks real changes only.
    if (button == hovered_) return;
    hovered_ = button;
    emit hoveredChanged();
}

}  // namespace nb
