// The liquid renderer: its scene table, simulation size and fades, the dye passes at a tiny size, the frame
// loop into a sink and the checks of its settings.
#include "export/LiquidRenderer.h"

#include "RendererTestSupport.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace nb;
using nb::test::captured;
using nb::test::Reported;

namespace {

// Drives the liquid dye simulation and its renderer from outside and checks what they produce. Two
// helpers feed the shader tests: one looks a scene up by name, the other builds a small simulation
// for it. A test then steps the simulation, reads its field back as floats and compares texels
// with bounds computed from the scene's own settings. The sizing and fade rules are checked as
// plain tables, while the renderer tests run the whole frame loop into a recording sink and
// compare exit code, standard error and frames.
LiquidScene scene(const char* name) { return LiquidLibrary::find(QString::fromLatin1(name)).value(); }

// A simulation at a tiny size, failing the test when it cannot be made.
std::unique_ptr<LiquidSimulation> simulation(const LiquidScene& s, int w = 64, int h = 40) {
    // EXPECT records the failure but still returns the null pointer, so callers assert on the
    // result before they step it.
    auto sim = LiquidSimulation::create(s, w, h);
    EXPECT_TRUE(sim) << s.name.toStdString();
    return sim;
}

// The field is row-major with four floats per texel. With w = 128, texel (3, 2) starts at float (2
// * 128 + 3) * 4 = 1036. Widening y first keeps the product out of int arithmetic.
const float* texel(const std::vector<float>& field, int w, int x, int y) { return field.data() + (size_t(y) * w + x) * 4; }

}  // namespace

TEST(LiquidLibrary, FindsTheFirstRowWhoseNameContainsTheQuery) {
    struct Case {
        const char* query;
        const char* name;
    };
    // The first row needs both trimming and case folding to match. The query "o" also occurs in
    // Watercolor Bleed, so getting Ink Bloom pins the order of the table as well as the matching.
    for (const Case& c : {Case{" \tMARBLE  ", "Marble"}, Case{"mer", "Mercury"}, Case{"water", "Watercolor Bleed"},
                          Case{"lava", "Lava Lamp"}, Case{"o", "Ink Bloom"}, Case{"&", "Milk & Dye"},
                          Case{"nebula", nullptr}, Case{"", nullptr}}) {
        const auto found = LiquidLibrary::find(QString::fromLatin1(c.query));
        if (c.name) {
            // ASSERT rather than EXPECT, because the next line dereferences the optional.
            ASSERT_TRUE(found) << c.query;
            EXPECT_EQ(found->name.toStdString(), c.name);
        } else {
            EXPECT_FALSE(found) << c.query;
        }
    }
    // Adding or removing a scene means changing this count, and a new row placed early can also
    // change which name a short query finds.
    EXPECT_EQ(LiquidLibrary::scenes().size(), 10u);
}

TEST(LiquidRenderer, SimulationSizeFollowsTheVideo) {
    struct Case {
        std::int64_t w, h;
        int simW, simH;
    };
    // The rows fit a width of three quarters of the video's, made even and held between 64 and
    // 960, with the height following the aspect ratio but never below 64. For 100 x 50 that is 75,
    // then 74, and the height of 37 is raised to 64. A portrait 1080 x 1920 gives 810 x 1440, so
    // the cap of 960 applies to the width alone.
    for (const Case& c : {Case{1920, 1080, 960, 540}, Case{3840, 2160, 960, 540}, Case{1080, 1920, 810, 1440},
                          Case{100, 50, 74, 64}, Case{2, 2, 64, 64}, Case{64, 40, 64, 64}}) {
        EXPECT_EQ(liquidSimulationSize(c.w, c.h), (std::array<int, 2>{c.simW, c.simH})) << c.w << "x" << c.h;
    }
}

TEST(LiquidRenderer, FadesInAndOutWithTheEndFadeWinning) {
    struct Case {
        std::int64_t frame;
        double seconds, startFade, endFade;
        float brightness;
    };
    // Time is frame / 30. Frame 20 of a 1 s video separates the rules: the start fade alone would
    // give 0.667 / 2 = 0.333, the end fade gives 0.333 / 0.5 = 0.667, and the latter is expected
    // rather than the smaller value or the product. Frame 29 of 0.5 s lies past the end, where the
    // negative remainder must come out as 0. Fades of zero length leave full brightness even on
    // the first and last frame.
    for (const Case& c : {Case{0, 20, 1, 1, 0}, Case{15, 20, 1, 1, 0.5f}, Case{30, 20, 1, 1, 1}, Case{570, 20, 1, 1, 1},
                          Case{599, 20, 1, 1, float((20 - 599 / 30.0) / 1)}, Case{0, 20, 0, 0, 1},
                          Case{599, 20, 0, 0, 1}, Case{15, 1, 1, 1, 0.5f}, Case{20, 1, 2, 0.5, float((1 - 20 / 30.0) / 0.5)},
                          Case{29, 0.5, 1, 1, 0}}) {
        EXPECT_FLOAT_EQ(liquidBrightness(c.frame, 30, c.seconds, c.startFade, c.endFade), c.brightness)
            << "frame " << c.frame << " of " << c.seconds << " s";
    }
}

