// The scene exporter end to end: files decoded again with FFmpeg, settings refused, the output path kept
// safe on failure and cancel, and the callbacks' order.
#include "export/Exporter.h"

#include "ExportTestSupport.h"

#include "support/FileBytes.h"
#include "support/MainLoop.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include "platform/GpuContext.h"
#include "platform/GpuTarget.h"
#include "scenes/SceneExecutor.h"
#include "scenes/SceneShaders.h"
#include "scenes/SceneStill.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <sys/resource.h>

#include <csignal>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

using namespace nb;

namespace {

constexpr int kDusk = 0;  // "Lofi Dusk": a dark sky over a lit ground

// Valid settings for ten frames (1 second at 10 fps), small enough to encode quickly. Tests change
// single fields of it, so whatever they see follows from those fields.
Exporter::Config smallConfig(const QString& path) {
    Exporter::Config c;
    c.url = path;
    c.seconds = 1;
    c.fps = 10;
    c.width = 128;
    c.height = 72;
    c.fade = 0.2;
    c.scenes = {kDusk, 1};
    c.startFade = 0.2;
    c.endFade = 0.2;
    return c;
}

// Expects rows that follow each other without padding, as decode() stores them. Neither `rows` nor
// `width` may be zero, since their product is the divisor.
double meanRows(const std::vector<std::uint8_t>& plane, int width, int firstRow, int rows) {
    double sum = 0;
    for (int y = firstRow; y < firstRow + rows; ++y)
        for (int x = 0; x < width; ++x) sum += plane[std::size_t(y) * width + x];
    return sum / (double(rows) * width);
}

// The ids of this process's threads.
QSet<QString> threadIds() {
    // Linux keeps one folder per thread here, named by its id. As a set, two readings can be
    // subtracted to find the threads that are new.
    const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(ids.begin(), ids.end());
}

// Hidden files are listed because a temporary one could be hidden, and system entries because that
// is where Qt counts links that lead nowhere. Folders are left out, and the names come sorted, so
// tests can compare with a plain list.
QStringList leftovers(const TempDir& tmp) { return QDir(tmp.dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

}  // namespace

TEST(Exporter, ShortEncodeDecodesWithItsSizesFramesAndSound) {
    TempDir tmp;
    const QString path = tmp.file("short.mp4");
    Exporter::Config config = smallConfig(path);
    // 10.5 frames are cut to 10, so the picture ends at 1.0 s while the sound goes on to 1.05 s.
    // The two lengths differ on purpose, to show that each is taken from the right source.
    config.seconds = 1.05;  // 10 frames; the sound runs the full 1.05 s
    config.audio = BinauralConfig();
    const ExportRun run = runExport(config);
    ASSERT_EQ(run.results.size(), 1u);
    ASSERT_TRUE(run.results[0].ok()) << errorText(run).toStdString();
    EXPECT_EQ(*run.results[0].url, path);

    const Decoded d = decode(path, 0);
    EXPECT_EQ(d.videoCodec, AV_CODEC_ID_H264);
    EXPECT_EQ(d.pixelFormat, AV_PIX_FMT_YUV420P);
    EXPECT_EQ(d.width, 128);
    EXPECT_EQ(d.height, 72);
    EXPECT_EQ(d.frames, 10);
    EXPECT_EQ(d.audioCodec, AV_CODEC_ID_AAC);
    EXPECT_EQ(d.sampleRate, 44100);
    EXPECT_EQ(d.channels, 2);
    // The duration is a whole number of samples, so it may be off by one sample; the tiny addition
    // covers floating-point rounding.
    EXPECT_NEAR(d.audioSeconds, 1.05, 1.0 / 44100 + 1e-6);

    // Progress once per frame, ending at 1.0, all before the completion.
    ASSERT_EQ(run.progress.size(), 10u);
    // A report follows its frame: after the first of ten the value is 1/10, not 0.
    EXPECT_DOUBLE_EQ(run.progress.front(), 0.1);
    EXPECT_EQ(run.progress.back(), 1.0);
    EXPECT_TRUE(run.completionAfterProgress);
    EXPECT_EQ(leftovers(tmp), QStringList{"short.mp4"});
}

namespace {

// The sizes of the video stream's packets in bits, in presentation order, and the level the stream names.
struct VideoPackets {
    std::vector<std::int64_t> bits;
    int level = 0;
};

VideoPackets videoPackets(const QString& path) {
    VideoPackets out;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0) return out;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // Packets are read in the order they are decoded, which can differ from the order they are
    // shown in. Each is kept with its presentation time, which comes first in the pair, so a plain
    // sort puts the sizes in the order a viewer meets them.
    std::vector<std::pair<std::int64_t, std::int64_t>> byTime;
    if (index >= 0) {
        out.level = format->streams[index]->codecpar->level;
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == index) byTime.emplace_back(packet->pts, std::int64_t(packet->size) * 8);
            // av_read_frame() hands out a new reference each time, and it has to be given back
            // before the packet is used again. That includes packets of other streams.
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&format);
    std::sort(byTime.begin(), byTime.end());
    for (const auto& [pts, bits] : byTime) out.bits.push_back(bits);
    return out;
}

int sceneNamed(const QString& name) {
    const std::vector<SceneInfo>& scenes = SceneLibrary::scenes();
    const auto it = std::find_if(scenes.begin(), scenes.end(), [&](const SceneInfo& s) { return s.name == name; });
    // -1 stands for an unknown name. Callers must check it before using it as a scene index, since
    // a renamed scene would end up here.
    return it == scenes.end() ? -1 : int(it - scenes.begin());
}

}  // namespace

