// The compiled library and the renderer's pipelines on the GPU.
#include "SceneHarness.h"

#include "platform/GpuContext.h"
#include "platform/GpuTarget.h"
#include "platform/Log.h"
#include "scenes/SceneExecutor.h"
#include "scenes/SceneRenderer.h"
#include "scenes/SceneShaders.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <gtest/gtest.h>

namespace nb::test {
namespace {

struct LogCapture {
    QStringList lines;
    LogCapture() {
        setLogSink([this](const QString& line) { lines << line; });
    }
    ~LogCapture() { setLogSink(nullptr); }
};

gpu::ShareGroup& gpuGroup() {
    gpu::ShareGroup* group = gpu::ShareGroup::instance();
    EXPECT_TRUE(group);
    group->makeCurrent();
    return *group;
}

Image drawWith(const ScenePipelines& pipelines, int scene, int w, int h, float time, bool poster = false) {
    auto target = gpu::RenderTarget::create(w, h, gpu::RenderTarget::Format::RGBA32F, nullptr);
    FramePlan plan;
    std::vector<float> quest;
    if (SceneLibrary::isQuestScene(scene)) {
        quest.assign(SceneLibrary::posterQuestBuffer().begin(), SceneLibrary::posterQuestBuffer().end());
        quest[0] = float(w);
        quest[1] = float(h);
        quest[2] = time;
    }
    plan.passes.push_back({{PipelineRef::Kind::Scene, scene, poster}, uniformsFor(w, h, time, {}), quest});
    SceneExecutor(pipelines).draw(plan, target->ref(), {0, 0, 0, 0});
    Image image;
    image.width = w;
    image.height = h;
    image.rgba = target->readFloats();
    return image;
}

TEST(ScenePipelines, ACreatedRendererDrawsAnyScene) {
    gpu::ShareGroup& group = gpuGroup();
    LogCapture log;
    auto renderer = SceneRenderer::create();
    ASSERT_TRUE(renderer) << log.lines.join('\n').toStdString();
    EXPECT_TRUE(renderer->hasPipelines());
    if (group.isLowPower()) {
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_EQ(log.lines[0], QStringLiteral("Nimbrelune: the GPU '") + group.rendererName() +
                                    QStringLiteral("' is a low-power one, so the Lazy Potato scenes draw their "
                                                   "pencil lines with a little less fine detail to keep their "
                                                   "frame rate"));
    } else {
        EXPECT_TRUE(log.lines.isEmpty());
    }
    // A frame draws into whatever target it is handed.
    auto target = gpu::RenderTarget::create(48, 27, gpu::RenderTarget::Format::RGBA8, nullptr);
    ASSERT_TRUE(target);
    renderer->setAutoCycle(false);
    renderer->setSceneIndex(7);
    renderer->draw(target->ref());
    const QImage image = target->readImage();
    EXPECT_EQ(image.size(), QSize(48, 27));
    EXPECT_EQ(qAlpha(image.pixel(10, 10)), 255);
}

TEST(ScenePipelines, ProgramsLinkedOnFirstUseDrawWhatSingleLinksDraw) {
    gpuGroup();
    const ScenePipelines* pipelines = ScenePipelines::shared({});
    ASSERT_TRUE(pipelines);
    // Every fifth scene (each first draw costs a shader build in a software rasteriser).
    for (int s = 0; s < catalogue::sceneCount; s += 5) {
        const Image batch = drawWith(*pipelines, s, 24, 16, 7.5f);
        const Image single = renderScene(s, 24, 16, 7.5f);
        ASSERT_FALSE(single.empty());
        EXPECT_EQ(maxAbsDiff(batch, single), 0.0f) << SceneLibrary::scenes()[s].name.toStdString();
    }
}

// A program linked ahead of time on the worker context draws what one linked on first use draws, for every
// kind of pass; asking twice, or for one already linked, changes nothing.
TEST(ScenePipelines, ProgramsLinkedAheadDrawWhatProgramsLinkedOnFirstUseDraw) {
    gpuGroup();
    const ScenePipelines* pipelines = ScenePipelines::shared({});
    ASSERT_TRUE(pipelines);
    const int questScene = realmScenes::maps.lower;
    const PipelineRef refs[] = {{PipelineRef::Kind::Scene, 3},
                                {PipelineRef::Kind::Scene, questScene, true},
                                {PipelineRef::Kind::LightNetworkLook, 4},
                                {PipelineRef::Kind::CornerLightning, 0}};
    for (const PipelineRef& ref : refs) {
        pipelines->prepare(ref);
        pipelines->prepare(ref);
    }
    for (const PipelineRef& ref : refs) {
        const EntryProgram& ahead = pipelines->program(ref);
        EXPECT_NE(ahead.program, 0u);
        EXPECT_EQ(&pipelines->program(ref), &ahead) << "linked once";
        pipelines->prepare(ref);
    }
    EXPECT_EQ(maxAbsDiff(drawWith(*pipelines, 3, 24, 16, 4.0f), renderScene(3, 24, 16, 4.0f)), 0.0f);
    EXPECT_EQ(maxAbsDiff(drawWith(*pipelines, questScene, 24, 16, 4.0f, true),
                         renderScene(questScene, 24, 16, 4.0f, {}, nullptr, EntryForm::Poster)),
              0.0f);
}

// A scene whose program does not link (here Rainy Window's, given a frame stage that is declared and never
// defined) is logged once, by its entry, and draws nothing; the other scenes draw as they do.
TEST(ScenePipelines, ASceneThatFailsToLinkIsLoggedOnceAndDrawsNothing) {
    gpuGroup();
    const QString entry = SceneLibrary::scenes()[1].fragment;
    SceneLibraryOptions broken;
    broken.extraSource = "void " + entry.toStdString() + "_frame();\n";
    const ScenePipelines* pipelines = ScenePipelines::shared(broken);
    ASSERT_TRUE(pipelines);
    LogCapture log;
    for (int frame = 0; frame < 2; ++frame) {
        const Image image = drawWith(*pipelines, 1, 8, 6, 1.0f);
        ASSERT_FALSE(image.empty());
        for (float channel : image.rgba) ASSERT_EQ(channel, 0.0f) << "nothing drawn over the clear colour";
    }
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("Nimbrelune: a scene program did not link and is not drawn: ") +
                                        entry + QStringLiteral(": ")))
        << log.lines[0].toStdString();
    EXPECT_EQ(maxAbsDiff(drawWith(*pipelines, 0, 8, 6, 1.0f), renderScene(0, 8, 6, 1.0f)), 0.0f);
}

