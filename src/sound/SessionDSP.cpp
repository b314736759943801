/*
 * Mixes a session to stereo: a tone per ear or one pulsed tone, the looped sounds, a narration and
 * a metronome, then a limiter and a soft clip. Callers write targets and queue sound changes under
 * lock_; the rendering thread only tries that lock, so it never waits. render() cuts its frames
 * into blocks at the control ticks. Each tick takes the changes, glides the levels and links or
 * retires units, and startBlock() then fixes the tone's steps and amplitudes. Retired units go
 * through retired_ and retiredShared_ back to the callers, where collectRetired() frees them.
 */
#include "sound/SessionDSP.h"

#include "sound/Denormals.h"
#include "sound/LayerLibrary.h"

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr std::size_t kRetiredCapacity = 128;
constexpr double kSoundFadeSeconds = 0.7;

// The recipe key equal to a name (static storage), or nullptr when no sound can carry the name.
const std::string* recipeName(const std::string& name) {
    // The pointer leads into the recipe map, so a queued change carries no string for the
    // rendering thread to copy or free.
    if (auto it = AmbienceLibrary::specs().find(name); it != AmbienceLibrary::specs().end()) return &it->first;
    if (auto it = LayerLibrary::specs().find(name); it != LayerLibrary::specs().end()) return &it->first;
    return nullptr;
}

double wrapPhase(double phase) {
    if (phase > kTwoPi) {
        phase -= kTwoPi;
        if (phase > kTwoPi) phase = std::fmod(phase, kTwoPi);
    }
    return phase;
}

// The wave at a phase p, given sin p and cos p (sin 2p and sin 3p by their identities).
double waveAt(ToneWave wave, double s, double c) {
    switch (wave) {
    case ToneWave::sine: return s;
    // 0.6366 is 2/pi and brings asin's range to -1..1. The clamp matters because a rotated sine
    // can round to just above 1, where asin gives NaN.
    case ToneWave::triangle: return 1.18 * 0.6366197724 * std::asin(std::clamp(s, -1.0, 1.0));
    // tanh(3) is about 0.995, so the factor 1.005 brings the peak back to 1 before the level of
    // 0.82.
    case ToneWave::warmSquare: return 0.82 * 1.005 * std::tanh(3 * s);
    case ToneWave::harmonics: return 0.92 * 0.9 * (s + 0.25 * (2 * s * c) + 0.12 * (s * (3 - 4 * s * s)));
    }
    return 0;
}

double metroSound(MetroSound sound, double t) {
    switch (sound) {
    case MetroSound::woodblock:
        return (0.7 * std::sin(kTwoPi * 850 * t) + 0.3 * std::sin(kTwoPi * 1700 * t) +
                0.15 * std::sin(kTwoPi * 2450 * t)) *
               std::exp(-110 * t);
    case MetroSound::click: return std::sin(kTwoPi * 3200 * t) * std::exp(-420 * t);
    case MetroSound::beep: return std::sin(kTwoPi * 1000 * t) * std::min(t / 0.005, 1.0) * std::exp(-65 * t);
    }
    return 0;
}

// Linear up to 0.8, then bent towards 1 with the same slope at the joint. An input of 1.0 gives
// 0.8 + 0.2 * tanh(1), about 0.95.
double softClip(double x) {
    const double a = std::fabs(x);
    if (a <= 0.8) return x;
    return std::copysign(0.8 + 0.2 * std::tanh((a - 0.8) / 0.2), x);
}

}  // namespace

