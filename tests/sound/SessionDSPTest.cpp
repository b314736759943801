// The session mixer, measured on its rendered samples: fades (click-free, exact silence), ear frequencies
// and beat, pulses, levels after the limiter, sounds added and removed while playing, metronome,
// narration, the visual pulse, bounds for random sessions and determinism under a fixed seed.
#include "SoundTestSupport.h"

#include "sound/LayerLibrary.h"
#include "sound/SessionDSP.h"
#include "sound/SessionRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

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

    // Nothing to play, at full level: exact zeros, not a limiter's or a filter's residue.
    SessionDSP nothing(quiet(), sr);
    nothing.beginFadeIn(0.0001);
    out = render(nothing, 20000);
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

    // The offline renderer, with its fades, drained in blocks of any size.
    auto offline = [&](std::int64_t block) {
        ScopedSoundSeed seed(6);
        SessionRenderer renderer(c, 1.5, true);
        soundtest::Stereo out;
        while (auto b = renderer.next(block)) {
            out.left.insert(out.left.end(), b->left.begin(), b->left.end());
            out.right.insert(out.right.end(), b->right.begin(), b->right.end());
        }
        return out;
    };
    const auto blocks = offline(16384);
    ASSERT_EQ(blocks.left.size(), 66150u);
    for (std::int64_t block : {7, 1000, 100000}) {
        const auto other = offline(block);
        EXPECT_EQ(other.left, blocks.left) << block;
        EXPECT_EQ(other.right, blocks.right) << block;
    }
}

TEST(SessionDSP, BinauralEarsAndTheirBeat) {
    struct Case {
        double carrier, beat;
    };
    for (const Case& k : {Case{200, 10}, Case{180, 2.5}, Case{440, 40}, Case{150, 0.5}}) {
        BinauralConfig c;
        c.carrier = k.carrier;
        c.beatFreq = k.beat;
        SessionDSP dsp(c, sr);
        dsp.beginFadeIn(0.0001);
        const auto out = render(dsp, std::int64_t(2.5 * sr));
        const double lowEar = k.carrier - k.beat / 2, highEar = k.carrier + k.beat / 2;
        // Zero crossings over 1.5 s, then the spectral peak of each ear over 2 s.
        EXPECT_NEAR(soundtest::zeroCrossingHz(out.left, 22050, 88200, sr), lowEar, 1) << k.carrier << "/" << k.beat;
        EXPECT_NEAR(soundtest::zeroCrossingHz(out.right, 22050, 88200, sr), highEar, 1) << k.carrier << "/" << k.beat;
        const std::size_t from = 22050, to = from + std::size_t(2 * sr);
        const double left = soundtest::peakHz(out.left, from, to, lowEar - 3, lowEar + 3, sr);
        const double right = soundtest::peakHz(out.right, from, to, highEar - 3, highEar + 3, sr);
        EXPECT_NEAR(left, lowEar, 0.02) << k.carrier << "/" << k.beat;
        EXPECT_NEAR(right, highEar, 0.02) << k.carrier << "/" << k.beat;
        EXPECT_NEAR(right - left, k.beat, 0.03) << k.carrier << "/" << k.beat;
        if (k.beat >= 4) {  // far enough apart to tell: each ear holds its own tone only
            const auto l = soundtest::hannWindowed(out.left, from, to);
            const auto r = soundtest::hannWindowed(out.right, from, to);
            EXPECT_GT(soundtest::goertzel(l, lowEar, sr), 1e4 * soundtest::goertzel(l, highEar, sr));
            EXPECT_GT(soundtest::goertzel(r, highEar, sr), 1e4 * soundtest::goertzel(r, lowEar, sr));
        }
    }
}

