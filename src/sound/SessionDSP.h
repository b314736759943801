#pragma once
// The one signal chain of a sound session: beat tone (binaural or isochronic), ambience beds and layers,
// metronome and narration, then the master fade, an output limiter and a soft clip, rendered sample by
// sample into two float channels. It publishes a slow pulse and a transient for the wallpaper's glow.
//
// Threads: one thread renders (the audio thread live, a background queue offline). Other threads reach a
// running mixer only through the target setters and sound queues, guarded by the mixer's lock, which the
// rendering thread takes briefly twice per 32-frame control tick, and never waits for: when the lock is
// busy it takes the changes one tick later. The rendering thread never allocates or frees: units it
// drops are handed back and freed by collectRetired() on the owner's thread.

#include "sound/BinauralConfig.h"
#include "sound/LoopUnit.h"
#include "sound/SynthPrimitives.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace nb {

class SessionDSP {
public:
    static constexpr int controlInterval = 32;
    static constexpr std::size_t maxUnits = 64;

    // Builds every sound of the config on the calling thread (may take long: it bakes seconds of audio).
    // The config is brought into range first; the master starts at -80 dB, so the mixer is silent until
    // a fade-in is started.
    SessionDSP(const BinauralConfig& config, double sr);
    ~SessionDSP();
    SessionDSP(const SessionDSP&) = delete;
    SessionDSP& operator=(const SessionDSP&) = delete;

    // A unit for an ambience or layer name (ambiences first), or nothing when neither holds a recipe or
    // the bake yields nothing. A fade-in time makes the unit rise from silence over that time. Runs on the
    // calling thread and may take long (it bakes seconds of audio).
    static std::unique_ptr<LoopUnit> buildUnit(const std::string& name, double sr, std::optional<double> fadeIn);
    // The layer half of buildUnit.
    static std::unique_ptr<LoopUnit> buildLayerUnit(const std::string& name, double sr, std::optional<double> fadeIn);

    double sampleRate() const { return sr_; }
    ToneMode mode() const { return mode_; }

    // Renders `frames` frames into both buffers; nothing for fewer than 1 frame. One thread at a time.
    void render(std::int64_t frames, float* left, float* right);

    // Master fades, set by the owner: from -80 dB to 0 dB, or from the current level down to -80 dB,
    // linear in dB over `seconds`. Picked up at the next block of the rendering thread.
    void beginFadeIn(double seconds);
    void beginFadeOut(double seconds);
    double masterDB() const { return masterDB_.load(std::memory_order_relaxed); }

    // Sounds while playing: built on the calling thread with a 0.7 s fade-in, linked in at the next
    // control tick; removal fades out over 0.7 s; gains apply at the next control tick. Adds and removals
    // are taken in the order they were asked for. A sound added again while it fades out is not doubled:
    // its fading unit turns round and comes back at the gain of the new add (then any gain set since).
    // The gain is the sound's user gain from its first control tick.
    void addSound(const std::string& name, double gain = 1.0);
    void removeSound(const std::string& name);
    void setSoundGain(const std::string& name, double gain);

    // Targets of the smoothed parameters (non-finite values are ignored, others clamped).
    void retune(double carrier, double beat);
    void setTargetBeatVol(double level);
    void setTargetAmbVol(double level);
    void setTargetWave(ToneWave wave);
    void setTargetMetroOn(bool on);
    void setTargetMetroSound(MetroSound sound);
    void setTargetMetroBPM(double bpm);

    struct Visual {
        double pulse = 0;
        double transient = 0;
    };
    // The pulse and transient of the last control tick; any thread, never waits.
    Visual published() const;

    // Frees the units that the rendering thread has dropped. Call on the owner's thread.
    void collectRetired();

