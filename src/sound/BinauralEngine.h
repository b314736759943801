#pragma once
// Live playback: one sound session at a time through the audio output. Builds the session mixer, fades
// it in and out, stops by itself when the session's length has run out, passes live changes to the
// running mixer and exposes the pulse and transient that make the wallpaper glow with the sound.
// Main thread only, except the render callback, which runs on the audio thread.

#include "platform/MainQueue.h"
#include "sound/AudioOutput.h"
#include "sound/BinauralConfig.h"
#include "sound/SessionDSP.h"

#include <QObject>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace nb {

class BinauralEngine {
public:
    static constexpr std::size_t visualSize = 1024;
    static constexpr double fadeInSeconds = 1.0;
    static constexpr double fadeOutSeconds = 0.6;
    static constexpr double teardownDelay = 0.7;

    // A null output: the default device through PortAudio. The session's timers run on `queue`.
    BinauralEngine(std::unique_ptr<AudioOutput> output, MainQueue& queue);
    ~BinauralEngine();
    BinauralEngine(const BinauralEngine&) = delete;
    BinauralEngine& operator=(const BinauralEngine&) = delete;

    // Replaces whatever plays (without a fade) and ends the new session after `duration` seconds.
    // A device that does not start is logged; the program goes on without sound.
    void play(const BinauralConfig& config, double duration);
    // With a 0.6 s fade-out and teardown 0.7 s later, or at once.
    void stop(bool immediate);

    // Live changes; they reach the mixer (also a fading one) at its next control tick. Idle: nothing.
    void retune(double carrier, double beat);
    void setBeatVol(double level);
    void setAmbVol(double level);
    void setWave(ToneWave wave);
    void setMetronome(bool on);
    void setMetroSound(MetroSound sound);
    void setMetroBPM(double bpm);

    // The mixer's published pulse and transient while playing; (0, 0) otherwise.
    SessionDSP::Visual visualSignal();
    // The last 1,024 samples of the left channel, oldest first, whatever the lengths of the blocks the
    // device pulled them in; zeros before the first ones.
    std::array<float, visualSize> visualBuffer() const;

    bool isPlaying() const { return isPlaying_; }
    // The current mixer, for adding, removing and re-gaining sounds while playing.
    std::shared_ptr<SessionDSP> dsp() const { return dsp_; }
    // Called after the engine has stopped a session by itself.
    std::function<void()> onAutoStop;

private:
    // A ring the audio thread writes without a lock, and the waveform reads from the main thread. A read
    // that overlaps a write may see a few samples of the newer block at the seam; nothing waits.
    struct VisualTap {
        std::array<std::atomic<float>, visualSize> ring{};
        std::atomic<std::uint64_t> written{0};  // samples written since the start; the next one goes here
        void publish(const float* left, unsigned long frames);
        std::array<float, visualSize> latest() const;
    };
    class SessionSource;

    void tearDown();
    void autoStop();
    void cancelTimers() { ++timerGeneration_; }

    std::unique_ptr<AudioOutput> output_;
    MainQueue& queue_;
    QObject timerContext_;  // drops pending timers with the engine
    std::uint64_t timerGeneration_ = 0;
    std::unique_ptr<SessionSource> source_;
    std::shared_ptr<SessionDSP> dsp_;
    std::shared_ptr<VisualTap> visual_;
    bool isPlaying_ = false;
};

}  // namespace nb
