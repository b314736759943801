/*
 * Turns a recipe and a baked loop, or the live drone, into a LoopUnit ready to play, and moves its
 * slow parameters on. A name is looked up among the ambiences first and then among the layers, and
 * what cannot be built comes back as a null pointer. The work per frame is left to the unit's
 * sample(), which reads what is prepared here: the filters in their order, the fade's target and
 * step, and the oscillator sum of the last controlStep().
 */
#include "sound/LoopUnit.h"

#include "sound/SessionDSP.h"

#include <cmath>

namespace nb {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Without a fade-in the unit starts at 0 dB; with one it starts at -80 dB and sample() climbs one
// step per frame.
void startFade(LoopUnit& unit, std::optional<double> fadeIn) {
    unit.fadeTargetDB = 0;
    if (fadeIn) {
        unit.fadeDB = -80;
        unit.fadeStepDB = fadeStepFor(*fadeIn, unit.sr);
    } else {
        unit.fadeDB = 0;
        unit.fadeStepDB = 0;
    }
}

bool usableRate(double sr) { return std::isfinite(sr) && sr > 0; }

}  // namespace

// At 44100 Hz a fade of 0.7 s gives 80 / 30870, about 0.0026 dB per frame. The fallback of 80
// spans the whole range in one step.
double fadeStepFor(double seconds, double sr) {
    if (!std::isfinite(seconds) || seconds <= 0 || !std::isfinite(sr) || sr <= 0) return 80;
    return 80 / (seconds * sr);
}

std::unique_ptr<LoopUnit> makeAmbienceUnit(const std::string& name, const AmbSpec& recipe, std::vector<float> buffer,
                                           double sr, std::optional<double> fadeIn) {
    if (buffer.empty() || !usableRate(sr)) return nullptr;
    auto unit = std::make_unique<LoopUnit>();
    unit->name = name;
    unit->sr = sr;
    unit->buffer = std::move(buffer);
    for (const FilterSpec& f : recipe.filters) unit->filters.push_back(Biquad::design(f, sr));
    if (recipe.comp) unit->comp = recipe.comp->make(sr);
    unit->baseOut = recipe.outGain;
    unit->lfos = recipe.gainLFOs;
    // controlStep() indexes the filters with no check of its own, so only an index inside the list
    // is kept.
    if (recipe.sweep && recipe.sweep->index >= 0 && std::size_t(recipe.sweep->index) < unit->filters.size()) {
        unit->sweep = recipe.sweep;
    }
    startFade(*unit, fadeIn);
    return unit;
}

std::unique_ptr<LoopUnit> makeLayerUnit(const std::string& name, const LayerSpec& recipe, std::vector<float> buffer,
                                        std::unique_ptr<TanpuraGenerator> generator, double sr,
                                        std::optional<double> fadeIn) {
    if (!usableRate(sr)) return nullptr;
    if (generator) buffer.assign(1, 0.0f);  // never read: the drone is the source
    // The single zero assigned above carries a live drone past this test.
    if (buffer.empty()) return nullptr;
    auto unit = std::make_unique<LoopUnit>();
    unit->name = name;
    unit->sr = sr;
    unit->buffer = std::move(buffer);
    unit->generator = std::move(generator);
    unit->filters.push_back(Biquad::highpass(recipe.hp, sr, 0.7071));
    unit->filters.push_back(Biquad::lowpass(recipe.lp, sr, 0.7071));
    for (const Formant& f : recipe.formants) unit->filters.push_back(Biquad::peaking(f.freq, sr, f.q, f.gainDB));
    if (recipe.comp) unit->comp = recipe.comp->make(sr);
    unit->baseOut = recipe.outGain;
    startFade(*unit, fadeIn);
    return unit;
}

std::unique_ptr<LoopUnit> SessionDSP::buildUnit(const std::string& name, double sr, std::optional<double> fadeIn) {
    const auto& ambiences = AmbienceLibrary::specs();
    auto it = ambiences.find(name);
    if (it == ambiences.end()) return buildLayerUnit(name, sr, fadeIn);
    if (!usableRate(sr)) return nullptr;
    return makeAmbienceUnit(name, it->second, makeAmbBuffer(name, sr), sr, fadeIn);
}

std::unique_ptr<LoopUnit> SessionDSP::buildLayerUnit(const std::string& name, double sr, std::optional<double> fadeIn) {
    const auto& layers = LayerLibrary::specs();
    auto it = layers.find(name);
    if (it == layers.end() || !usableRate(sr)) return nullptr;
    if (name == "tanpura") {
        return makeLayerUnit(name, it->second, {}, std::make_unique<TanpuraGenerator>(sr, 110), sr, fadeIn);
    }
    auto baked = makeLayerBuffer(name, sr);
    if (!baked) return nullptr;
    return makeLayerUnit(name, it->second, std::move(*baked), nullptr, sr, fadeIn);
}

// Starts from the present level, so a unit already at -40 dB reaches -80 in half of `seconds`.
void LoopUnit::fadeOut(double seconds) {
    fadeTargetDB = -80;
    fadeStepDB = fadeStepFor(seconds, sr);
}

void LoopUnit::fadeBackIn(double seconds, double gain) {
    fadeTargetDB = 0;
    fadeStepDB = fadeStepFor(seconds, sr);
    userGain = gain;
}

void LoopUnit::controlStep(int frames) {
    t += frames / sr;
    double sum = 0;
    for (const GainLFO& lfo : lfos) sum += lfo.depth * std::sin(kTwoPi * lfo.rate * t);
    cachedLFOGain = sum;
    if (sweep) {
        // Held below half the sample rate, where the band-pass design breaks down; at 44100 Hz the
        // ceiling is 21609 Hz.
        const double f = std::clamp(sweep->center + sweep->depth * std::sin(kTwoPi * sweep->rate * t), 1.0, 0.49 * sr);
        filters[std::size_t(sweep->index)].setCoefficients(Biquad::bandpass(f, sr, sweep->q));
    }
}

}  // namespace nb
