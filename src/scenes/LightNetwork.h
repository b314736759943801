#pragma once
// The light network as data: each screen's nodes and edges from its desktop icons (the automatic web,
// or the user's manual links matched by title), the word layouts of the network and portal buffers the
// overlay shaders read, the manual links seeded from the automatic web, and the icons that vanished
// between two polls. No GPU and no desktop reads here: callers pass what the icon tracker found.

#include "scenes/DesktopIconSource.h"
#include "scenes/catalogue/SceneRecords.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace nb::LightNetwork {

using Node = std::pair<double, double>;  // 0..1 of the screen, y up
using Edge = std::pair<int, int>;        // indices into the nodes

// The network buffer: res.x, res.y, time, node count, edge count, then 64 node x, 64 node y, 64 edge
// first indices, 64 edge second indices, and the opacity word. Every word is a scalar float.
constexpr int maxNodes = 64;  // also the most edges
constexpr int headerWords = 5;
constexpr int nodesXWord = headerWords;
constexpr int nodesYWord = nodesXWord + maxNodes;
constexpr int edgesAWord = nodesYWord + maxNodes;
constexpr int edgesBWord = edgesAWord + maxNodes;
constexpr int alphaWord = edgesBWord + maxNodes;
constexpr int networkWords = alphaWord + 1;
static_assert(alphaWord == 261 && networkWords == 262);
using NetworkBuffer = std::array<float, networkWords>;

// The portal buffer: res.x, res.y, time, count, then x, y, t0 of up to 8 portals.
constexpr int portalMax = 8;
constexpr int portalHeaderWords = 4;
constexpr int portalWords = portalHeaderWords + 3 * portalMax;
constexpr double portalLife = 0.85;  // seconds
static_assert(portalWords == 28);
using PortalBuffer = std::array<float, portalWords>;

struct PortalEvent {
    float x, y;  // 0..1 of the screen, y up
    float t0;    // start on the renderer's clock
};

// The first 64 nodes; the edges whose two ends are among them, the first 64 of those; opacity 1.
// Words 0 to 2 stay 0 (each frame writes them).
NetworkBuffer packNetwork(std::span<const Node> nodes, std::span<const Edge> edges);
// Writes the header and the first 8 portals; the words of portals beyond them are left as they were.
void writePortals(PortalBuffer& buffer, float width, float height, float time, std::span<const PortalEvent> portals);

// One screen's network. Nodes: the icons' local points over the screen's size (single precision), in
// list order. Edges: with no manual links, the spanning web of the local points; otherwise each manual
// link, in stored order, whose two titles name two different icons (a later icon with the same title
// stands for it), and no web.
struct ScreenNetwork {
    std::vector<Node> nodes;
    std::vector<Edge> edges;
};
ScreenNetwork screenNetwork(const std::vector<DesktopIcon>& icons, QSizeF screen, const std::vector<ManualEdge>& manual);

// The manual links that taking over the automatic web gives: every screen with two or more icons in
// screen order, its web edges in order as (title of the parent, title of the child). A link that joins
// the same two titles as an earlier one (in either order) is left out.
// One link per edge of each screen's spanning web, in screen order, repeats included (the same two
// titles joined on two screens give two links).
std::vector<ManualEdge> spanningLinks(const std::map<int, std::vector<DesktopIcon>>& iconsByScreen);
std::vector<ManualEdge> seedManualEdges(const std::map<int, std::vector<DesktopIcon>>& iconsByScreen);

// The icons that disappeared from each screen between two polls, whose last spots puff out as portals.
class VanishedIcons {
public:
    // Takes this poll's icons (local points) and the screen frames. Gives, per screen, the last spots
    // (0..1, y up) of the titles that were there at the previous poll and are missing now, when the
    // screen had icons then and has icons now and 1 to 4 titles went (5 or more is a folder change,
    // not deletions). Screens 1 point wide or high or less are not watched. When the screen frames
    // differ from those of the previous poll, nothing counts as vanished: the spots start afresh.
    std::map<int, std::vector<QPointF>> update(const std::map<int, std::vector<DesktopIcon>>& iconsByScreen,
                                               const std::vector<QRectF>& frames);

private:
    std::vector<QRectF> lastFrames_;
    std::map<int, std::map<QString, QPointF>> lastIconSpots_;  // screen → title → spot
};

}  // namespace nb::LightNetwork
