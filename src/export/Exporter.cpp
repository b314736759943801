#include "export/Exporter.h"

#include "export/VideoSize.h"

#include "export/VideoWriter.h"
#include "platform/GpuContext.h"
#include "platform/GpuProgram.h"
#include "platform/GpuReadback.h"
#include "platform/GpuTarget.h"
#include "platform/MainQueue.h"
#include "platform/OutputFile.h"
#include "scenes/SceneExecutor.h"
#include "scenes/SceneShaders.h"
#include "scenes/catalogue/SceneLibrary.h"
#include "sound/SessionRenderer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>

#include <epoxy/gl.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <future>
#include <limits>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace nb {
namespace {

constexpr int kReadbackDepth = 3;  // reads in flight while the next frames draw
constexpr int kQueuedFrames = 2;   // frames read back and waiting for the encoder

QString cancelledText() { return QStringLiteral("Export cancelled"); }

bool isCancelled(const Exporter::Config& config) { return config.cancel && config.cancel->isCancelled(); }

// Frames handed from the drawing thread to the encoding thread: at most kQueuedFrames wait, and their
// buffers come back for reuse.
class FrameChannel {
public:
    using Pixels = std::vector<std::uint8_t>;

    // Drawing side. A buffer for the next frame (recycled when one is free).
    Pixels buffer(std::size_t bytes) {
        std::lock_guard lock(mutex_);
        if (spare_.empty()) return Pixels(bytes);
        Pixels pixels = std::move(spare_.back());
        spare_.pop_back();
        return pixels;
    }
    // Waits for room; false when the encoder has stopped.
    bool push(Pixels pixels) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || ready_.size() < kQueuedFrames; });
        if (stopped_) return false;
        ready_.push_back(std::move(pixels));
        changed_.notify_all();
        return true;
    }
    void endOfFrames() {
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }
    bool stopped() {
        std::lock_guard lock(mutex_);
        return stopped_;
    }

    // Encoding side. The next frame, or nothing once the drawing side has ended and all are taken.
    std::optional<Pixels> pop() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return ended_ || !ready_.empty(); });
        if (ready_.empty()) return std::nullopt;
        Pixels pixels = std::move(ready_.front());
        ready_.pop_front();
        changed_.notify_all();
        return pixels;
    }
    void recycle(Pixels pixels) {
        std::lock_guard lock(mutex_);
        spare_.push_back(std::move(pixels));
    }
    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Pixels> ready_;
    std::vector<Pixels> spare_;
    bool ended_ = false;
    bool stopped_ = false;
};

// One export's working state, shared by its two threads.
struct Job {
    Exporter::Config config;
    std::int64_t total = 1;
    MainQueue& queue;
    MainPoster poster;
    std::function<void(double)> onProgress;
    std::function<void(const ExportResult&)> onComplete;

    std::map<int, EntryProgram> programs;  // this export's own, by scene index: their uniforms are set per draw
    std::unique_ptr<gpu::Context> gl;
    std::unique_ptr<VideoWriter> writer;
    std::unique_ptr<SessionRenderer> soundtrack;
    std::int64_t audioWritten = 0;
    FrameChannel frames;

    std::mutex failureMutex;
    std::optional<QString> drawFailure;

    Job(MainQueue& queue, QObject* context) : queue(queue), poster(context, queue) {}

    void progress(double value) {
        if (onProgress) poster.post([fn = onProgress, value] { fn(value); });
    }
    void complete(const ExportResult& result) {
        if (onComplete) poster.post([fn = onComplete, result] { fn(result); });
    }
    void fail(const ExportError& error) { complete({std::nullopt, error}); }
};

Uniforms frameUniforms(const Exporter::Config& config, double t, const TimelinePoint& point, float alpha) {
    Uniforms u;
    u.res[0] = float(config.width);
    u.res[1] = float(config.height);
    u.time = float(t);
    u.alpha = alpha;
    u.transitionType = std::int32_t(config.transitionType);
    u.transitionProg = float(point.p);
    return u;  // motion, grain, tod and the grade at their neutral 1, aGlow 0
}

