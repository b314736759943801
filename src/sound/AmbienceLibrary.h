#pragma once
// Ambience beds: continuous backgrounds (rain, ocean, fire, crickets, coloured noise). Each recipe bakes a
// 12-second loop once, when its sound is built, and says how the mixer filters, compresses and modulates it.

#include "sound/SynthPrimitives.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nb {

using BakeFn = std::function<void(std::vector<float>& buffer, double sr, Rand& rng)>;

struct FilterSweep {
    int index;  // position in the recipe's filters
    double rate;
    double depth;
    double center;
    double q;
};

struct AmbSpec {
    BakeFn bake;
    std::vector<FilterSpec> filters;
    std::optional<CompSpec> comp;
    double outGain;
    std::vector<GainLFO> gainLFOs;
    std::optional<FilterSweep> sweep;
};

struct AmbienceLibrary {
    static const std::map<std::string, AmbSpec>& specs();
    // Display order; "none" stands for no ambience and has no recipe.
    static const std::vector<std::string>& order();
};

// 12 s of the named bed from a fresh seed; a name without a recipe gives pink noise.
std::vector<float> makeAmbBuffer(const std::string& name, double sr);

void fillRainBed(std::vector<float>& buffer, double sr, Rand& rng);
void bakeFire(std::vector<float>& buffer, double sr, Rand& rng);
void bakeCrickets(std::vector<float>& buffer, double sr, Rand& rng);

// Adds one decaying noise burst at a random place (rain drops, fire crackles).
void addNoiseBurst(std::vector<float>& buffer, double sr, Rand& rng, double minLen, double maxLen, double minAmp,
                   double maxAmp);

// Sample count of a loop of `seconds` at `sr`, truncated; 0 for rates that are not positive and finite.
std::size_t loopLength(double seconds, double sr);

}  // namespace nb
