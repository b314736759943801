// The session description: defaults, raw values, presets, bands, and the bounds on outside values.
#include "sound/BinauralConfig.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nb;

// Pins a session's defaults, its text and number lookups, and the repair of bad values. Most
// checks compare exactly, floating-point values included, so a changed default, label or table
// order fails here. The tests are independent: each builds its own config or reads the shared band
// and preset tables.
TEST(BinauralConfig, Defaults) {
    const BinauralConfig c;
    EXPECT_EQ(c.mode, ToneMode::binaural);
    EXPECT_EQ(c.wave, ToneWave::sine);
    EXPECT_FALSE(c.metronome);
    EXPECT_EQ(c.metroSound, MetroSound::woodblock);
    EXPECT_EQ(c.metroBPM, 120);
    EXPECT_EQ(c.beatFreq, 2.5);
    EXPECT_EQ(c.carrier, 180);
    EXPECT_TRUE(c.ambiences.empty());
    EXPECT_TRUE(c.layers.empty());
    EXPECT_EQ(c.beatVol, 0.6);
    EXPECT_EQ(c.ambVol, 0.27);
    EXPECT_TRUE(c.gains.empty());
    EXPECT_FALSE(c.narration);
}

TEST(BinauralConfig, RawValuesAndLabels) {
    EXPECT_EQ(toneModeFromRaw("isochronic"), ToneMode::isochronic);
    // Matching is case-sensitive, and an unknown name gives nullopt rather than a fallback mode.
    EXPECT_EQ(toneModeFromRaw("Binaural"), std::nullopt);
    EXPECT_EQ(rawValue(ToneMode::binaural), "binaural");
    // Four waves exist, so 4 is the first raw value past the end; for the three metronome sounds
    // it is 3.
    EXPECT_EQ(toneWaveFromRaw(4), std::nullopt);
    EXPECT_EQ(toneWaveFromRaw(-1), std::nullopt);
    EXPECT_EQ(toneWaveFromRaw(2), ToneWave::warmSquare);
    EXPECT_EQ(metroSoundFromRaw(3), std::nullopt);
    EXPECT_EQ(metroSoundFromRaw(1), MetroSound::click);
    QStringList waves, sounds;
    for (ToneWave w : allToneWaves()) waves << label(w);
    for (MetroSound s : allMetroSounds()) sounds << label(s);
    EXPECT_EQ(waves, QStringList({"Sine", "Triangle", "Warm Square", "Harmonics"}));
    EXPECT_EQ(sounds, QStringList({"Woodblock", "Click", "Beep"}));
}

TEST(BinauralConfig, CopiesShareOneNarrationTrack) {
    BinauralConfig a;
    a.narration = std::make_shared<NarrationTrack>(std::vector<float>{0.1f, 0.2f}, 44100, 0.92, 6.0);
    const BinauralConfig b = a;
    // Copying a config copies the pointer, not the track, so a gain written through one copy is
    // heard by all holders.
    a.narration->gain = 0.5;
    EXPECT_EQ(b.narration->gain.load(), 0.5);
    EXPECT_EQ(b.narration.get(), a.narration.get());
}

TEST(Bands, ForFreqBoundsBelongToTheBandAbove) {
    struct Case {
        double hz;
        const char* key;
    };
    // Lower bounds are inclusive: 4 is already theta, while 0.49 falls just short of delta.
    // Negative and NaN input must still land in a band.
    for (const Case& c : {Case{0.5, "delta"}, Case{4, "theta"}, Case{8, "alpha"}, Case{13, "beta"}, Case{30, "gamma"},
                          Case{0.49, "epsilon"}, Case{0, "epsilon"}, Case{-3, "epsilon"}, Case{250, "gamma"},
                          Case{std::nan(""), "gamma"}, Case{2.5, "delta"}}) {
        EXPECT_EQ(Bands::forFreq(c.hz).key, c.key) << c.hz;
    }
    QStringList keys;
    for (const BinauralPreset& p : BinauralPresets::all()) keys << Bands::forFreq(p.freq).key;
    EXPECT_EQ(keys, QStringList({"delta", "alpha", "theta", "beta", "gamma"}));
    // Stops the test here if the count is wrong, because the next line indexes the table.
    ASSERT_EQ(Bands::all().size(), 6u);
    EXPECT_EQ(Bands::all()[3].label, "Relaxed Focus");
    EXPECT_EQ(BinauralPresets::all()[4].amb, "fire");
}

TEST(SessionLimits, OutsideValuesAreBroughtIntoRange) {
    const double inf = std::numeric_limits<double>::infinity();
    BinauralConfig c;
    c.beatFreq = std::nan("");
    c.carrier = inf;
    // Infinity is not clamped to the nearest limit: like NaN it falls back to the default, here
    // 120.
    c.metroBPM = -inf;
    c.beatVol = 7;
    c.ambVol = -1;
    c.gains = {{"rain", std::nan("")}, {"gong", 3}};
    const BinauralConfig s = sanitized(c);
    EXPECT_EQ(s.beatFreq, 2.5);
    EXPECT_EQ(s.carrier, 180);
    EXPECT_EQ(s.metroBPM, 120);
    EXPECT_EQ(s.beatVol, 1);
    EXPECT_EQ(s.ambVol, 0);
    EXPECT_EQ(s.gains.at("rain"), 1);
    EXPECT_EQ(s.gains.at("gong"), 1);
    // Starts afresh with finite values, which are clamped to the nearest limit instead: 1000 BPM
    // becomes 300, not 120.
    c = BinauralConfig();
    c.carrier = 1e9;
    c.beatFreq = -4;
    c.metroBPM = 1000;
    EXPECT_EQ(sanitized(c).carrier, SessionLimits::maxFreq);
    EXPECT_EQ(sanitized(c).beatFreq, 0);
    EXPECT_EQ(sanitized(c).metroBPM, 300);
}