TEST(Exporter, TheStreamKeepsItsAverageRateAndNoSecondCarriesTwiceIt) {
    // The command line's fades: the fade from black asks for far more than its share of the bits. Hanging
    // Gardens' plain pictures ask for less than the average.
    for (const char* name : {"Lofi Dusk", "Hanging Gardens"}) {
        SCOPED_TRACE(name);
        TempDir tmp;
        Exporter::Config config = smallConfig(tmp.file("rate.mp4"));
        // Six seconds at 30 fps make the 180 packets expected below, one for each frame.
        config.seconds = 6;
        config.fps = 30;
        config.width = 320;
        config.height = 180;
        config.scenes = {sceneNamed(QString::fromUtf8(name))};
        ASSERT_GE(config.scenes[0], 0);
        config.startFade = 1;
        config.endFade = 1;
        const ExportRun run = runExport(config);
        ASSERT_TRUE(run.results.size() == 1 && run.results[0].ok()) << errorText(run).toStdString();

        const double rate = double(Exporter::bitRate(config));  // 320 × 180 × 30 × 0.15 = 259,200 bit/s
        const VideoPackets video = videoPackets(config.url);
        ASSERT_EQ(video.bits.size(), 180u);
        const double total = double(std::accumulate(video.bits.begin(), video.bits.end(), std::int64_t(0)));
        // Total bits divided by the length give the average. The allowance of 3 percent is about
        // 7,800 bit/s here.
        EXPECT_NEAR(total / config.seconds, rate, 0.03 * rate) << "the average, within a few percent";
        double heaviest = 0;
        // A window of 30 frames, one second, moves along frame by frame from 0 to 150, so a peak
        // that lies across two whole seconds is found as well. The bound for the heaviest one is 2
        // × 259,200 = 518,400 bits.
        for (std::size_t first = 0; first + 30 <= video.bits.size(); ++first)
            heaviest = std::max(heaviest, double(std::accumulate(video.bits.begin() + first,
                                                                 video.bits.begin() + first + 30, std::int64_t(0))));
        EXPECT_LE(heaviest, 2 * rate) << "the heaviest second";
        // The lowest level for 240 macroblocks a frame at 30 fps, 1.3, carries the peak rate and buffer.
        EXPECT_EQ(video.level, 13);
    }
}

