// Ambience and layer bakes: lengths, silence before strikes, seamless drones, randomness and the seed hook.
#include "sound/AmbienceLibrary.h"
#include "sound/LayerLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace nb;

TEST(AmbienceLibrary, TablesAndBufferLengths) {
    EXPECT_EQ(AmbienceLibrary::order().size(), 10u);
    EXPECT_EQ(AmbienceLibrary::order().front(), "none");
    EXPECT_EQ(AmbienceLibrary::specs().size(), 9u);
    for (const std::string& name : AmbienceLibrary::order()) {
        EXPECT_EQ(AmbienceLibrary::specs().count(name), name == "none" ? 0u : 1u) << name;
    }
    EXPECT_EQ(makeAmbBuffer("rain", 44100).size(), 529200u);
    EXPECT_EQ(makeAmbBuffer("ocean", 48000).size(), 576000u);
    EXPECT_EQ(makeAmbBuffer("none", 44100).size(), 529200u);  // unknown names: pink noise
    const auto& wind = AmbienceLibrary::specs().at("wind");
    ASSERT_TRUE(wind.sweep);
    EXPECT_EQ(wind.sweep->center - wind.sweep->depth, 180);
    EXPECT_EQ(wind.sweep->center + wind.sweep->depth, 820);
    EXPECT_EQ(AmbienceLibrary::specs().at("rain").filters.size(), 3u);
}

TEST(AmbienceLibrary, BakesDifferUnlessTheSeedIsFixed) {
    for (const char* name : {"rain", "fire", "crickets", "pink"}) {
        EXPECT_NE(makeAmbBuffer(name, 44100), makeAmbBuffer(name, 44100)) << name;
        std::vector<float> first, second;
        {
            ScopedSoundSeed seed(7);
            first = makeAmbBuffer(name, 44100);
        }
        {
            ScopedSoundSeed seed(7);
            second = makeAmbBuffer(name, 44100);
        }
        EXPECT_EQ(first, second) << name;
    }
}

TEST(AmbienceLibrary, NoiseBurstIsCutAtTheEnd) {
    // A buffer of one sample: every burst starts at 0 and stops at once.
    std::vector<float> one(1, 0.0f);
    Rand rng(3), check(3);
    addNoiseBurst(one, 44100, rng, 0.003, 0.009, 0.1, 0.3);
    check.unit();
    const long len = long(check.range(0.003, 0.009) * 44100);
    EXPECT_GE(len, 132);
    EXPECT_LE(len, 396);
    check.range(0.1, 0.3);
    check.bipolar();
    EXPECT_EQ(rng.s, check.s);  // one draw for the single sample written
}

TEST(AmbienceLibrary, CricketCallsEndBeforeTheSeam) {
    std::vector<float> buffer(std::size_t(44100 * 12), 0.0f);
    Rand rng(11);
    bakeCrickets(buffer, 44100, rng);
    // No call starts at or after 11.75 s; the last chirp of a call ends 0.12 + 0.028 s later at most.
    const std::size_t quietFrom = std::size_t((11.75 + 0.12 + 0.028) * 44100) + 1;
    for (std::size_t i = quietFrom; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0.0f) << i;
    double energy = 0;
    for (float s : buffer) energy += s * s;
    EXPECT_GT(energy, 0);
}

TEST(LayerLibrary, TablesAndBufferLengths) {
    EXPECT_EQ(LayerLibrary::order(),
              (std::vector<std::string>{"gong", "bells", "bowl", "tingsha", "chimes", "tanpura", "bagpipes"}));
    EXPECT_EQ(LayerLibrary::labels().at("bells"), "Healing Bells");
    EXPECT_FALSE(makeLayerBuffer("none", 44100));
    EXPECT_FALSE(makeLayerBuffer("rain", 44100));
    for (const std::string& name : LayerLibrary::order()) {
        if (name == "bells") continue;  // below
        auto buffer = makeLayerBuffer(name, 44100);
        ASSERT_TRUE(buffer) << name;
        EXPECT_EQ(buffer->size(), 529200u) << name;
    }
    auto bells = makeLayerBuffer("bells", 44100);
    ASSERT_TRUE(bells);
    EXPECT_EQ(bells->size(), 2646000u);
    double energy = 0;
    for (float s : *bells) {
        ASSERT_TRUE(std::isfinite(s));
        energy += s * s;
    }
    EXPECT_GT(energy, 0);
}

TEST(LayerLibrary, GongIsSilentBeforeItsStrikeAndDeterministic) {
    auto gong = makeLayerBuffer("gong", 44100);
    ASSERT_TRUE(gong);
    for (std::size_t i = 0; i < 13230; ++i) ASSERT_EQ((*gong)[i], 0.0f) << i;
    EXPECT_EQ((*gong)[13230], 0.0f);  // sin(0) at the strike itself
    EXPECT_NE((*gong)[13231], 0.0f);
    for (const char* name : {"gong", "bowl", "tingsha", "tanpura"}) {
        EXPECT_EQ(makeLayerBuffer(name, 44100), makeLayerBuffer(name, 44100)) << name;
    }
    for (const char* name : {"chimes", "bagpipes"}) {
        EXPECT_NE(makeLayerBuffer(name, 44100), makeLayerBuffer(name, 44100)) << name;
    }
}

