/*
 * Runs one live session at a time: play() builds a mixer, wraps it in a source and hands that to
 * the audio output, whose render callback then fills the buffers. The left channel is also copied
 * into a ring that outlives the sessions, from which visualBuffer() reads. Fade-out and automatic
 * stop are delayed calls on the main queue, made void by raising a generation counter. Teardown
 * stops the output before it frees the source and the mixer.
 */
#include "sound/BinauralEngine.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>

namespace nb {

// The render callback's own references: the mixer stays alive while the stream may still call it.
class BinauralEngine::SessionSource : public AudioSource {
public:
    SessionSource(std::shared_ptr<SessionDSP> dsp, std::shared_ptr<VisualTap> visual)
        : dsp_(std::move(dsp)), visual_(std::move(visual)) {}

    void render(float* const* channels, int channelCount, unsigned long frames) override {
        if (channelCount < 2 || !channels || !channels[0] || !channels[1]) return;
        dsp_->render(std::int64_t(frames), channels[0], channels[1]);
        visual_->publish(channels[0], frames);
    }

private:
    std::shared_ptr<SessionDSP> dsp_;
    std::shared_ptr<VisualTap> visual_;
};

void BinauralEngine::VisualTap::publish(const float* left, unsigned long frames) {
    // A block of 4096 frames keeps 1024, so copying starts at left + 3072; writing more would
    // overwrite ring slots filled in the same call.
    const unsigned long kept = std::min<unsigned long>(frames, visualSize);  // of a long block, its end
    const float* from = left + (frames - kept);
    const std::uint64_t at = written.load(std::memory_order_relaxed);
    for (unsigned long i = 0; i < kept; ++i) ring[(at + i) % visualSize].store(from[i], std::memory_order_relaxed);
    // The release store pairs with the acquire load in latest(): a reader that sees the new count
    // also sees the samples stored before it.
    written.store(at + kept, std::memory_order_release);
}

std::array<float, BinauralEngine::visualSize> BinauralEngine::VisualTap::latest() const {
    // With 1500 samples written, reading starts at slot 476, the oldest one, and wraps round to
    // slot 475, the newest.
    const std::uint64_t oldest = written.load(std::memory_order_acquire);  // where the next write goes
    std::array<float, visualSize> samples;
    for (std::size_t i = 0; i < visualSize; ++i) samples[i] = ring[(oldest + i) % visualSize].load(std::memory_order_relaxed);
    return samples;
}

BinauralEngine::BinauralEngine(std::unique_ptr<AudioOutput> output, MainQueue& queue)
    : output_(output ? std::move(output) : std::make_unique<PortAudioOutput>()),
      queue_(queue),
      visual_(std::make_shared<VisualTap>()) {}

BinauralEngine::~BinauralEngine() {
    cancelTimers();
    tearDown();
}

void BinauralEngine::play(const BinauralConfig& config, double duration) {
    // The old output must be stopped before source_ is replaced below, since the audio thread may
    // still be calling it.
    stop(true);
    dsp_ = std::make_shared<SessionDSP>(config, AudioOutput::sampleRate);
    dsp_->beginFadeIn(fadeInSeconds);
    source_ = std::make_unique<SessionSource>(dsp_, visual_);
    QString error;
    if (!output_->start(*source_, &error)) {
        logLine(QStringLiteral("BinauralEngine: engine start failed: ") + error);
        return;
    }
    isPlaying_ = true;
    cancelTimers();
    const std::uint64_t generation = timerGeneration_;
    // A negative, infinite or NaN duration becomes 0, so the session ends as soon as the queue
    // runs the timer.
    const double seconds = std::isfinite(duration) ? std::max(duration, 0.0) : 0;
    // The captured generation goes stale with the next play() or stop(), so a late timer cannot
    // end a newer session.
    queue_.after(seconds, &timerContext_, [this, generation] {
        if (generation == timerGeneration_) autoStop();
    });
}

void BinauralEngine::stop(bool immediate) {
    cancelTimers();
    // A second stop during a fade-out lands here and cuts the rest of the fade.
    if (!isPlaying_) {
        tearDown();
        return;
    }
    isPlaying_ = false;
    if (immediate || !dsp_) {
        tearDown();
        return;
    }
    dsp_->beginFadeOut(fadeOutSeconds);
    const std::uint64_t generation = timerGeneration_;
    // The mixer has to keep rendering through the 0.6 s fade; teardown at 0.7 s leaves 0.1 s to
    // spare.
    queue_.after(teardownDelay, &timerContext_, [this, generation] {
        if (generation == timerGeneration_) tearDown();
    });
}

void BinauralEngine::autoStop() {
    stop(false);
    if (onAutoStop) onAutoStop();
}

void BinauralEngine::tearDown() {
    output_->stop();  // after this the audio thread no longer touches the source
    source_.reset();
    dsp_.reset();
}

void BinauralEngine::retune(double carrier, double beat) {
    if (dsp_) dsp_->retune(carrier, beat);
}

void BinauralEngine::setBeatVol(double level) {
    if (dsp_) dsp_->setTargetBeatVol(level);
}

void BinauralEngine::setAmbVol(double level) {
    if (dsp_) dsp_->setTargetAmbVol(level);
}

void BinauralEngine::setWave(ToneWave wave) {
    if (dsp_) dsp_->setTargetWave(wave);
}

void BinauralEngine::setMetronome(bool on) {
    if (dsp_) dsp_->setTargetMetroOn(on);
}

void BinauralEngine::setMetroSound(MetroSound sound) {
    if (dsp_) dsp_->setTargetMetroSound(sound);
}

void BinauralEngine::setMetroBPM(double bpm) {
    if (dsp_) dsp_->setTargetMetroBPM(bpm);
}

SessionDSP::Visual BinauralEngine::visualSignal() {
    if (!isPlaying_ || !dsp_) return {};
    dsp_->collectRetired();  // called every wallpaper frame: frees the units the audio thread dropped
    return dsp_->published();
}

std::array<float, BinauralEngine::visualSize> BinauralEngine::visualBuffer() const {
    return visual_->latest();
}

}  // namespace nb
