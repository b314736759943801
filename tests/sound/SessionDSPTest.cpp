// The session mixer: fades, tone frequencies and levels, sounds added and removed while playing,
// metronome, narration, the visual pulse, output bounds and determinism under a fixed seed.
#include "SoundTestSupport.h"

#include "sound/LayerLibrary.h"
#include "sound/SessionDSP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nb;
using soundtest::peak;
using soundtest::render;
using soundtest::rms;

namespace {

constexpr double sr = 44100;
constexpr double limiterMakeup = 1.1782840531591037;

BinauralConfig quiet() {
    BinauralConfig c;
    c.beatVol = 0;
    return c;
}

std::vector<std::size_t> onsets(const std::vector<float>& x) {
    std::vector<std::size_t> at;
    std::size_t zeros = 1000;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] != 0 && zeros >= 1000) at.push_back(i);
        zeros = x[i] == 0 ? zeros + 1 : 0;
    }
    return at;
}

}  // namespace

TEST(SessionDSP, SilentUntilAFadeInAndFadeTimes) {
    SessionDSP dsp(BinauralConfig(), sr);
    auto out = render(dsp, 20000);
    EXPECT_EQ(peak(out.left), 0);
    EXPECT_EQ(peak(out.right), 0);

    for (double seconds : {1.0, 0.05}) {
        SessionDSP fading(BinauralConfig(), sr);
        fading.beginFadeIn(seconds);
        const auto frames = std::int64_t(seconds * sr);
        render(fading, frames - 2);
        EXPECT_LT(fading.masterDB(), 0);
        render(fading, 4);
        EXPECT_EQ(fading.masterDB(), 0) << seconds;
    }
}

TEST(SessionDSP, CallSizesDoNotChangeTheOutput) {
    BinauralConfig c;
    c.mode = ToneMode::isochronic;
    c.metronome = true;
    c.ambiences = {"rain"};
    c.layers = {"tanpura"};
    auto run = [&](std::int64_t chunk) {
        ScopedSoundSeed seed(5);
        SessionDSP dsp(c, sr);
        dsp.beginFadeIn(0.1);
        return render(dsp, 20000, chunk);
    };
    const auto whole = run(20000);
    for (std::int64_t chunk : {1, 17, 4096}) {
        const auto cut = run(chunk);
        EXPECT_EQ(cut.left, whole.left) << chunk;
        EXPECT_EQ(cut.right, whole.right) << chunk;
    }
    EXPECT_GT(peak(whole.left), 0.01);
}

TEST(SessionDSP, BinauralTonesSitEitherSideOfTheCarrier) {
    BinauralConfig c;
    c.carrier = 200;
    c.beatFreq = 10;
    SessionDSP dsp(c, sr);
    dsp.beginFadeIn(0.0001);
    const auto out = render(dsp, std::int64_t(2 * sr));
    EXPECT_NEAR(soundtest::zeroCrossingHz(out.left, 22050, 88200, sr), 195, 1);
    EXPECT_NEAR(soundtest::zeroCrossingHz(out.right, 22050, 88200, sr), 205, 1);
}

TEST(SessionDSP, IsochronicPulsesInBothEars) {
    BinauralConfig c;
    c.mode = ToneMode::isochronic;
    c.carrier = 200;
    c.beatFreq = 4;
    SessionDSP dsp(c, sr);
    dsp.beginFadeIn(0.0001);
    const auto out = render(dsp, std::int64_t(2 * sr));
    for (std::size_t i = 0; i < out.left.size(); ++i) ASSERT_LT(std::fabs(out.left[i] - out.right[i]), 1e-6);
    EXPECT_LE(peak(out.left), 1.0);
    EXPECT_NEAR(soundtest::zeroCrossingHz(out.left, 0, out.left.size(), sr), 200, 2);

    // Envelope in 10 ms windows: 8 pulses in 2 s, and the dips fall below a tenth of the peak.
    std::vector<double> env;
    for (std::size_t at = 0; at + 441 <= out.left.size(); at += 441) env.push_back(peak(out.left, at, at + 441));
    const double top = *std::max_element(env.begin(), env.end());
    int pulses = 0;
    bool above = false;
    for (double e : env) {
        if (!above && e > 0.5 * top) ++pulses;
        above = e > 0.5 * top ? true : (e < 0.1 * top ? false : above);
    }
    EXPECT_EQ(pulses, 8);
    EXPECT_LT(*std::min_element(env.begin() + 5, env.end() - 5), 0.1 * top);
}

