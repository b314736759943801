/*
 * Simulates a field of dye on the GPU and films it. Two textures take turns: a step reads the
 * current field, draws the advanced one into the other texture and swaps them, while showing the
 * field only reads it. A run checks the settings, derives the simulation size from the video size,
 * paints the starting dye, warms the field up and hands writeVideo a callback that steps, shows
 * and reads back one picture. The GPU context must be current before any of this, and the callback
 * relies on being called once per frame in ascending order.
 */
#include "export/LiquidRenderer.h"

#include "scenes/catalogue/SceneLibrary.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

using offline::fail;

// The rows fill LiquidScene by position: name, inject mode, style, flow scale, flow speed,
// dissipation, reseed, emission, then the four colours. Reordering the struct's floats would still
// compile and silently mix the values up. Row order matters too, since the first match wins: "er"
// finds Watercolor Bleed, not Mercury.
std::vector<LiquidScene> makeScenes() {
    auto c = [](float r, float g, float b) { return Colour4{r, g, b, 1}; };
    return {
        {"Ink Bloom", 0, 0, 3.0f, 0.35f, 0.985f, 0, 0.18f, c(0.95f, 0.15f, 0.55f), c(0.15f, 0.75f, 0.95f), c(1.0f, 0.78f, 0.25f), c(0.02f, 0.02f, 0.05f)},
        {"Marble", 1, 0, 2.2f, 0.2f, 1.0f, 0, 0, c(0.96f, 0.93f, 0.86f), c(0.1f, 0.18f, 0.42f), c(0.78f, 0.2f, 0.25f), c(0.96f, 0.93f, 0.86f)},
        {"Plasma Tide", 2, 0, 3.4f, 0.45f, 0.999f, 0.018f, 0, c(0.55f, 0.15f, 0.85f), c(0.1f, 0.68f, 0.78f), c(0.95f, 0.35f, 0.55f), c(0.04f, 0.02f, 0.1f)},
        {"Watercolor Bleed", 3, 0, 2.4f, 0.22f, 0.998f, 0, 0.11f, c(0.35f, 0.5f, 0.65f), c(0.75f, 0.42f, 0.48f), c(0.8f, 0.65f, 0.35f), c(0.93f, 0.9f, 0.84f)},
        {"Milk & Dye", 3, 0, 2.8f, 0.32f, 0.996f, 0, 0.09f, c(0.9f, 0.2f, 0.55f), c(0.1f, 0.65f, 0.85f), c(1.0f, 0.55f, 0.15f), c(0.97f, 0.96f, 0.95f)},
        {"Lava Lamp", 4, 0, 2.0f, 0.25f, 0.993f, 0, 0.16f, c(1.0f, 0.45f, 0.1f), c(0.95f, 0.25f, 0.35f), c(1.0f, 0.75f, 0.2f), c(0.1f, 0.03f, 0.05f)},
        {"Oil Slick", 2, 1, 3.2f, 0.4f, 0.999f, 0.02f, 0, c(0.85f, 0.85f, 0.85f), c(0.12f, 0.12f, 0.12f), c(0.5f, 0.5f, 0.5f), c(0.02f, 0.02f, 0.03f)},
        {"Mercury", 1, 2, 2.5f, 0.24f, 1.0f, 0, 0, c(0.92f, 0.92f, 0.94f), c(0.15f, 0.16f, 0.19f), c(0.55f, 0.56f, 0.6f), c(0.55f, 0.56f, 0.6f)},
        {"Storm Cell", 2, 0, 3.0f, 0.5f, 0.998f, 0.03f, 0, c(0.25f, 0.35f, 0.5f), c(0.1f, 0.12f, 0.16f), c(0.75f, 0.8f, 0.88f), c(0.08f, 0.09f, 0.12f)},
        {"Neon Drip", 0, 0, 3.5f, 0.45f, 0.982f, 0, 0.3f, c(0.3f, 1.0f, 0.4f), c(1.0f, 0.15f, 0.75f), c(0.15f, 0.85f, 1.0f), c(0.01f, 0.01f, 0.02f)},
    };
}

// Drops fail's exit code so that create can report and return null in one statement; run then
// returns 1 for a null simulation without a second message.
std::unique_ptr<LiquidSimulation> refused(const QString& message) {
    fail(message);
    return nullptr;
}

}  // namespace

