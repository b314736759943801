// An export inside the running agent: the GPU share group made from Qt's contexts (as the wallpaper
// windows make it), the frames drawn on the export's own thread while the main thread keeps drawing.
#include "ExportTestSupport.h"

#include "support/QtGpuTestMain.h"
#include "support/TempDir.h"

#include "platform/GpuContext.h"
#include "scenes/SceneStill.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

TEST(AgentExport, DrawsOnItsOwnThreadWhileTheMainThreadDraws) {
    QString error;
    gpu::ShareGroup* group = gpu::ShareGroup::instance(&error);
    if (!group) GTEST_SKIP() << "no OpenGL through Qt here: " << error.toStdString();
    ASSERT_EQ(group->platformName(), "qt");

    TempDir tmp;
    Exporter::Config config;
    config.url = tmp.file("agent.mp4");
    config.seconds = 1;
    config.fps = 10;
    config.width = 96;
    config.height = 64;
    config.scenes = {0, 1};
    config.fade = 0.2;
    config.startFade = config.endFade = 0.2;

    ExportRun run;
    int mainDraws = 0;
    Exporter::exportVideo(config, MainQueue::shared(), nullptr, [&](double v) { run.progress.push_back(v); },
                          [&](const ExportResult& r) { run.results.push_back(r); });
    QElapsedTimer timer;
    timer.start();
    while (run.results.empty() && timer.elapsed() < 120000) {
        SceneStillRequest still;  // the wallpaper's share of the GPU, on the main thread
        still.width = 32;
        still.height = 20;
        if (renderSceneStill(still, &error)) ++mainDraws;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_EQ(run.results.size(), 1u);
    ASSERT_TRUE(run.results[0].ok()) << errorText(run).toStdString();
    EXPECT_GT(mainDraws, 0) << error.toStdString();
    EXPECT_EQ(run.progress.size(), 10u);
    EXPECT_EQ(decode(config.url, 0).frames, 10);
}

}  // namespace
}  // namespace nb

int main(int argc, char** argv) { return runTestsOnQtContexts(argc, argv); }
