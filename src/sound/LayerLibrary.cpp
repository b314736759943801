/*
 * Synthesises the sound layers as loop buffers by adding up decaying or steady sine waves.
 * makeLayerBuffer() looks up a layer's spec, allocates silence, seeds a random generator and runs
 * the spec's bake function on the buffer. Bake functions add to what is already there, so
 * partials, strikes and drones mix by simple summing and need a zeroed start. At the end of the
 * loop the methods differ: bell strikes wrap around to the beginning, other struck sounds are cut
 * off, and the bowl's drones are tuned to complete whole cycles.
 */
#include "sound/LayerLibrary.h"

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;

constexpr double kChimeNotes[] = {880.0, 987.8, 1108.7, 1318.5, 1479.9};
constexpr double kBellFundamentals[] = {174, 285, 396, 417, 432, 528, 639, 741, 852};

// One sine of a bell: ratio multiplies the struck frequency, while decay and attack are time
// constants in seconds. An attack of 0 means full level at once.
struct BellPartial {
    double ratio, amp, decay, attack;
};
constexpr BellPartial kBellPartials[] = {
    {0.5, 0.42, 9.0, 0.02}, {1.0, 0.65, 8.0, 0.01}, {1.19, 0.35, 5.5, 0.01}, {1.5, 0.2, 3.5, 0},
    {2.0, 0.28, 2.5, 0},    {2.51, 0.1, 1.2, 0},    {2.66, 0.06, 0.9, 0},
};

struct PipeDrone {
    double freq, amp;
    int harmonics;
};
// The last two drones are nominally 0.75 Hz apart, so they drift slowly in and out of step. All
// three complete whole cycles in 12 seconds: 1326, 2652 and 2661.
constexpr PipeDrone kPipeDrones[] = {{110.5, 0.5, 14}, {221.0, 0.3, 12}, {221.75, 0.3, 12}};

// Samples from `start` that a tail of `count` samples may write before the end of the buffer.
std::size_t spanFrom(const std::vector<float>& buffer, std::size_t start, long count) {
    // Both tests come before unsigned arithmetic: a start past the end would make the subtraction
    // wrap, and a negative count would become huge. With 100 samples, start 90 and count 50, the
    // result is 10.
    if (start >= buffer.size() || count <= 0) return 0;
    return std::min(buffer.size() - start, std::size_t(count));
}

// One strike of a healing bell at `pos` seconds, wrapping around the end of the loop.
void strikeBell(std::vector<float>& buffer, double sr, double pos, double freq, double velocity, double scale,
                double tremoloRate, Rand& rng) {
    const double phi = rng.unit() * 6.28;
    const std::size_t size = buffer.size();
    // The remainder brings a position that rounds up to the very end back to 0. It needs a buffer
    // that is not empty, which bakeHealingBells checks.
    const std::size_t s0 = std::size_t(long(pos * sr)) % size;
    const double wt = tremoloRate / sr;
    for (const BellPartial& p : kBellPartials) {
        // After 4.5 time constants a partial has faded to about 1% of its level. The longest, with
        // a decay of 9 seconds, runs for 40.5 seconds and so often crosses the loop's end.
        const long n = long(p.decay * 4.5 * sr);
        const double w = kTwoPi * p.ratio * freq / sr;
        // Sines by the two-term recurrence, exponentials by repeated multiplication.
        const double cw = 2 * std::cos(w), ct = 2 * std::cos(wt);
        // Each new value follows from the last two: sin((j+1)w) = 2 cos(w) sin(jw) - sin((j-1)w).
        // That is why the state is seeded with j = 0 and j = -1, and it avoids a sine call per
        // sample.
        double s1 = 0, s2 = -std::sin(w);              // sin(w j) for j = 0, then -1
        double t1 = std::sin(phi), t2 = std::sin(phi - wt);  // sin(phi + wt j)
        const double dStep = std::exp(-1 / (p.decay * sr));
        const double aStep = p.attack > 0 ? std::exp(-1 / (p.attack * sr)) : 0;
        double d = dStep, a = aStep;
        const double gain = scale * velocity * p.amp;
        std::size_t index = s0;
        for (long j = 0; j < n; ++j) {
            const double carrier = s1;
            const double tremolo = t1;
            // The tremolo moves the level between 0.82 and 1.18 of its gain, and (1 - a) rises
            // towards 1 as the attack term dies away.
            buffer[index] += float(gain * (1 + 0.18 * tremolo) * (1 - a) * d * carrier);
            const double sNext = cw * s1 - s2;
            s2 = s1;
            s1 = sNext;
            const double tNext = ct * t1 - t2;
            t2 = t1;
            t1 = tNext;
            d *= dStep;
            if (a != 0) {
                a *= aStep;
                // Ends the multiplication before the term sinks into slow denormal numbers.
                // Nothing audible changes, since 1 - a already rounds to exactly 1 at this size.
                if (a < 1e-20) a = 0;
            }
            if (++index == size) index = 0;
        }
    }
}

