#pragma once
// The cinematic renderer: one of five raymarched scenes, rendered supersampled and reduced by a downsample
// pass, as a video (through a FrameSink) or as one PNG still. Command line only; reports on standard error.

#include "export/FrameSink.h"
#include "export/OfflineRender.h"
#include "platform/GpuTarget.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nb {

using Vec3 = std::array<float, 3>;

struct CinematicScene {
    QString name;
    QString fragment;  // entry point in the cinematic shader library
    Vec3 camPos;       // before the drift of the frame loop
    Vec3 camTarget;
    float fovY;        // radians
    Vec3 sunDir;       // unit length
    Vec3 sunColor;
    float sunIntensity;
    float ambient;
    Vec3 fogColor;     // carried in the block, not read by the shaders
    float fogDensity;
};

struct CinematicLibrary {
    static const std::vector<CinematicScene>& scenes();
    // The first scene whose lower-cased name contains the trimmed, lower-cased query; nothing when none
    // does (or the query is blank).
    static std::optional<CinematicScene> find(const QString& query);
};

// The per-frame block: six vec4, as the library's SceneU declares them.
struct SceneU {
    std::array<float, 4> camPosFov, camTargetTime, sunDirIntensity, sunColorAmbient, fogColorDensity, res;
};
static_assert(sizeof(SceneU) == 96);

// The block of a frame at scene time t for a render target of targetW × targetH pixels; the camera
// drifts by (0.7 sin 0.05t, 0.18 sin 0.037t, 0.4 cos 0.05t) from camPos.
SceneU sceneUniforms(const CinematicScene& scene, float t, int targetW, int targetH);

struct CinematicConfig {
    QString url;
    double seconds = 0;
    std::int64_t fps = 0;
    std::int64_t width = 0, height = 0;
    CinematicScene scene;
    double startFade = 0, endFade = 0;  // accepted and kept, never applied
    std::int64_t supersample = 1;       // values below 1 count as 1
};

class CinematicRenderer {
public:
    using Config = CinematicConfig;

    // Renders the video into the sink; returns the exit code (0, or 1 after a "✗ " line).
    static int run(const Config& config, FrameSink& sink);
    // Renders one frame at `time` with supersampling 2 and writes it as PNG; returns the exit code.
    static int renderPreview(const CinematicScene& scene, std::int64_t width, std::int64_t height, float time,
                             const QString& to);

    // A renderer of output frames of width × height, the scene drawn ss times larger. Nothing, after its
    // "✗ " line, when the GPU, the library, a pipeline or a target is missing. Needs settings that passed
    // the checks.
    static std::unique_ptr<CinematicRenderer> create(const CinematicScene& scene, int width, int height, int ss);
    ~CinematicRenderer();

    // The frame at scene time t as RGBA8888, row 0 at the top; nothing with the reason when the GPU failed.
    std::optional<QImage> renderFrame(float t, QString* error);

    // The library compiled once per process (null, with the driver's log, when it does not compile).
    static const offline::EntryShaders* shaders(QString* error);
    // Draws one scene entry with the block into a target (cleared to opaque black first).
    static void drawScene(const offline::ShaderEntry& entry, const SceneU& u, const gpu::FramebufferRef& target);

private:
    CinematicRenderer() = default;
    CinematicScene scene_;
    std::unique_ptr<offline::ShaderEntry> scenePass_, downsample_;
    std::unique_ptr<gpu::RenderTarget> ssTarget_, output_;
};

}  // namespace nb
