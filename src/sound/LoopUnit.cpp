#include "sound/LoopUnit.h"

#include "sound/LayerLibrary.h"
#include "sound/SessionDSP.h"

#include <cmath>

namespace nb {
namespace {

constexpr double kTwoPi = 6.283185307179586;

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

}  // namespace

double fadeStepFor(double seconds, double sr) {
    if (!std::isfinite(seconds) || seconds <= 0 || !std::isfinite(sr) || sr <= 0) return 80;
    return 80 / (seconds * sr);
}

std::unique_ptr<LoopUnit> SessionDSP::buildUnit(const std::string& name, double sr, std::optional<double> fadeIn) {
    const auto& ambiences = AmbienceLibrary::specs();
    auto it = ambiences.find(name);
    if (it == ambiences.end()) return buildLayerUnit(name, sr, fadeIn);
    const AmbSpec& spec = it->second;
    auto unit = std::make_unique<LoopUnit>();
    unit->name = name;
    unit->sr = sr;
    unit->buffer = makeAmbBuffer(name, sr);
    if (unit->buffer.empty()) return nullptr;
    for (const FilterSpec& f : spec.filters) unit->filters.push_back(Biquad::design(f, sr));
    if (spec.comp) unit->comp = spec.comp->make(sr);
    unit->baseOut = spec.outGain;
    unit->lfos = spec.gainLFOs;
    if (spec.sweep && spec.sweep->index >= 0 && std::size_t(spec.sweep->index) < unit->filters.size()) {
        unit->sweep = spec.sweep;
    }
    startFade(*unit, fadeIn);
    return unit;
}

std::unique_ptr<LoopUnit> SessionDSP::buildLayerUnit(const std::string& name, double sr, std::optional<double> fadeIn) {
    const auto& layers = LayerLibrary::specs();
    auto it = layers.find(name);
    if (it == layers.end()) return nullptr;
    const LayerSpec& spec = it->second;
    auto unit = std::make_unique<LoopUnit>();
    unit->name = name;
    unit->sr = sr;
    unit->filters.push_back(Biquad::highpass(spec.hp, sr, 0.7071));
    unit->filters.push_back(Biquad::lowpass(spec.lp, sr, 0.7071));
    for (const Formant& f : spec.formants) unit->filters.push_back(Biquad::peaking(f.freq, sr, f.q, f.gainDB));
    if (spec.comp) unit->comp = spec.comp->make(sr);
    unit->baseOut = spec.outGain;
    if (name == "tanpura") {
        unit->generator = std::make_unique<TanpuraGenerator>(sr, 110);
        unit->buffer.assign(1, 0.0f);
    } else {
        auto baked = makeLayerBuffer(name, sr);
        if (!baked || baked->empty()) return nullptr;
        unit->buffer = std::move(*baked);
    }
    startFade(*unit, fadeIn);
    return unit;
}

void LoopUnit::fadeOut(double seconds) {
    fadeTargetDB = -80;
    fadeStepDB = fadeStepFor(seconds, sr);
}

void LoopUnit::controlStep(int frames) {
    t += frames / sr;
    double sum = 0;
    for (const GainLFO& lfo : lfos) sum += lfo.depth * std::sin(kTwoPi * lfo.rate * t);
    cachedLFOGain = sum;
    if (sweep) {
        const double f = std::clamp(sweep->center + sweep->depth * std::sin(kTwoPi * sweep->rate * t), 1.0, 0.49 * sr);
        filters[std::size_t(sweep->index)].setCoefficients(Biquad::bandpass(f, sr, sweep->q));
    }
}

}  // namespace nb