void bakeGong(std::vector<float>& buffer, double sr, Rand&) {
    bakeStrike(buffer, sr, std::size_t(sr * 0.3), gongPartials(), 0.5);
}

void bakeTingsha(std::vector<float>& buffer, double sr, Rand&) {
    bakeStrike(buffer, sr, std::size_t(1.0 * sr), tingshaPartials(), 0.16);
    bakeStrike(buffer, sr, std::size_t(6.8 * sr), tingshaPartials(), 0.16);
}

}  // namespace

// Higher partials come in later and fade sooner, so the sound opens up after the strike. The first
// two are 0.588 Hz apart and beat slowly against each other.
const std::vector<StruckPartial>& gongPartials() {
    static const std::vector<StruckPartial> partials = {
        {84.0, 0.55, 6.0, 0.005}, {84.588, 0.35, 5.2, 0.01}, {127.68, 0.6, 5.5, 0.05},
        {173.88, 0.55, 4.8, 0.3}, {216.72, 0.48, 4.0, 0.5},  {270.48, 0.4, 3.2, 0.7},
        {348.6, 0.32, 2.6, 0.9},  {453.6, 0.24, 2.0, 1.1},   {571.2, 0.16, 1.6, 1.3},
    };
    return partials;
}

const std::vector<StruckPartial>& tingshaPartials() {
    static const std::vector<StruckPartial> partials = {
        {2610, 0.9, 3.5, 0},     {2614, 0.7, 3.2, 0},      {3489.57, 0.55, 2.8, 0},
        {4463.1, 0.4, 2.2, 0},   {5846.4, 0.25, 1.7, 0},
    };
    return partials;
}

// Close pairs make the bowl throb: 222.0 and 222.5 Hz beat once every two seconds. bakeDrone
// adjusts frequencies to its loop, so 604.6 Hz becomes 7255 cycles in 12 seconds, about 604.58 Hz.
const std::vector<DroneComponent>& bowlComponents() {
    static const std::vector<DroneComponent> comps = {
        {222.0, 0.4}, {222.5, 0.4}, {604.0, 0.16}, {604.6, 0.16}, {1121.0, 0.06},
    };
    return comps;
}

void bakeStrike(std::vector<float>& buffer, double sr, std::size_t start, const std::vector<StruckPartial>& partials,
                double amp) {
    for (const StruckPartial& p : partials) {
        // Six time constants take a partial down to about 0.25% of its level; spanFrom shortens
        // the tail where the buffer ends first.
        const std::size_t n = spanFrom(buffer, start, long(p.decay * 6 * sr));
        for (std::size_t i = 0; i < n; ++i) {
            const double t = double(i) / sr;
            const double decay = std::exp(-t / p.decay);
            // An attack of 0 is handled apart, as it would divide by zero.
            const double attack = p.attack > 0 ? 1 - std::exp(-t / p.attack) : 1;
            buffer[start + i] += float(p.amp * std::sin(kTwoPi * p.freq * double(i) / sr) * amp * decay * attack);
        }
    }
}

void bakeDrone(std::vector<float>& buffer, double sr, const std::vector<DroneComponent>& comps, double loopSec) {
    for (const DroneComponent& c : comps) {
        // This works only if the buffer really spans loopSec seconds. The bowl passes 12, the same
        // length makeLayerBuffer uses for specs without their own.
        const double f = std::round(c.freq * loopSec) / loopSec;  // whole cycles per loop: seamless
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            buffer[i] += float(c.amp * std::sin(kTwoPi * f * double(i) / sr));
        }
    }
}

