/*
 * Synthesises the ambience loops from noise and short sine chirps, and holds the table that pairs
 * a sound's name with its synthesis function and its filter, compressor and gain settings.
 * makeAmbBuffer() sizes a zeroed 12-second buffer, seeds one generator and hands both to the named
 * recipe, which works in place. The steps of a bake share that generator, so for a given seed an
 * added or reordered draw changes what follows it. Burst counts and the crickets' end time are
 * fixed for 12 seconds and do not follow the buffer's length.
 */
#include "sound/AmbienceLibrary.h"

#include <cmath>

namespace nb {
namespace {

constexpr double kPi = 3.141592653589793;

struct Cricket {
    double freq, period;
    int chirps;
    double amp;
};

constexpr Cricket kCrickets[] = {
    {4300, 0.82, 3, 1.0},
    {4650, 1.07, 3, 0.5},
    {3950, 0.66, 2, 0.3},
};

CompSpec comp(double threshold, double knee, double ratio, double attack, double release) {
    return {threshold, knee, ratio, attack, release};
}

}  // namespace

std::size_t loopLength(double seconds, double sr) {
    // Checked before the cast, since converting a NaN or out-of-range double to an integer is
    // undefined. 12 s at 44,100 Hz gives 529,200; a product of 1e10 or more gives 0.
    if (!std::isfinite(sr) || sr <= 0 || !std::isfinite(seconds) || seconds <= 0) return 0;
    const double n = seconds * sr;
    return n >= 1e10 ? 0 : std::size_t(n);
}

void addNoiseBurst(std::vector<float>& buffer, double sr, Rand& rng, double minLen, double maxLen, double minAmp,
                   double maxAmp) {
    const std::size_t size = buffer.size();
    const std::size_t start = std::size_t(rng.unit() * double(size));
    const long len = long(rng.range(minLen, maxLen) * sr);
    const double amp = rng.range(minAmp, maxAmp);
    // The decay constant is 0.3 of the length, so a burst has faded to about exp(-3.3), or 4 %,
    // when it stops. One that reaches the buffer's end is cut there, not wrapped to the start. A
    // length of 0 skips the loop and its division.
    for (long i = 0; i < len && start + std::size_t(i) < size; ++i) {
        buffer[start + std::size_t(i)] += float(std::exp(-double(i) / (double(len) * 0.3)) * amp * rng.bipolar());
    }
}

void fillRainBed(std::vector<float>& buffer, double sr, Rand& rng) {
    fillPink(buffer, rng);
    // Scaled before the drops are added, so only the pink bed is halved.
    for (float& sample : buffer) sample *= 0.5f;
    // 14,400 over 12 seconds is 1,200 short drops a second; the next line adds 90 longer ones a
    // second.
    for (int i = 0; i < 14400; ++i) addNoiseBurst(buffer, sr, rng, 0.003, 0.009, 0.1, 0.3);
    for (int i = 0; i < 1080; ++i) addNoiseBurst(buffer, sr, rng, 0.012, 0.030, 0.15, 0.35);
}

void bakeFire(std::vector<float>& buffer, double sr, Rand& rng) {
    fillBrown(buffer, 1.6, rng);
    // About 55 small crackles a second, then 3 longer, louder pops a second, over a 12-second
    // loop.
    for (int i = 0; i < 660; ++i) addNoiseBurst(buffer, sr, rng, 0.001, 0.006, 0.25, 0.65);
    for (int i = 0; i < 36; ++i) addNoiseBurst(buffer, sr, rng, 0.010, 0.022, 0.6, 0.95);
    for (float& sample : buffer) sample += float(rng.bipolar() * 0.02);
}

void bakeCrickets(std::vector<float>& buffer, double sr, Rand& rng) {
    const std::size_t size = buffer.size();
    // 28 ms, or 1,234 samples at 44,100 Hz. Chirps start 60 ms apart, which leaves 32 ms of
    // silence between them.
    const int n = int(sr * 0.028);
    for (const Cricket& cricket : kCrickets) {
        // Drawn once per voice, so it keeps one pitch, within 2 % of its nominal one, through the
        // whole loop.
        const double d = 0.98 + 0.04 * rng.unit();
        double t = cricket.period * rng.unit();
        // The latest group starts just before 11.75 s; its third chirp starts 0.12 s later and
        // lasts 0.028 s, so it ends by 11.9 s and is not cut at the loop point.
        while (t < 11.75) {
            for (int k = 0; k < cricket.chirps; ++k) {
                const std::size_t start = std::size_t((t + k * 0.06) * sr);
                for (int i = 0; i < n && start + std::size_t(i) < size; ++i) {
                    // The half-sine envelope starts at zero and returns almost to it, which keeps
                    // the chirp's edges from clicking.
                    buffer[start + std::size_t(i)] += float(std::sin(kPi * i / n) * cricket.amp * 0.16 *
                                                            std::sin(2 * kPi * cricket.freq * d * i / sr));
                }
            }
            t += cricket.period * rng.range(0.95, 1.05);
        }
    }
}

const std::map<std::string, AmbSpec>& AmbienceLibrary::specs() {
    static const std::map<std::string, AmbSpec> table = [] {
        using F = FilterSpec;
        std::map<std::string, AmbSpec> t;
        t["pink"] = {[](auto& b, double, Rand& r) { fillPink(b, r); },
                     {F::lowpass(9000)},
                     comp(-42, 12, 14, 0.004, 0.22),
                     0.6,
                     {},
                     std::nullopt};
        t["rain"] = {fillRainBed,
                     {F::highpass(90), F::lowpass(1500), F::lowpass(2600)},
                     comp(-34, 12, 8, 0.005, 0.25),
                     0.85,
                     {{0.037, 0.12}, {0.089, 0.06}},
                     std::nullopt};
        t["ocean"] = {[](auto& b, double, Rand& r) { fillBrown(b, 3.2, r); },
                      {F::lowpass(520)},
                      std::nullopt,
                      0.55,
                      {{0.09, 0.4}},
                      std::nullopt};
        // The sweep's index 0 is the band-pass filter, whose centre of 500 and Q of 0.7 it
        // repeats; change them together.
        t["wind"] = {[](auto& b, double, Rand& r) { fillBrown(b, 2.8, r); },
                     {F::bandpass(500, 0.7)},
                     std::nullopt,
                     0.7,
                     {{0.07, 0.3}},
                     FilterSweep{0, 0.05, 320, 500, 0.7}};
        // Fields are positional: bake, filters, compressor, output gain, gain LFOs, sweep.
        t["fire"] = {bakeFire,
                     {F::lowpass(6500)},
                     comp(-34, 12, 8, 0.005, 0.25),
                     0.75,
                     {{0.23, 0.06}, {0.61, 0.035}},
                     std::nullopt};
        t["white"] = {[](auto& b, double, Rand& r) { fillWhite(b, 0.5, r); },
                      {F::lowpass(10000)},
                      comp(-38, 12, 10, 0.005, 0.25),
                      0.32,
                      {},
                      std::nullopt};
        t["brown"] = {[](auto& b, double, Rand& r) { fillBrown(b, 3.5, r); },
                      {F::highpass(28)},
                      comp(-40, 12, 12, 0.005, 0.28),
                      0.7,
                      {},
                      std::nullopt};
        t["crickets"] = {bakeCrickets, {F::highpass(1500), F::lowpass(9500)}, std::nullopt, 0.5, {}, std::nullopt};
        t["waterfall"] = {[](auto& b, double, Rand& r) { fillWhite(b, 0.5, r); },
                          {F::highpass(140), F::lowpass(3200)},
                          comp(-38, 12, 11, 0.005, 0.25),
                          0.46,
                          {},
                          std::nullopt};
        return t;
    }();
    return table;
}

const std::vector<std::string>& AmbienceLibrary::order() {
    // Kept apart from specs() because a map iterates alphabetically. A new recipe needs an entry
    // in both.
    static const std::vector<std::string> names = {"none",  "pink",  "rain",     "ocean",    "wind",
                                                   "fire",  "white", "brown",    "crickets", "waterfall"};
    return names;
}

std::vector<float> makeAmbBuffer(const std::string& name, double sr) {
    std::vector<float> buffer(loopLength(12, sr), 0.0f);
    Rand rng(SoundSeeds::bakeSeed());
    const auto& specs = AmbienceLibrary::specs();
    // "none" has no recipe either, so it would give pink noise here; callers must leave it out
    // themselves.
    if (auto it = specs.find(name); it != specs.end()) it->second.bake(buffer, sr, rng);
    else fillPink(buffer, rng);
    return buffer;
}

}  // namespace nb