SessionDSP::SessionDSP(const BinauralConfig& rawConfig, double sr)
    : sr_(std::isfinite(sr) && sr > 0 ? sr : 44100), mode_(rawConfig.mode) {
    const BinauralConfig config = sanitized(rawConfig);
    // One-pole smoothing with a time constant of 20 ms: after that time a value has covered about
    // 63 % of the way to its target.
    smoothing_ = 1 - std::exp(-(controlInterval / sr_) / 0.02);
    twoPiOverSr_ = kTwoPi / sr_;

    // The live value, the callers' target and the rendering thread's copy start equal, so the
    // first tick has nothing to glide to.
    carrier_ = targetCarrier_ = tCarrier_ = config.carrier;
    beat_ = targetBeat_ = tBeat_ = config.beatFreq;
    beatVol_ = targetBeatVol_ = tBeatVol_ = config.beatVol;
    ambVol_ = targetAmbVol_ = tAmbVol_ = config.ambVol;
    wave_ = targetWave_ = config.wave;
    metroOn_ = targetMetroOn_ = config.metronome;
    metroSound_ = targetMetroSound_ = config.metroSound;
    metroBPM_ = targetMetroBPM_ = config.metroBPM;

    limiter_ = CompSpec{-2.5, 0, 20, 0.003, 0.2}.make(sr_);

    // Room for every list the rendering thread touches, so that it never allocates.
    units_.reserve(maxUnits);
    takenSoundChanges_.reserve(maxUnits);
    pendingSoundChanges_.reserve(maxUnits);
    takenGains_.reserve(maxUnits);
    pendingGains_.reserve(maxUnits);
    retired_.reserve(kRetiredCapacity);
    retiredShared_.reserve(kRetiredCapacity);

    auto addUnit = [&](const std::string& name) {
        if (units_.size() >= maxUnits) return;
        // Sounds present from the start get no fade of their own; the master fade covers them.
        auto unit = SessionDSP::buildUnit(name, sr_, std::nullopt);
        if (!unit) return;
        auto gain = config.gains.find(name);
        unit->userGain = gain != config.gains.end() ? gain->second : 1.0;
        units_.push_back(std::move(unit));
    };
    for (const std::string& name : config.ambiences) addUnit(name);
    for (const std::string& name : config.layers) addUnit(name);

    narration_ = config.narration;
    if (narration_) {
        const double lead = narration_->leadIn * sr_;
        // The cap comes before the cast, so a huge lead-in cannot overflow the integer. render()
        // counts these frames down before the first narration sample.
        narrLead_ = std::isfinite(lead) && lead > 0 ? std::int64_t(std::min(lead, SessionLimits::maxLeadIn * sr_)) : 0;
    }
}

SessionDSP::~SessionDSP() = default;

// render() writes masterDB_ back after each block, so a start level stored while a block runs
// would be lost. Call this before rendering starts.
void SessionDSP::beginFadeIn(double seconds) {
    masterDB_.store(-80, std::memory_order_relaxed);
    masterTargetDB_.store(0, std::memory_order_relaxed);
    masterStepDB_.store(fadeStepFor(seconds, sr_), std::memory_order_relaxed);
}

// Leaves the present level alone, so a fade-out during a fade-in turns round from where it is.
void SessionDSP::beginFadeOut(double seconds) {
    masterStepDB_.store(fadeStepFor(seconds, sr_), std::memory_order_relaxed);
    masterTargetDB_.store(-80, std::memory_order_relaxed);
}

void SessionDSP::addSound(const std::string& name, double gain) {
    collectRetired();
    const std::string* key = recipeName(name);
    if (!key) return;
    // Baked before the lock is taken: while a caller holds it, the rendering thread's try fails
    // and its changes wait another tick.
    auto unit = SessionDSP::buildUnit(name, sr_, kSoundFadeSeconds);
    if (!unit) return;
    unit->userGain = SessionLimits::level(gain, 1.0);
    std::lock_guard guard(lock_);
    pendingSoundChanges_.push_back({key, std::move(unit)});
}

void SessionDSP::removeSound(const std::string& name) {
    collectRetired();
    const std::string* key = recipeName(name);
    if (!key) return;  // no sound can carry the name
    std::lock_guard guard(lock_);
    // A null unit marks a removal. It shares the queue with the adds, which keeps their order.
    pendingSoundChanges_.push_back({key, nullptr});
}

void SessionDSP::setSoundGain(const std::string& name, double gain) {
    collectRetired();
    const std::string* key = recipeName(name);
    if (!key || !std::isfinite(gain)) return;
    std::lock_guard guard(lock_);
    pendingGains_.emplace_back(key, SessionLimits::level(gain, 1.0));
}

// Both targets change under one lock, so one tick takes them together. A value that is not finite
// leaves its target as it was.
void SessionDSP::retune(double carrier, double beat) {
    std::lock_guard guard(lock_);
    if (std::isfinite(carrier)) targetCarrier_ = SessionLimits::freq(carrier, targetCarrier_);
    if (std::isfinite(beat)) targetBeat_ = SessionLimits::freq(beat, targetBeat_);
}

void SessionDSP::setTargetBeatVol(double level) {
    std::lock_guard guard(lock_);
    targetBeatVol_ = SessionLimits::level(level, targetBeatVol_);
}

void SessionDSP::setTargetAmbVol(double level) {
    std::lock_guard guard(lock_);
    targetAmbVol_ = SessionLimits::level(level, targetAmbVol_);
}

void SessionDSP::setTargetWave(ToneWave wave) {
    std::lock_guard guard(lock_);
    targetWave_ = wave;
}