const std::vector<LiquidScene>& LiquidLibrary::scenes() {
    static const std::vector<LiquidScene> table = makeScenes();
    return table;
}

std::optional<LiquidScene> LiquidLibrary::find(const QString& query) {
    return offline::firstNamed(scenes(), SceneLibrary::nameQuery(query));
}

// The width is capped before the three-quarter cut, and the height follows from the rounded width:
// 1920 × 1080 gives 1280 × 3 / 4 = 960 and floor(960 × 1080 / 1920) = 540. Clearing the lowest bit
// makes both even. The width must not be 0, as it divides.
std::array<int, 2> liquidSimulationSize(std::int64_t width, std::int64_t height) {
    const std::int64_t w0 = std::min<std::int64_t>(width, 1280) * 3 / 4;
    const std::int64_t simW = std::max<std::int64_t>(64, w0) & ~std::int64_t(1);
    const double h0 = std::floor(double(simW) * double(height) / double(width));
    // The cap keeps the height within int for extremely tall pictures; the minimum of 64 can
    // change the aspect of very wide ones.
    const double simH = std::max(64.0, std::min(h0, 1e9));
    return {int(simW), int(std::int64_t(simH) & ~std::int64_t(1))};
}

// For 10 seconds at 30 fps with a start fade of 1 and an end fade of 2, frame 15 is at 0.5 s and
// gets 0.5, and frame 270 is at 9 s and gets (10 - 9) / 2 = 0.5. A fade of 0 causes no division
// for a frame inside the video, because its condition is false there. The final max holds times
// past the end at black.
float liquidBrightness(std::int64_t frame, std::int64_t fps, double seconds, double startFade, double endFade) {
    const double p = double(frame) / double(fps);
    double b = 1;
    if (p < startFade) b = p / startFade;
    if (p > seconds - endFade) b = (seconds - p) / endFade;
    return float(std::max(b, 0.0));
}

const offline::EntryShaders* LiquidSimulation::shaders(QString* error) {
    return offline::EntryShaders::shared(liquid_text::vertexSource(), liquid_text::libraryFiles(), error);
}

std::unique_ptr<LiquidSimulation> LiquidSimulation::create(const LiquidScene& scene, int simW, int simH) {
    QString error;
    if (!offline::makeGpuCurrent(&error)) return refused(error);
    const offline::EntryShaders* library = shaders(&error);
    if (!library) return refused(QStringLiteral("liquid shader compile failed: ") + error);
    auto sim = std::unique_ptr<LiquidSimulation>(new LiquidSimulation);
    sim->scene_ = scene;
    struct Pipeline {
        std::unique_ptr<offline::ShaderEntry>* slot;
        const char* entry;
    };
    // Each name must be a function of the shader library, since link builds a main that calls it.
    // An early return destroys the half-built simulation with whatever it already owns.
    for (const Pipeline& p : {Pipeline{&sim->init_, "frag_init"}, Pipeline{&sim->sim_, "frag_sim"},
                              Pipeline{&sim->present_, "frag_present"}}) {
        *p.slot = library->link(QLatin1String(p.entry), &error);
        if (!*p.slot) return refused(QStringLiteral("pipeline ") + QLatin1String(p.entry));
    }
    using Format = gpu::RenderTarget::Format;
    sim->fieldA_ = gpu::RenderTarget::create(simW, simH, Format::RGBA16F, &error);
    // The second texture is tried only once the first exists, so testing it alone covers both
    // failures.
    if (sim->fieldA_) sim->fieldB_ = gpu::RenderTarget::create(simW, simH, Format::RGBA16F, &error);
    if (!sim->fieldB_) return refused(QStringLiteral("dye texture: ") + error);

    gpu::beginPass(sim->fieldA_->ref());
    gpu::clear(0, 0, 0, 1);
    glUseProgram(sim->init_->program());
    // Needs scene_ and fieldA_ to be set already, as the uniforms carry the scene's values and the
    // field's size; time_ is still 0.
    sim->setSimUniforms(*sim->init_);
    gpu::drawFullScreenTriangle();
    glUseProgram(0);
    return sim;
}

