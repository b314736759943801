/*
 * Draws single passes off screen and hands them back as float images that tests can measure. Each
 * render function makes the shared GPU context current, fetches linked programs from a cache and
 * passes them to `draw`, which wraps them in a plan of one pass and runs it through
 * `SceneExecutor`. The context has to come first, since linking and drawing both follow it. An
 * error is recorded as a test failure and gives an empty image instead of ending the test, so
 * callers must be ready for one.
 */
#include "SceneHarness.h"

#include "platform/GpuContext.h"
#include "platform/GpuTarget.h"
#include "scenes/SceneExecutor.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace nb::test {
namespace {

// Called at the start of every render function, because the context may not be current on entry.
// ADD_FAILURE marks the test as failed but lets it run on, hence the result to check.
bool gpuReady() {
    QString error;
    gpu::ShareGroup* group = gpu::ShareGroup::instance(&error);
    if (!group) {
        ADD_FAILURE() << "no GPU context: " << error.toStdString();
        return false;
    }
    if (!group->makeCurrent()) {
        ADD_FAILURE() << "the GPU context cannot be made current";
        return false;
    }
    return true;
}

// Linked entries by library options, name and form, so each is linked once per test process.
const EntryProgram* entryProgram(const QString& entry, const SceneLibraryOptions& options,
                                 EntryForm form = EntryForm::Full) {
    using Key = std::pair<QString, EntryForm>;
    // Options are compared one by one with ==, so the list needs no order or hash for them. The
    // maps inside keep their elements in place as they grow, so adding an entry leaves pointers to
    // others with the same options valid.
    static std::vector<std::pair<SceneLibraryOptions, std::map<Key, EntryProgram>>> cache;
    std::map<Key, EntryProgram>* linked = nullptr;
    for (auto& [key, map] : cache)
        if (key == options) linked = &map;
    if (!linked) linked = &cache.emplace_back(options, std::map<Key, EntryProgram>{}).second;
    if (auto it = linked->find({entry, form}); it != linked->end()) return &it->second;

    QString error;
    SceneShaderLibrary* library = SceneShaderLibrary::shared(options, &error);
    // Nothing is stored for the entry on failure, so a later call tries again and reports the
    // error in its own test.
    if (!library) {
        ADD_FAILURE() << "the scene library does not compile:\n" << error.toStdString();
        return nullptr;
    }
    const QString names[] = {entry};
    std::vector<EntryProgram> programs = library->link(names, &error, form);
    if (programs.empty()) {
        ADD_FAILURE() << "entry does not link: " << error.toStdString();
        return nullptr;
    }
    return &linked->emplace(Key{entry, form}, programs.front()).first->second;
}

// One pass drawn with just this program, as scene 0 or as look 1, and with the layer program for its slow layer.
Image draw(const EntryProgram& program, int width, int height, std::optional<Uniforms> u, std::vector<float> buffer,
           PipelineRef::Kind kind = PipelineRef::Kind::Scene, std::optional<SlowLayer> layer = std::nullopt,
           const EntryProgram* layerProgram = nullptr) {
    QString error;
    // Float channels keep values below 0 and above 1 as well as tiny differences, which an 8-bit
    // target would clip or round away.
    auto target = gpu::RenderTarget::create(width, height, gpu::RenderTarget::Format::RGBA32F, &error);
    if (!target) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    FramePlan plan;
    plan.passes.push_back({{kind, kind == PipelineRef::Kind::LightNetworkLook ? 1 : 0}, u, std::move(buffer), layer});
    SceneExecutor([&](const PipelineRef& ref) -> const EntryProgram& {
        // `layer` and `layerProgram` belong together: a pass with a slow layer but no program for
        // it would dereference null here.
        return ref.kind == PipelineRef::Kind::SceneLayer ? *layerProgram : program;
    }).draw(plan, target->ref(), {0, 0, 0, 0});
    Image image;
    image.width = width;
    image.height = height;
    image.rgba = target->readFloats();
    return image;
}

}  // namespace

// Four floats a pixel, row after row: at width 100, pixel (3, 2) starts at float 812. The position
// is not checked against the size.
const float* Image::at(int x, int y) const { return rgba.data() + (size_t(y) * width + x) * 4; }

// The right and bottom edges are exclusive, and the rectangle is cut to the image: x from -5 to 2
// averages columns 0 and 1. Alpha is left out, and a rectangle with no pixels gives black instead
// of a division by zero.
std::array<float, 3> Image::meanRGB(int x0, int y0, int x1, int y1) const {
    std::array<double, 3> sum{0, 0, 0};
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x, ++n)
            for (int c = 0; c < 3; ++c) sum[c] += at(x, y)[c];
    if (n == 0) return {0, 0, 0};
    return {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n)};
}