TEST(SessionDSP, ToneLevelAndCap) {
    BinauralConfig c;
    c.mode = ToneMode::isochronic;  // 1.7 x 0.6 x 0.6 = 0.612 at 180 Hz, where the loudness factor is 1
    SessionDSP dsp(c, sr);
    dsp.beginFadeIn(0.0001);
    const auto out = render(dsp, std::int64_t(2 * sr));
    EXPECT_DOUBLE_EQ(dsp.snapshot().loudCompL, 1.0);
    // Below the limiter's threshold the limiter only applies its make-up gain.
    EXPECT_NEAR(peak(out.left), 0.612 * limiterMakeup, 0.004);

    c.beatVol = 50;  // any high volume is held at the 0.85 cap, then limited
    SessionDSP loud(c, sr);
    loud.beginFadeIn(0.0001);
    const auto capped = render(loud, std::int64_t(2 * sr));
    EXPECT_LE(peak(capped.left), 1.0);
    EXPECT_GT(peak(capped.left), 0.75);
}

TEST(SessionDSP, LoudnessCompensationFollowsTheCarrier) {
    auto levelAt = [](double carrier) {
        BinauralConfig c;
        c.carrier = carrier;
        SessionDSP dsp(c, sr);
        dsp.beginFadeIn(0.0001);
        const auto out = render(dsp, std::int64_t(sr));
        return rms(out.left, 4410) + rms(out.right, 4410);
    };
    const double mid = levelAt(180);
    EXPECT_GT(levelAt(60), 1.4 * mid);
    EXPECT_LT(levelAt(800), 0.95 * mid);
}

TEST(SessionDSP, WavesAreLevelMatched) {
    auto measure = [](ToneWave wave) {
        BinauralConfig c;
        c.mode = ToneMode::isochronic;
        c.carrier = 200;
        c.beatVol = 0.35;
        c.wave = wave;
        SessionDSP dsp(c, sr);
        dsp.beginFadeIn(0.05);
        const auto out = render(dsp, std::int64_t(2 * sr));
        return std::pair{rms(out.left), soundtest::zeroCrossingHz(out.left, 0, out.left.size(), sr)};
    };
    const double sine = measure(ToneWave::sine).first;
    for (ToneWave wave : allToneWaves()) {
        const auto [level, hz] = measure(wave);
        EXPECT_GT(level, 0.75 * sine) << label(wave).toStdString();
        EXPECT_LT(level, 1.33 * sine) << label(wave).toStdString();
        EXPECT_NEAR(hz, 200, 2) << label(wave).toStdString();
    }
}

TEST(SessionDSP, NarrationStartsAfterItsLeadInAndPlaysOnce) {
    BinauralConfig c = quiet();
    c.narration = std::make_shared<NarrationTrack>(std::vector<float>(1000, 0.25f), sr, 0.8, 6.0);
    SessionDSP dsp(c, sr);
    dsp.beginFadeIn(0.0001);
    const auto out = render(dsp, 264600 + 3000);
    const auto at = onsets(out.left);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0], 264600u);
    EXPECT_NEAR(out.left[264700], 0.25 * 0.8 * limiterMakeup, 1e-6);
    EXPECT_EQ(out.left[264600 + 1000], 0.0f);
    EXPECT_EQ(peak(out.left, 264600 + 1000), 0);
}

TEST(SessionDSP, NonFiniteNarrationDoesNotStickInTheLimiter) {
    std::vector<float> samples(3000, 0.25f);
    for (int i = 1000; i < 1010; ++i) samples[std::size_t(i)] = std::numeric_limits<float>::quiet_NaN();
    samples[1500] = std::numeric_limits<float>::infinity();
    BinauralConfig c = quiet();
    c.narration = std::make_shared<NarrationTrack>(std::move(samples), sr, 1.0, 0);
    SessionDSP dsp(c, sr);
    dsp.beginFadeIn(0.0001);
    const auto out = render(dsp, 3000);
    for (float s : out.left) ASSERT_TRUE(std::isfinite(s));
    EXPECT_NEAR(out.left[2500], 0.25 * limiterMakeup, 1e-3);
}

