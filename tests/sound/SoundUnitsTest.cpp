// Sound units and the tanpura generator: loops, fades, gains, sweeps and plucks.
#include "sound/LayerLibrary.h"
#include "sound/LoopUnit.h"
#include "sound/SessionDSP.h"
#include "sound/TanpuraGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace nb;

namespace {

std::unique_ptr<LoopUnit> plainUnit(std::vector<float> buffer) {
    auto unit = std::make_unique<LoopUnit>();
    unit->name = "test";
    unit->buffer = std::move(buffer);
    unit->baseOut = 1;
    return unit;
}

double frequencyOf(const TanpuraGenerator::Voice& v, double sr) { return std::acos(v.c[0] / 2) * sr / (2 * M_PI); }

}  // namespace

TEST(LoopUnit, SourceWrapsAndGainsMultiply) {
    auto unit = plainUnit({1, 2, 3});
    std::vector<double> out;
    for (int i = 0; i < 7; ++i) out.push_back(unit->sample());
    EXPECT_EQ(out, (std::vector<double>{1, 2, 3, 1, 2, 3, 1}));
    unit->userGain = 0.5;
    unit->cachedLFOGain = 0.5;
    EXPECT_DOUBLE_EQ(unit->sample(), 2 * 0.5 * 1.5);
    unit->cachedLFOGain = -1.5;  // base + LFO below 0 silences rather than inverts
    EXPECT_EQ(unit->sample(), 0);
}

TEST(LoopUnit, FadesInDbAndMutesBelowTheFloor) {
    auto unit = plainUnit({1});
    unit->fadeDB = -79.6;
    unit->fadeTargetDB = -79.6;
    EXPECT_EQ(unit->sample(), 0.0);

    auto rising = plainUnit({1});
    rising->sr = 44100;
    rising->fadeDB = -80;
    rising->fadeStepDB = fadeStepFor(0.7, 44100);
    EXPECT_DOUBLE_EQ(rising->fadeStepDB, 80.0 / 30870);
    int frames = 0;
    while (rising->fadeDB < 0 && frames < 40000) {
        rising->sample();
        ++frames;
    }
    EXPECT_NEAR(frames, 30870, 1);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(rising->sample(), 1.0);
    EXPECT_EQ(rising->fadeDB, 0.0);

    rising->fadeOut(0.7);
    EXPECT_TRUE(rising->isFadingOut());
    for (int i = 0; i < 30870 + 2; ++i) rising->sample();
    EXPECT_TRUE(rising->isSilentForGood());
    EXPECT_EQ(rising->sample(), 0.0);
}

TEST(LoopUnit, BuildsFromRecipes) {
    EXPECT_FALSE(SessionDSP::buildUnit("none", 44100, std::nullopt));
    EXPECT_FALSE(SessionDSP::buildUnit("thunder", 44100, std::nullopt));

    auto rain = SessionDSP::buildUnit("rain", 44100, std::nullopt);
    ASSERT_TRUE(rain);
    EXPECT_EQ(rain->filters.size(), 3u);
    EXPECT_TRUE(rain->comp);
    EXPECT_EQ(rain->lfos.size(), 2u);
    EXPECT_EQ(rain->fadeDB, 0);
    EXPECT_EQ(rain->userGain, 1);

    auto tanpura = SessionDSP::buildUnit("tanpura", 44100, 0.7);
    ASSERT_TRUE(tanpura);
    EXPECT_TRUE(tanpura->generator);
    EXPECT_EQ(tanpura->buffer.size(), 1u);
    EXPECT_EQ(tanpura->filters.size(), 2u);
    EXPECT_EQ(tanpura->fadeDB, -80);
    EXPECT_DOUBLE_EQ(tanpura->fadeStepDB, 80.0 / (0.7 * 44100));

    auto bagpipes = SessionDSP::buildUnit("bagpipes", 44100, std::nullopt);
    ASSERT_TRUE(bagpipes);
    EXPECT_EQ(bagpipes->filters.size(), 4u);
    EXPECT_FALSE(bagpipes->generator);
    EXPECT_EQ(bagpipes->buffer.size(), 529200u);
}

TEST(LoopUnit, EmptyBakesAndStraySweepsAreRefused) {
    // An empty bake yields no unit, for a bed and a layer alike; a rate that bakes nothing neither.
    const AmbSpec& rain = AmbienceLibrary::specs().at("rain");
    const LayerSpec& gong = LayerLibrary::specs().at("gong");
    EXPECT_FALSE(makeAmbienceUnit("rain", rain, {}, 44100, std::nullopt));
    EXPECT_FALSE(makeLayerUnit("gong", gong, {}, nullptr, 44100, std::nullopt));
    for (double sr : {0.0, -44100.0, std::nan("")}) {
        for (const char* name : {"rain", "gong", "tanpura"}) EXPECT_FALSE(SessionDSP::buildUnit(name, sr, 0.7)) << name;
    }

    // A sweep that names a filter the recipe does not have is dropped: the bed plays, unswept.
    AmbSpec stray = AmbienceLibrary::specs().at("wind");
    stray.sweep->index = 1;  // the wind has one filter
    auto unit = makeAmbienceUnit("wind", stray, std::vector<float>(1000, 0.1f), 44100, std::nullopt);
    ASSERT_TRUE(unit);
    EXPECT_FALSE(unit->sweep);
    const Biquad designed = unit->filters[0];
    for (int step = 0; step < 200; ++step) unit->controlStep(32);
    EXPECT_EQ(unit->filters[0].b0, designed.b0);
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(std::isfinite(unit->sample()));
    stray.sweep->index = -1;
    EXPECT_FALSE(makeAmbienceUnit("wind", stray, std::vector<float>(10, 0.1f), 44100, std::nullopt)->sweep);
    stray.sweep->index = 0;
    EXPECT_TRUE(makeAmbienceUnit("wind", stray, std::vector<float>(10, 0.1f), 44100, std::nullopt)->sweep);
}