void bakeChimes(std::vector<float>& buffer, double sr, Rand& rng) {
    const long size = long(buffer.size());
    for (int note = 0; note < 11; ++note) {
        // The remainder keeps the index inside the five notes even if the random value were
        // exactly 1.
        const double f = kChimeNotes[int(rng.unit() * 5) % 5];
        // Starts stay at least 3 seconds clear of the end, so within the first 9 seconds of a
        // 12-second loop. In a buffer shorter than 3 seconds the range turns negative, and the
        // maximum moves the note to 0.
        const long start = std::max(0L, long(rng.unit() * double(size - long(sr * 3))));
        const double tau = rng.range(1.6, 2.4);
        const double v = rng.range(0.7, 1.0) * 0.14;
        const std::size_t n = spanFrom(buffer, std::size_t(start), long(tau * 6 * sr));
        for (std::size_t i = 0; i < n; ++i) {
            const double t = double(i) / sr;
            buffer[std::size_t(start) + i] += float(v * std::sin(kTwoPi * f * double(i) / sr) * std::exp(-t / tau));
        }
        // A quieter overtone at 2.76 times the note, with its own 0.9-second decay; 5.4 seconds is
        // six of those.
        const std::size_t m = spanFrom(buffer, std::size_t(start), long(sr * 5.4));
        for (std::size_t i = 0; i < m; ++i) {
            const double t = double(i) / sr;
            buffer[std::size_t(start) + i] +=
                float(v * 0.22 * std::sin(kTwoPi * 2.76 * f * double(i) / sr) * std::exp(-t / 0.9));
        }
    }
}

void bakeHealingBells(std::vector<float>& buffer, double sr, Rand& rng) {
    if (buffer.empty()) return;
    const double length = double(buffer.size()) / sr;
    // Rotates the whole strike pattern by a random amount, so the bells' first strikes do not
    // gather at the start of the loop.
    const double offset = length * rng.unit();
    const double quiet = 7 + 4 * rng.unit();
    for (double f : kBellFundamentals) {
        const double period = rng.range(18, 30);
        const double tremoloRate = rng.range(0.25, 0.65) * kTwoPi;
        double t = period * rng.unit();
        // Evens out the bells by pitch: 432 Hz has scale 1, 174 Hz about 1.58 and 852 Hz about
        // 0.71.
        const double scale = std::sqrt(432 / f);
        if (t < length) {
            int strikes = 0;
            while (t < length) {
                // Adding length keeps the value from going negative, since offset is at most one
                // loop. With a length of 60 and an offset of 20, t = 5 lands at 45 and t = 30 at
                // 10.
                const double pos = std::fmod(length + t - offset, length);
                // Strikes in the first 7 to 11 seconds are dropped, except that a bell's first
                // strike always sounds, so no bell is silent for the whole loop.
                if (pos >= quiet || strikes == 0) {
                    const double struck = f * (1 + 0.003 * (rng.unit() - 0.5));
                    const double velocity = rng.range(0.3, 0.5);
                    strikeBell(buffer, sr, pos, struck, velocity, scale, tremoloRate, rng);
                    ++strikes;
                }
                t += period * rng.range(0.92, 1.08);
            }
        } else {
            // Reached when the first strike would fall beyond a short loop; the bell then gets one
            // strike at a random place.
            strikeBell(buffer, sr, length * rng.unit(), f, 0.4, scale, tremoloRate, rng);
        }
    }
}

void bakeTanpura(std::vector<float>& buffer, double sr, double root) {
    const double strings[4] = {1.5 * root, 2 * root, 2 * root, root};
    // Eight plucks, 1.5 seconds apart from 0.15 to 10.65 seconds, go through the four strings
    // twice. Each lasts up to 3.5 seconds, so neighbours overlap.
    for (int k = 0; k < 8; ++k) {
        const std::size_t start = std::size_t((1.5 * k + 0.15) * sr);
        const double string = strings[k % 4];
        const std::size_t n = spanFrom(buffer, start, long(sr * 3.5));
        for (int h = 1; h <= 9; ++h) {
            const double level = 0.5 / std::pow(double(h), 0.9);
            for (std::size_t i = 0; i < n; ++i) {
                const double t = double(i) / sr;
                // Each harmonic swells at its own rate, from 0.61 Hz for the first to 1.49 Hz for
                // the ninth, so the tone colour keeps shifting while the string rings.
                buffer[start + i] += float(std::exp(-t / 2.2) * (1 - std::exp(-t / 0.012)) * level *
                                           std::sin(kTwoPi * string * h * double(i) / sr) *
                                           (1 + 0.55 * std::sin((0.11 * h + 0.5) * kTwoPi * t + h)) * 0.28);
            }
        }
    }
}

