// The cinematic renderer: its scene table, the shaders at a tiny size, the downsample, the frame loop into
// a sink, the checks of its settings and the PNG preview.
#include "export/CinematicRenderer.h"

#include "RendererTestSupport.h"
#include "support/TempDir.h"

#include "platform/GpuTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace nb;
using nb::test::captured;
using nb::test::Reported;

namespace {

// Tests the cinematic scenes at two levels. The shader tests draw a scene straight into a float
// target through drawFloats and compare the raw values with each other or with a sky computed on
// the CPU. The renderer tests go through CinematicRenderer itself, as single 8-bit frames, as
// whole runs into a recording sink, or as a PNG, and check the exit code and the exact message
// text. Scenes are picked by row index throughout, so reordering the table changes what these
// tests look at.
const CinematicScene& scene(int row) { return CinematicLibrary::scenes().at(row); }

// One scene entry drawn into a float target (nothing clamped, so a NaN stays visible), row 0 at the top.
std::vector<float> drawFloats(const CinematicScene& s, const SceneU& u, int width, int height) {
    QString error;
    // The GPU context has to be current before the shaders are compiled or a target is created.
    EXPECT_TRUE(offline::makeGpuCurrent(&error)) << error.toStdString();
    const offline::EntryShaders* shaders = CinematicRenderer::shaders(&error);
    if (!shaders) {
        // ASSERT macros need a void function, so a failure is recorded here and an empty vector
        // returned; callers that index the result check for that first.
        ADD_FAILURE() << "the cinematic library does not compile:\n" << error.toStdString();
        return {};
    }
    auto entry = shaders->link(s.fragment, &error);
    auto target = gpu::RenderTarget::create(width, height, gpu::RenderTarget::Format::RGBA32F, &error);
    if (!entry || !target) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    CinematicRenderer::drawScene(*entry, u, target->ref());
    return target->readFloats();
}

// Both sides are even, which the renderer demands of its width and height. The aspect is 1.6.
constexpr int kW = 64, kH = 40;

std::vector<float> drawAt(int row, float t) { return drawFloats(scene(row), sceneUniforms(scene(row), t, kW, kH), kW, kH); }

// Largest absolute difference over the length both vectors share. Two empty vectors give 0, but
// drawFloats has already reported a failure by then.
float maxDiff(const std::vector<float>& a, const std::vector<float>& b) {
    float d = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

using V3 = std::array<double, 3>;
V3 operator+(V3 a, V3 b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 operator-(V3 a, V3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 operator*(V3 a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
double dot(V3 a, V3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V3 normalized(V3 a) { return a * (1 / std::sqrt(dot(a, a))); }
V3 cross(V3 a, V3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
V3 v3(const std::array<float, 4>& v) { return {v[0], v[1], v[2]}; }

// The camera ray of a pixel and the day sky it sees, computed by hand from the recipes.
V3 daySkyAt(const SceneU& u, double px, double py) {
    // The first three components of camPosFov are the eye and the fourth is the full vertical
    // field of view in radians. The basis needs a forward that is not parallel to the y axis,
    // otherwise the cross product is zero and cannot be normalized.
    const V3 eye = v3(u.camPosFov), forward = normalized(v3(u.camTargetTime) - eye);
    // up needs no normalizing, since right and forward are already perpendicular unit vectors.
    const V3 right = normalized(cross(forward, {0, 1, 0})), up = cross(right, forward);
    const double aspect = u.res[0] / u.res[1], k = std::tan(u.camPosFov[3] / 2);
    // Maps the pixel to -1..1 and flips y because row 0 is the top. At 64x40 the centre of the
    // first pixel (0.5, 0.5) gives qx = -0.984375 * 1.6 * k = -1.575k and qy = 0.975k, so up and
    // to the left.
    const double qx = (2 * px / u.res[0] - 1) * aspect * k, qy = -(2 * py / u.res[1] - 1) * k;
    const V3 d = normalized({qx, qy, 1});
    const V3 rd = right * d[0] + up * d[1] + forward * d[2];
    const V3 L = normalized(v3(u.sunDirIntensity));
    // Blends from the horizon colour to the zenith by ray height. A level ray has t = 0.5 and mixK
    // of about 0.62. The clamp keeps rounding from handing pow a negative base.
    const double t = std::clamp(0.5 * rd[1] + 0.5, 0.0, 1.0), mixK = std::pow(t, 0.7);
    V3 sky = V3{0.78, 0.82, 0.86} * (1 - mixK) + V3{0.32, 0.48, 0.74} * mixK;
    const double s = std::max(dot(rd, L), 0.0);
    // A tight sun disc (power 340) plus a wide glow (power 8). Looking straight at the sun, s = 1,
    // adds 5.25 times its colour and intensity; at s = 0.9 the disc is practically gone and the
    // glow adds about 0.11 times.
    return sky + v3(u.sunColorAmbient) * ((5 * std::pow(s, 340) + 0.25 * std::pow(s, 8)) * u.sunDirIntensity[3]);
}

}  // namespace

// The query is trimmed and matched without regard to case. "THE" also occurs in later names, even
// inside "Cathedral", so it checks that the earliest row wins. A query of blanks finds nothing,
// although an empty string is contained in every name.
TEST(CinematicLibrary, FindsTheFirstRowWhoseNameContainsTheQuery) {
    struct Case {
        const char* query;
        const char* name;  // nullptr: no row
    };
    for (const Case& c : {Case{"  city \t", "The White City"}, Case{"THE", "The Grand Orrery"},
                          Case{"of", "Cathedral of Stars"}, Case{"colossus", "The Colossus"},
                          Case{"nebula", nullptr}, Case{"   ", nullptr}}) {
        const auto found = CinematicLibrary::find(QString::fromLatin1(c.query));
        if (c.name) {
            ASSERT_TRUE(found) << c.query;
            EXPECT_EQ(found->name.toStdString(), c.name);
        } else {
            EXPECT_FALSE(found) << c.query;
        }
    }
    // The loops over five rows and the uses of scene(4) elsewhere rely on this count.
    ASSERT_EQ(CinematicLibrary::scenes().size(), 5u);
    EXPECT_EQ(scene(4).fragment, QStringLiteral("f_cin_cathedral"));
}

// At t = 0 the sine drift in x and y is zero, so row 0 shows its plain position there. At t = 10
// the sines for row 3 have the arguments 0.5 and 0.37, putting the camera near x = -3.164 and y =
// 4.565.
TEST(CinematicLibrary, TheCameraDriftsFromItsPositionAndTheBlockCarriesTheRow) {
    const SceneU u0 = sceneUniforms(scene(0), 0, 128, 72);
    EXPECT_FLOAT_EQ(u0.camPosFov[0], 0);
    EXPECT_FLOAT_EQ(u0.camPosFov[1], 3.4f);
    EXPECT_FLOAT_EQ(u0.camPosFov[2], 13.4f);  // 0.4 further along +z at t = 0
    EXPECT_FLOAT_EQ(u0.camPosFov[3], 0.80f);
    EXPECT_FLOAT_EQ(u0.res[0], 128);
    EXPECT_FLOAT_EQ(u0.res[1], 72);
    const SceneU u = sceneUniforms(scene(3), 10, 2, 2);
    EXPECT_FLOAT_EQ(u.camPosFov[0], -3.5f + 0.7f * std::sin(0.5f));
    EXPECT_FLOAT_EQ(u.camPosFov[1], 4.5f + 0.18f * std::sin(0.37f));
    EXPECT_FLOAT_EQ(u.camTargetTime[3], 10);
    EXPECT_FLOAT_EQ(u.fogColorDensity[3], 0.016f);
}

TEST(CinematicShaders, EverySceneIsOpaqueFiniteAndShowsItsBuildings) {
    for (int row = 0; row < 5; ++row) {
        const std::vector<float> px = drawAt(row, 8);
        ASSERT_EQ(px.size(), size_t(kW * kH * 4)) << row;
        // The bounds start far outside the range of the colours, so the first colour value
        // replaces both. Alpha is left out, as its constant 1 would widen the spread.
        float lo = 1e9f, hi = -1e9f;
        for (size_t i = 0; i < px.size(); ++i) {
            ASSERT_TRUE(std::isfinite(px[i])) << scene(row).name.toStdString() << " value " << i;
            if (i % 4 == 3) ASSERT_FLOAT_EQ(px[i], 1) << scene(row).name.toStdString();
            else lo = std::min(lo, px[i]), hi = std::max(hi, px[i]);
        }
        EXPECT_GT(hi - lo, 0.3f) << scene(row).name.toStdString() << ": a picture, not a flat colour";
    }
}

TEST(CinematicShaders, ARayThatLeavesTheSceneShowsThePlainDaySky) {
    const SceneU u = sceneUniforms(scene(1), 0, kW, kH);
    const std::vector<float> px = drawFloats(scene(1), u, kW, kH);
    ASSERT_FALSE(px.empty());
    // Two top corners and a pixel near the middle of the second row, all places where the ray
    // meets no building. The 0.5 added below aims at the pixel centre, where the shader is
    // evaluated.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kW - 1, 0}, std::pair{kW / 2, 1}}) {
        const V3 sky = daySkyAt(u, x + 0.5, y + 0.5);
        // Four floats per pixel, rows from the top: x = 32, y = 1 starts at (64 + 32) * 4 = 384.
        const float* p = px.data() + (size_t(y) * kW + x) * 4;
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], sky[c], 2e-3) << "pixel " << x << "," << y;
    }
}

TEST(CinematicShaders, OnlyThreeScenesChangeWithTime) {
    // The same camera at two times: the orrery turns, the pool ripples, the night sky twinkles; the
    // terraces and the colossus stand still.
    for (int row = 0; row < 5; ++row) {
        const SceneU a = sceneUniforms(scene(row), 3, kW, kH);
        // Copying the block and changing only the time component keeps the drifted camera of t =
        // 3. Calling sceneUniforms again for t = 9 would move the camera and make the still scenes
        // differ too.
        SceneU b = a;
        b.camTargetTime[3] = 9;
        const float diff = maxDiff(drawFloats(scene(row), a, kW, kH), drawFloats(scene(row), b, kW, kH));
        // Still scenes must match exactly, with no tolerance, so any use of the time in their
        // shaders shows up.
        if (row == 2 || row == 3) EXPECT_EQ(diff, 0) << scene(row).name.toStdString();
        else EXPECT_GT(diff, 1e-3) << scene(row).name.toStdString();
    }
}

TEST(CinematicRenderer, TheDownsampleAveragesEach2x2BlockAndFramesRepeat) {
    QString error;
    auto renderer = CinematicRenderer::create(scene(0), kW, kH, 2);
    ASSERT_TRUE(renderer);
    const std::optional<QImage> frame = renderer->renderFrame(5, &error);
    ASSERT_TRUE(frame) << error.toStdString();
    ASSERT_EQ(frame->size(), QSize(kW, kH));
    // The same frame twice is the same picture: the grain depends on the pixel only.
    EXPECT_EQ(*renderer->renderFrame(5, &error), *frame);

    // The same scene and time at twice the size, 128x80, stands for the renderer's supersampled
    // picture before it is reduced.
    const std::vector<float> big = drawFloats(scene(0), sceneUniforms(scene(0), 5, 2 * kW, 2 * kH), 2 * kW, 2 * kH);
    ASSERT_FALSE(big.empty());
    // Clamping and rounding come before averaging, because the renderer averages stored 8-bit
    // values. A float of 1.3 counts as 255, and 0.5 becomes 128.
    auto level = [&](int x, int y, int c) {  // the 8-bit value the supersampled target holds
        return std::round(std::clamp(big[(size_t(y) * 2 * kW + x) * 4 + c], 0.0f, 1.0f) * 255.0f);
    };
    int worst = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 3; ++c) {
                // Output pixel (x, y) covers the block starting at (2x, 2y). Levels 100, 101, 101
                // and 104 average to 101.5.
                const double mean = (level(2 * x, 2 * y, c) + level(2 * x + 1, 2 * y, c) + level(2 * x, 2 * y + 1, c) +
                                     level(2 * x + 1, 2 * y + 1, c)) / 4;
                const int got = reinterpret_cast<const uchar*>(frame->constScanLine(y))[x * 4 + c];
                // The cast drops the fraction, so the limit of 2 below accepts any deviation under
                // 3 levels, which leaves room for the grain and for rounding.
                worst = std::max(worst, int(std::fabs(got - mean)));
            }
    EXPECT_LE(worst, 2);
}

TEST(CinematicRenderer, WritesEveryFrameWithProgressAndIgnoresTheFades) {
    test::RecordingSink sink, faded;
    TempDir tmp;
    // 2.5 seconds at 30 fps make 75 frames. Progress is reported after every 30 frames and once
    // more at the last one, hence the lines for 30, 60 and 75.
    CinematicRenderer::Config config{tmp.file("out.mp4"), 2.5, 30, 32, 18, scene(4), 0, 0, 2};
    const Reported run = captured([&] { return CinematicRenderer::run(config, sink); });
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "  30/75 frames\n  60/75 frames\n  75/75 frames\n✓ wrote " + config.url.toStdString() + "\n");
    ASSERT_EQ(sink.frames.size(), 75u);
    EXPECT_TRUE(sink.finished);
    ASSERT_TRUE(sink.opened);
    EXPECT_EQ(sink.opened->path, config.url);
    EXPECT_EQ(sink.opened->width, 32);
    EXPECT_EQ(sink.opened->height, 18);
    EXPECT_EQ(sink.opened->fps, 30);
    EXPECT_EQ(sink.opened->bitRate, 3110);  // 32 × 18 × 30 × 0.18
    EXPECT_FALSE(sink.opened->withAudio);

    // Each fade is longer than the whole clip, so if fades were applied, the first and last frames
    // would be the ones to show it.
    config.startFade = config.endFade = 5;
    captured([&] { return CinematicRenderer::run(config, faded); });
    // Must stop the test on failure, since front() and back() are undefined on an empty vector.
    ASSERT_EQ(faded.frames.size(), 75u);
    EXPECT_EQ(faded.frames.front(), sink.frames.front());
    EXPECT_EQ(faded.frames.back(), sink.frames.back());
}

TEST(CinematicRenderer, AShortVideoHasOneFrameAndSupersamplingBelowOneIsOne) {
    test::RecordingSink sink, single;
    TempDir tmp;
    // 0.01 seconds at 30 fps is 0.3 of a frame, yet one frame is still written. The final 0 is the
    // supersampling factor, which must give the same picture as the explicit 1 set below.
    CinematicRenderer::Config config{tmp.file("x.mp4"), 0.01, 30, 32, 20, scene(2), 1, 1, 0};
    EXPECT_EQ(captured([&] { return CinematicRenderer::run(config, sink); }).code, 0);
    ASSERT_EQ(sink.frames.size(), 1u);
    config.supersample = 1;
    captured([&] { return CinematicRenderer::run(config, single); });
    ASSERT_EQ(single.frames.size(), 1u);
    EXPECT_EQ(sink.frames[0], single.frames[0]);
}

TEST(CinematicRenderer, RefusesSettingsItCannotRenderBeforeOpeningTheWriter) {
    TempDir tmp;
    // The largest target side depends on the GPU, so it is asked for at run time, after the
    // context is made current. With supersampling 2, an output side equal to the limit needs a
    // target twice as large and is refused.
    const int limit = [] {
        QString e;
        offline::makeGpuCurrent(&e);
        return gpu::RenderTarget::sizeLimit();
    }();
    struct Case {
        double seconds;
        std::int64_t fps, width, height, ss;
        const char* field;
    };
    // Odd sides and zero are refused as well as non-finite or non-positive durations. 1e9 seconds
    // at 30 fps would be 3e10 frames, beyond a 32-bit int. The size messages follow from the bit
    // rate of width * height * fps * 0.18: at 2000000 fps a pixel costs 360000 bit/s, so 5555
    // pixels stay just under 2e9; at 10 fps it costs 1.8, so 556 pixels are the first to reach
    // 1000.
    for (const Case& c : {Case{1, 0, 64, 40, 2, "fps"}, Case{1, -30, 64, 40, 2, "fps"},
                          Case{0, 30, 64, 40, 2, "seconds"}, Case{-2, 30, 64, 40, 2, "seconds"},
                          Case{NAN, 30, 64, 40, 2, "seconds"}, Case{INFINITY, 30, 64, 40, 2, "seconds"},
                          Case{1, 30, 63, 40, 2, "width"}, Case{1, 30, 0, 40, 2, "width"},
                          Case{1, 30, 64, 1, 2, "height"}, Case{1, 30, limit, 40, 2, "width"},
                          Case{1, 30, 64, limit, 2, "height"}, Case{1e9, 30, 64, 40, 2, "frames"},
                          Case{1, 2'000'000, 4000, 4000, 1,
                               "size 4000x4000 is too large at 2000000 fps: the largest is 5555 pixels (width × height)"},
                          // 288 bit/s, below what H.264 takes
                          Case{1, 10, 16, 10, 2, "size 16x10 is too small at 10 fps: the smallest is 556 pixels (width × height)"}}) {
        test::RecordingSink sink;
        CinematicRenderer::Config config{tmp.file("x.mp4"), c.seconds, c.fps, c.width, c.height, scene(0), 1, 1, c.ss};
        const Reported run = captured([&] { return CinematicRenderer::run(config, sink); });
        EXPECT_EQ(run.code, 1) << c.field;
        EXPECT_EQ(run.err, std::string("✗ invalid settings: ") + c.field + "\n");
        // The sink stays unopened, so a refused setting never gets as far as touching an output.
        EXPECT_FALSE(sink.opened) << c.field;
    }
}

TEST(CinematicRenderer, WriterFailuresEndTheRunWithTheirReason) {
    TempDir tmp;
    // The output path is the temporary folder itself. The other settings are valid, with 1152
    // bit/s and 10 frames, so only the path can cause the refusal.
    CinematicRenderer::Config config{tmp.dir.path(), 1, 10, 32, 20, scene(0), 1, 1, 2};
    test::RecordingSink dirSink;
    Reported run = captured([&] { return CinematicRenderer::run(config, dirSink); });
    EXPECT_EQ(run.code, 1);
    // a folder is never replaced
    EXPECT_EQ(run.err, "✗ writer: cannot write " + tmp.dir.path().toStdString() + ": it is a folder, not a regular file\n");
    EXPECT_FALSE(dirSink.opened);
    EXPECT_TRUE(QFileInfo(tmp.dir.path()).isDir());

    config.url = tmp.file("x.mp4");
    test::RecordingSink midway;
    // The failure comes before the tenth and last frame, so the error text has no progress line
    // ahead of it, and the sink is not finished.
    midway.failWriteAt = 3;
    run = captured([&] { return CinematicRenderer::run(config, midway); });
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "✗ export failed: encoder refused the frame\n");
    EXPECT_FALSE(midway.finished);