// The controls go in exactly as given. No renderer takes part, so nothing is scaled by journey
// motion or replaced when it is not a number.
Uniforms uniformsFor(int width, int height, float time, const Controls& c) {
    Uniforms u;
    u.res[0] = float(width);
    u.res[1] = float(height);
    u.time = time;
    u.motion = c.motion;
    u.grain = c.grain;
    u.tod = c.tod;
    u.alpha = c.alpha;
    u.bright = c.bright;
    u.contrast = c.contrast;
    u.sat = c.sat;
    u.hue = c.hue;
    u.aGlow = c.aGlow;
    return u;
}

// A quest scene reads its buffer: without one bound it would draw from whatever memory is there.
std::vector<float> questBufferFor(int sceneIndex, const std::array<float, 96>* quest, int width, int height,
                                  float time) {
    if (sceneIndex < 0 || !SceneLibrary::isQuestScene(sceneIndex)) return {};
    const auto& words = quest ? *quest : SceneLibrary::posterQuestBuffer();
    std::vector<float> buffer(words.begin(), words.end());
    // The first three words are overwritten even in a buffer the caller supplies, so they match
    // the image being drawn, and the frame time doubles as the quest clock.
    buffer[0] = float(width);
    buffer[1] = float(height);
    buffer[2] = time;
    return buffer;
}

Image renderScene(int sceneIndex, int width, int height, float time, const Controls& c,
                  const std::array<float, 96>* quest, EntryForm form) {
    // Checked before the catalogue is indexed, which has no bounds check of its own.
    if (sceneIndex < 0 || sceneIndex >= catalogue::sceneCount) {
        ADD_FAILURE() << "no scene " << sceneIndex;
        return {};
    }
    if (!gpuReady()) return {};
    const EntryProgram* program = entryProgram(SceneLibrary::scenes()[sceneIndex].fragment, {}, form);
    if (!program) return {};
    return draw(*program, width, height, uniformsFor(width, height, time, c),
                questBufferFor(sceneIndex, quest, width, height, time));
}

Image renderEntry(const QString& entry, const SceneLibraryOptions& options, int width, int height, float time,
                  const Controls& c) {
    if (!gpuReady()) return {};
    const EntryProgram* program = entryProgram(entry, options);
    if (!program) return {};
    const auto& scenes = SceneLibrary::scenes();
    const auto scene = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) { return s.fragment == entry; });
    // An entry that is no scene's fragment gets -1, for which `questBufferFor` returns an empty
    // buffer. A quest scene's entry gets the poster words.
    const int sceneIndex = scene == scenes.end() ? -1 : int(scene - scenes.begin());
    return draw(*program, width, height, uniformsFor(width, height, time, c),
                questBufferFor(sceneIndex, nullptr, width, height, time));
}

Image renderWithLayer(const QString& entry, const QString& layerEntry, const SceneLibraryOptions& options,
                      const Uniforms& u, const SlowLayer& layer, std::vector<float> buffer) {
    if (!gpuReady()) return {};
    const EntryProgram* program = entryProgram(entry, options);
    // Both lookups use the same options, so this one adds at most a map element and leaves
    // `program` valid.
    const EntryProgram* layerProgram = entryProgram(layerEntry, options);
    if (!program || !layerProgram) return {};
    // The size comes from the constants, so the two cannot disagree. The buffer is used as passed;
    // a quest scene's words are up to the caller.
    return draw(*program, int(u.res[0]), int(u.res[1]), u, std::move(buffer), PipelineRef::Kind::Scene, layer,
                layerProgram);
}

Image renderOverlay(const QString& entry, PipelineRef::Kind kind, int width, int height, std::vector<float> buffer,
                    std::optional<Uniforms> uniforms) {
    if (!gpuReady()) return {};
    const EntryProgram* program = entryProgram(entry, {});
    if (!program) return {};
    return draw(*program, width, height, uniforms, std::move(buffer), kind);
}

// Alpha is checked too. An empty image counts as finite, so this alone does not show that anything
// was drawn.
bool allFinite(const Image& image) {
    for (float v : image.rgba)
        if (!std::isfinite(v)) return false;
    return true;
}

// Compares colour and ignores alpha. Images of different size are infinitely far apart, while two
// empty ones have distance 0.
float maxAbsDiff(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return INFINITY;
    float worst = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) {
            const float d = std::fabs(a.rgba[i + c] - b.rgba[i + c]);
            // Written as a negated comparison because every comparison with NaN is false: `d >
            // worst` would skip a NaN pixel, while this turns it into infinity.
            if (!(d <= worst)) worst = std::isnan(d) ? INFINITY : d;
        }
    return worst;
}

}  // namespace nb::test