TEST(SessionDSP, MetronomeTicksOnTheBeatGrid) {
    struct Case {
        double bpm, spacing;
    };
    for (const Case& k : {Case{120, 22050}, Case{10, 66150}, Case{1000, 8820}}) {
        BinauralConfig c = quiet();
        c.metronome = true;
        c.metroBPM = k.bpm;
        c = sanitized(c);
        SessionDSP dsp(c, sr);
        dsp.setTargetMetroBPM(k.bpm);  // setters clamp as well
        dsp.beginFadeIn(0.0001);
        const auto at = onsets(render(dsp, std::int64_t(k.spacing * 4)).left);
        ASSERT_GE(at.size(), 3u) << k.bpm;
        EXPECT_EQ(at[2] - at[1], std::size_t(k.spacing)) << k.bpm;
    }

    SessionDSP dsp(quiet(), sr);
    dsp.beginFadeIn(0.0001);
    render(dsp, 100);
    dsp.setTargetMetroOn(true);
    std::vector<float> l(400), r(400);
    dsp.render(400, l.data(), r.data());
    // The next control tick is at frame 128; the tick's first sample (age 0) is 0, then it sounds.
    for (std::size_t i = 0; i <= 28; ++i) EXPECT_EQ(l[i], 0.0f) << i;
    EXPECT_NE(l[29], 0.0f);
}

TEST(SessionDSP, SoundsAreLinkedFadedAndReGainedAtControlTicks) {
    BinauralConfig c = quiet();
    c.ambiences = {"rain"};
    SessionDSP dsp(c, sr);
    dsp.addSound("rain");           // already sounding: not doubled
    dsp.addSound("thunder");        // no recipe: nothing
    dsp.setSoundGain("gong", 0.2);  // not sounding at the tick: dropped, does not wait for the add
    render(dsp, 64);
    ASSERT_EQ(dsp.snapshot().units.size(), 1u);

    dsp.addSound("gong");
    dsp.setSoundGain("gong", 0.3);  // taken in the same tick as the add: applies to the new unit
    render(dsp, 32);
    auto units = dsp.snapshot().units;
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[1].name, "gong");
    EXPECT_EQ(units[1].userGain, 0.3);
    EXPECT_LT(units[1].fadeDB, -70);  // fading in over 0.7 s

    dsp.removeSound("rain");
    render(dsp, 1000);
    dsp.addSound("rain");  // re-added while fading out: a new unit fades in, the old one goes on fading
    render(dsp, 32);
    units = dsp.snapshot().units;
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].fadeTargetDB, -80);
    EXPECT_EQ(units[2].name, "rain");
    EXPECT_EQ(units[2].fadeTargetDB, 0);

    render(dsp, std::int64_t(sr));
    dsp.collectRetired();
    units = dsp.snapshot().units;
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].name, "gong");
    EXPECT_EQ(units[1].name, "rain");
    EXPECT_EQ(units[1].fadeDB, 0);
}

TEST(SessionDSP, AddingAndRemovingBedsChangesTheLevel) {
    BinauralConfig c = quiet();
    c.ambVol = 0.7;
    c.ambiences = {"rain"};
    SessionDSP dsp(c, sr);
    dsp.beginFadeIn(0.0001);
    const auto before = render(dsp, std::int64_t(sr));
    dsp.addSound("waterfall");
    const auto added = render(dsp, std::int64_t(2 * sr));
    dsp.removeSound("rain");
    const auto removed = render(dsp, std::int64_t(2 * sr));
    const auto second = [](const soundtest::Stereo& s) {
        return rms(s.left, std::size_t(sr)) + rms(s.right, std::size_t(sr));
    };
    const double beforeLevel = rms(before.left) + rms(before.right);
    // Two compressed beds add up to about 1.13 to 1.15 times the rain alone (measured over many seeds).
    EXPECT_GT(second(added), 1.10 * beforeLevel);
    EXPECT_LT(second(removed), 0.95 * second(added));
    for (const auto* s : {&before, &added, &removed}) {
        EXPECT_LT(peak(s->left), 0.75);
        EXPECT_LT(peak(s->right), 0.75);
    }
}