TEST(SessionDSP, BinauralEarsArePureSinesForLong) {
    // Ten seconds of the default session against sines computed directly: no drift, no distortion.
    SessionDSP dsp(BinauralConfig(), sr);
    dsp.beginFadeIn(0.0001);
    const auto out = render(dsp, std::int64_t(10 * sr));
    const double lowEar = 180 - 1.25, highEar = 180 + 1.25;
    const double ampL = 0.6 * 0.6 * EqualLoudness::compensation(lowEar) * limiterMakeup;
    const double ampR = 0.6 * 0.6 * EqualLoudness::compensation(highEar) * limiterMakeup;
    double worst = 0;
    for (std::size_t i = 100; i < out.left.size(); ++i) {
        const double n = double(i + 1);  // the phase advances before the first sample
        worst = std::max(worst, std::fabs(out.left[i] - ampL * std::sin(2 * M_PI * lowEar * n / sr)));
        worst = std::max(worst, std::fabs(out.right[i] - ampR * std::sin(2 * M_PI * highEar * n / sr)));
    }
    EXPECT_LT(worst, 2e-6);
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
    dsp.addSound("rain");  // re-added while fading out: the fading unit turns round, no second unit
    render(dsp, 32);
    units = dsp.snapshot().units;
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].name, "rain");
    EXPECT_EQ(units[0].fadeTargetDB, 0);
    EXPECT_GT(units[0].fadeDB, -10);  // from where its fade had got to, not from silence

    // Within one control tick the last word holds: off and on again stays on, on and off goes.
    dsp.removeSound("gong");
    dsp.addSound("gong");
    dsp.addSound("bowl");
    dsp.removeSound("bowl");
    render(dsp, 32);
    units = dsp.snapshot().units;
    ASSERT_EQ(units.size(), 2u);  // the bowl, linked in silent and faded at once, is dropped in that tick
    EXPECT_EQ(units[1].name, "gong");
    EXPECT_EQ(units[1].fadeTargetDB, 0);

    render(dsp, std::int64_t(sr));
    dsp.collectRetired();
    units = dsp.snapshot().units;
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0].name, "rain");
    EXPECT_EQ(units[0].fadeDB, 0);
    EXPECT_EQ(units[1].name, "gong");
    EXPECT_EQ(units[1].fadeDB, 0);
}

TEST(SessionDSP, ReAddingAFadingSoundBringsItBackAtItsNewGain) {
    ScopedSoundSeed seed(9);
    BinauralConfig c = quiet();
    c.ambVol = 0.7;
    c.ambiences = {"pink"};
    c.gains = {{"pink", 0.5}};
    SessionDSP dsp(c, sr);
    dsp.beginFadeIn(0.0001);
    const auto before = render(dsp, std::int64_t(sr));
    dsp.removeSound("pink");
    const auto fading = render(dsp, std::int64_t(0.3 * sr));  // some 34 dB down
    dsp.addSound("pink");
    dsp.setSoundGain("pink", 0.3);
    const auto back = render(dsp, std::int64_t(2 * sr));
    EXPECT_EQ(dsp.snapshot().units.size(), 1u);

    // In 20 ms windows the level never falls after the re-add: the fade turns round at once (a new unit
    // would rise from silence while the old one went on falling, a dip to a quarter of this level).
    const std::size_t w = 882;
    const double atTurn = rms(fading.left, fading.left.size() - w) + rms(fading.right, fading.right.size() - w);
    ASSERT_GT(atTurn, 0);
    for (std::size_t at = 0; at + w <= std::size_t(0.7 * sr); at += w) {
        EXPECT_GT(rms(back.left, at, at + w) + rms(back.right, at, at + w), 0.6 * atTurn) << at;
    }
    // Settled, it plays at the gain set with the re-add: 0.3 where it had 0.5.
    const double settled = rms(back.left, std::size_t(sr)) + rms(back.right, std::size_t(sr));
    const double earlier = rms(before.left, 4410) + rms(before.right, 4410);
    EXPECT_NEAR(settled / earlier, 0.6, 0.06);
}

TEST(SessionDSP, FadesAreClickFree) {
    // A tone and a tonal layer: at full level the step between neighbouring samples changes by at most
    // what their frequencies allow; a fade must never add a step of its own (a click).
    BinauralConfig c;
    c.carrier = 200;
    c.beatFreq = 10;
    c.ambVol = 0.8;
    ScopedSoundSeed seed(3);
    SessionDSP dsp(c, sr);
    dsp.beginFadeIn(1.0);
    const auto s = std::int64_t(sr);
    std::vector<soundtest::Stereo> parts;
    parts.push_back(render(dsp, s + s / 2));  // master fade-in
    dsp.addSound("bowl");
    parts.push_back(render(dsp, s));  // the bowl fades in
    const auto steady = render(dsp, s / 2);
    dsp.removeSound("bowl");
    parts.push_back(render(dsp, s * 3 / 10));  // fades out ...
    dsp.addSound("bowl");
    parts.push_back(render(dsp, s));  // ... and comes back
    dsp.removeSound("bowl");
    parts.push_back(render(dsp, s));
    dsp.beginFadeOut(0.6);
    parts.push_back(render(dsp, s));
    EXPECT_EQ(peak(parts.back().left, std::size_t(0.61 * sr)), 0);

    const double bound = 1.5 * std::max(soundtest::maxKink(steady.left), soundtest::maxKink(steady.right));
    EXPECT_GT(bound, 0.0001);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_LE(soundtest::maxKink(parts[i].left), bound) << "part " << i;
        EXPECT_LE(soundtest::maxKink(parts[i].right), bound) << "part " << i;
    }

    // The offline renderer's opening and closing fades, across its block boundaries.
    SessionRenderer renderer(BinauralConfig(), 2.0, true);
    std::vector<float> left;
    while (auto block = renderer.next(16384)) left.insert(left.end(), block->left.begin(), block->left.end());
    const double renderBound = 1.5 * soundtest::maxKink(left, 44100, 60000);
    EXPECT_LE(soundtest::maxKink(left), renderBound);
    EXPECT_EQ(peak(left, left.size() - 100), 0);  // the last frames are exactly silent
}

