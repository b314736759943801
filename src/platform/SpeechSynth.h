#pragma once
// The speech synthesizer: the installed voices and the speaking of one utterance into 16-bit mono samples
// handed to the caller, never to a loudspeaker. The system's is espeak-ng in synchronous mode, one per
// process: espeak-ng keeps global state, so every call into it runs under one lock, and one utterance is
// spoken at a time whatever thread asks.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace nb {

// Quality tiers of a voice, as synthesizers that have them rank their voices.
enum class VoiceQuality { standard = 1, enhanced = 2, premium = 3 };

struct SpeechVoice {
    QString identifier;  // what a request names the voice by
    QString name;        // the display name
    QString language;    // a language tag with its region in capitals: "en-US", "en-GB-scotland"
    VoiceQuality quality = VoiceQuality::standard;
    bool operator==(const SpeechVoice&) const = default;
};

// espeak-ng's range of speaking rates.
struct SpeechRate {
    static constexpr int slowest = 80;   // words per minute
    static constexpr int normal = 175;
    static constexpr int fastest = 450;
};

struct SpeechRequest {
    QString text;
    QString voice;  // an identifier from voices(); empty: the synthesizer's default voice
    int wordsPerMinute = SpeechRate::normal;
    double pitch = 1;   // multiplier of the voice's own pitch
    double volume = 1;  // 0 to 1
};

class SpeechSynth {
public:
    // A block of one utterance's audio: mono 16-bit samples at `sampleRate`.
    using Sink = std::function<void(const std::int16_t* samples, int count, int sampleRate)>;

    virtual ~SpeechSynth() = default;

    // The installed voices in the synthesizer's own order; empty when it cannot start.
    virtual std::vector<SpeechVoice> voices() = 0;
    // Whether the synthesizer ranks voices in quality tiers (so a better one could be installed).
    virtual bool hasQualityTiers() const = 0;
    // Speaks the request, handing its audio to `sink` block by block on the calling thread; returns when
    // the utterance is done. False when nothing can be spoken: the synthesizer does not start, or the voice
    // cannot be set or speak.
    virtual bool speak(const SpeechRequest& request, const Sink& sink) = 0;

    // espeak-ng, started on first use with its installed data.
    static std::shared_ptr<SpeechSynth> system();
};

}  // namespace nb