TEST(Exporter, FramesAreUprightAndFadeFromBlack) {
    TempDir tmp;
    const QString path = tmp.file("upright.mp4");
    Exporter::Config config = smallConfig(path);
    config.scenes = {kDusk};
    config.width = 160;
    config.height = 96;
    const ExportRun run = runExport(config);
    ASSERT_TRUE(run.results.size() == 1 && run.results[0].ok()) << errorText(run).toStdString();

    // The scene drawn alone (row 0 at the top) at the time of frame 5, against the video's frame 5.
    SceneStillRequest request;
    request.sceneIndex = kDusk;
    request.width = config.width;
    request.height = config.height;
    // Frame 5 at 10 fps is shown at 0.5 s. The fade-in is over at 0.2 s and the fade-out begins at
    // 0.8 s, so the video shows the scene at full brightness there and can be compared with the
    // still.
    request.uniforms.time = 0.5f;
    QString error;
    const auto still = renderSceneStill(request, &error);
    ASSERT_TRUE(still) << error.toStdString();
    auto stillLuma = [&](int firstRow, int rows) {
        double sum = 0;
        for (int y = firstRow; y < firstRow + rows; ++y)
            for (int x = 0; x < still->width(); ++x) sum += qGray(still->pixel(x, y));
        return sum / (double(rows) * still->width());
    };
    // The top quarter, rows 0 to 23, is compared with the bottom quarter, rows 72 to 95. In a
    // picture turned upside down the two would change places.
    const double stillTop = stillLuma(0, 24), stillBottom = stillLuma(72, 24);
    ASSERT_GT(std::abs(stillTop - stillBottom), 15) << "the fixture needs a scene lighter at one end";

    const Decoded middle = decode(path, 5);
    // Makes sure that frame 5 was there and has its 15,360 bytes before meanRows() reads them by
    // index.
    ASSERT_EQ(middle.luma.size(), std::size_t(160 * 96));
    const double top = meanRows(middle.luma, 160, 0, 24), bottom = meanRows(middle.luma, 160, 72, 24);
    EXPECT_EQ(top < bottom, stillTop < stillBottom) << "top " << top << " bottom " << bottom;
    // The gray of the still and the luma of the video are weighted differently and the encoding
    // loses detail, so the contrast between the ends is compared, with some room, and not the
    // brightness itself.
    EXPECT_NEAR(top - bottom, stillTop - stillBottom, 25);

    const Decoded first = decode(path, 0);  // t = 0: the fade-in starts at black
    ASSERT_FALSE(first.luma.empty());
    // Black has the luma value 16 in limited-range video, so the bound lies a little above that
    // and not near 0.
    EXPECT_LT(meanRows(first.luma, 160, 0, 96), 20);
}

// Each export draws on a context of its own; once it is done the process's own context still draws
// with the programs it linked before (the wallpaper goes on after any number of exports).
TEST(Exporter, TheSharedPipelinesDrawOnAfterExports) {
    QString error;
    gpu::ShareGroup* group = gpu::ShareGroup::instance(&error);
    // The pipelines are made from GL objects, so the context must be current before they are asked
    // for.
    ASSERT_TRUE(group && group->makeCurrent()) << error.toStdString();
    const ScenePipelines* pipelines = ScenePipelines::shared({});
    ASSERT_TRUE(pipelines) << error.toStdString();
    const SceneExecutor executor(*pipelines);
    TempDir tmp;
    Exporter::Config config = smallConfig(tmp.file("one.mp4"));
    config.scenes = {kDusk};
    auto drawDusk = [&] {
        // The context is made current again for each drawing, because an export has run in between
        // and the one current on this thread is not taken for granted.
        EXPECT_TRUE(group->makeCurrent());
        auto target = gpu::RenderTarget::create(config.width, config.height, gpu::RenderTarget::Format::RGBA8, &error);
        // A null image ends the test before the loop starts, and inside the loop it fails the
        // comparison with the first drawing.
        if (!target) return QImage();
        Uniforms u;
        u.res[0] = float(config.width);
        u.res[1] = float(config.height);
        FramePlan plan;
        // A plan of one pass without fades. Its uniforms are the same for each call, so two
        // drawings can differ only if the GL state behind them changed.
        plan.passes.push_back({{PipelineRef::Kind::Scene, kDusk}, u, {}});
        executor.draw(plan, target->ref());
        return target->readImage();
    };
    // Drawn before any export, as the picture that later ones must match pixel for pixel.
    const QImage before = drawDusk();
    ASSERT_FALSE(before.isNull()) << error.toStdString();
    for (int run = 0; run < 3; ++run) {
        const ExportRun exported = runExport(config);
        ASSERT_TRUE(exported.results.size() == 1 && exported.results[0].ok()) << errorText(exported).toStdString();
        EXPECT_EQ(drawDusk(), before) << "after export " << run;
    }
}

