// sound-bench: what the session mixer costs on this machine, as a real-time factor.
//   sound-bench [Google Benchmark options, e.g. --benchmark_filter=Rich]
// Each case builds its mixer once (bakes are not timed), then renders blocks of 512 frames, the size of a
// typical audio callback. "realtime_x" is seconds of audio rendered per second of CPU: 100 means one
// core renders the session a hundred times faster than it plays.

#include "sound/LayerLibrary.h"
#include "sound/SessionDSP.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kRate = 44100;
constexpr int kBlock = 512;

void renderSession(benchmark::State& state, const nb::BinauralConfig& config) {
    nb::ScopedSoundSeed seed(1);  // the same sounds on every run
    nb::SessionDSP dsp(config, kRate);
    dsp.beginFadeIn(0.05);
    std::vector<float> left(kBlock), right(kBlock);
    for (auto _ : state) {
        dsp.render(kBlock, left.data(), right.data());
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.counters["realtime_x"] =
        benchmark::Counter(double(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

void BM_BinauralTone(benchmark::State& state) { renderSession(state, nb::BinauralConfig()); }

void BM_IsochronicHarmonicsWithMetronome(benchmark::State& state) {
    nb::BinauralConfig c;
    c.mode = nb::ToneMode::isochronic;
    c.wave = nb::ToneWave::harmonics;
    c.metronome = true;
    renderSession(state, c);
}

void BM_Tanpura(benchmark::State& state) {
    nb::BinauralConfig c;
    c.beatVol = 0;
    c.layers = {"tanpura"};
    renderSession(state, c);
}

// A typical rich session: a preset bed, a second bed, a struck layer and the drone.
void BM_RichSession(benchmark::State& state) {
    nb::BinauralConfig c;
    c.ambiences = {"rain", "wind"};
    c.layers = {"gong", "tanpura"};
    renderSession(state, c);
}

// Every ambience and every layer at once: the worst case the generator allows.
void BM_EverySound(benchmark::State& state) {
    nb::BinauralConfig c;
    for (const auto& [name, spec] : nb::AmbienceLibrary::specs()) c.ambiences.insert(name);
    for (const std::string& name : nb::LayerLibrary::order()) c.layers.insert(name);
    c.metronome = true;
    renderSession(state, c);
}

}  // namespace

BENCHMARK(BM_BinauralTone)->MinTime(0.5);
BENCHMARK(BM_IsochronicHarmonicsWithMetronome)->MinTime(0.5);
BENCHMARK(BM_Tanpura)->MinTime(0.5);
BENCHMARK(BM_RichSession)->MinTime(0.5);
BENCHMARK(BM_EverySound)->MinTime(0.5);

BENCHMARK_MAIN();
