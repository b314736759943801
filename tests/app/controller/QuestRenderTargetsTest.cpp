// The wallpaper's scene renderers as the quest director reaches them.

#include "app/controller/QuestRenderTargets.h"
#include "scenes/SceneRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nb {
namespace {

// Checks that the hook wraps the listed scene renderers in adapters that last between calls. The
// list is read again on each call, so changing it is enough to add or drop targets.
TEST(QuestRenderTargets, SceneRenderersAreReachedThroughOneAdapterEach) {
    SceneRenderer first, second;
    first.setAutoCycle(false);
    first.setSceneIndex(97);
    std::vector<SceneRenderer*> listed{&first, &second};
    const RenderTargetList hook = sceneRendererHook([&] { return listed; });

    const std::vector<QuestRenderTarget*> targets = hook();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0]->displayedSceneIndex(), 97);
    EXPECT_TRUE(std::isnan(targets[0]->journeyMotion())) << "unknown until written, so the first value goes through";
    targets[0]->setJourneyMotion(0.18f);
    EXPECT_EQ(hook()[0], targets[0]) << "the same adapter while the renderer is listed";
    EXPECT_EQ(hook()[0]->journeyMotion(), 0.18f);

    listed = {&second};
    // This call, made while the first renderer is missing, drops its adapter and the 0.18 with it.
    // The second keeps its adapter although its position in the list has changed.
    EXPECT_EQ(hook(), std::vector<QuestRenderTarget*>{targets[1]});
    listed = {&first, &second};
    EXPECT_TRUE(std::isnan(hook()[0]->journeyMotion())) << "a renderer listed again is written afresh";
    EXPECT_TRUE(sceneRendererHook({})().empty());
}

}  // namespace
}  // namespace nb