    test::RecordingSink full;
    // Here all ten frames are accepted and reported, and the failure comes only on finishing. The
    // run must still return 1 and print no success line.
    full.failFinish = true;
    run = captured([&] { return CinematicRenderer::run(config, full); });
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "  10/10 frames\n✗ export failed: No space left on device\n");
}

TEST(CinematicPreview, WritesTheFrameAsRgbPngAndRefusesAFolder) {
    TempDir tmp;
    const QString path = tmp.file("still.png");
    const Reported run = captured([&] { return CinematicRenderer::renderPreview(scene(4), 48, 30, 8, path); });
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "✓ wrote " + path.toStdString() + "\n");
    QImage png(path);
    ASSERT_EQ(png.size(), QSize(48, 30));
    // The preview takes no supersampling argument; matching this renderer pins it to a factor of
    // 2.
    auto renderer = CinematicRenderer::create(scene(4), 48, 30, 2);
    ASSERT_TRUE(renderer);
    QString error;
    const QImage frame = *renderer->renderFrame(8, &error);
    // QImage compares unequal when the formats differ, so both sides are brought to the same one
    // first.
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGBX8888), frame.convertToFormat(QImage::Format_RGBX8888));
    // Would catch red and blue being swapped on the way to the file.
    const QRgb top = png.pixel(0, 0);  // the night sky: blue stays blue
    EXPECT_GT(qBlue(top), qRed(top));

    const Reported folder = captured([&] { return CinematicRenderer::renderPreview(scene(0), 48, 30, 8, tmp.dir.path()); });
    EXPECT_EQ(folder.code, 1);
    EXPECT_EQ(folder.err, "✗ writer: cannot write " + tmp.dir.path().toStdString() + ": it is a folder, not a regular file\n");
    // Uses the path of the preview already written, with an odd width.
    const Reported odd = captured([&] { return CinematicRenderer::renderPreview(scene(0), 47, 30, 8, path); });
    EXPECT_EQ(odd.code, 1);
    EXPECT_EQ(odd.err, "✗ invalid settings: width\n");
    // Hidden files are listed too, so a temporary file left behind by the successful write or by
    // either refusal would fail here.
    EXPECT_EQ(QDir(tmp.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"still.png"});
}
