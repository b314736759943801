/*
 * Follows one pointer drag between icon dots and turns its end into a link of two titles, then
 * applies such a link to the seeded web. The calls run press, drag (any number of times, or none),
 * release; they share the start icon, the pointer position and the snap target, all empty when
 * idle. nearestNode makes each hit decision, so press, drag and release use the same radius.
 */
#include "scenes/LightNetworkEditor.h"

#include "scenes/LightNetwork.h"

#include <algorithm>
#include <cmath>

namespace nb {

std::optional<DesktopIcon> LightNetworkEditor::nearestNode(QPointF point,
                                                           const std::optional<DesktopIcon>& excluded) const {
    double best = snapRadius;
    std::optional<DesktopIcon> found;
    for (const DesktopIcon& node : nodes_) {
        if (excluded && node.title == excluded->title) continue;
        const double d = std::hypot(node.point.x() - point.x(), node.point.y() - point.y());
        // Starting from the radius itself, an icon exactly 30 points away is not found.
        if (d < best) {
            best = d;
            found = node;
        }
    }
    return found;
}

void LightNetworkEditor::clearDrag() {
    dragStart_.reset();
    dragCurrent_.reset();
    snapTarget_.reset();
}

void LightNetworkEditor::press(QPointF point) {
    dragStart_ = nearestNode(point, std::nullopt);
    // A press away from the icons leaves both values empty, and the drag and release that follow
    // then do nothing.
    dragCurrent_ = dragStart_ ? std::optional(point) : std::nullopt;
    snapTarget_.reset();
}

void LightNetworkEditor::drag(QPointF point) {
    if (!dragStart_) return;
    dragCurrent_ = point;
    snapTarget_ = nearestNode(point, dragStart_);
}

std::optional<LightNetworkEditor::Link> LightNetworkEditor::release(QPointF point) {
    std::optional<Link> link;
    if (dragStart_) {
        // A snap from the last move wins over the release point. The second search serves a
        // release with no snap, such as one without a move before it.
        const std::optional<DesktopIcon> target = snapTarget_ ? snapTarget_ : nearestNode(point, dragStart_);
        if (target) link = Link{dragStart_->title, target->title};
    }
    clearDrag();
    return link;
}

std::vector<ManualEdge> seededWithLink(const std::map<int, std::vector<DesktopIcon>>& iconsByScreen,
                                       const LightNetworkEditor::Link& link) {
    std::vector<ManualEdge> edges = LightNetwork::seedManualEdges(iconsByScreen);
    // Works as a toggle. With the web A–B, B–C, dragging C to B leaves A–B, while dragging A to C
    // gives A–B, B–C, A–C. Erasing one match is enough, as the seeded list holds no repeats.
    const ManualEdge dragged{link.from, link.to};  // equality ignores the order of the two titles
    if (auto it = std::find(edges.begin(), edges.end(), dragged); it != edges.end())
        edges.erase(it);
    else
        edges.push_back(dragged);
    return edges;
}

}  // namespace nb