TEST(SessionDSP, PulseRateFollowsTheBeatInOctaves) {
    struct Case {
        double beat, rate;
    };
    for (const Case& k : {Case{10, 1.25}, Case{2, 1.0}, Case{1.6, 1.6}, Case{0.01, 0.05}}) {
        BinauralConfig c;
        c.beatFreq = k.beat;
        SessionDSP dsp(c, sr);
        render(dsp, 32000);  // 1,000 control ticks
        double phase = 1000 * k.rate * 32 / sr;
        phase -= std::floor(phase);
        EXPECT_NEAR(dsp.published().pulse, 0.5 - 0.5 * std::cos(2 * M_PI * phase), 1e-6) << k.beat;
    }
}

TEST(SessionDSP, GongDrivesPulseAndTransient) {
    BinauralConfig c;
    c.beatFreq = 2;
    c.layers = {"gong"};
    SessionDSP dsp(c, sr);
    dsp.beginFadeIn(0.05);
    double lowest = 1, highest = 0, transient = 0;
    std::vector<float> l(2048), r(2048);
    for (int block = 0; block < 108; ++block) {
        dsp.render(2048, l.data(), r.data());
        const auto v = dsp.published();
        lowest = std::min(lowest, v.pulse);
        highest = std::max(highest, v.pulse);
        transient = std::max(transient, v.transient);
        ASSERT_GE(v.transient, 0);
        ASSERT_LE(v.transient, 1);
    }
    EXPECT_LT(lowest, 0.15);
    EXPECT_GT(highest, 0.85);
    EXPECT_GT(transient, 0.1);
}

TEST(SessionDSP, OutputStaysBoundedWithEverythingOn) {
    BinauralConfig c;
    c.mode = ToneMode::isochronic;
    c.wave = ToneWave::harmonics;
    c.carrier = 60;
    c.metronome = true;
    c.beatVol = 1;
    c.ambVol = 1;
    for (const auto& [name, spec] : AmbienceLibrary::specs()) c.ambiences.insert(name);
    for (const std::string& name : LayerLibrary::order()) c.layers.insert(name);
    c.gains = {{"rain", 1}, {"white", std::nan("")}};
    SessionDSP dsp(c, sr);
    dsp.beginFadeIn(0.0001);
    EXPECT_EQ(dsp.snapshot().units.size(), 16u);
    const auto out = render(dsp, std::int64_t(3 * sr));
    for (std::size_t i = 0; i < out.left.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i]));
        ASSERT_LE(std::fabs(out.left[i]), 1.0f);
        ASSERT_LE(std::fabs(out.right[i]), 1.0f);
    }
}

TEST(SessionDSP, OutsideValuesNeverReachTheOutput) {
    const double inf = std::numeric_limits<double>::infinity();
    BinauralConfig c;
    c.carrier = std::nan("");
    c.beatFreq = inf;
    c.beatVol = -inf;
    c.metronome = true;
    c.metroBPM = std::nan("");
    SessionDSP dsp(c, sr);
    dsp.beginFadeIn(std::nan(""));  // jumps to full level rather than stalling on a NaN step
    dsp.retune(std::nan(""), inf);
    dsp.setTargetAmbVol(std::nan(""));
    dsp.setSoundGain("rain", inf);
    const auto out = render(dsp, 10000);
    for (float s : out.left) ASSERT_TRUE(std::isfinite(s));
    const auto snap = dsp.snapshot();
    EXPECT_EQ(snap.carrier, 180);
    EXPECT_EQ(snap.beat, 2.5);
    EXPECT_EQ(dsp.masterDB(), 0);

    std::vector<float> l(4), r(4, 7.0f);
    dsp.render(0, l.data(), r.data());
    dsp.render(-5, l.data(), r.data());
    dsp.render(4, nullptr, r.data());
    EXPECT_EQ(r[0], 7.0f);
}

TEST(SessionDSP, FixedSeedRendersTheSameSoundTwice) {
    BinauralConfig c;
    c.ambiences = {"rain", "crickets"};
    c.layers = {"chimes", "tanpura"};
    auto run = [&] {
        SessionDSP dsp(c, sr);
        dsp.beginFadeIn(0.05);
        return render(dsp, std::int64_t(sr));
    };
    soundtest::Stereo a, b;
    {
        ScopedSoundSeed seed(123);
        a = run();
    }
    {
        ScopedSoundSeed seed(123);
        b = run();
    }
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_NE(run().left, a.left);
}