PlannedPass scenePass(int scene, const Uniforms& u) {
    std::vector<float> quest;
    if (SceneLibrary::isQuestScene(scene)) {
        const QuestBuffer& words = SceneLibrary::posterQuestBuffer();
        quest.assign(words.begin(), words.end());
        quest[0] = u.res[0];
        quest[1] = u.res[1];
        quest[2] = u.time;
    }
    return {{PipelineRef::Kind::Scene, scene}, u, std::move(quest)};
}

void releasePrograms(Job& job) {
    for (const auto& [scene, p] : job.programs) gpu::deleteProgram(p.program);
    job.programs.clear();
}

// The scenes the timeline shows in any frame (a layer of every frame, visible or not).
std::set<int> scenesOnTimeline(const Exporter::Config& config, std::int64_t frames) {
    std::set<int> scenes;
    for (std::int64_t index = 0; index < frames; ++index) {
        const TimelinePoint point = Exporter::timeline(double(index) / double(config.fps), config);
        for (int scene : {point.a, point.b})
            if (scene >= 0) scenes.insert(scene);
    }
    return scenes;
}

// ---- Drawing thread ---------------------------------------------------------------------------------

struct DrawResources {
    std::unique_ptr<gpu::RenderTarget> target;
    std::unique_ptr<gpu::ReadbackRing> ring;
};

void recordDrawFailure(Job& job, const QString& text) {
    std::lock_guard lock(job.failureMutex);
    if (!job.drawFailure) job.drawFailure = text;
}

// Hands the oldest read-back frame to the encoder; false when that failed or the encoder stopped.
bool collectFrame(Job& job, gpu::ReadbackRing& ring) {
    FrameChannel::Pixels pixels = job.frames.buffer(ring.frameBytes());
    QString error;
    if (!ring.collect(pixels.data(), &error)) {
        recordDrawFailure(job, error);
        return false;
    }
    return job.frames.push(std::move(pixels));
}

void drawFrames(Job& job, DrawResources& gl) {
    const SceneExecutor executor([&job](const PipelineRef& ref) -> const EntryProgram& { return job.programs.at(ref.index); });
    for (std::int64_t index = 0; index < job.total; ++index) {
        if (isCancelled(job.config) || job.frames.stopped()) return;
        if (gl.ring->full() && !collectFrame(job, *gl.ring)) return;
        executor.draw(Exporter::framePlan(job.config, index), gl.target->ref());
        QString error;
        if (!gl.ring->start(gl.target->ref(), &error)) {
            recordDrawFailure(job, QStringLiteral("frame %1 could not be drawn: %2").arg(index).arg(error));
            return;
        }
    }
    while (!gl.ring->empty())
        if (!collectFrame(job, *gl.ring)) return;
}

// Makes the worker context current, builds the frame target and the read-back ring (reporting how that
// went to the set-up), waits for the go-ahead, draws, and releases its GPU objects.
void drawingThread(std::shared_ptr<Job> job, std::promise<QString> ready, std::future<bool> go) {
    DrawResources gl;
    QString error;
    const bool current = job->gl->makeCurrent();
    if (!current) error = QStringLiteral("the GPU context cannot be used on the export's thread");
    else if ((gl.target = gpu::RenderTarget::create(job->config.width, job->config.height, gpu::RenderTarget::Format::RGBA8, &error)))
        gl.ring = gpu::ReadbackRing::create(job->config.width, job->config.height, kReadbackDepth, &error);
    const bool usable = gl.target && gl.ring;
    ready.set_value(usable ? QString() : error);
    const bool goAhead = go.get();  // awaited even when unusable: until then the set-up is linking the programs
    if (usable && goAhead) {
        try {
            drawFrames(*job, gl);
        } catch (const std::exception& e) {  // out of memory for a frame buffer
            recordDrawFailure(*job, QString::fromUtf8(e.what()));
        }
    }
    job->frames.endOfFrames();
    if (!current) return;  // the set-up, which failed, releases the programs
    gl = {};
    releasePrograms(*job);
    job->gl->doneCurrent();
}

// ---- Encoding thread --------------------------------------------------------------------------------