TEST(LiquidShaders, MarbleOnlyMovesItsBands) {
    // Mode 1 with a dissipation of 1: every colour stays a blend of the three band colours.
    const LiquidScene marble = scene("marble");
    auto sim = simulation(marble);
    ASSERT_TRUE(sim);
    // Enough steps for an error in the blending to build up beyond the tolerance used below.
    for (int i = 0; i < 40; ++i) sim->step();
    EXPECT_FLOAT_EQ(sim->time(), 40 * liquidTimeStep);
    const std::vector<float> field = sim->field().readFloats();
    // Checked before the loops, since an empty readback would let them pass without testing
    // anything.
    ASSERT_EQ(field.size(), size_t(64 * 40 * 4));
    for (int c = 0; c < 3; ++c) {
        // A blend cannot leave the range of its inputs, so each channel is bounded by the smallest
        // and largest of the three palette values, widened by 0.002 for rounding.
        const float lo = std::min({marble.palA[c], marble.palB[c], marble.palC[c]}) - 2e-3f;
        const float hi = std::max({marble.palA[c], marble.palB[c], marble.palC[c]}) + 2e-3f;
        // Starting at c and moving by 4 visits a single colour channel; the loop after this one
        // does the same for alpha.
        for (size_t i = c; i < field.size(); i += 4) {
            ASSERT_TRUE(std::isfinite(field[i]));
            ASSERT_GE(field[i], lo) << "channel " << c;
            ASSERT_LE(field[i], hi) << "channel " << c;
        }
    }
    for (size_t i = 3; i < field.size(); i += 4) ASSERT_FLOAT_EQ(field[i], 1);
    // The bands are there: all three colours appear.
    int near[3] = {0, 0, 0};
    for (size_t i = 0; i < field.size(); i += 4)
        for (int k = 0; k < 3; ++k) {
            const Colour4& p = k == 0 ? marble.palA : k == 1 ? marble.palB : marble.palC;
            // A texel counts towards a band when its summed difference over red, green and blue is
            // below 0.03. The range check alone would also accept a field that had blurred into
            // one average colour.
            if (std::fabs(field[i] - p[0]) + std::fabs(field[i + 1] - p[1]) + std::fabs(field[i + 2] - p[2]) < 0.03f) ++near[k];
        }
    EXPECT_GT(near[0], 0);
    EXPECT_GT(near[1], 0);
    EXPECT_GT(near[2], 0);
}

TEST(LiquidShaders, InkEmittersAddAtMostTheirStrengthNearTheirCentres) {
    const LiquidScene ink = scene("ink bloom");
    const int w = 128, h = 64;
    auto sim = simulation(ink, w, h);
    ASSERT_TRUE(sim);
    // The emitter positions computed below hold for time zero only, so a second step would put dye
    // where this test expects none.
    sim->step();  // one step at t = 0 from the canvas colour
    const std::vector<float> field = sim->field().readFloats();
    ASSERT_EQ(field.size(), size_t(w * h * 4));
    // Horizontal distances are scaled by 128 / 64 = 2, which measures the distance to an emitter
    // in units of the height and keeps its spot round.
    const float aspect = float(w) / h;
    int dyed = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w, v = 1 - (y + 0.5f) / h;  // row 0 is the top: v = 1 there
            float nearest = 1e9f;
            for (int i = 0; i < 4; ++i) {
                // Repeats the emitter placement at time zero. Emitter 0 sits at (0.5, 0.84), which
                // is near row 10 of the 64 because v runs upwards. A change to the placement in
                // the shader has to be made here too.
                const float ex = 0.5f + 0.34f * std::sin(1.7f * i), ey = 0.5f + 0.34f * std::cos(2.1f * i);
                nearest = std::min(nearest, std::hypot((u - ex) * aspect, v - ey));
            }
            const float* p = texel(field, w, x, y);
            for (int c = 0; c < 3; ++c) {
                // What one step leaves of the canvas colour where no dye is added.
                const float rest = ink.bg[c] * ink.dissipation;
                if (nearest > 0.06f) {
                    ASSERT_NEAR(p[c], rest, 2e-3f) << x << "," << y;  // no dye away from every emitter
                } else {
                    // Spots may overlap or fade towards their rim, so only an upper limit is
                    // checked here, and the count below proves that dye arrived at all.
                    ASSERT_LE(p[c], rest + ink.emission + 2e-3f) << x << "," << y;
                    // Looks at red alone, so that a texel is counted at most once.
                    if (c == 0 && p[c] > rest + 0.02f) ++dyed;
                }
            }
        }
    EXPECT_GT(dyed, 0);
}

