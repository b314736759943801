/*
 * Supplies the random seeds, noise, filter coefficients, compressor gains and loudness corrections
 * from which sounds are made. Seeds come from the system or, after fix(), from a counter shared by
 * the whole process behind one mutex. Filter designs return a section with cleared history, which
 * the caller then steps sample by sample. A compressor is derived once from its spec and
 * afterwards carries its level envelope from sample to sample, so each signal needs its own.
 */
#include "sound/SynthPrimitives.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <random>

namespace nb {
namespace {

constexpr double kTwoPi = 6.283185307179586;

std::uint64_t secureBits() {
    std::uint64_t value = 0;
    if (getrandom(&value, sizeof value, 0) == ssize_t(sizeof value)) return value;
    std::random_device device;  // reads the kernel's source as well
    return (std::uint64_t(device()) << 32) ^ device();
}

struct SeedState {
    std::mutex lock;
    bool fixed = false;
    std::uint64_t state = 0;
};

SeedState& seedState() {
    static SeedState state;
    return state;
}

// splitmix64: spreads a counter into well-mixed seeds.
std::uint64_t splitmix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t freshBits() {
    SeedState& seeds = seedState();
    std::lock_guard guard(seeds.lock);
    // The lock is still held while the counter steps, so two threads cannot draw the same place in
    // the fixed sequence.
    if (seeds.fixed) return splitmix(seeds.state);
    return secureBits();
}

}  // namespace

namespace SoundSeeds {

std::uint64_t bakeSeed() {
    for (;;) {
        const std::uint64_t r = freshBits();
        // The one rejected value would wrap to 0 when 1 is added.
        if (r != ~0ull) return r + 1;  // uniform below 2^64 - 1, plus one
    }
}

std::uint64_t droneSeed() { return freshBits() | 1ull; }

void fix(std::uint64_t seed) {
    SeedState& seeds = seedState();
    std::lock_guard guard(seeds.lock);
    seeds.fixed = true;
    seeds.state = seed;
}

void reset() {
    SeedState& seeds = seedState();
    std::lock_guard guard(seeds.lock);
    seeds.fixed = false;
}

}  // namespace SoundSeeds

void fillWhite(std::vector<float>& buffer, double gain, Rand& rng) {
    for (float& sample : buffer) sample = float(rng.bipolar() * gain);
}

void fillPink(std::vector<float>& buffer, Rand& rng) {
    // The sum of leaky integrators with staggered decay rates falls off towards high frequencies
    // roughly as pink noise does. They start at zero, so the slowest one needs some thousand
    // samples to settle.
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (float& sample : buffer) {
        const double w = rng.bipolar();
        b0 = 0.99886 * b0 + 0.0555179 * w;
        b1 = 0.99332 * b1 + 0.0750759 * w;
        b2 = 0.969 * b2 + 0.153852 * w;
        b3 = 0.8665 * b3 + 0.3104856 * w;
        b4 = 0.55 * b4 + 0.5329522 * w;
        b5 = -0.7616 * b5 - 0.016898 * w;
        sample = float((b0 + b1 + b2 + b3 + b4 + b5 + b6 + 0.5362 * w) * 0.11);
        // Set after the sum, so this term reaches the output one sample late.
        b6 = 0.115926 * w;
    }
}

void fillBrown(std::vector<float>& buffer, double gain, Rand& rng) {
    double y = 0;
    for (float& sample : buffer) {
        // The division leaks a little of the sum each step and bounds it: from y = 1 with a draw
        // of 1, (1 + 0.02) / 1.02 is 1 again. The output therefore stays within the gain.
        y = (y + 0.02 * rng.bipolar()) / 1.02;
        sample = float(y * gain);
    }
}

namespace {

// Keeps the corner below half the sample rate, 21609 Hz at 44100. Beyond the half, the sine and
// with it alpha would turn negative and the filter would become unstable.
double clampedCorner(double f, double sr) { return std::min(f, 0.49 * sr); }

// The last argument is the divisor of the sine, 2q for a filter with a Q. Dividing by d normalises
// a0 to 1; the low-pass then has gain 1 at 0 Hz, the high-pass at half the sample rate.
Biquad passDesign(bool low, double f, double sr, double alphaOf) {
    const double w0 = kTwoPi * clampedCorner(f, sr) / sr;
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / alphaOf;
    const double d = 1 + alpha;
    Biquad q;
    if (low) {
        q.b0 = (1 - c) / 2 / d;
        q.b1 = (1 - c) / d;
    } else {
        q.b0 = (1 + c) / 2 / d;
        q.b1 = -(1 + c) / d;
    }
    q.b2 = q.b0;
    q.a1 = -2 * c / d;
    q.a2 = (1 - alpha) / d;
    return q;
}

}  // namespace

Biquad Biquad::lowpass(double f, double sr, double q) { return passDesign(true, f, sr, 2 * q); }

Biquad Biquad::highpass(double f, double sr, double q) { return passDesign(false, f, sr, 2 * q); }

Biquad Biquad::bandpass(double f, double sr, double q) {
    // The floor of 1 Hz keeps alpha above zero; at 0 Hz the numerator would vanish and the poles
    // would sit on the unit circle.
    const double fc = f <= 1 ? std::min(1.0, 0.49 * sr) : clampedCorner(f, sr);
    const double w0 = kTwoPi * fc / sr;
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / (2 * q);
    const double d = 1 + alpha;
    Biquad b;
    b.b0 = alpha / d;
    b.b1 = 0;
    b.b2 = -alpha / d;
    b.a1 = -2 * c / d;
    b.a2 = (1 - alpha) / d;
    return b;
}

Biquad Biquad::peaking(double f, double sr, double q, double gainDB) {
    const double w0 = kTwoPi * clampedCorner(f, sr) / sr;
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / (2 * q);
    // Half the gain goes into the numerator and half into the denominator, so the centre gets a
    // squared: +6 dB gives a = 1.41 and a gain of about 2. At 0 dB both sides are equal and the
    // signal passes unchanged.
    const double a = std::pow(10.0, gainDB / 40);
    const double dp = 1 + alpha / a;
    Biquad b;
    b.b0 = (1 + alpha * a) / dp;
    b.b1 = -2 * c / dp;
    b.b2 = (1 - alpha * a) / dp;
    b.a1 = b.b1;
    b.a2 = (1 - alpha / a) / dp;
    return b;
}

Biquad Biquad::design(const FilterSpec& filter, double sr) {
    switch (filter.kind) {
    // The spec's Q has no effect on low- and high-pass.
    case FilterSpec::Kind::lowpass: return passDesign(true, filter.freq, sr, 1.4142);
    case FilterSpec::Kind::highpass: return passDesign(false, filter.freq, sr, 1.4142);
    case FilterSpec::Kind::bandpass: return bandpass(filter.freq, sr, filter.q);
    case FilterSpec::Kind::peaking: return peaking(filter.freq, sr, filter.q, filter.gainDB);
    }
    return {};
}

double Compressor::gainChangeDB(double over, double kneeDB, double ratio) {
    if (!(over > 0)) return 0;
    const double slope = 1 - 1 / ratio;
    // The knee begins at the threshold, and both branches meet at its end. With knee 6 and ratio 4
    // the slope is 0.75: 3 dB over gives -0.5625, 6 dB gives -2.25 and 10 dB gives -5.25. A zero
    // knee always lands here, so the division below never sees it.
    if (over >= kneeDB) return -(over - kneeDB / 2) * slope;
    return -(over * over / (2 * kneeDB)) * slope;
}

double Compressor::gainFor(double v) {
    // 20 log10 x as (20 / ln 10) ln x, and 10^(x/20) as e^(x ln 10 / 20): the same values, computed by the
    // cheaper natural logarithm and exponential (this runs for every sample of every compressed sound).
    constexpr double dbPerNeper = 8.685889638065036553;
    constexpr double neperPerDb = 0.1151292546497022842;
    // The floor keeps the logarithm finite on silence: 0.000001 is -120 dB, the level at which the
    // envelope starts.
    const double level = dbPerNeper * std::log(std::max(v, 0.000001));
    const double coef = level > envDB ? attackCoef : releaseCoef;
    // The coefficient is the share of the distance kept per sample, so a larger one reacts more
    // slowly.
    envDB = level + coef * (envDB - level);
    if (!(envDB > thresholdDB)) return makeup;
    return makeup * std::exp(gainChangeDB(envDB - thresholdDB, kneeDB, ratio) * neperPerDb);
}

double Compressor::process(double x) { return x * gainFor(std::fabs(x)); }

Compressor CompSpec::make(double sr) const {
    Compressor c;
    c.thresholdDB = threshold;
    c.kneeDB = knee;
    c.ratio = ratio;
    c.attackCoef = std::exp(-1 / (std::max(attack, 0.0005) * sr));
    c.releaseCoef = std::exp(-1 / (std::max(release, 0.005) * sr));
    // The gain change of a full-scale level sets the makeup, which restores 60 % of it in dB.
    // Threshold -20, knee 0 and ratio 2 give -10 dB, hence +6 dB or a factor of about 2.
    const double g0 = threshold >= 0 ? 0 : Compressor::gainChangeDB(-threshold, knee, ratio);
    c.makeup = std::pow(1 / std::pow(10.0, g0 / 20), 0.6);
    c.envDB = -120;
    return c;
}

namespace {

struct ContourPoint {
    double hz, db;
};

// Rows must rise in frequency, because spl() takes the first one at or above the tone.
constexpr std::array<ContourPoint, 21> kContour{{
    {20, 109.5},   {25, 104.2},  {31.5, 99.1}, {40, 94.2},   {50, 90.0},   {63, 85.9},   {80, 82.1},
    {100, 78.7},   {125, 75.6},  {160, 72.5},  {200, 69.9},  {250, 67.5},  {315, 65.4},  {400, 63.5},
    {500, 61.9},   {630, 60.7},  {800, 59.8},  {1000, 60.0}, {1250, 62.1}, {1600, 63.2}, {2000, 63.2},
}};

}  // namespace

double EqualLoudness::spl(double hz) {
    double x = hz;
    if (hz <= 20) x = 20;
    else if (hz > 2000) x = 2000;
    for (std::size_t i = 1; i < kContour.size(); ++i) {
        if (kContour[i].hz >= x) {
            const ContourPoint& lo = kContour[i - 1];
            const ContourPoint& hi = kContour[i];
            // Linear in dB over the logarithm of frequency: 180 Hz lies 0.528 of the way from 160
            // to 200, giving about 71.1.
            return lo.db + (hi.db - lo.db) * (std::log2(x) - std::log2(lo.hz)) / (std::log2(hi.hz) - std::log2(lo.hz));
        }
    }
    // Reached only when hz is not a number, since the clamped range otherwise ends on a row.
    return 63.2;
}

double EqualLoudness::refSPL() {
    static const double ref = spl(180);
    return ref;
}

double EqualLoudness::compensation(double hz) {
    // Low tones are raised and those near 1 kHz lowered: 100 Hz gets 0.7 * 7.6 = 5.3 dB, a factor
    // of 1.84, while 20 Hz would get 26.9 dB and is held at 12.
    const double d = std::clamp(0.7 * (spl(hz) - refSPL()), -12.0, 12.0);
    return std::pow(10.0, d / 20);
}

}  // namespace nb