LiquidSimulation::~LiquidSimulation() = default;

// glUniform writes to the program in use, so the caller must have bound this entry's program
// first. A uniform that a program lacks has location -1, which GL ignores, so the init and step
// programs can share one list.
void LiquidSimulation::setSimUniforms(const offline::ShaderEntry& entry) const {
    const LiquidScene& s = scene_;
    glUniform4f(entry.location("sim.resTimeDt"), float(fieldA_->width()), float(fieldA_->height()), time_, liquidTimeStep);
    glUniform4f(entry.location("sim.flow"), s.flowScale, s.flowSpeed, s.dissipation, float(s.injectMode));
    glUniform4f(entry.location("sim.extra"), s.reseed, s.emission, 0, 0);
    glUniform4fv(entry.location("sim.palA"), 1, s.palA.data());
    glUniform4fv(entry.location("sim.palB"), 1, s.palB.data());
    glUniform4fv(entry.location("sim.palC"), 1, s.palC.data());
    glUniform4fv(entry.location("sim.bg"), 1, s.bg.data());
}

void LiquidSimulation::step() {
    // The target is cleared first: the pass replaces every pixel, and nothing undefined is blended in.
    gpu::beginPass(fieldB_->ref());
    gpu::clear(0, 0, 0, 1);
    glUseProgram(sim_->program());
    setSimUniforms(*sim_);
    glUniform1i(sim_->location("dye"), 0);
    fieldA_->bindForSampling(0);
    gpu::drawFullScreenTriangle();
    glUseProgram(0);
    // Only the owning pointers change places: fieldA_ is again the newest field, and the old one
    // becomes the next target. Two textures are needed because sampling the texture being drawn
    // into is undefined in GL.
    std::swap(fieldA_, fieldB_);
    // Advancing after the pass makes the first step run at time 0; after the 160 warm-up steps the
    // time is about 160 / 30 = 5.33.
    time_ += liquidTimeStep;
}

void LiquidSimulation::present(float brightness, const gpu::RenderTarget& target) const {
    gpu::beginPass(target.ref());
    gpu::clear(0, 0, 0, 1);
    glUseProgram(present_->program());
    glUniform4f(present_->location("resBright"), float(target.width()), float(target.height()), brightness,
                float(scene_.style));
    glUniform1i(present_->location("dye"), 0);
    fieldA_->bindForSampling(0);
    gpu::drawFullScreenTriangle();
    glUseProgram(0);
}

int LiquidRenderer::run(const Config& config, FrameSink& sink) {
    QString error;
    if (!offline::makeGpuCurrent(&error)) return fail(error);
    const int limit = gpu::RenderTarget::sizeLimit();
    if (auto field = offline::invalidField(config.seconds, config.fps, config.width, config.height, 1, limit))
        return fail(QStringLiteral("invalid settings: ") + *field);
    const auto [simW, simH] = liquidSimulationSize(config.width, config.height);
    // The video size can pass while the simulation's height does not, because the width is raised
    // to 64: 2 × 1000 becomes 64 × 32000, too tall for a limit of 16384.
    if (simH > limit) return fail(QStringLiteral("invalid settings: height"));

    auto sim = LiquidSimulation::create(config.scene, simW, simH);
    if (!sim) return 1;
    for (int i = 0; i < liquidWarmUpSteps; ++i) sim->step();
    auto frameTarget = gpu::RenderTarget::create(int(config.width), int(config.height), gpu::RenderTarget::Format::RGBA8, &error);
    if (!frameTarget) return fail(QStringLiteral("texture alloc failed: ") + error);

    const VideoSettings video = offline::videoSettings(config.url, config.width, config.height, config.fps);
    // One simulation step goes into each frame, so a second of video at 60 fps covers 60 / 30 = 2
    // simulated seconds. The step comes before the drawing, so frame 0 already shows step 161.
    auto render = [&](std::int64_t k, QString* why) {
        sim->step();
        sim->present(liquidBrightness(k, config.fps, config.seconds, config.startFade, config.endFade), *frameTarget);
        return offline::readFrame(*frameTarget, why);
    };
    return offline::writeVideo(video, offline::totalFrames(config.seconds, config.fps), sink, render);
}

}  // namespace nb
