// The light network as data: buffer words, each screen's nodes and edges, the seeded manual links and
// the icons that vanish between two polls.
#include "scenes/LightNetwork.h"

#include <gtest/gtest.h>

namespace nb::LightNetwork {
namespace {

// The layout is a header of size, clock, node count and edge count, then arrays with room for 64
// entries each, starting at 5, 69, 133 and 197, and the opacity at 261. Shaders read by fixed
// position, so moving a word here means changing them too.
TEST(NetworkBuffer, WordsSitWhereTheShadersReadThem) {
    const std::vector<Node> nodes = {{0.25, 0.75}, {0.5, 0.125}, {0.1, 0.2}};
    const std::vector<Edge> edges = {{0, 1}, {2, 1}, {1, 3}, {-1, 0}, {2, 0}};  // two name no packed node
    const NetworkBuffer b = packNetwork(nodes, edges);
    struct Word {
        int at;
        float value;
    };
    // Dropped edges leave no gap: the three valid ones fill slots 0 to 2 in their given order and
    // the count is 3, not 5. Unused slots are zero, which is also a valid node index, so a reader
    // has to stop at the counts.
    const Word words[] = {
        {0, 0}, {1, 0}, {2, 0},  // each frame writes the size and the clock
        {3, 3}, {4, 3},
        {5, 0.25f}, {6, 0.5f}, {7, 0.1f}, {8, 0},
        {69, 0.75f}, {70, 0.125f}, {71, 0.2f}, {72, 0},
        {133, 0}, {134, 2}, {135, 2}, {136, 0},
        {197, 1}, {198, 1}, {199, 0}, {200, 0},
        {261, 1},
    };
    for (const Word& w : words) EXPECT_EQ(b[w.at], w.value) << "word " << w.at;
}

TEST(PortalBuffer, HeaderAndTriplesOfTheLivePortals) {
    PortalBuffer b{};
    // A filler that writePortals wouldn't produce here tells untouched words from words cleared to
    // zero. Two portals end at word 4 + 2 * 3 = 10, so words 10 and 27 are the first and last that
    // must survive. Stale triples can therefore remain, and readers must obey the count in word 3.
    b.fill(-7);
    const PortalEvent portals[] = {{0.1f, 0.2f, 3}, {0.4f, 0.5f, 3.5f}};
    writePortals(b, 1120, 700, 4, portals);
    const float expected[] = {1120, 700, 4, 2, 0.1f, 0.2f, 3, 0.4f, 0.5f, 3.5f};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(b[i], expected[i]) << "word " << i;
    EXPECT_EQ(b[10], -7) << "words beyond the count keep what they held";
    EXPECT_EQ(b[27], -7);
}

DesktopIcon icon(const char* title, double x, double y) { return {QString::fromUtf8(title), QPointF(x, y)}; }

TEST(ScreenNetwork, NodesAreNormalisedAndTheWebUsesLocalPoints) {
    // Normalised, B would be nearest A; in points C is.
    const std::vector<DesktopIcon> icons = {icon("A", 0, 0), icon("B", 100, 0), icon("C", 0, 50)};
    const ScreenNetwork net = screenNetwork(icons, QSizeF(1000, 100), {});
    ASSERT_EQ(net.nodes.size(), 3u);
    // Nodes hold doubles, but the value expected is the float 0.1f widened, which differs from the
    // double 0.1. Exact comparison works because both sides carry the same rounding.
    EXPECT_EQ(net.nodes[1], Node(0.1f, 0.0));
    EXPECT_EQ(net.nodes[2], Node(0.0, 0.5));
    // A first takes C at 50 points, then B joins A at 100 points rather than C at about 112. The
    // order and direction of the edges are compared too.
    EXPECT_EQ(net.edges, (std::vector<Edge>{{0, 2}, {0, 1}}));

    const ScreenNetwork third = screenNetwork({icon("A", 1, 1)}, QSizeF(3, 3), {});
    EXPECT_EQ(third.nodes[0].first, double(1.0f / 3.0f)) << "divided in single precision";
    EXPECT_TRUE(third.edges.empty());
}

// Manual links name titles, which are looked up among this screen's icons. Icons 0 and 2 are both
// "A", so a link to "A" uses index 2, while icon 0 stays a node without a strand.
TEST(ScreenNetwork, ManualLinksByTitleReplaceTheWeb) {
    const std::vector<DesktopIcon> icons = {icon("A", 0, 0), icon("B", 10, 0), icon("A", 20, 0), icon("C", 30, 0)};
    struct Case {
        const char* what;
        std::vector<ManualEdge> manual;
        std::vector<Edge> edges;
    };
    // The last case matters most: a list that matches nothing still switches the automatic web
    // off. In the test above, an empty list leaves the web on.
    const Case cases[] = {
        {"stored order, a repeated title means its last icon", {{"C", "B"}, {"A", "B"}}, {{3, 1}, {2, 1}}},
        {"two icons of one title: a self-link, dropped", {{"A", "A"}}, {}},
        {"a title missing on this screen drops the link here", {{"A", "Z"}, {"B", "C"}}, {{1, 3}}},
        {"links matching nothing: nodes and no strands", {{"X", "Y"}}, {}},
    };
    for (const Case& c : cases) {
        const ScreenNetwork net = screenNetwork(icons, QSizeF(100, 100), c.manual);
        EXPECT_EQ(net.nodes.size(), 4u) << c.what;
        EXPECT_EQ(net.edges, c.edges) << c.what;
    }
}

// Screens are inserted out of order, but the map walks them by number. Screen 0 therefore supplies
// A-B first, and B-A from screen 2 is recognised as the same pair despite its direction. On screen
// 0, C links to B at 20 points, not to A at 30.
TEST(SeedManualEdges, ScreenOrderAndNoPairTwice) {
    std::map<int, std::vector<DesktopIcon>> byScreen;
    byScreen[2] = {icon("B", 0, 0), icon("A", 10, 0)};                    // the A-B pair again, reversed
    byScreen[0] = {icon("A", 0, 0), icon("B", 10, 0), icon("C", 30, 0)};  // A-B, B-C
    byScreen[1] = {icon("Lonely", 5, 5)};                                 // one icon: no link
    byScreen[3] = {icon("C", 0, 0), icon("D", 0, 10)};
    const std::vector<ManualEdge> seeded = seedManualEdges(byScreen);
    ASSERT_EQ(seeded.size(), 3u);
    const std::pair<QString, QString> expected[] = {{"A", "B"}, {"B", "C"}, {"C", "D"}};
    for (size_t i = 0; i < seeded.size(); ++i) {
        EXPECT_EQ(seeded[i].a, expected[i].first) << i;
        EXPECT_EQ(seeded[i].b, expected[i].second) << i;
    }
    EXPECT_TRUE(seedManualEdges({}).empty());
}

TEST(VanishedIcons, OneToFourVanishedTitlesPerScreenBetweenTwoPolls) {
    const std::vector<QRectF> frames = {QRectF(0, 0, 100, 50), QRectF(100, 0, 200, 100)};
    const std::vector<DesktopIcon> five = {icon("a", 10, 10), icon("b", 20, 10), icon("c", 30, 10),
                                           icon("d", 40, 10), icon("e", 50, 10)};
    auto first = [&](int n) { return std::vector<DesktopIcon>(five.begin(), five.begin() + n); };
    struct Case {
        const char* what;
        std::vector<DesktopIcon> before, now;
        size_t portals;
    };
    // Titles are compared, not positions, so a moved icon counts as present. Losing one to four
    // titles is taken as deletion, while losing five at once, or having an empty screen on either
    // side, gives no portals.
    const Case cases[] = {
        {"nothing changed", five, five, 0},
        {"one deleted", five, first(4), 1},
        {"four deleted", five, first(1), 4},
        {"five at once is no deletion", five, {icon("z", 1, 1)}, 0},
        {"the screen had no icons before", {}, five, 0},
        {"the screen has no icons now", five, {}, 0},
        {"an icon moved, its title stayed", {icon("a", 1, 1)}, {icon("a", 9, 9)}, 0},
    };
    for (const Case& c : cases) {
        // The watcher remembers the previous poll, so each case needs a fresh one or it would be
        // compared with the case before.
        VanishedIcons watch;
        std::map<int, std::vector<DesktopIcon>> poll;
        if (!c.before.empty()) poll[1] = c.before;
        EXPECT_TRUE(watch.update(poll, frames).empty()) << "the first poll has nothing to compare";
        // A screen without icons is left out of the poll rather than given an empty list, so the
        // old entry has to go before the new one is set.
        poll.erase(1);
        if (!c.now.empty()) poll[1] = c.now;
        const auto vanished = watch.update(poll, frames);
        EXPECT_EQ(vanished.contains(1) ? vanished.at(1).size() : 0u, c.portals) << c.what;
        EXPECT_FALSE(vanished.contains(0)) << c.what;
    }
}

TEST(VanishedIcons, SpotsAreNormalisedAndASharedTitleLeavesOnePortalAtTheLaterIcon) {
    const std::vector<QRectF> frames = {QRectF(0, 0, 200, 100)};
    VanishedIcons watch;
    watch.update({{0, {icon("twin", 20, 10), icon("twin", 100, 50), icon("keep", 1, 1)}}}, frames);
    const auto vanished = watch.update({{0, {icon("keep", 1, 1)}}}, frames);
    ASSERT_EQ(vanished.at(0).size(), 1u);
    // The later twin at (100, 50) on a 200 by 100 screen gives (0.5, 0.5). The earlier one would
    // have given (0.1, 0.1).
    EXPECT_EQ(vanished.at(0)[0], QPointF(0.5, 0.5));
}

// Title "a" is missing from screen 0 in the second poll, so a plain comparison would report it.
// The changed frames suppress that, yet the poll is still stored as the new baseline, which is why
// replacing "b" with "c" afterwards yields one portal.
TEST(VanishedIcons, AChangeOfScreensIsNoDeletion) {
    VanishedIcons watch;
    const std::map<int, std::vector<DesktopIcon>> two = {{0, {icon("a", 10, 10)}}, {1, {icon("b", 10, 10)}}};
    watch.update(two, {QRectF(0, 0, 100, 100), QRectF(100, 0, 100, 100)});
    // Screen 1 went away and screen 0 changed size: the icons that were on screen 1 now stand on 0.
    const std::map<int, std::vector<DesktopIcon>> one = {{0, {icon("b", 110, 10)}}};
    EXPECT_TRUE(watch.update(one, {QRectF(0, 0, 200, 100)}).empty());
    // From then on the new screens are compared.
    EXPECT_EQ(watch.update({{0, {icon("c", 1, 1)}}}, {QRectF(0, 0, 200, 100)}).at(0).size(), 1u);
}

// A width of 1 already counts as no area, even with a height of 100. Icon "b" does vanish between
// the polls, so on a normal screen this would give a portal.
TEST(VanishedIcons, ScreensWithoutAreaAreNotWatched) {
    VanishedIcons watch;
    const std::vector<QRectF> frames = {QRectF(0, 0, 1, 100)};
    watch.update({{0, {icon("a", 0, 0), icon("b", 0, 5)}}}, frames);
    EXPECT_TRUE(watch.update({{0, {icon("a", 0, 0)}}}, frames).empty());
}

}  // namespace
}  // namespace nb::LightNetwork