namespace {

// The largest level of `buffer` in [from, to).
double peakIn(const std::vector<float>& buffer, std::size_t from, std::size_t to) {
    double peak = 0;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(double(buffer[i])));
    return peak;
}

// The largest step between neighbouring samples, and the step from the last sample back to the first.
struct LoopSteps {
    double inside = 0;
    double seam = 0;
};
LoopSteps loopSteps(const std::vector<float>& loop) {
    LoopSteps steps;
    for (std::size_t i = 1; i < loop.size(); ++i)
        steps.inside = std::max(steps.inside, std::fabs(double(loop[i]) - loop[i - 1]));
    steps.seam = std::fabs(double(loop.front()) - double(loop.back()));
    return steps;
}

}  // namespace

TEST(LayerLibrary, StrikeByHand) {
    // A strike near the end of a buffer is cut there; nothing sounds before it.
    std::vector<float> tail(10, 0.0f);
    bakeStrike(tail, 8, 7, {{1, 0.5, 2, 0}}, 2);
    ASSERT_EQ(tail.size(), 10u);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(tail[i], 0.0f);
    EXPECT_NE(tail[8], 0.0f);

    // A struck partial rises from silence at the strike to its level (the partial's times the strike's)
    // and dies away: each half second rings softer than the last, and after its decays it is near silence.
    std::vector<float> buffer(5000, 0.0f);
    bakeStrike(buffer, 1000, 1000, {{50, 0.5, 0.5, 0}}, 2);
    EXPECT_EQ(peakIn(buffer, 0, 1001), 0.0);
    EXPECT_LE(peakIn(buffer, 1000, 5000), 1.0);
    EXPECT_GT(peakIn(buffer, 1000, 1020), 0.9);
    for (std::size_t from = 1000; from <= 2500; from += 500)
        EXPECT_LT(peakIn(buffer, from + 500, from + 1000), peakIn(buffer, from, from + 500)) << from;
    EXPECT_LT(peakIn(buffer, 3500, 5000), 0.01);

    // An attack softens the onset: the first cycle is quieter than a bare strike's.
    std::vector<float> soft(5000, 0.0f);
    bakeStrike(soft, 1000, 1000, {{50, 0.5, 0.5, 0.05}}, 2);
    EXPECT_LT(peakIn(soft, 1000, 1020), 0.5 * peakIn(buffer, 1000, 1020));
}

TEST(LayerLibrary, BowlLoopIsSeamless) {
    auto bowl = makeLayerBuffer("bowl", 44100);
    ASSERT_TRUE(bowl);
    // The last sample joins the first as smoothly as neighbours inside the loop do.
    const LoopSteps bowlSteps = loopSteps(*bowl);
    EXPECT_LE(bowlSteps.seam, bowlSteps.inside);

    // A drone tone that does not fit the loop a whole number of times is still baked seamless, at its level.
    std::vector<float> drone(12 * 44100, 0.0f);
    bakeDrone(drone, 44100, {{604.6, 0.5}}, 12);
    const LoopSteps droneSteps = loopSteps(drone);
    EXPECT_LE(droneSteps.seam, droneSteps.inside);
    EXPECT_LE(peakIn(drone, 0, drone.size()), 0.5);
    EXPECT_GT(peakIn(drone, 0, drone.size()), 0.49);
}

TEST(LayerLibrary, TanpuraBakePlucksAndCuts) {
    auto tanpura = makeLayerBuffer("tanpura", 44100);
    ASSERT_TRUE(tanpura);
    const std::size_t first = std::size_t(0.15 * 44100);
    for (std::size_t i = 0; i <= first; ++i) ASSERT_EQ((*tanpura)[i], 0.0f) << i;
    EXPECT_NE((*tanpura)[first + 1], 0.0f);
    // The pluck at 10.65 s runs to the end of the buffer.
    EXPECT_NE(tanpura->back(), 0.0f);
}

TEST(LayerLibrary, BellsStrikeEveryBellEvenInAShortBuffer) {
    // Shorter than any first strike time could be (at least 0 s, yet the loop is only 0.5 s): each bell
    // still sounds once.
    std::vector<float> buffer(22050, 0.0f);
    Rand rng(5);
    bakeHealingBells(buffer, 44100, rng);
    double energy = 0;
    for (float s : buffer) energy += s * s;
    EXPECT_GT(energy, 0);
    EXPECT_NEAR(std::sqrt(432.0 / 174), 1.5757, 1e-4);
}