void bakeBagpipes(std::vector<float>& buffer, double sr, Rand& rng) {
    for (const PipeDrone& drone : kPipeDrones) {
        const double phiA = rng.unit() * 6.28;
        const double phiB = rng.unit() * 6.28;
        std::vector<double> amp(std::size_t(drone.harmonics)), sinPhi(amp.size()), cosPhi(amp.size());
        for (int k = 1; k <= drone.harmonics; ++k) {
            amp[std::size_t(k - 1)] = drone.amp * rng.range(0.85, 1.15) / std::pow(double(k), 0.85);
            const double phi = rng.unit() * 6.28;
            sinPhi[std::size_t(k - 1)] = std::sin(phi);
            cosPhi[std::size_t(k - 1)] = std::cos(phi);
        }
        double phase = 0;
        const double step = kTwoPi * drone.freq / sr;
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            const double t = double(i) / sr;
            // The phase is accumulated so that the pitch can waver without jumps. The two wobbles
            // have periods of 6 and 2.4 seconds, which fit 2 and 5 times into 12 seconds, so they
            // return to their starting point with the loop.
            phase += step * (1 + 0.0035 * std::sin(phiA + t * kPi / 3) + 0.0012 * std::sin(phiB + t * 5 * kPi / 6));
            // sin(phi_k + k phase) by angle addition over the harmonics.
            const double s1 = std::sin(phase), c1 = std::cos(phase);
            double sk = s1, ck = c1, sum = 0;
            for (std::size_t k = 0; k < amp.size(); ++k) {
                sum += amp[k] * (sinPhi[k] * ck + cosPhi[k] * sk);
                // The new sine is held back because the cosine on the next line still needs the
                // old one.
                const double sNext = sk * c1 + ck * s1;
                ck = ck * c1 - sk * s1;
                sk = sNext;
            }
            buffer[i] += float(sum);
        }
    }
    // Runs after the drone loop, so the breath of noise is added once and not once per drone.
    for (float& sample : buffer) sample += float(rng.bipolar() * 0.012);
}

// The seven keys here must match those in order() and labels(). Lambdas adapt the bake functions
// that take extra arguments instead of the random generator.
const std::map<std::string, LayerSpec>& LayerLibrary::specs() {
    static const std::map<std::string, LayerSpec> table = [] {
        std::map<std::string, LayerSpec> t;
        t["gong"] = {bakeGong, 95, 5500, {{1100, 0.9, 3}}, std::nullopt, 0.5, std::nullopt};
        t["bells"] = {bakeHealingBells, 110, 2400, {{320, 0.8, 3.5}}, std::nullopt, 0.26, 60.0};
        t["bowl"] = {[](auto& b, double sr, Rand&) { bakeDrone(b, sr, bowlComponents(), 12); },
                     120,
                     3500,
                     {},
                     std::nullopt,
                     0.32,
                     std::nullopt};
        t["tingsha"] = {bakeTingsha, 1200, 9500, {}, CompSpec{-40, 12, 12, 0.001, 0.35}, 0.3, std::nullopt};
        t["chimes"] = {bakeChimes, 600, 8000, {}, std::nullopt, 0.5, std::nullopt};
        t["tanpura"] = {[](auto& b, double sr, Rand&) { bakeTanpura(b, sr, 110); },
                        60,
                        3500,
                        {},
                        std::nullopt,
                        0.5,
                        std::nullopt};
        t["bagpipes"] = {bakeBagpipes, 60, 3200, {{730, 1.2, 6}, {1450, 2.0, 3.5}}, std::nullopt, 0.22, std::nullopt};
        return t;
    }();
    return table;
}

// A separate list is needed for this sequence because a std::map iterates its keys alphabetically.
const std::vector<std::string>& LayerLibrary::order() {
    static const std::vector<std::string> names = {"gong", "bells", "bowl", "tingsha", "chimes", "tanpura", "bagpipes"};
    return names;
}

const std::map<std::string, QString>& LayerLibrary::labels() {
    static const std::map<std::string, QString> table = {
        {"gong", QStringLiteral("Gong")},       {"bells", QStringLiteral("Healing Bells")},
        {"bowl", QStringLiteral("Singing Bowl")}, {"tingsha", QStringLiteral("Tingsha")},
        {"chimes", QStringLiteral("Chimes")},   {"tanpura", QStringLiteral("Tanpura")},
        {"bagpipes", QStringLiteral("Bagpipes")},
    };
    return table;
}

std::optional<std::vector<float>> makeLayerBuffer(const std::string& name, double sr) {
    const auto& specs = LayerLibrary::specs();
    auto it = specs.find(name);
    // A name without a spec gives no buffer, which callers can tell apart from a silent one.
    if (it == specs.end()) return std::nullopt;
    std::vector<float> buffer(loopLength(it->second.loopSec.value_or(12), sr), 0.0f);
    // All random draws of a bake come from this one generator in sequence, so adding or moving a
    // draw changes every later one for the same seed.
    Rand rng(SoundSeeds::bakeSeed());
    it->second.bake(buffer, sr, rng);
    return buffer;
}

}  // namespace nb