TEST(LiquidShaders, EveryModeStaysFiniteWithinItsRange) {
    // Runs over the library itself, so a scene added there is covered without a change here.
    for (const LiquidScene& s : LiquidLibrary::scenes()) {
        auto sim = simulation(s);
        ASSERT_TRUE(sim);
        for (int i = 0; i < 30; ++i) sim->step();
        const std::vector<float> field = sim->field().readFloats();
        // Unlike the marble test this visits each float, alpha included.
        for (size_t i = 0; i < field.size(); ++i) {
            ASSERT_TRUE(std::isfinite(field[i])) << s.name.toStdString();
            ASSERT_GE(field[i], 0) << s.name.toStdString();
            ASSERT_LE(field[i], 4) << s.name.toStdString();
        }
    }
}

TEST(LiquidShaders, PresentationFadesAndLiquidMetalIsNeverBlack) {
    // The simulation has to come before the render target below, which needs that context. It is
    // presented without a single step, so the result depends on the starting field and the
    // presentation pass alone.
    auto mercury = simulation(scene("mercury"));  // makes the GPU context current
    ASSERT_TRUE(mercury);
    QString error;
    auto frame = gpu::RenderTarget::create(32, 20, gpu::RenderTarget::Format::RGBA8, &error);
    ASSERT_TRUE(frame) << error.toStdString();
    mercury->present(0, *frame);
    // Read back before the next call, which draws into the same target.
    const QImage dark = frame->readImage();
    mercury->present(1, *frame);
    const QImage lit = frame->readImage();
    int darkest = 255;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(dark.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
            const QRgb p = lit.pixel(x, y);
            // Keeps the lowest of the three channels over the whole image, so one channel dropping
            // to black in one pixel is enough to fail.
            darkest = std::min({darkest, qRed(p), qGreen(p), qBlue(p)});
            EXPECT_EQ(qAlpha(p), 255);
        }
    // 0.04 through the roll-off and the 0.92 curve: about 0.051, 13 of 255.
    EXPECT_GE(darkest, 12);
}

TEST(LiquidRenderer, WritesEveryFrameWithProgress) {
    test::RecordingSink sink;
    TempDir tmp;
    // 2.5 s at 30 fps makes 75 frames. That is no multiple of 30, so the expected output shows a
    // progress line after each 30 frames and a further one for the last frame.
    LiquidRenderer::Config config{tmp.file("dye.mp4"), 2.5, 30, 40, 24, scene("lava"), 1, 1};
    const Reported run = captured([&] { return LiquidRenderer::run(config, sink); });
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "  30/75 frames\n  60/75 frames\n  75/75 frames\n✓ wrote " + config.url.toStdString() + "\n");
    // Stops here on a short run, because the checks below index frames up to 41.
    ASSERT_EQ(sink.frames.size(), 75u);
    ASSERT_TRUE(sink.opened);
    EXPECT_EQ(sink.opened->bitRate, 5184);  // 40 × 24 × 30 × 0.18
    EXPECT_EQ(sink.frames[0].size(), QSize(40, 24));
    EXPECT_EQ(sink.frames[0].pixel(20, 12), qRgb(0, 0, 0));  // brightness 0 on frame 0
    EXPECT_NE(sink.frames[40].pixel(20, 12), qRgb(0, 0, 0));
    // Both frames lie between the fades: the first ends at frame 30 and the last starts at 1.5 s,
    // frame 45. Brightness is therefore 1 in both, and a difference can only come from the dye.
    EXPECT_NE(sink.frames[40], sink.frames[41]);  // the dye moves
}

TEST(LiquidRenderer, RefusesSettingsItCannotRender) {
    TempDir tmp;
    struct Case {
        double seconds;
        std::int64_t fps, width, height;
        const char* field;
    };
    // Each row breaks one setting and the message must name that field. An odd width is refused
    // although 64 passes in other rows. The last row has a valid even size, and it is the
    // simulation derived from it that is too tall: 64 * 4096 / 2 = 131072.
    for (const Case& c : {Case{1, 0, 64, 40, "fps"}, Case{NAN, 30, 64, 40, "seconds"}, Case{-1, 30, 64, 40, "seconds"},
                          Case{1, 30, 65, 40, "width"}, Case{1, 30, 64, 0, "height"},
                          Case{1, 30, 2, 4096, "height"}}) {  // a tall, narrow video simulates 64 × 131072
        test::RecordingSink sink;
        LiquidRenderer::Config config{tmp.file("x.mp4"), c.seconds, c.fps, c.width, c.height, scene("ink"), 1, 1};
        const Reported run = captured([&] { return LiquidRenderer::run(config, sink); });
        EXPECT_EQ(run.code, 1) << c.field;
        EXPECT_EQ(run.err, std::string("✗ invalid settings: ") + c.field + "\n");
        // The refusal has to come before the sink is opened, so that bad settings never touch the
        // output.
        EXPECT_FALSE(sink.opened);
    }
    test::RecordingSink sink;
    // These settings are valid, so the run gets as far as the output path. The recording sink
    // accepts any path it is given, which means the error must come from the renderer's own check.
    LiquidRenderer::Config folder{tmp.dir.path(), 1, 30, 64, 40, scene("ink"), 1, 1};
    const Reported run = captured([&] { return LiquidRenderer::run(folder, sink); });
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "✗ writer: cannot write " + tmp.dir.path().toStdString() + ": it is a folder, not a regular file\n");
}
