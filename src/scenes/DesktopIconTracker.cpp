/*
 * Carries icons from the source's root-window points into global space and on into the y-up space
 * of each screen, and computes the edges that join points into a web. iconCentersByScreen() chains
 * the first two steps; mstEdges() stands apart and takes any points. The first screen in the list
 * is the reference for both conversions, so the order of the screens matters.
 */
#include "scenes/DesktopIconTracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nb::DesktopIconTracker {

std::vector<DesktopIcon> globalIconCenters(DesktopIconSource& source, const std::vector<ScreenInfo>& screens) {
    if (screens.empty()) return {};
    DesktopIconReading reading = source.read();
    if (!reading.trusted) return {};
    const QPointF origin = screens.front().geometry.topLeft();
    // With the first screen at root (1920, 0), an icon at (2000, 100) becomes (80, 100). Icons
    // left of or above that screen get negative coordinates.
    for (DesktopIcon& icon : reading.icons) icon.point -= origin;
    return std::move(reading.icons);
}

std::map<int, std::vector<DesktopIcon>> iconCentersByScreen(DesktopIconSource& source,
                                                           const std::vector<ScreenInfo>& screens) {
    std::vector<QRectF> frames;
    for (const ScreenInfo& s : screens) frames.push_back(s.frame);
    return groupByScreen(globalIconCenters(source, screens), frames);
}

namespace {

// QRectF::contains also accepts the far edges, which would put a point on a shared edge on two
// screens. In a y-up frame, top() is the smaller y and so the bottom edge.
bool inside(const QRectF& f, QPointF p) {
    return p.x() >= f.left() && p.x() < f.left() + f.width() && p.y() >= f.top() && p.y() < f.top() + f.height();
}

void keepNearestCentre(std::vector<DesktopIcon>& icons, const QRectF& frame) {
    // Up to the limit the icons stay in discovery order; only a longer list is sorted by distance.
    if (int(icons.size()) <= maxIconsPerScreen) return;
    const QPointF centre(frame.width() * 0.5, frame.height() * 0.5);
    auto distance = [&](const DesktopIcon& i) { return std::hypot(i.point.x() - centre.x(), i.point.y() - centre.y()); };
    std::stable_sort(icons.begin(), icons.end(),
                     [&](const DesktopIcon& a, const DesktopIcon& b) { return distance(a) < distance(b); });
    icons.resize(maxIconsPerScreen);
}

}  // namespace

std::map<int, std::vector<DesktopIcon>> groupByScreen(const std::vector<DesktopIcon>& global,
                                                     const std::vector<QRectF>& frames) {
    std::map<int, std::vector<DesktopIcon>> out;
    if (frames.empty() || global.empty()) return out;
    const double h = frames.front().height();
    for (int i = 0; i < int(frames.size()); ++i) {
        const QRectF& f = frames[i];
        std::vector<DesktopIcon> local;
        for (const DesktopIcon& icon : global) {
            // Turns y around the first screen's height: with 1080, a global y of 100 becomes 980.
            // Subtracting the frame's corner then makes the point local, so (2000, 100) on a frame
            // at (1920, 0) ends as (80, 980). An icon inside no frame is dropped.
            const QPointF flipped(icon.point.x(), h - icon.point.y());
            if (inside(f, flipped)) local.push_back({icon.title, flipped - f.topLeft()});
        }
        if (local.empty()) continue;
        keepNearestCentre(local, f);
        out[i] = std::move(local);
    }
    return out;
}

std::vector<std::pair<int, int>> mstEdges(const std::vector<QPointF>& points) {
    const int n = int(points.size());
    std::vector<std::pair<int, int>> edges;
    if (n < 2) return edges;
    constexpr float largest = std::numeric_limits<float>::max();
    auto length = [&](int a, int b) {
        return float(std::hypot(points[a].x() - points[b].x(), points[a].y() - points[b].y()));
    };
    std::vector<bool> inTree(n, false);
    // For each point outside the tree, best holds the shortest distance to a point inside it, and
    // parent names that point. Both are updated whenever a point joins.
    std::vector<float> best(n, largest);
    std::vector<int> parent(n, -1);
    inTree[0] = true;
    for (int i = 1; i < n; ++i) {
        best[i] = length(i, 0);
        parent[i] = 0;
    }
    // Example: points at x 0, 10 and 4 on one line. Point 2 joins first at distance 4; point 1 is
    // then only 6 from it instead of 10 from point 0, so the edges are (0, 2) and (2, 1).
    for (int step = 1; step < n; ++step) {
        int u = -1;
        float smallest = largest;
        for (int i = 0; i < n; ++i)
            if (!inTree[i] && best[i] < smallest) {
                smallest = best[i];
                u = i;
            }
        // Stopping here leaves fewer than n - 1 edges, so callers cannot count on every point
        // being joined.
        if (u < 0) break;  // only non-finite distances are left
        inTree[u] = true;
        edges.emplace_back(parent[u], u);
        for (int v = 0; v < n; ++v) {
            if (inTree[v]) continue;
            const float d = length(v, u);
            if (best[v] > d) {
                best[v] = d;
                parent[v] = u;
            }
        }
    }
    return edges;
}

}  // namespace nb::DesktopIconTracker