TEST(Exporter, InvalidSettingsAreRefusedByField) {
    TempDir tmp;
    const QString path = tmp.file("kept.mp4");
    ASSERT_TRUE(writeFile(path, "previous export"));
    struct Case {
        const char* field;
        std::function<void(Exporter::Config&)> change;
    };
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    // Each row spoils the valid settings in one respect, and the message must name it. An odd
    // width or height fails because 4:2:0 video stores one color sample for two pixels each way.
    // The size limits follow from the bit rate, pixels × fps × 0.15: 13,333,333 pixels at 1000 fps
    // come to 2 Gbit/s, and 6,667 pixels at 1 fps just pass 1 kbit/s. The list of scenes fails
    // through its second entry, as 124 is the last index.
    const Case cases[] = {
        {"fps", [](auto& c) { c.fps = 0; }},
        {"seconds", [](auto& c) { c.seconds = 0; }},
        {"seconds", [&](auto& c) { c.seconds = nan; }},
        {"seconds", [&](auto& c) { c.seconds = inf; }},
        {"width", [](auto& c) { c.width = 127; }},
        {"width", [](auto& c) { c.width = 0; }},
        {"height", [](auto& c) { c.height = 71; }},
        {"height", [](auto& c) { c.height = 1 << 16; }},
        {"frame count", [](auto& c) { c.seconds = 1e12; }},
        {"size 8192x8192 is too large at 1000 fps: the largest is 13333333 pixels (width × height)",
         [](auto& c) { c.width = 8192, c.height = 8192, c.fps = 1000; }},
        // 345 bit/s: under 1 kbit/s
        {"size 64x36 is too small at 1 fps: the smallest is 6667 pixels (width × height)",
         [](auto& c) { c.width = 64, c.height = 36, c.fps = 1; }},
        {"fade", [&](auto& c) { c.fade = nan; }},
        {"startFade", [](auto& c) { c.startFade = -1; }},
        {"endFade", [&](auto& c) { c.endFade = inf; }},
        {"scenes", [](auto& c) { c.scenes = {0, 125}; }},
    };
    for (const Case& c : cases) {
        Exporter::Config config = smallConfig(path);
        c.change(config);
        const ExportRun run = runExport(config);
        ASSERT_EQ(run.results.size(), 1u) << c.field;
        ASSERT_FALSE(run.results[0].ok()) << c.field;
        EXPECT_EQ(*run.results[0].error, ExportError::setup(QStringLiteral("Invalid export settings: ") + c.field));
        // No report at all means that the settings were refused before a frame was drawn.
        EXPECT_TRUE(run.progress.empty()) << c.field;
    }
    // Sixteen refused exports have used this path by now; the file must still hold its first
    // content, with nothing beside it.
    EXPECT_EQ(readAll(path), "previous export");
    EXPECT_EQ(leftovers(tmp), QStringList{"kept.mp4"});
}

