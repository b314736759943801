#pragma once
// The description of one sound session (tone, sounds, levels, narration), the built-in presets and the
// brain-wave bands. Nothing here is stored: a session lives in memory only.

#include <QString>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nb {

enum class ToneMode { binaural, isochronic };
enum class ToneWave { sine = 0, triangle = 1, warmSquare = 2, harmonics = 3 };
enum class MetroSound { woodblock = 0, click = 1, beep = 2 };

// Raw values and labels. Raw values are case-sensitive; one outside the table yields no case.
QString rawValue(ToneMode mode);
std::optional<ToneMode> toneModeFromRaw(const QString& raw);
int rawValue(ToneWave wave);
std::optional<ToneWave> toneWaveFromRaw(int raw);
QString label(ToneWave wave);
const std::array<ToneWave, 4>& allToneWaves();
int rawValue(MetroSound sound);
std::optional<MetroSound> metroSoundFromRaw(int raw);
QString label(MetroSound sound);
const std::array<MetroSound, 3>& allMetroSounds();

// Mono narration mixed over a session, one sample per output frame (made at the session's rate).
// Shared by reference: copies of a config share one track; gain and lead-in may change.
struct NarrationTrack {
    NarrationTrack(std::vector<float> samples, double sr, double gain, double leadIn)
        : samples(std::move(samples)), sr(sr), gain(gain), leadIn(leadIn) {}

    const std::vector<float> samples;
    const double sr;
    std::atomic<double> gain;  // read by the mixer at every sample, so a change is heard at once
    double leadIn;  // seconds of silence before the first sample; read once when a mixer is built
};

struct BinauralConfig {
    ToneMode mode = ToneMode::binaural;
    ToneWave wave = ToneWave::sine;
    bool metronome = false;
    MetroSound metroSound = MetroSound::woodblock;
    double metroBPM = 120;
    double beatFreq = 2.5;
    double carrier = 180;
    std::set<std::string> ambiences;
    std::set<std::string> layers;
    double beatVol = 0.6;
    double ambVol = 0.27;
    std::map<std::string, double> gains;  // per sound name; a missing name means 1.0
    std::shared_ptr<NarrationTrack> narration;
};

// The ranges a mixer accepts. Values from outside (command line, screens) are brought into them before
// they reach the signal chain: a value that is not finite takes the default, others are clamped.
struct SessionLimits {
    static constexpr double minFreq = 0;
    static constexpr double maxFreq = 20000;
    static constexpr double minBPM = 40;
    static constexpr double maxBPM = 300;
    static constexpr double maxLevel = 1;
    static constexpr double maxLeadIn = 86400;

    static double freq(double hz, double fallback);
    static double level(double value, double fallback);
    static double bpm(double value, double fallback);
};
BinauralConfig sanitized(BinauralConfig config);

struct BinauralPreset {
    QString id;
    QString name;
    double freq;
    double carrier;
    QString amb;
    double ambVol;
    double beatVol;
};

struct BinauralPresets {
    static const std::vector<BinauralPreset>& all();
};

struct BandColor {
    double r, g, b;
};

struct BandInfo {
    QString key;
    QString name;
    QString label;
    QString desc;
    double min;
    double max;
    BandColor color;
};

struct Bands {
    static const std::vector<BandInfo>& all();
    // The band a beat frequency falls in; a bound belongs to the band above it; NaN is gamma.
    static const BandInfo& forFreq(double hz);
};

}  // namespace nb