void SessionDSP::setTargetMetroOn(bool on) {
    std::lock_guard guard(lock_);
    targetMetroOn_ = on;
}

void SessionDSP::setTargetMetroSound(MetroSound sound) {
    std::lock_guard guard(lock_);
    targetMetroSound_ = sound;
}

void SessionDSP::setTargetMetroBPM(double bpm) {
    std::lock_guard guard(lock_);
    targetMetroBPM_ = SessionLimits::bpm(bpm, targetMetroBPM_);
}

SessionDSP::Visual SessionDSP::published() const {
    return {publishedPulse_.load(std::memory_order_relaxed), publishedTransient_.load(std::memory_order_relaxed)};
}

void SessionDSP::collectRetired() {
    std::vector<std::unique_ptr<LoopUnit>> dropped;
    {
        std::lock_guard guard(lock_);
        if (retiredShared_.empty()) return;
        dropped.reserve(retiredShared_.size());
        // Moved one by one, since swapping the vectors would take away the reserved room that
        // visualTick() needs to hand units over.
        for (auto& unit : retiredShared_) dropped.push_back(std::move(unit));
        retiredShared_.clear();  // keeps its capacity for the rendering thread
    }
    // `dropped` frees the units here, on the owner's thread.
}

// Reads the rendering thread's own state without the lock, and allocates, so it must not run at
// the same time as render().
SessionDSP::Snapshot SessionDSP::snapshot() const {
    Snapshot s{carrier_, beat_, beatVol_, ambVol_, loudCompL_, loudCompR_, wave_, metroOn_, framesRendered_, {}};
    for (const auto& unit : units_) s.units.push_back({unit->name, unit->fadeDB, unit->fadeTargetDB, unit->userGain});
    return s;
}

// Refuses when full, because growing the list would allocate on the rendering thread. After a
// refusal the caller still owns the unit.
bool SessionDSP::retire(std::unique_ptr<LoopUnit>& unit) {
    if (retired_.size() >= retired_.capacity()) return false;
    retired_.push_back(std::move(unit));
    return true;
}

LoopUnit* SessionDSP::holderOf(const std::string& name) {
    for (auto& unit : units_) {
        if (unit->name == name) return unit.get();
    }
    return nullptr;
}

void SessionDSP::takeChanges() {
    std::unique_lock guard(lock_, std::try_to_lock);
    if (!guard.owns_lock()) return;  // busy: the changes come one tick later
    wave_ = targetWave_;
    // With the countdown at 0 the next metronomeSample() strikes at once, not after the rest of an
    // old beat.
    if (targetMetroOn_ && !metroOn_) metroCountdown_ = 0;
    metroOn_ = targetMetroOn_;
    metroSound_ = targetMetroSound_;
    metroBPM_ = targetMetroBPM_;
    tCarrier_ = targetCarrier_;
    tBeat_ = targetBeat_;
    tBeatVol_ = targetBeatVol_;
    tAmbVol_ = targetAmbVol_;
    // Swapping hands each side the other's storage: nothing is allocated or freed here.
    takenSoundChanges_.swap(pendingSoundChanges_);
    // linkTakenSounds() emptied both taken lists in the tick before, so the callers get empty
    // lists back.
    takenGains_.swap(pendingGains_);
}

void SessionDSP::dispose(std::unique_ptr<LoopUnit>& unit) {
    if (!retire(unit)) unit.reset();  // last resort when every hand-back slot is taken
}

void SessionDSP::link(std::unique_ptr<LoopUnit>& unit) {
    if (LoopUnit* held = holderOf(unit->name)) {
        // One unit per sound: a sounding one is not doubled, a fading one turns round (from where its fade
        // has got to, so nothing clicks) at the gain of the new add. The new bake is not needed.
        if (held->isFadingOut()) held->fadeBackIn(kSoundFadeSeconds, unit->userGain);
        dispose(unit);
    } else if (units_.size() < units_.capacity()) {
        units_.push_back(std::move(unit));
    } else {
        // Growing units_ would allocate here, so with no room left the new sound is dropped.
        dispose(unit);
    }
}