// Writes the soundtrack up to `until` sample frames (or its end); the track ends early, and the export
// goes on, when a block cannot be rendered.
bool writeSoundtrack(Job& job, std::int64_t until, QString& error) {
    if (!job.soundtrack) return true;
    while (job.audioWritten < until) {
        const auto want = std::min<std::int64_t>(Exporter::audioChunkFrames, until - job.audioWritten);
        auto block = job.soundtrack->next(want);
        if (!block) {
            job.soundtrack.reset();
            return true;
        }
        if (!job.writer->writeAudio(block->left.data(), block->right.data(), block->frames(), error)) return false;
        job.audioWritten += block->frames();
    }
    return true;
}

std::int64_t samplesBefore(std::int64_t frame, int fps) {
    return std::int64_t(std::llround(double(frame) * SessionRenderer::sampleRate / double(fps)));
}

// Encodes every frame the drawing thread hands over, with the soundtrack interleaved up to each frame's
// end; nothing when all went well, else what stopped it.
std::optional<ExportError> encodeFrames(Job& job) {
    const int stride = job.config.width * 4;
    std::int64_t written = 0;
    while (auto pixels = job.frames.pop()) {
        if (isCancelled(job.config)) return ExportError::writer(cancelledText());
        QString error;
        if (!writeSoundtrack(job, samplesBefore(written + 1, job.config.fps), error) ||
            // Read-back rows run bottom-up: hand the top row with a negative stride.
            !job.writer->writeFrame(pixels->data() + std::size_t(job.config.height - 1) * stride, -stride, error)) {
            return ExportError::writer(error);
        }
        job.frames.recycle(std::move(*pixels));
        ++written;
        job.progress(double(written) / double(job.total));
    }
    {
        std::lock_guard lock(job.failureMutex);
        if (job.drawFailure) return ExportError::writer(*job.drawFailure);
    }
    if (isCancelled(job.config)) return ExportError::writer(cancelledText());
    if (written < job.total) return ExportError::writer(QStringLiteral("only %1 of %2 frames were drawn").arg(written).arg(job.total));
    QString error;
    if (!writeSoundtrack(job, std::numeric_limits<std::int64_t>::max(), error)) return ExportError::writer(error);
    if (isCancelled(job.config)) return ExportError::writer(cancelledText());  // last look before the file is replaced
    if (!job.writer->finish(error)) return ExportError::writer(error);
    return std::nullopt;
}

// Some platforms destroy their contexts only on the thread that made them. Posted ahead of the
// completion, so a caller that stops its loop on completion has no context left pending.
void releaseContextOnMain(Job& job) {
    job.queue.post(nullptr, [context = std::shared_ptr<gpu::Context>(std::move(job.gl))] {});
}

void encodingThread(std::shared_ptr<Job> job, std::thread drawing) {
    std::optional<ExportError> failure;
    try {
        failure = encodeFrames(*job);
    } catch (const std::exception& e) {  // out of memory for a frame or a sound block
        failure = ExportError::writer(QString::fromUtf8(e.what()));
    }
    job->frames.stop();  // a drawing thread still waiting for room ends now
    drawing.join();
    job->writer.reset();  // an unfinished file is discarded here, leaving an existing one as it was
    releaseContextOnMain(*job);
    if (failure) job->fail(*failure);
    else job->complete({job->config.url, std::nullopt});
}

// The encoding threads not joined yet. One that has ended is joined when the next export starts, and
// all are joined before the program ends: a thread still unwinding when exit() runs frees its
// thread-local data while exit() frees the rest.
class EncodingThreads {
public:
    static EncodingThreads& shared() {
        static EncodingThreads* threads = new EncodingThreads;  // never destroyed: joined before exit instead
        return *threads;
    }

    void start(std::shared_ptr<Job> job, std::thread drawing) {
        auto ended = std::make_shared<std::atomic<bool>>(false);
        std::lock_guard lock(mutex_);
        joinEnded();
        running_.push_back({std::thread([job = std::move(job), drawing = std::move(drawing), ended]() mutable {
                                encodingThread(std::move(job), std::move(drawing));
                                ended->store(true);
                            }),
                            ended});
    }

