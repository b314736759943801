/*
 * Checks how icon centres read from a source are assigned to screens and joined into a web. Points
 * arrive in root coordinates with y down, are made relative to the first screen's top left, and
 * end as local points with y up inside the frame of the screen they lie on. The same grouping
 * limits a screen to 64 icons. The web is a minimum spanning tree given as index pairs, whose tie
 * rules are fixed so that equal input always yields the same edges.
 */
#include "scenes/DesktopIconTracker.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nb;
using nb::DesktopIconTracker::groupByScreen;
using nb::DesktopIconTracker::mstEdges;
using Edges = std::vector<std::pair<int, int>>;

namespace {

// The frame depends on the primary screen as well as on the geometry, because y-up coordinates are
// measured from the primary's bottom edge. A screen of height 400 aligned with the top of a 600
// primary gets y = 600 - 400 = 200.
ScreenInfo screen(QRect geometry, QRect primary) {
    ScreenInfo s;
    s.geometry = geometry;
    s.frame = yUpFrame(geometry, primary);
    return s;
}

}  // namespace

TEST(DesktopIconTracker, GlobalPointsAreRootPointsFromTheFirstScreensTopLeft) {
    FakeDesktopIconSource source;
    // The primary starts at (100, 200), so the root point (110, 220) becomes (10, 20). A primary
    // at the origin would hide a missing subtraction.
    source.reading = {true, "caja", {{"a.txt", {110, 220}}}};
    const QRect primary(100, 200, 800, 600);
    auto icons = DesktopIconTracker::globalIconCenters(source, {screen(primary, primary)});
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].point, QPointF(10, 20));
}

TEST(DesktopIconTracker, AnUntrustedSourceOrNoScreenGivesNothing) {
    FakeDesktopIconSource source;
    source.reading = {false, "pcmanfm", {{"a.txt", {10, 20}}}};
    const QRect primary(0, 0, 800, 600);
    EXPECT_TRUE(DesktopIconTracker::iconCentersByScreen(source, {screen(primary, primary)}).empty());
    // The reading stays the same from here on, so the two remaining checks differ only in whether
    // there is a screen.
    source.reading.trusted = true;
    EXPECT_TRUE(DesktopIconTracker::iconCentersByScreen(source, {}).empty());
    EXPECT_EQ(DesktopIconTracker::iconCentersByScreen(source, {screen(primary, primary)}).size(), 1u);
}

TEST(DesktopIconTracker, IconsGoToTheScreenTheyLieOnInLocalYUpPoints) {
    // Two screens side by side, the second shorter and top-aligned (y-up frame 1000, 200, 600, 400).
    const QRect primary(0, 0, 1000, 600);
    // Frames are half open: left and bottom edges belong to a screen, right and top do not, so a
    // point on a shared edge has one owner. For (1599, 10) the y-up point is 600 - 10 = 590, and
    // less the frame's origin it is (599, 390).
    const std::vector<QRectF> frames = {yUpFrame(primary, primary), yUpFrame(QRect(1000, 0, 600, 400), primary)};
    struct Case { QPointF global; int screen; QPointF local; };
    const Case cases[] = {
        {{100, 100}, 0, {100, 500}},
        {{0, 599}, 0, {0, 1}},          // the left edge is inside
        {{999.5, 0.5}, 0, {999.5, 599.5}},
        {{1000, 300}, 1, {0, 100}},     // on the shared edge: the screen whose left edge it is
        {{1599, 10}, 1, {599, 390}},
        {{1200, 500}, -1, {}},          // below the short screen: on none
        {{500, 600}, 0, {500, 0}},       // the bottom edge is inside
        {{500, 0}, -1, {}},             // the top edge is not
        {{1600, 10}, -1, {}},           // on the right edge: outside
    };
    for (const Case& c : cases) {
        auto map = groupByScreen({{"x", c.global}}, frames);
        // A screen without icons has no entry in the map, so there is nothing to look at for these
        // cases.
        if (c.screen < 0) {
            EXPECT_TRUE(map.empty()) << c.global.x() << "," << c.global.y();
            continue;
        }
        ASSERT_EQ(map.size(), 1u) << c.global.x() << "," << c.global.y();
        EXPECT_EQ(map.begin()->first, c.screen);
        EXPECT_EQ(map.begin()->second[0].point, c.local) << c.global.x() << "," << c.global.y();
    }
}

TEST(DesktopIconTracker, SixtyFourIconsStayInDiscoveryOrderAndSixtyFiveKeepTheNearestSorted) {
    const QRect primary(0, 0, 1000, 1000);
    const std::vector<QRectF> frames = {yUpFrame(primary, primary)};
    std::vector<DesktopIcon> icons;
    // Icon i stands i + 1 points right of the centre: discovery order is farthest last.
    for (int i = 63; i >= 0; --i) icons.push_back({QString::number(i), {500.0 + i + 1, 500}});
    // The map is a temporary, so the list must be copied; a reference to it would dangle after
    // this statement.
    auto kept = groupByScreen(icons, frames)[0];
    ASSERT_EQ(kept.size(), 64u);
    EXPECT_EQ(kept.front().title, "63");  // not sorted
    icons.push_back({"far", {0, 0}});
    // At x = 498 this icon is 2 from the centre, as is "1" at 502, so only a stable order puts it
    // second of the two.
    icons.push_back({"tie", {500 - 2, 500}});  // as near as "1": after it, as discovered
    kept = groupByScreen(icons, frames)[0];
    ASSERT_EQ(kept.size(), 64u);
    EXPECT_EQ(kept[0].title, "0");
    EXPECT_EQ(kept[1].title, "1");
    EXPECT_EQ(kept[2].title, "tie");
    for (const DesktopIcon& icon : kept) EXPECT_NE(icon.title, "far");
    EXPECT_EQ(kept.back().title, "62");  // "63" was the farthest left after "far"
}

// The tree grows from point 0 and each edge is (parent, child) in joining order. In "children in
// joining order" point 2 joins first at distance 1, then 3 from 2 at distance 4, then 1 from 3 at
// distance 5.
TEST(DesktopIconTracker, WebIsPrimsTreeWithItsTieRules) {
    struct Case { const char* name; std::vector<QPointF> points; Edges edges; };
    const Case cases[] = {
        {"none", {}, {}},
        {"one point", {{5, 5}}, {}},
        {"two points", {{0, 0}, {3, 4}}, {{0, 1}}},
        {"a line", {{0, 0}, {1, 0}, {2, 0}}, {{0, 1}, {1, 2}}},
        {"equal distances: lower index first", {{0, 0}, {1, 0}, {0, 1}}, {{0, 1}, {0, 2}}},
        {"equal distance keeps the earlier parent", {{0, 0}, {0, 1}, {3, 0.5}}, {{0, 1}, {0, 2}}},
        {"children in joining order", {{0, 0}, {10, 0}, {1, 0}, {5, 0}}, {{0, 2}, {2, 3}, {3, 1}}},
        {"the same point twice", {{1, 1}, {1, 1}, {4, 5}}, {{0, 1}, {0, 2}}},
    };
    for (const Case& c : cases) EXPECT_EQ(mstEdges(c.points), c.edges) << c.name;
}

TEST(DesktopIconTracker, WebStopsAtNonFiniteDistances) {
    const double inf = INFINITY;
    // Point 2 joins at distance 1. Point 1 is infinitely far from both, so growth ends and it
    // stays out of the web.
    EXPECT_EQ(mstEdges({{0, 0}, {inf, 0}, {1, 0}}), (Edges{{0, 2}}));
}
