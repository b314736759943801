#pragma once
// A speech synthesizer for tests: voices as listed, and each utterance spoken as a short tone of a
// fixed number of samples at its own rate, in blocks; the requests it was given are kept.

#include "platform/SpeechSynth.h"

#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

namespace soundtest {

class FakeSpeech : public nb::SpeechSynth {
public:
    std::vector<nb::SpeechVoice> installed;
    bool tiers = false;
    bool canSpeak = true;
    int sampleRate = 22050;
    int samplesPerUtterance = 2205;  // 0.1 s
    int blockSize = 1000;

    std::vector<nb::SpeechVoice> voices() override { return installed; }
    bool hasQualityTiers() const override { return tiers; }

    bool speak(const nb::SpeechRequest& request, const Sink& sink) override {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (!canSpeak) return false;
        std::vector<std::int16_t> tone(static_cast<std::size_t>(samplesPerUtterance));
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = std::int16_t(12000 * std::sin(2 * M_PI * 440 * double(i) / sampleRate));
        for (int at = 0; at < samplesPerUtterance; at += blockSize)
            sink(tone.data() + at, std::min(blockSize, samplesPerUtterance - at), sampleRate);
        return true;
    }

    std::vector<nb::SpeechRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<nb::SpeechRequest> requests_;
};

inline nb::SpeechVoice voice(const char* identifier, const char* name, const char* language,
                             nb::VoiceQuality quality = nb::VoiceQuality::standard) {
    return {QString::fromUtf8(identifier), QString::fromUtf8(name), QString::fromUtf8(language), quality};
}

}  // namespace soundtest