    // State for inspection; read it on the rendering thread or between renders only.
    struct UnitState {
        std::string name;
        double fadeDB, fadeTargetDB, userGain;
    };
    struct Snapshot {
        double carrier, beat, beatVol, ambVol, loudCompL, loudCompR;
        ToneWave wave;
        bool metroOn;
        std::int64_t framesRendered;
        std::vector<UnitState> units;
    };
    Snapshot snapshot() const;

private:
    void controlTick();
    void startBlock();
    void takeChanges();
    void linkTakenSounds();
    void link(std::unique_ptr<LoopUnit>& unit);
    void dispose(std::unique_ptr<LoopUnit>& unit);
    void visualTick();
    bool retire(std::unique_ptr<LoopUnit>& unit);
    LoopUnit* holderOf(const std::string& name);
    double metronomeSample();

    // Constant after construction.
    double sr_;
    ToneMode mode_;
    double smoothing_;
    double twoPiOverSr_;

    // Guarded by lock_.
    mutable std::mutex lock_;
    double targetCarrier_, targetBeat_, targetBeatVol_, targetAmbVol_;
    ToneWave targetWave_;
    bool targetMetroOn_;
    MetroSound targetMetroSound_;
    double targetMetroBPM_;
    // An add (a built unit) or a removal (no unit) of the sound `name` (a recipe's name, static storage).
    struct SoundChange {
        const std::string* name;
        std::unique_ptr<LoopUnit> unit;
    };
    std::vector<SoundChange> pendingSoundChanges_;
    std::vector<std::pair<const std::string*, double>> pendingGains_;
    std::vector<std::unique_ptr<LoopUnit>> retiredShared_;

    // Rendering thread only.
    double tCarrier_, tBeat_, tBeatVol_, tAmbVol_;  // targets as last taken
    std::vector<SoundChange> takenSoundChanges_;
    std::vector<std::pair<const std::string*, double>> takenGains_;
    std::vector<std::unique_ptr<LoopUnit>> retired_;
    ToneWave wave_;
    bool metroOn_;
    MetroSound metroSound_;
    double metroBPM_;
    double metroCountdown_ = 0;
    double metroAge_ = 1e9;
    double carrier_, beat_, beatVol_, ambVol_;
    double phL_ = 0, phR_ = 0, modPh_ = 0;
    // The sine and cosine of a phase, stepped by rotation through a fixed increment per frame instead of
    // a sine per sample; seeded from the exact phase at every control tick, so rounding never builds up
    // past 32 frames and the output does not depend on how render calls are cut.
    struct Rotor {
        double s = 0, c = 1, ds = 0, dc = 1;
        void seed(double phase, double inc);
        void step() {
            const double next = s * dc + c * ds;
            c = c * dc - s * ds;
            s = next;
        }
    };
    Rotor rotL_, rotR_, rotMod_;
    // Tone constants of the current control block (up to 32 frames).
    double incL_ = 0, incR_ = 0, incMod_ = 0, ampL_ = 0, ampR_ = 0, bedLevel_ = 0;
    double loudCompL_ = 1, loudCompR_ = 1;
    std::vector<std::unique_ptr<LoopUnit>> units_;
    Compressor limiter_;
    int controlCountdown_ = 0;
    std::int64_t framesRendered_ = 0;
    std::shared_ptr<NarrationTrack> narration_;
    std::size_t narrIdx_ = 0;
    std::int64_t narrLead_ = 0;
    double visSumSq_ = 0;
    std::int64_t visSamples_ = 0;
    double visPhase_ = 0;
    double visFastEnv_ = 0, visSlowEnv_ = 0;

    // Written by the rendering thread every control tick, read by the wallpaper's glow on the main thread.
    std::atomic<double> publishedPulse_{0};
    std::atomic<double> publishedTransient_{0};

    // Master fade: written by the owner, read and advanced by the rendering thread.
    std::atomic<double> masterDB_{-80};
    std::atomic<double> masterTargetDB_{-80};
    std::atomic<double> masterStepDB_{0};
};

}  // namespace nb
