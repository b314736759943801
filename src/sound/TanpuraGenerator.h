#pragma once
// The live tanpura drone: four strings plucked for as long as the layer plays, with random timing,
// octave substitutions, velocities, decays, brightness and a slow buzz, so it never repeats. Each pluck
// sounds on one of eight voices of nine recursive sine resonators; per sample only multiplications and
// additions (sines and exponentials are evaluated at a pluck only).

#include <array>
#include <cstdint>

namespace nb {

class TanpuraGenerator {
public:
    static constexpr int partialCount = 9;
    static constexpr int voiceCount = 8;

    struct Voice {
        bool active = false;
        std::array<double, partialCount> c{}, y1{}, y2{}, g{};
        double env = 0;
        double envDecay = 1;
        double attackEnv = 0;
        double attackInc = 0;
        double jc = 0, jy1 = 0, jy2 = 0;
        double jvariDepth = 0;
        double vel = 1;
    };

    // Random state from the system's secure source (or the fixed test sequence, SoundSeeds).
    TanpuraGenerator(double sr, double root);
    // A generator with a given random state (made odd).
    TanpuraGenerator(double sr, double root, std::uint64_t rngState);

    double nextSample();

    const std::array<double, 4>& strings() const { return strings_; }
    const std::array<Voice, voiceCount>& voices() const { return voices_; }
    long countdown() const { return countdown_; }
    int cycleStep() const { return cycleStep_; }

private:
    void trigger();
    double draw();

    double sr_;
    std::array<double, 4> strings_;
    int cycleStep_ = 0;
    long countdown_;
    std::uint64_t rng_;
    std::array<Voice, voiceCount> voices_{};
};

}  // namespace nb
