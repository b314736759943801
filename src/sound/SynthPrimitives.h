#pragma once
// Building blocks of every sound: a seeded random generator, noise fills, second-order filters, a
// feed-forward compressor, slow gain oscillators and the equal-loudness contour. Plain values and pure
// functions; per-sample steps allocate nothing and take no lock. Arithmetic is 64-bit; samples are
// converted to 32-bit floats only when written.

#include <cstdint>
#include <optional>
#include <vector>

namespace nb {

// xorshift64* generator of every bake.
struct Rand {
    std::uint64_t s;

    explicit Rand(std::uint64_t seed) : s(seed == 0 ? 0x9E3779B9ull : seed) {}

    std::uint64_t next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return s * 0x2545F4914F6CDD1Dull;
    }
    // [-1, 1)
    double bipolar() { return double(next() >> 11) / 4503599627370496.0 - 1.0; }
    // [0, 1), sharing the rounding of bipolar()
    double unit() { return (bipolar() + 1.0) * 0.5; }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
};

// Fresh random seeds for bakes and drones: 64 bits from the system's secure source, unless tests have
// fixed the sequence (SoundSeeds). Thread-safe.
namespace SoundSeeds {
// A seed in 1 ... 2^64 - 1.
std::uint64_t bakeSeed();
// 64 bits with the lowest bit set.
std::uint64_t droneSeed();
// Replays one fixed sequence of seeds from `seed` on (nothing restores the secure source but reset()).
void fix(std::uint64_t seed);
void reset();
}  // namespace SoundSeeds

// While alive, every fresh seed comes from a fixed sequence, so the same sound can be rendered twice.
class ScopedSoundSeed {
public:
    explicit ScopedSoundSeed(std::uint64_t seed) { SoundSeeds::fix(seed); }
    ~ScopedSoundSeed() { SoundSeeds::reset(); }
    ScopedSoundSeed(const ScopedSoundSeed&) = delete;
    ScopedSoundSeed& operator=(const ScopedSoundSeed&) = delete;
};

// Noise fills: overwrite every sample, one draw per sample.
void fillWhite(std::vector<float>& buffer, double gain, Rand& rng);
void fillPink(std::vector<float>& buffer, Rand& rng);
void fillBrown(std::vector<float>& buffer, double gain, Rand& rng);

struct FilterSpec {
    enum class Kind { lowpass, highpass, bandpass, peaking };
    Kind kind;
    double freq;
    double q = 0.7071;
    double gainDB = 0;

    static FilterSpec lowpass(double f) { return {Kind::lowpass, f}; }
    static FilterSpec highpass(double f) { return {Kind::highpass, f}; }
    static FilterSpec bandpass(double f, double q) { return {Kind::bandpass, f, q}; }
    static FilterSpec peaking(double f, double q, double gainDB) { return {Kind::peaking, f, q, gainDB}; }
};

// One second-order section, direct form I, a0 normalised to 1.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    static Biquad lowpass(double f, double sr, double q);
    static Biquad highpass(double f, double sr, double q);
    static Biquad bandpass(double f, double sr, double q);
    static Biquad peaking(double f, double sr, double q, double gainDB);
    // A recipe's filter: low- and high-pass with alpha = sin w0 / 1.4142, the others with their Q.
    static Biquad design(const FilterSpec& filter, double sr);

    // Replaces the coefficients only; the running state carries on.
    void setCoefficients(const Biquad& design) {
        b0 = design.b0;
        b1 = design.b1;
        b2 = design.b2;
        a1 = design.a1;
        a2 = design.a2;
    }

    double process(double x) {
        const double y = ((b0 * x + b1 * x1 + b2 * x2) - a1 * y1) - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

struct Compressor {
    double thresholdDB = 0, kneeDB = 0, ratio = 1, attackCoef = 0, releaseCoef = 0, makeup = 1;
    double envDB = -120;

    // The static gain change in dB for a level `over` dB above the threshold.
    static double gainChangeDB(double over, double kneeDB, double ratio);
    // Gain for a level v >= 0, advancing the detector.
    double gainFor(double v);
    double process(double x);
};

struct CompSpec {
    double threshold;
    double knee;
    double ratio;
    double attack;
    double release;

    Compressor make(double sr) const;
};

struct GainLFO {
    double rate;
    double depth;
};

struct EqualLoudness {
    static double spl(double hz);
    static double refSPL();
    // Loudness compensation of a tone: 70 % of the contour's difference from 180 Hz, within +/-12 dB.
    static double compensation(double hz);
};

}  // namespace nb
