/*
 * Carries an offline render from checked settings to a finished video. Shader libraries are
 * compiled once per process and linked separately for each entry point. The settings check must
 * pass before the frame count and video settings are computed, because those narrow to smaller
 * integers without checking again. The frame loop then pulls pictures from a callback, pushes them
 * into the sink and turns the first failure into one printed line and exit code 1.
 */
#include "export/OfflineRender.h"

#include "export/VideoSize.h"

#include "platform/GpuContext.h"
#include "platform/GpuProgram.h"
#include "platform/OutputFile.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <vector>

namespace nb::offline {
namespace {

// GLSL wants the version directive ahead of any other code, so it is put once before each
// assembled source.
constexpr const char* kVersion = "#version 330 core\n";

// For the entry frag_sim the stub declares "vec4 frag_sim();" and its main assigns frag_sim() to
// the output. The body is found in the library object at link time, so a missing entry shows up as
// a link error.
std::string stubSource(const QString& entry) {
    const std::string name = entry.toStdString();
    return std::string(kVersion) + "vec4 " + name + "();\nout vec4 nbFragColor;\nvoid main() { nbFragColor = " +
           name + "(); }\n";
}

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Multiplies as doubles so that large sizes cannot overflow an integer: 1920 × 1080 at 30 fps
// gives 62208000 × 0.18 = 11197440 bits per second.
double bitRate(std::int64_t width, std::int64_t height, std::int64_t fps) {
    return double(width) * double(height) * double(fps) * bitsPerPixel;
}

}  // namespace

void report(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fflush(stderr);
}

int fail(const QString& message) {
    report(QStringLiteral("✗ ") + message);
    return 1;
}

bool makeGpuCurrent(QString* error) {
    gpu::ShareGroup* group = gpu::ShareGroup::instance();
    if (!group || !group->makeCurrent()) {
        if (error) *error = QStringLiteral("no GPU device");
        return false;
    }
    return true;
}

ShaderEntry::~ShaderEntry() { gpu::deleteProgram(program_); }

int ShaderEntry::location(const char* name) const { return gpu::uniformLocation(program_, name); }

// The fragment library is compiled only after the vertex stage succeeded, so a library_ of 0
// stands for either failure and the log belongs to the stage that failed.
std::unique_ptr<EntryShaders> EntryShaders::compile(std::string_view vertex,
                                                    std::span<const scene_text::ShaderFile> files, QString* error) {
    auto shaders = std::unique_ptr<EntryShaders>(new EntryShaders);
    QString log;
    shaders->vertex_ = gpu::compileShader(gpu::ShaderStage::Vertex, kVersion + std::string(vertex), &log);
    std::string text = kVersion;
    // The added line break keeps one file's last line from running into the next file's first.
    // File order matters, as GLSL needs a function declared before its use.
    for (const auto& file : files) text += std::string(file.text) + "\n";
    if (shaders->vertex_) shaders->library_ = gpu::compileShader(gpu::ShaderStage::Fragment, text, &log);
    if (!shaders->library_) {
        if (error) *error = log;
        return nullptr;
    }
    return shaders;
}

const EntryShaders* EntryShaders::shared(std::string_view vertex, std::span<const scene_text::ShaderFile> files,
                                         QString* error) {
    // Kept for the process and never destroyed (GL objects are not deleted after the contexts may be gone).
    struct Compiled {
        const char* vertex;
        EntryShaders* shaders;
        QString failure;
    };
    static std::mutex mutex;
    static auto& cache = *new std::vector<Compiled>;
    // Held during compilation too, so a second thread waits for the result instead of compiling
    // the same library again.
    std::lock_guard lock(mutex);
    // The key is the address of the vertex text, not its content, and the files are not compared.
    // Callers must pass the same long-lived text each time, and one vertex text must go with one
    // library.
    auto it = std::find_if(cache.begin(), cache.end(), [&](const Compiled& c) { return c.vertex == vertex.data(); });
    if (it == cache.end()) {
        Compiled c{vertex.data(), nullptr, {}};
        c.shaders = compile(vertex, files, &c.failure).release();
        // Keeps a remembered failure from being reported with an empty reason.
        if (!c.shaders && c.failure.isEmpty()) c.failure = QStringLiteral("unknown");
        it = cache.insert(cache.end(), c);
    }
    if (!it->shaders && error) *error = it->failure;
    return it->shaders;
}

// Either id may still be 0 here, when compile gave up part-way.
EntryShaders::~EntryShaders() {
    gpu::deleteShader(vertex_);
    gpu::deleteShader(library_);
}

std::unique_ptr<ShaderEntry> EntryShaders::link(const QString& entry, QString* error) const {
    QString log;
    const unsigned stub = gpu::compileShader(gpu::ShaderStage::Fragment, stubSource(entry), &log);
    unsigned program = stub ? gpu::linkProgram({vertex_, library_, stub}, &log) : 0;
    // A linked program no longer needs its stub, while the vertex and library objects stay for the
    // next entry point.
    gpu::deleteShader(stub);
    if (!program) {
        if (error) *error = log;
        return nullptr;
    }
    return std::make_unique<ShaderEntry>(program);
}

std::optional<QImage> readFrame(const gpu::RenderTarget& target, QString* error) {
    QImage frame = target.readImage();
    // GL keeps an error until it is asked for, so one check after the read-back covers both the
    // drawing and the reading. Code 0x0502 is printed as 0x502.
    if (const GLenum code = glGetError(); code != GL_NO_ERROR) {
        // Several errors can be pending at once; those left behind would be blamed on the next
        // frame.
        while (glGetError() != GL_NO_ERROR) {
        }
        if (error) *error = QStringLiteral("GL error 0x%1 while drawing the frame").arg(code, 0, 16);
        return std::nullopt;
    }
    if (frame.isNull()) {
        if (error) *error = QStringLiteral("the frame could not be read back");
        return std::nullopt;
    }
    return frame;
}

std::optional<QString> invalidSize(std::int64_t width, std::int64_t height, std::int64_t scale, int sizeLimit) {
    // Dividing the limit instead of multiplying the side avoids overflow: a limit of 16384 at
    // scale 2 allows sides up to 8192. The scale must be at least 1.
    auto badSide = [&](std::int64_t side) { return side < 2 || side % 2 != 0 || side > sizeLimit / scale; };
    if (badSide(width)) return QStringLiteral("width");
    if (badSide(height)) return QStringLiteral("height");
    return std::nullopt;
}

std::optional<QString> invalidField(double seconds, std::int64_t fps, std::int64_t width, std::int64_t height,
                                    std::int64_t scale, int sizeLimit) {
    if (fps < 1 || fps > kInt32Max) return QStringLiteral("fps");
    if (!std::isfinite(seconds) || seconds <= 0) return QStringLiteral("seconds");
    if (auto side = invalidSize(width, height, scale, sizeLimit)) return side;
    // Relies on fps and seconds having passed above. At 30 fps, 71582788 seconds gives 2147483640
    // frames and passes, while one second more is refused.
    if (seconds * double(fps) >= double(kInt32Max)) return QStringLiteral("frames");
    if (auto size = frameSizeProblem(width, height, fps, bitsPerPixel)) return size;
    return std::nullopt;
}

// 2.5 seconds at 25 fps is 62.5 and gives 62 frames; 0.01 seconds at 30 fps truncates to 0 and is
// raised to 1.
std::int64_t totalFrames(double seconds, std::int64_t fps) {
    return std::max<std::int64_t>(1, std::int64_t(seconds * double(fps)));
}

VideoSettings videoSettings(const QString& path, std::int64_t width, std::int64_t height, std::int64_t fps) {
    VideoSettings video;
    video.path = path;
    video.width = int(width);
    video.height = int(height);
    video.fps = int(fps);
    video.bitRate = std::int64_t(bitRate(width, height, fps));
    return video;
}

bool refusesOutput(const QString& path) {
    const auto refusal = OutputFile::refusal(path);
    if (!refusal) return false;
    fail(QStringLiteral("writer: ") + *refusal);
    return true;
}

int writeVideo(const VideoSettings& settings, std::int64_t frames, FrameSink& sink, const FrameSource& render) {
    // Comes before the sink is opened and before any frame is drawn, so a bad path costs no
    // rendering. The reason is already printed, hence the bare 1.
    if (refusesOutput(settings.path)) return 1;
    QString error;
    if (!sink.open(settings, error)) return fail(QStringLiteral("writer: ") + error);
    for (std::int64_t k = 0; k < frames; ++k) {
        // Frames are requested strictly in order and once each, which lets the callback advance a
        // simulation as it goes.
        std::optional<QImage> frame = render(k, &error);
        // A frame that was not drawn is never written; the dropped sink leaves no file behind.
        if (!frame || !sink.write(*frame, error)) return fail(QStringLiteral("export failed: ") + error);
        const std::int64_t done = k + 1;
        // With 75 frames at 30 fps, lines appear at 30, 60 and 75. The fps must not be 0 here.
        if (done % settings.fps == 0 || done == frames)
            report(QStringLiteral("  %1/%2 frames").arg(done).arg(frames));
    }
    if (!sink.finish(error)) return fail(QStringLiteral("export failed: ") + (error.isEmpty() ? QStringLiteral("unknown") : error));
    report(QStringLiteral("✓ wrote ") + settings.path);
    return 0;
}

}  // namespace nb::offline