    void joinAll() {
        std::list<Running> all;
        {
            std::lock_guard lock(mutex_);
            all.swap(running_);
        }
        for (Running& r : all) r.thread.join();
    }

private:
    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };

    void joinEnded() {
        for (auto it = running_.begin(); it != running_.end();) {
            if (!it->ended->load()) {
                ++it;
                continue;
            }
            it->thread.join();  // only its last steps are left
            it = running_.erase(it);
        }
    }

    std::mutex mutex_;
    std::list<Running> running_;
};

// ---- Set-up (caller's thread) -----------------------------------------------------------------------

// The share group's context on this thread, the size checked against the GPU's, and the context of the
// drawing thread.
std::optional<ExportError> openGpu(Job& job) {
    QString error;
    gpu::ShareGroup* group = gpu::ShareGroup::instance(&error);
    if (!group || !group->makeCurrent()) return ExportError::setup(QStringLiteral("No GPU device"));
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    if (job.config.width > maxTexture) return ExportError::setup(QStringLiteral("Invalid export settings: width"));
    if (job.config.height > maxTexture) return ExportError::setup(QStringLiteral("Invalid export settings: height"));
    job.gl = group->createWorkerContext(&error);
    if (!job.gl) return ExportError::setup(QStringLiteral("No GPU device"));
    return std::nullopt;
}

std::optional<ExportError> linkPipelines(Job& job) {
    const std::set<int> scenes = scenesOnTimeline(job.config, job.total);
    std::vector<QString> entries;
    for (int scene : scenes) entries.push_back(SceneLibrary::scenes().at(scene).fragment);
    // As the wallpaper links them: each scene with a library of only the files it needs, which compiles in a
    // fraction of the whole library's time.
    QString error;
    bool compiled = false;
    const std::vector<EntryProgram> programs =
        SceneShaderLibrary::linkFocused({}, entries, EntryForm::Full, &error, &compiled);
    if (programs.empty() && !compiled) return ExportError::setup(QStringLiteral("Shader compile failed: ") + error);
    if (programs.size() != entries.size()) return ExportError::setup(QStringLiteral("Pipeline creation failed"));
    auto program = programs.begin();
    for (int scene : scenes) job.programs.emplace(scene, *program++);
    return std::nullopt;
}

std::optional<ExportError> openWriter(Job& job) {
    if (QFileInfo(job.config.url).isDir()) return ExportError::writer(QStringLiteral("Output path is a directory"));
    if (auto refusal = OutputFile::refusal(job.config.url)) return ExportError::writer(*refusal);
    VideoSettings settings{job.config.url, job.config.width, job.config.height, job.config.fps,
                           Exporter::bitRate(job.config), job.config.audio.has_value()};
    QString error;
    job.writer = VideoWriter::open(settings, error);
    if (!job.writer) return ExportError::writer(QStringLiteral("Cannot create writer: ") + error);
    if (job.config.audio) job.soundtrack = std::make_unique<SessionRenderer>(*job.config.audio, job.config.seconds, true);
    return std::nullopt;
}

}  // namespace

std::int64_t Exporter::totalFrames(const Config& config) {
    const double frames = std::trunc(config.seconds * double(config.fps));
    if (!(frames >= 1)) return 1;
    return frames > double(maxFrames) ? maxFrames + 1 : std::int64_t(frames);
}

std::int64_t Exporter::bitRate(const Config& config) {
    return VideoWriter::averageBitRate(config.width, config.height, config.fps, bitsPerPixel);
}

QString Exporter::invalidField(const Config& c) {
    if (c.fps < 1) return QStringLiteral("fps");
    if (!std::isfinite(c.seconds) || c.seconds <= 0) return QStringLiteral("seconds");
    if (c.width < 2 || c.width % 2 != 0 || c.width > gpu::RenderTarget::maxSize) return QStringLiteral("width");
    if (c.height < 2 || c.height % 2 != 0 || c.height > gpu::RenderTarget::maxSize) return QStringLiteral("height");
    if (totalFrames(c) > maxFrames) return QStringLiteral("frame count");
    if (auto size = frameSizeProblem(c.width, c.height, c.fps, bitsPerPixel)) return *size;
    if (!std::isfinite(c.fade) || c.fade < 0) return QStringLiteral("fade");
    if (!std::isfinite(c.startFade) || c.startFade < 0) return QStringLiteral("startFade");
    if (!std::isfinite(c.endFade) || c.endFade < 0) return QStringLiteral("endFade");
    for (int scene : c.scenes)
        if (scene < 0 || scene >= catalogue::sceneCount) return QStringLiteral("scenes");
    return {};
}

