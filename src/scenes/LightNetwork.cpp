/*
 * Converts lists of desktop icons into normalised nodes and index-pair edges, flattens nodes,
 * edges and portals into fixed-size float arrays, and compares successive polls to find icons that
 * went away. Edges refer to icons by list position, so an edge list fits the node list built from
 * the same icons and no other. Links that must outlast one poll are held by title instead, and
 * screenNetwork turns titles back into positions. The functions keep no state; VanishedIcons does,
 * and its result depends on the previous call.
 */
#include "scenes/LightNetwork.h"

#include "scenes/DesktopIconTracker.h"

#include <algorithm>

namespace nb::LightNetwork {

NetworkBuffer packNetwork(std::span<const Node> nodes, std::span<const Edge> edges) {
    NetworkBuffer b{};
    const int n = std::min(int(nodes.size()), maxNodes);
    b[3] = float(n);
    for (int i = 0; i < n; ++i) {
        b[nodesXWord + i] = float(nodes[i].first);
        b[nodesYWord + i] = float(nodes[i].second);
    }
    int m = 0;
    for (const auto& [a, c] : edges) {
        // Each edge block has 64 words, so one more edge would write its first index into the
        // start of the second-index block.
        if (m == maxNodes) break;
        // Tests against the clipped count n, not nodes.size(): with 70 nodes, an edge from 3 to 65
        // is dropped. A dropped edge uses no slot, because m moves on for kept edges alone.
        if (a < 0 || a >= n || c < 0 || c >= n) continue;
        b[edgesAWord + m] = float(a);
        b[edgesBWord + m] = float(c);
        ++m;
    }
    b[4] = float(m);
    b[alphaWord] = 1.0f;
    return b;
}

void writePortals(PortalBuffer& buffer, float width, float height, float time, std::span<const PortalEvent> portals) {
    const size_t count = std::min(portals.size(), size_t(portalMax));
    buffer[0] = width;
    buffer[1] = height;
    buffer[2] = time;
    buffer[3] = float(count);
    for (size_t i = 0; i < count; ++i) {
        // Portals are packed as triples: the third (i = 2) starts at word 4 + 3 * 2 = 10, and the
        // eighth ends at word 27, the last of the buffer.
        buffer[portalHeaderWords + 3 * i] = portals[i].x;
        buffer[portalHeaderWords + 3 * i + 1] = portals[i].y;
        buffer[portalHeaderWords + 3 * i + 2] = portals[i].t0;
    }
}

namespace {

std::vector<QPointF> pointsOf(const std::vector<DesktopIcon>& icons) {
    std::vector<QPointF> points;
    points.reserve(icons.size());
    for (const DesktopIcon& icon : icons) points.push_back(icon.point);
    return points;
}

// Title → index of the last icon with that title.
std::map<QString, int> indexByTitle(const std::vector<DesktopIcon>& icons) {
    std::map<QString, int> index;
    for (int i = 0; i < int(icons.size()); ++i) index[icons[i].title] = i;
    return index;
}

}  // namespace

ScreenNetwork screenNetwork(const std::vector<DesktopIcon>& icons, QSizeF screen, const std::vector<ManualEdge>& manual) {
    ScreenNetwork net;
    const float w = float(screen.width()), h = float(screen.height());
    // The screen must have a non-zero size. A point at (480, 270) on a 1920 x 1080 screen becomes
    // (0.25, 0.25).
    for (const DesktopIcon& icon : icons) net.nodes.emplace_back(float(icon.point.x()) / w, float(icon.point.y()) / h);
    if (manual.empty()) {
        // Uses the points before the division by w and h, which scales the two axes differently:
        // on 1920 x 1080, 100 points are about 0.05 across but 0.09 up.
        net.edges = DesktopIconTracker::mstEdges(pointsOf(icons));
        return net;
    }
    const std::map<QString, int> index = indexByTitle(icons);
    for (const ManualEdge& link : manual) {
        const auto a = index.find(link.a), b = index.find(link.b);
        // A link with a title that this screen lacks is skipped, so one list can serve several
        // screens. If no link matches, the screen has no edges; it does not fall back to the web.
        if (a != index.end() && b != index.end() && a->second != b->second) net.edges.emplace_back(a->second, b->second);
    }
    return net;
}

std::vector<ManualEdge> spanningLinks(const std::map<int, std::vector<DesktopIcon>>& iconsByScreen) {
    std::vector<ManualEdge> links;
    for (const auto& [screen, icons] : iconsByScreen) {
        if (icons.size() < 2) continue;
        for (const auto& [i, j] : DesktopIconTracker::mstEdges(pointsOf(icons)))
            links.push_back(ManualEdge{icons[i].title, icons[j].title});
    }
    return links;
}

std::vector<ManualEdge> seedManualEdges(const std::map<int, std::vector<DesktopIcon>>& iconsByScreen) {
    std::vector<ManualEdge> links;
    // The search through the links kept so far lets the first of several equal links hold its
    // place, which sorting would not.
    for (const ManualEdge& link : spanningLinks(iconsByScreen))
        if (std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
    return links;
}

std::map<int, std::vector<QPointF>> VanishedIcons::update(const std::map<int, std::vector<DesktopIcon>>& iconsByScreen,
                                                          const std::vector<QRectF>& frames) {
    std::map<int, std::map<QString, QPointF>> spots;
    for (int i = 0; i < int(frames.size()); ++i) {
        const QRectF& f = frames[i];
        // Written as a negated test so that a NaN size is skipped too.
        if (!(f.width() > 1 && f.height() > 1)) continue;
        // Creates the entry even when the screen has no icons, so that an empty poll is remembered
        // as empty.
        std::map<QString, QPointF>& screen = spots[i];
        if (auto it = iconsByScreen.find(i); it != iconsByScreen.end())
            for (const DesktopIcon& icon : it->second)
                screen[icon.title] = QPointF(icon.point.x() / f.width(), icon.point.y() / f.height());
    }
    if (frames != lastFrames_) lastIconSpots_.clear();  // other screens: their icons did not vanish

    std::map<int, std::vector<QPointF>> vanished;
    for (const auto& [i, now] : spots) {
        const auto before = lastIconSpots_.find(i);
        // An empty list on either side is no evidence of deletion: without this test, a poll that
        // found no icons would report up to four of them as gone.
        if (before == lastIconSpots_.end() || before->second.empty() || now.empty()) continue;
        std::vector<QPointF> gone;
        // Compares by title: a moved icon is not gone, a renamed one is, and icons that share a
        // title count as one.
        for (const auto& [title, spot] : before->second)
            if (!now.contains(title)) gone.push_back(spot);
        if (!gone.empty() && gone.size() <= 4) vanished[i] = std::move(gone);
    }
    lastFrames_ = frames;
    // Stored last, since the loop above reads both the old spots and the new ones. It happens on
    // each call, whatever was reported, so a vanished icon is reported once.
    lastIconSpots_ = std::move(spots);
    return vanished;
}

}  // namespace nb::LightNetwork