// Runs in three passes: the queued changes, the removal of silent units, then the gains. Gains
// come last so that one set for a sound added in the same tick finds its unit.
void SessionDSP::linkTakenSounds() {
    // Adds and removals in the order they were asked for: the last word on a sound holds.
    for (SoundChange& change : takenSoundChanges_) {
        if (change.unit) {
            link(change.unit);
        } else if (LoopUnit* unit = holderOf(*change.name); unit && !unit->isFadingOut()) {
            unit->fadeOut(kSoundFadeSeconds);
        }
    }
    takenSoundChanges_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < units_.size(); ++i) {
        // A unit that retire() refuses stays in the list, silent, and is tried again at the next
        // tick.
        if (units_[i]->isSilentForGood() && retire(units_[i])) continue;
        // Closes the gaps in place and keeps the order: with A, B, C and B retired, C moves to
        // slot 1 and the list shrinks to 2.
        if (kept != i) units_[kept] = std::move(units_[i]);
        ++kept;
    }
    units_.resize(kept);
    for (const auto& [name, gain] : takenGains_) {
        if (LoopUnit* unit = holderOf(*name)) unit->userGain = gain;
    }
    takenGains_.clear();
}

// The order matters. Loudness follows the smoothed carrier and beat, and new units are linked
// before controlStep() so that their oscillator gains are set before their first sample.
void SessionDSP::controlTick() {
    takeChanges();
    carrier_ += smoothing_ * (tCarrier_ - carrier_);
    beat_ += smoothing_ * (tBeat_ - beat_);
    beatVol_ += smoothing_ * (tBeatVol_ - beatVol_);
    ambVol_ += smoothing_ * (tAmbVol_ - ambVol_);
    if (mode_ == ToneMode::isochronic) {
        loudCompL_ = loudCompR_ = EqualLoudness::compensation(carrier_);
    } else {
        // The ears differ by the beat: a carrier of 200 with a beat of 10 gives 195 on the left
        // and 205 on the right.
        loudCompL_ = EqualLoudness::compensation(carrier_ - beat_ / 2);
        loudCompR_ = EqualLoudness::compensation(carrier_ + beat_ / 2);
    }
    linkTakenSounds();
    for (auto& unit : units_) unit->controlStep(controlInterval);
    visualTick();
}

// Keeps the sine and cosine of the phase and of the step, enough to turn by the angle-sum formulas
// instead of calling sin per frame. Seeding anew at each tick stops rounding errors from piling
// up.
void SessionDSP::Rotor::seed(double phase, double inc) {
    s = std::sin(phase);
    c = std::cos(phase);
    ds = std::sin(inc);
    dc = std::cos(inc);
}

void SessionDSP::startBlock() {
    const bool iso = mode_ == ToneMode::isochronic;
    incL_ = twoPiOverSr_ * (iso ? carrier_ : carrier_ - beat_ / 2);
    incR_ = twoPiOverSr_ * (iso ? carrier_ : carrier_ + beat_ / 2);
    incMod_ = twoPiOverSr_ * beat_;
    const double k = iso ? 1.7 : 1.0;
    // The cap matters most for the pulsed tone: at full volume and a compensation of 1 it would
    // reach 1.02 and is held at 0.85, while the two-ear tone reaches 0.6.
    ampL_ = std::min(k * beatVol_ * 0.6 * loudCompL_, 0.85);
    ampR_ = std::min(k * beatVol_ * 0.6 * loudCompR_, 0.85);
    bedLevel_ = ambVol_ * 0.5;
    // Seeded from the running phases, so a new frequency continues the wave without a jump.
    rotL_.seed(phL_, incL_);
    if (iso) rotMod_.seed(modPh_, incMod_);
    else rotR_.seed(phR_, incR_);
}

void SessionDSP::visualTick() {
    const double rms = visSamples_ >= 1 ? std::sqrt(visSumSq_ / double(visSamples_)) : 0;
    visSumSq_ = 0;
    visSamples_ = 0;
    // The fast envelope closes 45 % of a rise but 3.5 % of a fall per tick; the slow one closes
    // 0.6 % either way. Their gap shows onsets: from silence an rms of 0.2 gives 0.09 and 0.0012,
    // published as about 0.62.
    visFastEnv_ += (rms - visFastEnv_) * (visFastEnv_ < rms ? 0.45 : 0.035);
    visSlowEnv_ += (rms - visSlowEnv_) * 0.006;
    double rate = beat_;
    if (beat_ < 0.05) rate = 0.05;
    else while (rate > 1.6) rate /= 2;
    visPhase_ += rate * controlInterval / sr_;
    if (visPhase_ > 1) visPhase_ -= 1;
    publishedPulse_.store(0.5 - 0.5 * std::cos(kTwoPi * visPhase_), std::memory_order_relaxed);
    publishedTransient_.store(std::clamp(7 * (visFastEnv_ - visSlowEnv_), 0.0, 1.0), std::memory_order_relaxed);

    std::unique_lock guard(lock_, std::try_to_lock);
    if (!guard.owns_lock()) return;
    // Handed over all together or not at all, and only within the reserved capacity, so nothing is
    // allocated. Otherwise they wait for a later tick.
    if (!retired_.empty() && retiredShared_.size() + retired_.size() <= retiredShared_.capacity()) {
        for (auto& unit : retired_) retiredShared_.push_back(std::move(unit));
        retired_.clear();
    }
}

