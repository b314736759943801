#pragma once
// The liquid renderer: a two-dimensional dye field advected by a slowly changing curl-noise flow on the
// GPU, fed by scene-specific dye sources, shown tone-mapped as a video (through a FrameSink). Command line
// only; reports on standard error.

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

using Colour4 = std::array<float, 4>;

struct LiquidScene {
    QString name;
    std::int32_t injectMode;  // how the dye starts and enters: 0 ink, 1 marble, 2 seed pull, 3 droppers, 4 lava
    std::int32_t style;       // how it is shown: 0 plain, 1 iridescent, 2 liquid metal
    float flowScale, flowSpeed, dissipation, reseed;
    float emission;  // strength of the dye sources (`emit`, which Qt reserves as a keyword)
    Colour4 palA, palB, palC, bg;
};

struct LiquidLibrary {
    static const std::vector<LiquidScene>& scenes();
    // The first scene whose lower-cased name contains the query trimmed of spaces and tabs and
    // lower-cased; nothing when none does (or the query is blank).
    static std::optional<LiquidScene> find(const QString& query);
};

struct LiquidConfig {
    QString url;
    double seconds = 0;
    std::int64_t fps = 0;
    std::int64_t width = 0, height = 0;
    LiquidScene scene;
    double startFade = 0, endFade = 0;  // seconds of fade from and to black
};

// The fixed time step of every simulation step, whatever the frame rate: the motion's speed in the video
// scales with the fps.
constexpr float liquidTimeStep = 1.0f / 30.0f;
// Simulation steps before the first frame.
constexpr int liquidWarmUpSteps = 160;

// The simulation size of a video: about three quarters of the width (at most 960), even, at least 64 each
// way, with the video's aspect.
std::array<int, 2> liquidSimulationSize(std::int64_t width, std::int64_t height);
// The fade of frame k: 0 to 1 over startFade, 1 to 0 over the last endFade seconds (the end fade wins).
float liquidBrightness(std::int64_t frame, std::int64_t fps, double seconds, double startFade, double endFade);

// The dye field of one scene and the passes that advance and show it.
class LiquidSimulation {
public:
    // The field painted with the scene's starting dye. Nothing, after its "✗ " line, when the GPU, the
    // library, a pipeline or a dye texture is missing.
    static std::unique_ptr<LiquidSimulation> create(const LiquidScene& scene, int simW, int simH);
    ~LiquidSimulation();

    // One step of the time step at the current time, then the time advances.
    void step();
    float time() const { return time_; }
    // The current dye field (RGBA16F, rgb from 0 to 4).
    const gpu::RenderTarget& field() const { return *fieldA_; }
    // The field shown into a target at a brightness (the fade).
    void present(float brightness, const gpu::RenderTarget& target) const;

    // The library compiled once per process (null, with the driver's log, when it does not compile).
    static const offline::EntryShaders* shaders(QString* error);

private:
    LiquidSimulation() = default;
    void setSimUniforms(const offline::ShaderEntry& entry) const;
    LiquidScene scene_;
    float time_ = 0;
    std::unique_ptr<offline::ShaderEntry> init_, sim_, present_;
    std::unique_ptr<gpu::RenderTarget> fieldA_, fieldB_;
};

class LiquidRenderer {
public:
    using Config = LiquidConfig;
    // Renders the video into the sink; returns the exit code (0, or 1 after a "✗ " line).
    static int run(const Config& config, FrameSink& sink);
};

}  // namespace nb
