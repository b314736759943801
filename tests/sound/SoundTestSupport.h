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

}  // namespace soundtest