double SessionDSP::metronomeSample() {
    metroCountdown_ -= 1;
    if (metroCountdown_ <= 0) {
        // Adding the period, instead of setting it, carries the fraction of a frame over. At 44100
        // Hz and 110 BPM a beat is 24054.5 frames, and rounding each one would drift.
        metroCountdown_ += sr_ * 60 / std::clamp(metroBPM_, SessionLimits::minBPM, SessionLimits::maxBPM);
        metroAge_ = 0;
    }
    const double t = metroAge_;
    metroAge_ += 1 / sr_;
    // By 0.12 s even the beep, the slowest to decay, is down to about 0.0004, so the cut is not
    // heard.
    return t < 0.12 ? 0.45 * metroSound(metroSound_, t) : 0;
}

void SessionDSP::render(std::int64_t frames, float* left, float* right) {
    if (frames < 1 || !left || !right) return;
    ScopedFlushDenormals flush;
    std::int64_t i = 0;
    while (i < frames) {
        // The countdown outlives the call, so ticks keep their spacing whatever buffer sizes the
        // caller asks for.
        if (controlCountdown_ <= 0) {
            controlTick();
            controlCountdown_ = controlInterval;
            startBlock();
        }
        // With 40 frames left before the tick and 100 wanted, 40 are rendered and the loop comes
        // round for the tick.
        const int n = int(std::min<std::int64_t>(controlCountdown_, frames - i));
        const bool iso = mode_ == ToneMode::isochronic;
        double master = masterDB_.load(std::memory_order_relaxed);
        const double masterTarget = masterTargetDB_.load(std::memory_order_relaxed);
        const double masterStep = masterStepDB_.load(std::memory_order_relaxed);

        for (int f = 0; f < n; ++f, ++i) {
            // The phases are kept exactly, to seed the oscillators at the next control tick.
            phL_ = wrapPhase(phL_ + incL_);
            rotL_.step();
            double toneL, toneR;
            if (iso) {
                modPh_ = wrapPhase(modPh_ + incMod_);
                rotMod_.step();
                // A raised cosine, 0 at the start of each beat and 1 halfway. Squaring it below
                // narrows the pulse: a quarter of the way in, 0.5 becomes 0.25.
                const double env = 0.5 - 0.5 * rotMod_.c;
                toneL = toneR = env * env * waveAt(wave_, rotL_.s, rotL_.c);
            } else {
                phR_ = wrapPhase(phR_ + incR_);
                rotR_.step();
                // Plain sines: wave_ shapes only the pulsed tone.
                toneL = rotL_.s;
                toneR = rotR_.s;
            }

            double sum = 0;
            for (auto& unit : units_) sum += unit->sample();

            double narr = 0;
            if (narration_) {
                if (narrLead_ >= 1) {
                    --narrLead_;
                } else if (narrIdx_ < narration_->samples.size()) {
                    narr = narration_->gain.load(std::memory_order_relaxed) * narration_->samples[narrIdx_++];
                }
            }

            const double tick = metroOn_ ? metronomeSample() : 0;

            if (master != masterTarget) master = LoopUnit::stepToward(master, masterTarget, masterStep);
            const double masterGain = fadeGain(master);

            // The ambience volume scales only the looped sounds; narration and metronome keep
            // their own levels.
            const double bed = sum * bedLevel_;
            double l = (ampL_ * toneL + bed + narr + tick) * masterGain;
            double r = (ampR_ * toneR + bed + narr + tick) * masterGain;
            // A non-finite value (a narration sample, say) would stick in the limiter's detector for good.
            if (!std::isfinite(l)) l = 0;
            if (!std::isfinite(r)) r = 0;

            // One gain, taken from the louder channel, serves both, so limiting does not shift the
            // sound to one side.
            const double g = limiter_.gainFor(std::max(std::fabs(l), std::fabs(r)));
            l = softClip(l * g);
            r = softClip(r * g);

            left[i] = float(l);
            right[i] = float(r);
            // Measured after limiting, and with two samples per frame, so the visuals follow what
            // is heard in both ears.
            visSumSq_ += l * l + r * r;
            visSamples_ += 2;
        }
        masterDB_.store(master, std::memory_order_relaxed);
        controlCountdown_ -= n;
        framesRendered_ += n;
    }
}

}  // namespace nb