TEST(ScenePipelines, LowPowerMacroChangesOnlyTheLazyPotatoPack) {
    gpuGroup();
    SceneLibraryOptions four;
    four.lpFbmOctaves = 4;
    const ScenePipelines* low = ScenePipelines::shared(four);
    ASSERT_TRUE(low);
    const ScenePipelines* plain = ScenePipelines::shared({});
    ASSERT_TRUE(plain);
    const SceneRange lazyPotato = catalogue::packs[8].range;
    for (int s = 2; s < catalogue::sceneCount; s += 5) {
        if (lazyPotato.contains(s)) continue;
        EXPECT_EQ(maxAbsDiff(drawWith(*low, s, 16, 10, 3.0f), drawWith(*plain, s, 16, 10, 3.0f)), 0.0f) << s;
    }
}

// A program is linked with a library of the files its entry needs, so the first frame of a cold start waits
// for the pack on screen alone; an entry no file defines (one of the extra text) takes the whole library.
TEST(ScenePipelines, AnEntryIsLinkedWithTheLibraryFilesItNeeds) {
    struct Case {
        const char* entry;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"f_dusk", {"00_header.glsl", "10_lofi_nature.glsl"}},
        {"f_tt_gardens", {"00_header.glsl", "15_tartaria.glsl"}},
        {"f_wz_valley_layered", {"00_header.glsl", "20_quest_frame.glsl", "22_quest_wizard.glsl"}},
        {"f_cornerLightning", {"00_header.glsl", "30_light_network.glsl", "31_portal_lightning.glsl"}},
        {"f_test_staged", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(sceneLibraryFilesFor(QString::fromLatin1(c.entry)), c.files) << c.entry;
}

TEST(ScenePipelines, MissingEntryFailsItsLinkNamingIt) {
    gpuGroup();
    QString error;
    SceneShaderLibrary* library = SceneShaderLibrary::shared({}, &error);
    ASSERT_TRUE(library) << error.toStdString();
    const QString names[] = {QStringLiteral("f_dusk"), QStringLiteral("f_noSuchScene")};
    EXPECT_TRUE(library->link(names, &error).empty());
    EXPECT_TRUE(error.startsWith(QStringLiteral("f_noSuchScene: "))) << error.toStdString();
}

TEST(ScenePipelines, CompileErrorsNameTheFileAndLine) {
    gpuGroup();
    SceneLibraryOptions broken;
    broken.extraSource = "float nbOk() { return 1.0; }\nfloat nbBroken() { return undefinedThing; }\n";
    QString error;
    EXPECT_FALSE(SceneShaderLibrary::compile(broken, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("(extra):2("))) << error.toStdString();
}

// A frame stage beside its entry runs in the vertex stage: what it computes from the per-draw constants
// reaches every pixel through its flat varying; a mistake in it is reported against its own line.
TEST(ScenePipelines, FrameStagesHandTheirValuesToEveryPixel) {
    gpuGroup();
    SceneLibraryOptions staged;
    staged.extraSource = R"(
NB_FRAME vec4 testFrame;
#ifdef NB_VERTEX_STAGE
void f_test_staged_frame() {
    testFrame = vec4(fract(u.time), u.motion / 4.0, u.res.x / 100.0, 1.0);
}
#endif
vec4 f_test_staged(vec2 pos) { return testFrame; }
)";
    const Image image = renderEntry(QStringLiteral("f_test_staged"), staged, 16, 8, 2.25f, withMotion(2));
    ASSERT_FALSE(image.empty());
    for (int y = 0; y < 8; y += 7)
        for (int x = 0; x < 16; x += 5) {
            const float* px = image.at(x, y);
            EXPECT_FLOAT_EQ(px[0], 0.25f);
            EXPECT_FLOAT_EQ(px[1], 0.5f);
            EXPECT_FLOAT_EQ(px[2], 0.16f);
        }

    SceneLibraryOptions broken;
    broken.extraSource = "#ifdef NB_VERTEX_STAGE\nvoid f_test_broken_frame() {\n    undefinedThing = 1.0;\n}\n#endif\n";
    QString error;
    EXPECT_FALSE(SceneShaderLibrary::compile(broken, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("vertex stage: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("(extra):3("))) << error.toStdString();
}

TEST(ScenePipelines, LibraryTextHasOneVersionLineAndTheMacroOnlyWhenAsked) {
    const std::string plain = sceneLibraryText({});
    EXPECT_EQ(plain.rfind("#version 330 core\n", 0), 0u);
    EXPECT_EQ(plain.find("\n#version"), std::string::npos);
    EXPECT_EQ(plain.find("#define LP_FBM_OCT 4"), std::string::npos);
    SceneLibraryOptions four;
    four.lpFbmOctaves = 4;
    EXPECT_NE(sceneLibraryText(four).find("#define LP_FBM_OCT 4\n"), std::string::npos);
    EXPECT_NE(plain.find("vec4 f_dusk(vec2 pos)"), std::string::npos);
    EXPECT_LT(plain.find("struct Uniforms"), plain.find("vec4 f_dusk(vec2 pos)")) << "the header comes first";
}

}  // namespace
}  // namespace nb::test
