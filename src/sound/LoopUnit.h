#pragma once
// One ambience bed or meditative layer inside a session mixer: a looped baked buffer (or the live
// tanpura), its filters and compressor, a fade kept in dB, slow gain oscillators, an optional swept
// band-pass, the recipe's output gain and the user's gain. Built on the caller's thread; afterwards only
// the rendering thread touches it.

#include "sound/AmbienceLibrary.h"
#include "sound/LayerLibrary.h"
#include "sound/SynthPrimitives.h"
#include "sound/TanpuraGenerator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nb {

// Gain of a level in dB: exactly 0 at or below -79.5 dB.
inline double fadeGain(double db) {
    if (db == 0) return 1.0;
    return db > -79.5 ? std::pow(10.0, db / 20) : 0.0;
}

struct LoopUnit {
    std::string name;  // the sound's name as asked for
    std::vector<float> buffer;
    std::size_t idx = 0;
    std::unique_ptr<TanpuraGenerator> generator;
    std::vector<Biquad> filters;
    std::optional<Compressor> comp;
    double baseOut = 0;
    std::vector<GainLFO> lfos;
    std::optional<FilterSweep> sweep;
    double fadeDB = 0;
    double fadeTargetDB = 0;
    double fadeStepDB = 0;
    double userGain = 1.0;
    double t = 0;
    double cachedLFOGain = 0;
    double sr = 44100;

    // Units are built by SessionDSP::buildUnit.
    bool isFadingOut() const { return fadeTargetDB <= -80; }
    bool isSilentForGood() const { return fadeTargetDB <= -80 && fadeDB <= -79.5; }
    void fadeOut(double seconds);
    // Turns a fade-out around: the unit rises from wherever its fade has got to, towards full level, at
    // the speed of a fade of `seconds` from silence, and sounds at `gain` from now on.
    void fadeBackIn(double seconds, double gain);

    // One output sample (once per frame).
    double sample() {
        double s;
        if (generator) {
            s = generator->nextSample();
        } else {
            s = buffer[idx];
            if (++idx == buffer.size()) idx = 0;
        }
        for (Biquad& f : filters) s = f.process(s);
        if (comp) s = comp->process(s);
        if (fadeDB != fadeTargetDB) fadeDB = stepToward(fadeDB, fadeTargetDB, fadeStepDB);
        const double lfoGain = std::max(0.0, baseOut + cachedLFOGain);
        return userGain * fadeGain(fadeDB) * s * lfoGain;
    }

    // The slow parameters, once per control tick of `frames` frames.
    void controlStep(int frames);

    static double stepToward(double value, double target, double step) {
        return value < target ? std::min(value + step, target) : std::max(value - step, target);
    }
};

// dB per frame for a fade of 80 dB over `seconds`; a time that is not positive and finite jumps at once.
double fadeStepFor(double seconds, double sr);

// A unit around an ambience recipe and its baked loop. Nothing when the bake is empty or the rate is not
// positive and finite; a sweep that names no filter of the recipe is dropped (the bed plays unswept).
std::unique_ptr<LoopUnit> makeAmbienceUnit(const std::string& name, const AmbSpec& recipe, std::vector<float> buffer,
                                           double sr, std::optional<double> fadeIn);
// A unit around a layer recipe: the live drone when `generator` is given, otherwise the baked loop.
// Nothing when the loop is empty or the rate is not positive and finite.
std::unique_ptr<LoopUnit> makeLayerUnit(const std::string& name, const LayerSpec& recipe, std::vector<float> buffer,
                                        std::unique_ptr<TanpuraGenerator> generator, double sr,
                                        std::optional<double> fadeIn);

}  // namespace nb
