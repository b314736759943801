/*
 * Renders a raymarched scene in two GL passes and hands the picture to a video writer or a PNG
 * file. Both entry points check their settings first, then call create(), which builds the
 * pipelines and targets in one go or returns null. After that each frame depends on its time
 * alone: sceneUniforms() works out the uniform values, drawScene() fills the large target, and
 * renderFrame() reduces that into the output target and reads it back. Failures are reported where
 * they arise, so a null renderer means the message is already out.
 */
#include "export/CinematicRenderer.h"

#include "platform/GpuTarget.h"

#include <epoxy/gl.h>

#include <cmath>

namespace nb {
namespace {

using offline::fail;

// Uniform names in the order of the fields array in drawScene(), which pairs the two by index.
// Reordering one list alone would send, say, the sun direction to the fog without any error.
const char* const kBlockFields[] = {"u.camPosFov",       "u.camTargetTime",   "u.sunDirIntensity",
                                    "u.sunColorAmbient", "u.fogColorDensity", "u.res"};

// The rows are positional, so their values must follow the member order of CinematicScene. Sun
// directions are written already normalised: for the first scene 0.4576² + 0.7191² + 0.5230² ≈ 1.
std::vector<CinematicScene> makeScenes() {
    return {
        {"The Grand Orrery", "f_cin_orrery", {0, 3.4f, 13}, {0, 3, -20}, 0.80f, {0.4576f, 0.7191f, 0.5230f},
         {1.0f, 0.94f, 0.82f}, 1.0f, 0.35f, {0.42f, 0.46f, 0.55f}, 0.02f},
        {"The White City", "f_cin_whitecity", {0, 3.2f, 20}, {0, 8.5f, -34}, 0.85f, {-0.6110f, 0.6788f, 0.4073f},
         {1.0f, 0.92f, 0.78f}, 1.1f, 0.40f, {0.74f, 0.78f, 0.84f}, 0.009f},
        {"Marble Ascent", "f_cin_ascent", {0, 6, 30}, {0, 14, -42}, 0.85f, {0.4811f, 0.5345f, 0.6949f},
         {1.0f, 0.90f, 0.72f}, 1.2f, 0.52f, {0.80f, 0.82f, 0.86f}, 0.005f},
        {"The Colossus", "f_cin_colossus", {-3.5f, 4.5f, 6}, {3, 11, -26}, 0.88f, {-0.6943f, 0.5681f, -0.4418f},
         {1.0f, 0.86f, 0.66f}, 1.05f, 0.38f, {0.66f, 0.68f, 0.74f}, 0.016f},
        // A night scene: the "sun" is the moon, cold and weak.
        {"Cathedral of Stars", "f_cin_cathedral", {-6, 5, 8}, {0, 14, -30}, 0.90f, {0.6594f, 0.4616f, 0.5934f},
         {0.55f, 0.62f, 0.80f}, 0.45f, 0.22f, {0.05f, 0.07f, 0.12f}, 0.012f},
    };
}

// Lets create() report and return null in one statement. Its callers then return 1 without a
// second message.
std::unique_ptr<CinematicRenderer> refused(const QString& message) {
    fail(message);
    return nullptr;
}

}  // namespace

// Built on the first call and kept until the process ends, so references to its entries stay
// valid.
const std::vector<CinematicScene>& CinematicLibrary::scenes() {
    static const std::vector<CinematicScene> table = makeScenes();
    return table;
}

std::optional<CinematicScene> CinematicLibrary::find(const QString& query) {
    return offline::firstNamed(scenes(), query.trimmed().toLower());
}

SceneU sceneUniforms(const CinematicScene& s, float t, int targetW, int targetH) {
    // Only the eye drifts; the target stays fixed, so the view also turns slightly. At t = 0 the
    // sines are 0 but the cosine is 1, so the first frame already stands 0.4 behind camPos in z:
    // 13.4 instead of 13 for the first scene. The x and z drift repeats after 2π / 0.05 ≈ 126
    // seconds.
    const Vec3 eye = {s.camPos[0] + 0.7f * std::sin(0.05f * t), s.camPos[1] + 0.18f * std::sin(0.037f * t),
                      s.camPos[2] + 0.4f * std::cos(0.05f * t)};
    // The fourth component of a vec4 carries a scalar that belongs with it or merely fits there:
    // field of view, time, sun intensity, ambient light, fog density.
    return {{eye[0], eye[1], eye[2], s.fovY},
            {s.camTarget[0], s.camTarget[1], s.camTarget[2], t},
            {s.sunDir[0], s.sunDir[1], s.sunDir[2], s.sunIntensity},
            {s.sunColor[0], s.sunColor[1], s.sunColor[2], s.ambient},
            {s.fogColor[0], s.fogColor[1], s.fogColor[2], s.fogDensity},
            {float(targetW), float(targetH), 0, 0}};
}

const offline::EntryShaders* CinematicRenderer::shaders(QString* error) {
    return offline::EntryShaders::shared(cinematic_text::vertexSource(), cinematic_text::libraryFiles(), error);
}

// The program must be in use before the uniforms are set, because glUniform4fv writes to the
// current program.
void CinematicRenderer::drawScene(const offline::ShaderEntry& entry, const SceneU& u, const gpu::FramebufferRef& target) {
    gpu::beginPass(target);
    gpu::clear(0, 0, 0, 1);
    glUseProgram(entry.program());
    const std::array<float, 4>* fields[] = {&u.camPosFov,       &u.camTargetTime,   &u.sunDirIntensity,
                                            &u.sunColorAmbient, &u.fogColorDensity, &u.res};
    for (int i = 0; i < 6; ++i) glUniform4fv(entry.location(kBlockFields[i]), 1, fields[i]->data());
    gpu::drawFullScreenTriangle();
    glUseProgram(0);
}

// The GPU context comes first because the steps after it need GL. On a failure halfway, the
// unique_ptr releases what was built so far. The products width * ss and height * ss are plain
// int, so callers check the sizes beforehand.
std::unique_ptr<CinematicRenderer> CinematicRenderer::create(const CinematicScene& scene, int width, int height, int ss) {
    QString error;
    if (!offline::makeGpuCurrent(&error)) return refused(error);
    const offline::EntryShaders* library = shaders(&error);
    if (!library) return refused(QStringLiteral("cinematic shader compile failed: ") + error);
    // The constructor is private, which std::make_unique cannot reach.
    auto renderer = std::unique_ptr<CinematicRenderer>(new CinematicRenderer);
    renderer->scene_ = scene;
    renderer->scenePass_ = library->link(scene.fragment, &error);
    if (!renderer->scenePass_) return refused(QStringLiteral("pipeline build failed for ") + scene.fragment);
    using Format = gpu::RenderTarget::Format;
    renderer->ssTarget_ = gpu::RenderTarget::create(width * ss, height * ss, Format::RGBA8, &error);
    if (!renderer->ssTarget_) return refused(QStringLiteral("ss texture alloc"));
    renderer->downsample_ = library->link(QStringLiteral("frag_downsample"), &error);
    if (!renderer->downsample_) return refused(QStringLiteral("pipeline build failed for frag_downsample"));
    renderer->output_ = gpu::RenderTarget::create(width, height, Format::RGBA8, &error);
    if (!renderer->output_) return refused(QStringLiteral("texture alloc failed"));
    return renderer;
}

CinematicRenderer::~CinematicRenderer() = default;

// With an output of 1920 × 1080 and ss = 2, the scene is drawn at 3840 × 2160 and then reduced.
// The scene pass is given the size of the large target, the downsample pass that of the output.
// The targets are reused, so each call overwrites the frame before it.
std::optional<QImage> CinematicRenderer::renderFrame(float t, QString* error) {
    drawScene(*scenePass_, sceneUniforms(scene_, t, ssTarget_->width(), ssTarget_->height()), ssTarget_->ref());
    gpu::beginPass(output_->ref());
    glUseProgram(downsample_->program());
    glUniform4f(downsample_->location("downsampleRes"), float(output_->width()), float(output_->height()), 0, 0);
    // The sampler's value is a texture unit and must match the unit passed to bindForSampling()
    // below.
    glUniform1i(downsample_->location("ssSource"), 0);
    ssTarget_->bindForSampling(0);
    gpu::drawFullScreenTriangle();
    glUseProgram(0);
    return offline::readFrame(*output_, error);
}

int CinematicRenderer::run(const Config& config, FrameSink& sink) {
    QString error;
    if (!offline::makeGpuCurrent(&error)) return fail(error);
    // A supersample of 0 or −3 becomes 1, so the size check and create() both see a usable factor.
    const std::int64_t ss = std::max<std::int64_t>(1, config.supersample);
    const int limit = gpu::RenderTarget::sizeLimit();
    // Checked while the values are still 64-bit; the casts to int below rely on it.
    if (auto field = offline::invalidField(config.seconds, config.fps, config.width, config.height, ss, limit))
        return fail(QStringLiteral("invalid settings: ") + *field);
    auto renderer = create(config.scene, int(config.width), int(config.height), int(ss));
    if (!renderer) return 1;
    const VideoSettings video = offline::videoSettings(config.url, config.width, config.height, config.fps);
    // Frame k is drawn at k / fps, computed afresh instead of summed, so rounding errors do not
    // build up: frame 90 at 30 fps lies at 3 seconds.
    const float fps = float(config.fps);
    return offline::writeVideo(video, offline::totalFrames(config.seconds, config.fps), sink,
                               [&](std::int64_t k, QString* why) { return renderer->renderFrame(float(k) / fps, why); });
}

int CinematicRenderer::renderPreview(const CinematicScene& scene, std::int64_t width, std::int64_t height, float time,
                                     const QString& to) {
    QString error;
    if (!offline::makeGpuCurrent(&error)) return fail(error);
    // The factor 2 here must equal the one passed to create() below, or the size checked is not
    // the size allocated.
    if (auto field = offline::invalidSize(width, height, 2, gpu::RenderTarget::sizeLimit())) return fail(QStringLiteral("invalid settings: ") + *field);
    // An infinite or NaN time would make the sines of the camera drift NaN, and with them the eye
    // position.
    if (!std::isfinite(time)) return fail(QStringLiteral("invalid settings: time"));
    // Asked before anything is rendered, so a refused path costs no GPU work.
    if (offline::refusesOutput(to)) return 1;
    auto renderer = create(scene, int(width), int(height), 2);
    if (!renderer) return 1;
    std::optional<QImage> frame = renderer->renderFrame(time, &error);
    if (!frame) return fail(QStringLiteral("export failed: ") + error);
    // The picture is opaque: the fourth byte of each pixel is ignored.
    if (!gpu::writePng(frame->convertToFormat(QImage::Format_RGBX8888), to, &error))
        return fail(QStringLiteral("PNG write failed: ") + error);
    offline::report(QStringLiteral("✓ wrote ") + to);
    return 0;
}

}  // namespace nb
