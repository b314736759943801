#pragma once
// Measurements on rendered audio, shared by the sound tests.

#include "sound/SessionDSP.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundtest {

struct Stereo {
    std::vector<float> left, right;
};

// Renders `frames` frames in calls of at most `chunk` frames.
inline Stereo render(nb::SessionDSP& dsp, std::int64_t frames, std::int64_t chunk = 4096) {
    Stereo out{std::vector<float>(std::size_t(frames)), std::vector<float>(std::size_t(frames))};
    for (std::int64_t at = 0; at < frames; at += chunk) {
        const std::int64_t n = std::min(chunk, frames - at);
        dsp.render(n, out.left.data() + at, out.right.data() + at);
    }
    return out;
}

inline double rms(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    if (to <= from) return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(x[i]) * x[i];
    return std::sqrt(sum / double(to - from));
}

inline double peak(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    double p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, double(std::fabs(x[i])));
    return p;
}

// Frequency from upward zero crossings, with the crossing points interpolated.
inline double zeroCrossingHz(const std::vector<float>& x, std::size_t from, std::size_t to, double sr) {
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = from + 1; i < std::min(to, x.size()); ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            const double at = double(i - 1) + double(-x[i - 1]) / double(x[i] - x[i - 1]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * sr / (last - first) : 0;
}

// Largest step between neighbouring samples.
inline double maxJump(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    double jump = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i) {
        jump = std::max(jump, std::fabs(double(x[i]) - double(x[i - 1])));
    }
    return jump;
}

// Largest change of the step between neighbouring samples (second difference). Tones below a few kHz
// change their slope only a little from sample to sample; a gain that jumps (a click) shows as a step
// that the signal's own slope does not explain, far above that.
inline double maxKink(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, x.size());
    double kink = 0;
    for (std::size_t i = std::max<std::size_t>(from, 2); i < to; ++i) {
        kink = std::max(kink, std::fabs(double(x[i]) - 2 * double(x[i - 1]) + double(x[i - 2])));
    }
    return kink;
}

// x[from, to) under a Hann window, for the spectral measurements below.
inline std::vector<double> hannWindowed(const std::vector<float>& x, std::size_t from, std::size_t to) {
    std::vector<double> out(to - from);
    const double n = double(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / (n - 1))) * x[from + i];
    }
    return out;
}

// Power of a windowed stretch at `hz` (Goertzel).
inline double goertzel(const std::vector<double>& windowed, double hz, double sr) {
    const double coef = 2 * std::cos(2 * M_PI * hz / sr);
    double s1 = 0, s2 = 0;
    for (double v : windowed) {
        const double s = v + coef * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - coef * s1 * s2;
}

// The frequency of the strongest component of x[from, to) between lo and hi Hz, to 0.005 Hz.
inline double peakHz(const std::vector<float>& x, std::size_t from, std::size_t to, double lo, double hi, double sr) {
    const auto windowed = hannWindowed(x, from, to);
    auto strongest = [&](double a, double b, double step) {
        double best = a, bestPower = -1;
        for (double hz = a; hz <= b + step / 2; hz += step) {
            const double power = goertzel(windowed, hz, sr);
            if (power > bestPower) bestPower = power, best = hz;
        }
        return best;
    };
    const double coarse = strongest(lo, hi, 0.1);
    return strongest(coarse - 0.1, coarse + 0.1, 0.005);
}

}  // namespace soundtest
