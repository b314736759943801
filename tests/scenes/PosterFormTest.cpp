// The poster form of the quest scenes' programs (linked without the quest layer): it draws every quest scene's
// poster view as the full program does, and the renderer draws it only while the quest buffer shows no quest.
#include "SceneHarness.h"

#include "platform/GpuContext.h"
#include "platform/GpuTarget.h"
#include "scenes/SceneRenderer.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

namespace nb::test {
namespace {

constexpr float kOneLevel = 1.0f / 255.0f;
constexpr int kW = 160, kH = 90;

// How far two pictures are apart in 8-bit levels, as a target of the wallpaper would store them.
int worstLevelStep(const Image& a, const Image& b) {
    if (a.rgba.size() != b.rgba.size()) return 256;
    int worst = 0;
    auto level = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3) worst = std::max(worst, std::abs(level(a.rgba[i]) - level(b.rgba[i])));
    return worst;
}

std::vector<int> questScenes() {
    std::vector<int> all(realmScenes::all.count());
    std::iota(all.begin(), all.end(), realmScenes::all.lower);
    return all;
}

class PosterForm : public ::testing::TestWithParam<int> {};

TEST_P(PosterForm, DrawsThePosterViewAsTheFullProgramDoes) {
    const int scene = GetParam();
    // Two moments of the landscape, one with the user's grade turned, so every path to the colour is compared.
    Controls graded;
    graded.bright = 1.2f;
    graded.sat = 0.7f;
    graded.hue = 1.3f;
    for (const auto& [time, controls] : {std::pair{3.5f, Controls{}}, std::pair{41.0f, graded}}) {
        const Image full = renderScene(scene, kW, kH, time, controls);
        const Image poster = renderScene(scene, kW, kH, time, controls, nullptr, EntryForm::Poster);
        ASSERT_FALSE(full.empty());
        ASSERT_FALSE(poster.empty());
        EXPECT_LE(maxAbsDiff(full, poster), kOneLevel) << "t = " << time;
        EXPECT_LE(worstLevelStep(full, poster), 1) << "t = " << time;
    }
}

INSTANTIATE_TEST_SUITE_P(QuestScenes, PosterForm, ::testing::ValuesIn(questScenes()),
                         [](const ::testing::TestParamInfo<int>& info) { return "s" + std::to_string(info.param); });

// Some quest scenes read words of their own in the poster view too, which the quest director fills whether a
// quest is shown or not: Palisade Valley a deadline's rain cloud raining (75), a harvest sweep (76) and a
// framing of the camera (73, 74); the Almanac Gate its engraved finished quests (12); the Temple Approach and
// the Temple Steps the manna share (77). The poster form fixes word 3 alone and keeps them.
TEST(PosterFormWords, KeepsTheWordsAPosterViewReads) {
    struct Case {
        int scene;
        std::vector<std::pair<int, float>> words;
    };
    const Case cases[] = {
        {124, {{73, 1.0f}, {74, 0.3f}, {75, 3.5f}, {76, 2.0f}}},
        {108, {{12, 6.0f}}},
        {120, {{77, 0.6f}}},
        {121, {{77, 1.2f}}},
    };
    for (const Case& c : cases) {
        QuestBuffer words = SceneLibrary::posterQuestBuffer();
        for (auto [i, v] : c.words) words[i] = v;
        ASSERT_TRUE(SceneLibrary::isPosterView(c.scene, words));
        const Image full = renderScene(c.scene, kW, kH, 12.0f, {}, &words);
        const Image poster = renderScene(c.scene, kW, kH, 12.0f, {}, &words, EntryForm::Poster);
        const Image plain = renderScene(c.scene, kW, kH, 12.0f);
        EXPECT_LE(maxAbsDiff(full, poster), kOneLevel) << "scene " << c.scene;
        EXPECT_GT(maxAbsDiff(full, plain), 0.02f) << "scene " << c.scene << ": its words change the picture";
    }
}

// Palisade Valley's dry forms draw what the full program draws while no rain cloud shows (word 75 at most
// 0.001), shown quest or poster view, and leave out the cloud they are never drawn for.
TEST(DryForm, PalisadeValleyDrawsTheFullPictureWithoutARainCloud) {
    struct Case {
        float word3, word75, time;
        EntryForm form;
    };
    const Case cases[] = {{0, 0, 12, EntryForm::PosterDry}, {0, 0.001f, 300, EntryForm::PosterDry},
                          {1, 0, 40, EntryForm::Dry},       {1, -1, 7, EntryForm::Dry},
                          {0, 0, 12, EntryForm::Dry}};
    for (const Case& c : cases) {
        QuestBuffer words = SceneLibrary::posterQuestBuffer();
        words[3] = c.word3;
        words[75] = c.word75;
        ASSERT_TRUE(SceneLibrary::isDryView(realmScenes::valley, words));
        const Image full = renderScene(realmScenes::valley, kW, kH, c.time, {}, &words);
        const Image dry = renderScene(realmScenes::valley, kW, kH, c.time, {}, &words, c.form);
        EXPECT_LE(maxAbsDiff(full, dry), kOneLevel) << "word 3 = " << c.word3 << ", word 75 = " << c.word75;
    }
    QuestBuffer rain = SceneLibrary::posterQuestBuffer();
    rain[75] = 3.5f;
    EXPECT_GT(maxAbsDiff(renderScene(realmScenes::valley, kW, kH, 12, {}, &rain),
                         renderScene(realmScenes::valley, kW, kH, 12, {}, &rain, EntryForm::PosterDry)),
              0.05f)
        << "the dry form draws no cloud";
}

// A shown quest with the traveller on the path: what the full program draws and the poster form must not.
QuestBuffer travellerOnThePath() {
    QuestBuffer w = SceneLibrary::posterQuestBuffer();
    w[3] = 1;
    for (int j = 0; j < 15; ++j) {
        w[31 + 2 * j] = 0.05f + 0.9f * float(j) / 14.0f;
        w[32 + 2 * j] = 0.25f;
    }
    w[69] = 0.5f;  // the traveller halfway
    return w;
}

// The renderer draws through its own pipelines: the full program for a shown quest (the traveller appears),
// the poster form for the poster view, and either draws what the single entry draws.
TEST(PosterFormRenderer, DrawsTheFormTheQuestBufferAsksFor) {
    gpu::ShareGroup* group = gpu::ShareGroup::instance();
    ASSERT_TRUE(group);
    ASSERT_TRUE(group->makeCurrent());
    auto renderer = SceneRenderer::create([] { return 50.0; });  // time and quest clock stay at 0
    ASSERT_TRUE(renderer);
    auto target = gpu::RenderTarget::create(kW, kH, gpu::RenderTarget::Format::RGBA32F, nullptr);
    ASSERT_TRUE(target);
    auto drawn = [&] {
        renderer->draw(target->ref());
        Image image;
        image.width = kW;
        image.height = kH;
        image.rgba = target->readFloats();
        return image;
    };
    renderer->setAutoCycle(false);
    const int scene = 110;
    renderer->setSceneIndex(scene);
    const QuestBuffer shown = travellerOnThePath();

    renderer->setQuestBuffer(shown);
    const Image withQuest = drawn();
    const Image full = renderScene(scene, kW, kH, 0.0f, {}, &shown);
    const Image poster = renderScene(scene, kW, kH, 0.0f, {}, &shown, EntryForm::Poster);
    ASSERT_GT(maxAbsDiff(full, poster), 0.1f) << "the traveller shows only in the full program";
    EXPECT_LE(maxAbsDiff(withQuest, full), kOneLevel);

    renderer->setQuestBuffer(SceneLibrary::posterQuestBuffer());
    EXPECT_LE(maxAbsDiff(drawn(), renderScene(scene, kW, kH, 0.0f)), kOneLevel);
}

}  // namespace
}  // namespace nb::test
