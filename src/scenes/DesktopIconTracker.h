#pragma once
// The desktop icons of every screen and the spanning web that joins them. Keeps no state: every
// read asks the source afresh.
//
// Spaces: a source gives root-window points. Global space has its origin at the top-left of the
// first screen of the list, x right, y down. Screen-local space has its origin at the bottom-left
// of one screen, x right, y up.

#include "platform/Screens.h"
#include "scenes/DesktopIconSource.h"

#include <QPointF>
#include <QRectF>

#include <map>
#include <utility>
#include <vector>

namespace nb {
// Screen index → its icons in screen-local space.
using IconsByScreen = std::map<int, std::vector<DesktopIcon>>;
}  // namespace nb

namespace nb::DesktopIconTracker {

constexpr int maxIconsPerScreen = 64;

// The source's icons in global space, in discovery order; empty when the source is not trusted.
std::vector<DesktopIcon> globalIconCenters(DesktopIconSource& source, const std::vector<ScreenInfo>& screens);

// Screen index → its icons in local space (at most 64; screens without icons have no entry).
IconsByScreen iconCentersByScreen(DesktopIconSource& source, const std::vector<ScreenInfo>& screens);

// The grouping step alone: global icons onto screens given by their y-up frames (the first one is
// the reference of global space). A point on a left or bottom edge is inside, on a right or top
// edge outside. Over 64 on a screen: the 64 nearest its centre, nearest first, ties in discovery order.
IconsByScreen groupByScreen(const std::vector<DesktopIcon>& global, const std::vector<QRectF>& frames);

// The minimum spanning tree of the points (Prim, from point 0), as (parent, child) index pairs in
// the order the children joined; distances in single precision, ties to the lower index, an
// equal distance keeps the earlier parent.
std::vector<std::pair<int, int>> mstEdges(const std::vector<QPointF>& points);

}  // namespace nb::DesktopIconTracker