TEST(LoopUnit, ControlStepOscillatesAndSweepsWithinBounds) {
    auto ocean = SessionDSP::buildUnit("ocean", 44100, std::nullopt);
    ASSERT_TRUE(ocean);
    ocean->controlStep(32);
    EXPECT_DOUBLE_EQ(ocean->t, 32 / 44100.0);
    // The ocean swells and ebbs around its level, slowly: over 12 s of control ticks its gain rises well
    // above its base and falls as far below, never below silence, crossing its base only a few times (a
    // swell lasts seconds) and moving by a small step from tick to tick (no click).
    const double base = ocean->baseOut;
    double highest = base, lowest = base, largestStep = 0, before = base + ocean->cachedLFOGain;
    int crossings = 0;
    for (int tick = 0; tick < 12 * 44100 / 32; ++tick) {
        ocean->controlStep(32);
        const double gain = base + ocean->cachedLFOGain;
        highest = std::max(highest, gain);
        lowest = std::min(lowest, gain);
        largestStep = std::max(largestStep, std::fabs(gain - before));
        if ((gain - base) * (before - base) < 0) ++crossings;
        before = gain;
    }
    EXPECT_GT(highest - base, 0.2);
    EXPECT_NEAR(highest - base, base - lowest, 0.01);
    EXPECT_GE(lowest, 0.0);
    EXPECT_GE(crossings, 1);
    EXPECT_LE(crossings, 3);
    EXPECT_LT(largestStep, 0.001);

    // A sweep driven below 1 Hz holds the band-pass at 1 Hz.
    auto wind = SessionDSP::buildUnit("wind", 44100, std::nullopt);
    ASSERT_TRUE(wind);
    wind->sweep->depth = 10000;
    wind->sweep->rate = 44100.0 / 32 / 4;  // a quarter turn per step: the second step is the trough
    wind->controlStep(32);
    wind->controlStep(32);
    wind->controlStep(32);
    const Biquad atOne = Biquad::bandpass(1, 44100, 0.7);
    EXPECT_NEAR(wind->filters[0].a1, atOne.a1, 1e-12);
    EXPECT_NEAR(wind->filters[0].b0, atOne.b0, 1e-12);
}

TEST(Tanpura, FirstPluckAfterAFifthOfASecond) {
    TanpuraGenerator g(44100, 110, 12345);
    for (int i = 0; i < 8820; ++i) ASSERT_EQ(g.nextSample(), 0.0) << i;
    EXPECT_EQ(g.cycleStep(), 0);
    g.nextSample();
    EXPECT_EQ(g.cycleStep(), 1);
    int active = 0;
    for (const auto& v : g.voices()) active += v.active;
    EXPECT_EQ(active, 1);
    EXPECT_GE(g.countdown(), 0);
}

TEST(Tanpura, StringsCycleWithSubstitutions) {
    TanpuraGenerator g(44100, 110, 777);
    EXPECT_EQ(g.strings(), (std::array<double, 4>{165, 220, 220, 110}));
    std::vector<double> plucked;
    std::set<long> gaps;
    int lastStep = 0;
    long sinceLast = 0;
    for (long frame = 0; frame < 44100L * 120 && plucked.size() < 60; ++frame) {
        g.nextSample();
        ++sinceLast;
        if (g.cycleStep() != lastStep) {
            if (lastStep > 0) gaps.insert(sinceLast);  // the first pluck comes after the 0.2 s start
            lastStep = g.cycleStep();
            sinceLast = 0;
            // The newest pluck has env 1 after one step of decay; find it.
            const TanpuraGenerator::Voice* newest = nullptr;
            for (const auto& v : g.voices()) {
                if (v.active && (!newest || v.env > newest->env)) newest = &v;
            }
            ASSERT_TRUE(newest);
            const double f = frequencyOf(*newest, 44100);
            const double base = g.strings()[std::size_t((lastStep - 1) % 4)];
            const double ratio = f / base;
            EXPECT_TRUE(std::fabs(ratio - 1) < 1e-6 || std::fabs(ratio - 2) < 1e-6 || std::fabs(ratio - 3) < 1e-6)
                << "pluck " << lastStep << " at " << f;
            plucked.push_back(f);
        }
    }
    EXPECT_EQ(plucked.size(), 60u);
    EXPECT_GE(*gaps.begin(), 12744);  // a grace note at the shortest: Int(0.289 x 44,100) frames
}

TEST(Tanpura, IndependentGeneratorsAndFixedStates) {
    TanpuraGenerator a(44100, 110), b(44100, 110);
    TanpuraGenerator c(44100, 110, 99), d(44100, 110, 99);
    bool differ = false;
    for (int i = 0; i < 44100 * 4; ++i) {
        const double x = a.nextSample(), y = b.nextSample();
        differ = differ || x != y;
        ASSERT_EQ(c.nextSample(), d.nextSample());
    }
    EXPECT_TRUE(differ);
}

TEST(Tanpura, EightVoicesStealTheQuietest) {
    TanpuraGenerator g(44100, 110, 4242);
    int maxActive = 0;
    for (int i = 0; i < 44100 * 40; ++i) {
        const double s = g.nextSample();
        ASSERT_TRUE(std::isfinite(s));
        int active = 0;
        for (const auto& v : g.voices()) active += v.active;
        maxActive = std::max(maxActive, active);
    }
    EXPECT_LE(maxActive, 8);
    EXPECT_GE(maxActive, 8);  // plucks every 1.2-1.9 s last 18 s and more: all eight sound at once
}
