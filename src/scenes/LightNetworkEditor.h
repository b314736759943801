#pragma once
// The light-network edit overlay as data: one screen's desktop icons as dots, a drag from one icon to
// another that snaps within 30 points, and the manual links that the first edit seeds from the
// automatic web. Points are screen-local (origin bottom-left, y up, points). No widgets here: the
// overlay view feeds it the pointer and draws its state.

#include "scenes/DesktopIconSource.h"
#include "scenes/catalogue/SceneRecords.h"

#include <QPointF>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace nb {

class LightNetworkEditor {
public:
    static constexpr double snapRadius = 30;

    // A finished drag: the titles of the icon it started on and of the icon it ended on.
    struct Link {
        QString from;
        QString to;
        bool operator==(const Link&) const = default;
    };

    // Keeps the icons as the overlay's nodes, in order. A drag under way is left as it is.
    void setNodes(std::vector<DesktopIcon> icons) { nodes_ = std::move(icons); }
    const std::vector<DesktopIcon>& nodes() const { return nodes_; }

    // A press within the snap radius of a node starts a drag from the nearest one.
    void press(QPointF point);
    // Follows the pointer and snaps to the nearest node of another title.
    void drag(QPointF point);
    // Ends the drag (the state is idle again); gives the link when it ended on (or snapped to) a
    // node of another title.
    std::optional<Link> release(QPointF point);

    const std::optional<DesktopIcon>& dragStart() const { return dragStart_; }
    const std::optional<QPointF>& dragCurrent() const { return dragCurrent_; }
    const std::optional<DesktopIcon>& snapTarget() const { return snapTarget_; }
    bool dragging() const { return dragStart_ && dragCurrent_; }

private:
    // The node strictly nearer than the snap radius, the earlier one on a tie; nodes titled as
    // `excluded` are never found.
    std::optional<DesktopIcon> nearestNode(QPointF point, const std::optional<DesktopIcon>& excluded) const;
    void clearDrag();

    std::vector<DesktopIcon> nodes_;
    std::optional<DesktopIcon> dragStart_;
    std::optional<QPointF> dragCurrent_;
    std::optional<DesktopIcon> snapTarget_;
};

// The manual links that the first edit stores: the automatic web of every screen as links
// (LightNetwork::seedManualEdges), less the first one that joins the two titles (in either order),
// or, when none does, with the link from `from` to `to` appended.
std::vector<ManualEdge> seededWithLink(const std::map<int, std::vector<DesktopIcon>>& iconsByScreen,
                                       const LightNetworkEditor::Link& link);

}  // namespace nb