TEST(Exporter, OutputPathRules) {
    TempDir tmp;
    // A folder at the path is refused untouched.
    const QString folder = tmp.file("folder.mp4");
    ASSERT_TRUE(QDir().mkdir(folder));
    // A file inside would be lost if the folder were removed or replaced to make room for the
    // video.
    ASSERT_TRUE(writeFile(folder + "/inside", "kept"));
    ExportRun run = runExport(smallConfig(folder));
    EXPECT_EQ(errorText(run), "Output path is a directory");
    EXPECT_EQ(readAll(folder + "/inside"), "kept");

    // A link to nowhere is not followed into a new file.
    const QString dangling = tmp.file("dangling.mp4");
    ASSERT_TRUE(QFile::link(tmp.file("nowhere/x.mp4"), dangling));
    run = runExport(smallConfig(dangling));
    // The test asks for a failure but leaves its wording open, as the reason comes from how the
    // path is opened.
    EXPECT_FALSE(errorText(run) == "(no failure)");
    EXPECT_FALSE(QFileInfo::exists(tmp.file("nowhere")));

    // An existing regular file is replaced by the finished video.
    const QString file = tmp.file("replaced.mp4");
    ASSERT_TRUE(writeFile(file, "previous export"));
    run = runExport(smallConfig(file));
    ASSERT_TRUE(run.results.size() == 1 && run.results[0].ok()) << errorText(run).toStdString();
    EXPECT_EQ(decode(file, 0).frames, 10);
    // The link itself stays, since the failed export did not remove it. The folder is missing here
    // because leftovers() lists no folders.
    EXPECT_EQ(leftovers(tmp), (QStringList{"dangling.mp4", "replaced.mp4"}));
}

TEST(Exporter, CancelLeavesTheOldFileAndNoTemporary) {
    TempDir tmp;
    const QString path = tmp.file("cancelled.mp4");
    ASSERT_TRUE(writeFile(path, "previous export"));
    Exporter::Config config = smallConfig(path);
    // 20 seconds at 10 fps would give 200 reports, so fewer than 200 below proves that the export
    // stopped early.
    config.seconds = 20;  // long enough to be cancelled partway
    config.cancel = std::make_shared<ExportCancelToken>();
    // The exporter's copy of the config shares this token, which is how a call from here reaches
    // the running export. Later reports call cancel() again, which has to be harmless.
    const ExportRun run = runExport(config, [&](double) { config.cancel->cancel(); });
    EXPECT_EQ(errorText(run), "Export cancelled");
    EXPECT_LT(run.progress.size(), 200u);
    EXPECT_TRUE(run.completionAfterProgress);
    EXPECT_EQ(readAll(path), "previous export");
    EXPECT_EQ(leftovers(tmp), QStringList{"cancelled.mp4"});
}

// The writer fails partway (the file may not grow past a limit, as on a full disk): the export fails
// with the system's reason, and the old file stays as it was.
TEST(Exporter, FailureMidExportLeavesTheOldFile) {
    TempDir tmp;
    const QString path = tmp.file("full.mp4");
    ASSERT_TRUE(writeFile(path, "previous export"));
    Exporter::Config config = smallConfig(path);
    // At 640 × 360 × 10 × 0.15 = 345,600 bit/s ten seconds need about 432,000 bytes, well over the
    // limit of 98,304. The writer therefore gets some way and then fails.
    config.seconds = 10;
    config.width = 640;
    config.height = 360;
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG instead of a signal
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Only the soft limit is lowered. A process may raise that again up to its hard limit, so the
    // old value can be put back without special rights.
    rlimit limit = previous;
    limit.rlim_cur = 96 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const ExportRun run = runExport(config);
    // The limit holds for the whole process, so it is lifted before the checks, which may write
    // output of their own.
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_TRUE(errorText(run).contains("File too large")) << errorText(run).toStdString();
    EXPECT_FALSE(run.progress.empty()) << "it failed partway, not at the start";
    EXPECT_EQ(readAll(path), "previous export");
    EXPECT_EQ(leftovers(tmp), QStringList{"full.mp4"});
}

