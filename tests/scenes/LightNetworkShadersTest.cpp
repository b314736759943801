// The light-network looks, the portal blip and the corner lightning drawn small, as the renderer binds
// them: output alpha, finite values, and light where the web, the portal or the corners are.
#include "SceneHarness.h"

#include "scenes/LightNetwork.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nb {
namespace {

using Kind = PipelineRef::Kind;
constexpr int W = 64, H = 40;

float alphaAt(const test::Image& image, int x, int y) { return image.at(x, y)[3]; }

bool alphaInRange(const test::Image& image) {
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (!(image.rgba[i] >= 0 && image.rgba[i] <= 1)) return false;
    return true;
}

// Two nodes on the pixel row 19 (from the top), at pixel columns 16 and 47, joined by one edge.
std::vector<float> twoNodeBuffer(std::vector<LightNetwork::Edge> edges, float time = 3.0f) {
    const float y = 1 - 19.5f / H;
    const std::vector<LightNetwork::Node> nodes = {{16.5 / W, y}, {47.5 / W, y}};
    LightNetwork::NetworkBuffer b = LightNetwork::packNetwork(nodes, edges);
    b[0] = W;
    b[1] = H;
    b[2] = time;
    return {b.begin(), b.end()};
}

test::Image look(int design, std::vector<float> buffer) {
    return test::renderOverlay(SceneLibrary::overlayFragments()[design - 1], Kind::LightNetworkLook, W, H,
                               std::move(buffer));
}

TEST(LightNetworkLooks, LightAtTheNodesAndAlongTheEdgeOnly) {
    for (int design = 1; design <= 6; ++design) {
        SCOPED_TRACE(design);
        const test::Image image = look(design, twoNodeBuffer({{0, 1}}));
        ASSERT_FALSE(image.empty());
        EXPECT_TRUE(test::allFinite(image));
        EXPECT_TRUE(alphaInRange(image));
        EXPECT_GT(alphaAt(image, 16, 19), 0.6f) << "first node";
        EXPECT_GT(alphaAt(image, 47, 19), 0.6f) << "second node";
        const float strand = alphaAt(image, 32, 19);
        EXPECT_GT(strand, 0.1f) << "midway along the edge";
        EXPECT_LT(alphaAt(image, 32, 1), 0.05f) << "as far from the nodes, off the edge";
        EXPECT_LT(alphaAt(image, 1, 38), 0.05f) << "far corner";
        // Without the edge the middle is only the nodes' halo.
        EXPECT_LT(alphaAt(look(design, twoNodeBuffer({})), 32, 19), strand * 0.8f);
    }
}

TEST(LightNetworkLooks, OpacityWordScalesThePassAndBadEdgesDrawNothing) {
    for (int design = 1; design <= 6; ++design) {
        SCOPED_TRACE(design);
        std::vector<float> faded = twoNodeBuffer({{0, 1}});
        faded[LightNetwork::alphaWord] = 0;
        const test::Image none = look(design, faded);
        ASSERT_FALSE(none.empty());
        for (size_t i = 3; i < none.rgba.size(); i += 4) ASSERT_EQ(none.rgba[i], 0.0f);

        // An edge word naming node 5 of two: the looks skip it (the packer never writes one).
        std::vector<float> bad = twoNodeBuffer({});
        bad[4] = 1;
        bad[LightNetwork::edgesBWord] = 5;
        EXPECT_LT(test::maxAbsDiff(look(design, bad), look(design, twoNodeBuffer({}))), 1e-6f);
    }
}

std::vector<float> portalBuffer(float time, float t0) {
    LightNetwork::PortalBuffer b{};
    const LightNetwork::PortalEvent portal[] = {{32.5f / W, 1 - 19.5f / H, t0}};  // on pixel (32, 19)
    LightNetwork::writePortals(b, W, H, time, portal);
    return {b.begin(), b.end()};
}

TEST(PortalBlip, FlashesRoundAtItsStartAndIsGoneAfterItsLife) {
    const test::Image start = test::renderOverlay("f_portalBlip", Kind::PortalBlip, W, H, portalBuffer(5, 5));
    ASSERT_FALSE(start.empty());
    EXPECT_TRUE(test::allFinite(start));
    EXPECT_TRUE(alphaInRange(start));
    EXPECT_GT(alphaAt(start, 32, 19), 0.9f);
    // Round on a wide drawable: as strong 2 pixels across as 2 pixels up.
    EXPECT_NEAR(alphaAt(start, 34, 19), alphaAt(start, 32, 17), 0.01f);
    EXPECT_GT(alphaAt(start, 34, 19), 0.03f);
    EXPECT_LT(alphaAt(start, 2, 2), 0.02f);

    const test::Image later = test::renderOverlay("f_portalBlip", Kind::PortalBlip, W, H, portalBuffer(5.9f, 5));
    ASSERT_FALSE(later.empty());
    for (size_t i = 3; i < later.rgba.size(); i += 4) ASSERT_EQ(later.rgba[i], 0.0f) << "older than 0.85 s";
}

TEST(CornerLightning, CornersGlowAndTheMiddleStaysClear) {
    const test::Image image = test::renderOverlay("f_cornerLightning", Kind::CornerLightning, W, H, {},
                                                  test::uniformsFor(W, H, 7.0f, {}));
    ASSERT_FALSE(image.empty());
    EXPECT_TRUE(test::allFinite(image));
    EXPECT_TRUE(alphaInRange(image));
    for (auto [x, y] : {std::pair{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}})
        EXPECT_GT(alphaAt(image, x, y), 0.25f) << x << "," << y;
    EXPECT_LT(alphaAt(image, W / 2, H / 2), 0.02f);
}

}  // namespace
}  // namespace nb