TimelinePoint Exporter::timeline(double t, const Config& config) {
    return timelineAt(t, {config.seconds, config.fade, config.startFade, config.endFade}, config.scenes);
}

FramePlan Exporter::framePlan(const Config& config, std::int64_t index) {
    const double t = double(index) / double(config.fps);
    const TimelinePoint point = timeline(t, config);
    const LayerAlphas alphas = layerAlphas(point, config.transitionType);
    FramePlan plan;
    if (point.a >= 0) plan.passes.push_back(scenePass(point.a, frameUniforms(config, t, point, alphas.a)));
    if (point.b >= 0 && alphas.b > 0.001f) plan.passes.push_back(scenePass(point.b, frameUniforms(config, t, point, alphas.b)));
    return plan;
}

void Exporter::exportVideo(Config config, MainQueue& queue, QObject* context, std::function<void(double)> onProgress,
                           std::function<void(const ExportResult&)> onComplete) {
    auto job = std::make_shared<Job>(queue, context);
    job->config = std::move(config);
    job->onProgress = std::move(onProgress);
    job->onComplete = std::move(onComplete);
    if (const QString field = invalidField(job->config); !field.isEmpty()) {
        return job->fail(ExportError::setup(QStringLiteral("Invalid export settings: ") + field));
    }
    job->total = totalFrames(job->config);
    // The encoder opens on a thread of its own while the GPU set-up runs here, and the drawing thread builds
    // its frame target while the scenes link (each step takes a few tenths of a second under load). The file
    // stays unnamed until the export finishes, so an export that fails in any leaves an existing file as it
    // was; failures are reported in set-up order: the GPU, the programs, the frame target, the writer.
    std::future<std::optional<ExportError>> writer = std::async(std::launch::async, [job] { return openWriter(*job); });
    if (auto failure = openGpu(*job)) {
        writer.wait();
        job->writer.reset();
        return job->fail(*failure);
    }

    std::promise<QString> ready;
    std::promise<bool> go;
    std::future<QString> readiness = ready.get_future();
    std::thread drawing(drawingThread, job, std::move(ready), go.get_future());
    std::optional<ExportError> failure = linkPipelines(*job);
    if (const QString error = readiness.get(); !error.isEmpty() && !failure) failure = ExportError::setup(QStringLiteral("Texture cache failed: ") + error);
    if (auto writerFailure = writer.get(); !failure) failure = writerFailure;
    go.set_value(!failure);
    if (failure) {
        drawing.join();
        job->writer.reset();
        releasePrograms(*job);  // left to this thread when the drawing thread had no context
        releaseContextOnMain(*job);
        return job->fail(*failure);
    }
    EncodingThreads::shared().start(std::move(job), std::move(drawing));
}

void Exporter::waitForThreads() { EncodingThreads::shared().joinAll(); }

bool Exporter::runBlocking(const Config& config, MainQueue& queue) {
    auto app = ensureApplication();  // the callbacks arrive on the main queue
    bool done = false, success = false;
    int lastPercent = -1;
    QEventLoop loop;
    exportVideo(
        config, queue, nullptr,
        [&](double value) {
            const int percent = int(value * 100);
            if (percent / 10 == lastPercent / 10) return;
            lastPercent = percent;
            std::fprintf(stderr, "  %d%%\n", percent);
        },
        [&](const ExportResult& result) {
            const QString line = result.ok() ? QStringLiteral("✓ wrote ") + *result.url
                                             : QStringLiteral("✗ ") + result.error->description();
            std::fprintf(stderr, "%s\n", line.toUtf8().constData());
            success = result.ok();
            done = true;
            loop.quit();
        });
    while (!done) loop.exec();
    waitForThreads();  // the encoding thread has reported; its last steps end before the program does
    return success;
}

}  // namespace nb