TEST(SessionDSP, RandomSessionsStayFiniteAndWithinOne) {
    // A seeded table of sessions drawn across and beyond every range, changed while they play.
    std::mt19937_64 draw(20240611);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(draw); };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    const double oddValues[] = {std::nan(""), std::numeric_limits<double>::infinity(), -1e9, 1e9, 0};
    auto value = [&](double lo, double hi) {  // now and then a value from outside
        return chance(0.1) ? oddValues[std::size_t(uniform(0, 5))] : uniform(lo, hi);
    };
    std::vector<std::string> names;
    for (const std::string& name : AmbienceLibrary::order()) names.push_back(name);  // "none" included
    for (const std::string& name : LayerLibrary::order()) {
        if (name != "bells") names.push_back(name);  // its 60 s bake is the slow one; covered elsewhere
    }
    names.push_back("thunder");
    auto anyName = [&] { return names[std::size_t(uniform(0, double(names.size())))]; };

    for (int k = 0; k < 24; ++k) {
        BinauralConfig c;
        c.mode = chance(0.5) ? ToneMode::binaural : ToneMode::isochronic;
        c.wave = allToneWaves()[std::size_t(uniform(0, 4))];
        c.metronome = chance(0.4);
        c.metroSound = allMetroSounds()[std::size_t(uniform(0, 3))];
        c.metroBPM = value(0, 2000);
        c.beatFreq = value(0, 200);
        c.carrier = std::exp(uniform(std::log(5.0), std::log(30000.0)));
        c.beatVol = value(0, 3);
        c.ambVol = value(0, 3);
        for (int n = int(uniform(0, 4)); n > 0; --n) {
            const std::string name = anyName();
            (chance(0.5) ? c.ambiences : c.layers).insert(name);
            if (chance(0.5)) c.gains[name] = value(0, 3);
        }
        if (chance(0.3)) {
            std::vector<float> speech(std::size_t(uniform(1, 20000)));
            for (float& x : speech) x = float(uniform(-1.5, 1.5));
            c.narration = std::make_shared<NarrationTrack>(std::move(speech), sr, value(0, 4), uniform(-1, 0.2));
        }
        ScopedSoundSeed seed(std::uint64_t(k) + 1);
        SessionDSP dsp(c, sr);
        dsp.beginFadeIn(uniform(0.0001, 0.2));

        std::vector<float> left(std::size_t(0.4 * sr)), right(left.size());
        std::size_t at = 0;
        while (at < left.size()) {
            const auto n = std::min<std::size_t>(std::size_t(uniform(1, 3000)), left.size() - at);
            dsp.render(std::int64_t(n), left.data() + at, right.data() + at);
            at += n;
            switch (int(uniform(0, 8))) {
            case 0: dsp.retune(value(0, 20000), value(0, 200)); break;
            case 1: dsp.setTargetBeatVol(value(0, 3)); break;
            case 2: dsp.setTargetAmbVol(value(0, 3)); break;
            case 3: dsp.addSound(anyName()); break;
            case 4: dsp.removeSound(anyName()); break;
            case 5: dsp.setSoundGain(anyName(), value(0, 3)); break;
            case 6: dsp.setTargetMetroBPM(value(0, 2000)); break;
            default: dsp.setTargetWave(allToneWaves()[std::size_t(uniform(0, 4))]); break;
            }
        }
        for (std::size_t i = 0; i < left.size(); ++i) {
            ASSERT_TRUE(std::isfinite(left[i]) && std::isfinite(right[i])) << "session " << k << " frame " << i;
            ASSERT_LE(std::fabs(left[i]), 1.0f) << "session " << k << " frame " << i;
            ASSERT_LE(std::fabs(right[i]), 1.0f) << "session " << k << " frame " << i;
        }
    }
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
    for (const auto& [name, recipe] : AmbienceLibrary::specs()) c.ambiences.insert(name);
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