TEST(Exporter, CallerGoneGetsNoCalls) {
    TempDir tmp;
    const QString path = tmp.file("orphan.mp4");
    int calls = 0;
    auto caller = std::make_unique<QObject>();
    Exporter::exportVideo(smallConfig(path), MainQueue::shared(), caller.get(), [&](double) { ++calls; },
                          [&](const ExportResult&) { ++calls; });
    // The caller goes before the main loop has turned once, so the reports already on their way
    // find it gone.
    caller.reset();
    // The export itself runs on and writes its file; only the calls are dropped. Waiting for the
    // file makes sure there was something to report.
    EXPECT_TRUE(turnLoopUntilWritten(path));
    EXPECT_EQ(calls, 0);
}

// Nothing is reported until the queue it was given runs.
TEST(Exporter, ReportsOnTheQueueItIsGiven) {
    TempDir tmp;
    const QString path = tmp.file("queued.mp4");
    // This queue runs what was posted to it when runPending() is called, so turning the real main
    // loop below does not deliver the reports.
    VirtualMainQueue queue;
    std::vector<double> progress;
    std::vector<ExportResult> results;
    Exporter::exportVideo(smallConfig(path), queue, nullptr, [&](double v) { progress.push_back(v); },
                          [&](const ExportResult& r) { results.push_back(r); });
    ASSERT_TRUE(turnLoopUntilWritten(path));
    // The file can appear before the exporting thread has posted its last report. Waiting for the
    // thread makes sure that everything is in the queue when it is run.
    Exporter::waitForThreads();
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(results.empty());
    queue.runPending();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);
}

TEST(Exporter, RunBlockingPrintsTensOfPercentAndTheResult) {
    TempDir tmp;
    const QString path = tmp.file("three.mp4");
    Exporter::Config config = smallConfig(path);
    // Three frames reach 1/3, 2/3 and 1. The percentages are cut off, so the second line reads 66%
    // and not 67%, and each of them enters a new ten, so each is printed.
    config.seconds = 0.3;  // 3 frames
    ::testing::internal::CaptureStderr();
    const bool ok = Exporter::runBlocking(config, MainQueue::shared());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ok);
    EXPECT_EQ(err, "  33%\n  66%\n  100%\n✓ wrote " + path.toStdString() + "\n");

    // The rest of the config stays valid, so the refusal comes from the frame rate alone, and no
    // percentage is printed before it.
    config.fps = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Exporter::runBlocking(config, MainQueue::shared()));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "✗ Invalid export settings: fps\n");
}

// The command line's export ends with its threads: one still unwinding when the program exits frees
// its thread-local data while exit() frees the rest.
TEST(Exporter, RunBlockingLeavesNoThreadOfItsOwnRunning) {
    TempDir tmp;
    Exporter::Config config = smallConfig(tmp.file("threads.mp4"));
    config.seconds = 0.2;
    ::testing::internal::CaptureStderr();
    // This first run is not measured: threads that it leaves behind for the whole process are
    // already there when the loop takes its first reading.
    ASSERT_TRUE(Exporter::runBlocking(config, MainQueue::shared()));  // the GPU driver starts what it keeps for the process
    QStringList outliving;
    // Whether a thread is still ending when runBlocking() returns is a matter of timing, so one
    // good run proves little. Up to 20 are tried, and the first one with a thread left over ends
    // the loop.
    for (int run = 0; run < 20 && outliving.isEmpty(); ++run) {
        const QSet<QString> before = threadIds();
        ASSERT_TRUE(Exporter::runBlocking(config, MainQueue::shared()));
        // Ids that were there before are subtracted, which leaves the threads this run started and
        // did not wait for.
        outliving = (threadIds() - before).values();
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(outliving, QStringList{});
}
