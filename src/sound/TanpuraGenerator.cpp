/*
 * Produces a plucked string drone one sample at a time. The caller only pulls nextSample, which
 * counts down to the next pluck; at zero, trigger sets up one voice and chooses the wait until the
 * pluck after it. The active voices are then summed, each a bank of sine recursions shaped by an
 * attack ramp, an exponential decay and a slow wobble. Random choices go through draw in a fixed
 * order, so adding or moving a draw changes what a given state plays.
 */
#include "sound/TanpuraGenerator.h"

#include "sound/SynthPrimitives.h"

#include <algorithm>
#include <cmath>

namespace nb {
namespace {
constexpr double kTwoPi = 6.283185307179586;
}

TanpuraGenerator::TanpuraGenerator(double sr, double root) : TanpuraGenerator(sr, root, SoundSeeds::droneSeed()) {}

// The first pluck comes after 0.2 s of silence: at 44100 Hz, 8820 samples return 0.
TanpuraGenerator::TanpuraGenerator(double sr, double root, std::uint64_t rngState)
    : sr_(sr),
      strings_{1.5 * root, 2 * root, 2 * root, root},
      countdown_(long(sr * 0.2)),
      rng_(rngState | 1ull) {}

double TanpuraGenerator::draw() {
    Rand step(rng_);
    const std::uint64_t raw = step.next();
    // Storing the advanced state back makes the next draw differ; the generator object itself
    // lives for one call.
    rng_ = step.s;
    return double(raw >> 11) / 9007199254740992.0;  // [0, 1), 53 bits
}

void TanpuraGenerator::trigger() {
    double f = strings_[std::size_t(cycleStep_ % 4)];
    ++cycleStep_;
    if (cycleStep_ >= 4000000) cycleStep_ %= 4;  // keeps the cycle, never overflows
    const double u1 = draw();
    if (u1 < 0.12) f *= 2;
    else if (u1 < 0.17) f *= 3;
    const double velocity = 0.78 + 0.3 * draw();
    const double tau = 2.0 + 0.7 * draw();
    const double brightness = 0.85 + 0.33 * draw();

    Voice* voice = nullptr;
    for (Voice& v : voices_) {
        if (!v.active) {
            voice = &v;
            break;
        }
    }
    // With no voice free, the one whose decay envelope is lowest is cut off and reused.
    if (!voice) {
        voice = &voices_[0];
        for (Voice& v : voices_) {
            if (v.env < voice->env) voice = &v;
        }
    }
    voice->active = true;
    voice->env = 1;
    // The envelope falls to 1/e in tau seconds, so it reaches nextSample's 0.0001 cutoff after
    // about 9.2 tau, roughly 18 to 25 s.
    voice->envDecay = std::exp(-1 / (tau * sr_));
    voice->attackEnv = 0;
    voice->attackInc = 1 / (sr_ * 0.012);
    voice->vel = velocity;

    voice->jvariDepth = 0.4 + 0.2 * draw();
    const double buzzRate = 0.4 + draw();
    const double wj = kTwoPi * buzzRate / sr_;
    const double phase = kTwoPi * draw();
    voice->jc = 2 * std::cos(wj);
    // The recursion y = 2cos(w)·y1 - y2 continues a sine from its two previous values, so these
    // seeds make the first output sin(phase). The partials below use phase 0 and start at zero.
    voice->jy1 = std::sin(phase - wj);
    voice->jy2 = std::sin(phase - 2 * wj);

    for (int k = 1; k <= partialCount; ++k) {
        const std::size_t i = std::size_t(k - 1);
        const double wk = kTwoPi * f * k / sr_;
        voice->c[i] = 2 * std::cos(wk);
        voice->y1[i] = -std::sin(wk);
        voice->y2[i] = std::sin(-2 * wk);
        voice->g[i] = 0.5 * std::pow(double(k), -0.9) * (k >= 4 ? brightness : 1.0);
    }

    // Usually 1.2 to 1.875 s; 12% of plucks wait 0.8 to 2.2 s longer and 10% follow after only
    // 0.29 to 0.41 s.
    double gap = (0.8 + 0.45 * draw()) * 1.5;
    const double u9 = draw();
    if (u9 < 0.12) gap += 0.8 + 1.4 * draw();
    else if (u9 < 0.22) gap = (0.85 + 0.35 * draw()) * 0.34;
    countdown_ = std::max(long(sr_ * gap), 1L);
}

double TanpuraGenerator::nextSample() {
    if (countdown_ < 1) trigger();
    countdown_ -= 1;
    double sum = 0;
    for (Voice& v : voices_) {
        if (!v.active) continue;
        // Three running sums over the partials (k, k + 3, k + 6) instead of one: a shorter chain of
        // additions that wait for each other (the voices are the drone's whole cost).
        static_assert(partialCount % 3 == 0);
        auto resonate = [&v](std::size_t k) {
            const double y = v.c[k] * v.y1[k] - v.y2[k];
            v.y2[k] = v.y1[k];
            v.y1[k] = y;
            return y * v.g[k];
        };
        double a = 0, b = 0, c = 0;
        for (std::size_t k = 0; k < std::size_t(partialCount); k += 3) {
            a += resonate(k);
            b += resonate(k + 1);
            c += resonate(k + 2);
        }
        const double partials = a + b + c;
        if (v.attackEnv < 1) v.attackEnv = std::min(v.attackEnv + v.attackInc, 1.0);
        const double j = v.jc * v.jy1 - v.jy2;
        v.jy2 = v.jy1;
        v.jy1 = j;
        sum += v.vel * (1 + v.jvariDepth * j) * v.attackEnv * partials * v.env;
        v.env *= v.envDecay;
        if (v.env < 0.0001) v.active = false;
    }
    return sum * 0.28;
}

}  // namespace nb
