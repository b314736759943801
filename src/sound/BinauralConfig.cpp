/*
 * Converts the session's enums to and from raw values and display labels, limits its numbers, and
 * holds the tables of presets and frequency bands. Raw input passes through the FromRaw functions,
 * which return nothing for a value they don't know. sanitized() replaces or clamps the numbers of
 * a whole config before use. The tables are function-local statics, built on first call and kept
 * until the program ends, so references into them stay valid.
 */
#include "sound/BinauralConfig.h"

#include <algorithm>
#include <cmath>

namespace nb {

QString rawValue(ToneMode mode) {
    return mode == ToneMode::binaural ? QStringLiteral("binaural") : QStringLiteral("isochronic");
}

// The inverse of rawValue(); the match is exact, so "Binaural" with a capital gives nothing.
std::optional<ToneMode> toneModeFromRaw(const QString& raw) {
    if (raw == QLatin1String("binaural")) return ToneMode::binaural;
    if (raw == QLatin1String("isochronic")) return ToneMode::isochronic;
    return std::nullopt;
}

int rawValue(ToneWave wave) { return static_cast<int>(wave); }

std::optional<ToneWave> toneWaveFromRaw(int raw) {
    // Checked before the cast, so no value without an enumerator gets through. The upper bound has
    // to move when a wave is added, together with label() and allToneWaves().
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<ToneWave>(raw);
}

QString label(ToneWave wave) {
    switch (wave) {
    case ToneWave::sine: return QStringLiteral("Sine");
    case ToneWave::triangle: return QStringLiteral("Triangle");
    case ToneWave::warmSquare: return QStringLiteral("Warm Square");
    case ToneWave::harmonics: return QStringLiteral("Harmonics");
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when an
    // enumerator has no label.
    return {};
}

const std::array<ToneWave, 4>& allToneWaves() {
    static const std::array<ToneWave, 4> cases{ToneWave::sine, ToneWave::triangle, ToneWave::warmSquare,
                                               ToneWave::harmonics};
    return cases;
}

int rawValue(MetroSound sound) { return static_cast<int>(sound); }

std::optional<MetroSound> metroSoundFromRaw(int raw) {
    // Three sounds, 0 to 2; the bound, the labels and allMetroSounds() change together.
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<MetroSound>(raw);
}

QString label(MetroSound sound) {
    switch (sound) {
    case MetroSound::woodblock: return QStringLiteral("Woodblock");
    case MetroSound::click: return QStringLiteral("Click");
    case MetroSound::beep: return QStringLiteral("Beep");
    }
    return {};
}

const std::array<MetroSound, 3>& allMetroSounds() {
    static const std::array<MetroSound, 3> cases{MetroSound::woodblock, MetroSound::click, MetroSound::beep};
    return cases;
}

// Finiteness is tested first because std::clamp would let a NaN through. An infinity also gives
// the fallback, not the nearest limit. The fallback is returned as it is, so it must already be in
// range.
double SessionLimits::freq(double hz, double fallback) {
    return std::isfinite(hz) ? std::clamp(hz, minFreq, maxFreq) : fallback;
}

double SessionLimits::level(double value, double fallback) {
    return std::isfinite(value) ? std::clamp(value, 0.0, maxLevel) : fallback;
}

double SessionLimits::bpm(double value, double fallback) {
    return std::isfinite(value) ? std::clamp(value, minBPM, maxBPM) : fallback;
}

// Works on its own copy and returns it. Numbers that are not finite take the value of a
// default-constructed config, and the others are clamped: a beat volume of -0.2 becomes 0.
BinauralConfig sanitized(BinauralConfig config) {
    const BinauralConfig defaults;
    config.beatFreq = SessionLimits::freq(config.beatFreq, defaults.beatFreq);
    config.carrier = SessionLimits::freq(config.carrier, defaults.carrier);
    config.metroBPM = SessionLimits::bpm(config.metroBPM, defaults.metroBPM);
    config.beatVol = SessionLimits::level(config.beatVol, defaults.beatVol);
    config.ambVol = SessionLimits::level(config.ambVol, defaults.ambVol);
    // Gains have no default entry to fall back on, so a NaN becomes 1.0. Names are kept, including
    // those without a matching sound.
    for (auto& [name, gain] : config.gains) gain = SessionLimits::level(gain, 1.0);
    return config;
}

const std::vector<BinauralPreset>& BinauralPresets::all() {
    // The sounds named here (rain, ocean, wind, pink, fire) are keys of AmbienceLibrary::specs();
    // a misspelt one would be baked as pink noise.
    static const std::vector<BinauralPreset> table = {
        {QStringLiteral("sleep"), QStringLiteral("Sleep"), 2.5, 150, QStringLiteral("rain"), 0.30, 0.50},
        {QStringLiteral("relax"), QStringLiteral("Relax"), 10, 200, QStringLiteral("ocean"), 0.33, 0.55},
        {QStringLiteral("meditate"), QStringLiteral("Meditate"), 6, 180, QStringLiteral("wind"), 0.27, 0.55},
        {QStringLiteral("focus"), QStringLiteral("Focus"), 16, 240, QStringLiteral("pink"), 0.20, 0.60},
        {QStringLiteral("energize"), QStringLiteral("Energize"), 40, 300, QStringLiteral("fire"), 0.23, 0.60},
    };
    return table;
}

const std::vector<BandInfo>& Bands::all() {
    // Ordered from low to high, with each band starting where the one before it ends. forFreq()
    // picks rows by position and repeats these limits, so reordering rows or moving a limit means
    // changing it too.
    static const std::vector<BandInfo> table = {
        {QStringLiteral("epsilon"), QStringLiteral("Epsilon"), QStringLiteral("Transcendental"),
         QStringLiteral("Sub-delta stillness. Deep dreamless sleep and transcendental states. Lie down, eyes "
                        "closed."),
         0.1, 0.5, {0.39, 0.40, 0.95}},
        {QStringLiteral("delta"), QStringLiteral("Delta"), QStringLiteral("Deep Sleep"),
         QStringLiteral("Restores, heals, deep regeneration. Best with closed eyes, lying down."), 0.5, 4,
         {0.65, 0.55, 0.98}},
        {QStringLiteral("theta"), QStringLiteral("Theta"), QStringLiteral("Deep Meditation"),
         QStringLiteral("Creative flow, vivid imagery, deep meditation. Use with eyes closed."), 4, 8,
         {0.20, 0.83, 0.60}},
        {QStringLiteral("alpha"), QStringLiteral("Alpha"), QStringLiteral("Relaxed Focus"),
         QStringLiteral("Calm alertness, relaxed creativity. Ideal for reading or light work."), 8, 13,
         {0.13, 0.83, 0.93}},
        {QStringLiteral("beta"), QStringLiteral("Beta"), QStringLiteral("Active Mind"),
         QStringLiteral("Focused concentration, analytical thinking. Keep volume moderate."), 13, 30,
         {0.96, 0.62, 0.04}},
        {QStringLiteral("gamma"), QStringLiteral("Gamma"), QStringLiteral("Peak Performance"),
         QStringLiteral("Peak cognition, insight, higher learning. Use briefly; intense for many."), 30, 100,
         {0.96, 0.45, 0.71}},
    };
    return table;
}

// A limit belongs to the band above it: 3.99 Hz is delta and 4 Hz is theta. The ends are open, so
// 0 or a negative value gives epsilon and 150 Hz gives gamma. A NaN fails each comparison and also
// ends up in gamma, so the index stays within the table.
const BandInfo& Bands::forFreq(double hz) {
    const auto& bands = all();
    if (hz < 0.5) return bands[0];
    if (hz < 4) return bands[1];
    if (hz < 8) return bands[2];
    if (hz < 13) return bands[3];
    if (hz < 30) return bands[4];
    return bands[5];
}

}  // namespace nb
