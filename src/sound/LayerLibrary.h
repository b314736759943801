#pragma once
// Meditative layers: instrument-like loops (gong, healing bells, singing bowl, tingsha, chimes, tanpura,
// bagpipes) baked once when the layer is built. The tanpura layer plays live from TanpuraGenerator instead.

#include "sound/AmbienceLibrary.h"

#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace nb {

struct Formant {
    double freq, q, gainDB;
};

struct LayerSpec {
    BakeFn bake;
    double hp;
    double lp;
    std::vector<Formant> formants;
    std::optional<CompSpec> comp;
    double outGain;
    std::optional<double> loopSec;  // absent: 12 s
};

struct LayerLibrary {
    static const std::map<std::string, LayerSpec>& specs();
    static const std::vector<std::string>& order();
    static const std::map<std::string, QString>& labels();
};

// The baked loop of a layer from a fresh seed, or nothing for a name without a recipe.
std::optional<std::vector<float>> makeLayerBuffer(const std::string& name, double sr);

struct StruckPartial {
    double freq, amp, decay, attack;
};
struct DroneComponent {
    double freq, amp;
};

void bakeStrike(std::vector<float>& buffer, double sr, std::size_t start, const std::vector<StruckPartial>& partials,
                double amp);
void bakeDrone(std::vector<float>& buffer, double sr, const std::vector<DroneComponent>& comps, double loopSec);
void bakeHealingBells(std::vector<float>& buffer, double sr, Rand& rng);
void bakeChimes(std::vector<float>& buffer, double sr, Rand& rng);
void bakeTanpura(std::vector<float>& buffer, double sr, double root);
void bakeBagpipes(std::vector<float>& buffer, double sr, Rand& rng);

const std::vector<StruckPartial>& gongPartials();
const std::vector<StruckPartial>& tingshaPartials();
const std::vector<DroneComponent>& bowlComponents();

}  // namespace nb
