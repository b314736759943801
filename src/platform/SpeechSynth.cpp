#include "platform/SpeechSynth.h"

#include <espeak-ng/speak_lib.h>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace nb {
namespace {

// espeak-ng names languages in lower case ("en-gb-scotland"); the region subtag goes to capitals.
QString languageTag(const char* espeakLanguage) {
    QStringList parts = QString::fromUtf8(espeakLanguage).split(QLatin1Char('-'));
    for (int i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 2) parts[i] = parts[i].toUpper();
    }
    return parts.join(QLatin1Char('-'));
}

// The first of a voice's languages: a list of (priority byte, name) pairs, each name ending in a zero.
QString primaryLanguage(const espeak_VOICE& voice) {
    if (!voice.languages || voice.languages[0] == 0) return {};
    return languageTag(voice.languages + 1);
}

constexpr const char* defaultVoice = "en";  // espeak-ng's own default
constexpr int normalPitch = 50;              // of espeak-ng's 0 to 100
constexpr int fullVolume = 100;              // espeak-ng's normal level; above it, it amplifies and clips

int clampedRound(double value, int low, int high, int fallback) {
    if (!std::isfinite(value)) return fallback;
    return int(std::lround(std::clamp(value, double(low), double(high))));
}

struct SynthesisTarget {
    const SpeechSynth::Sink* sink;
    int sampleRate;
};

int deliver(short* samples, int count, espeak_EVENT* events) {
    const auto* target = events ? static_cast<const SynthesisTarget*>(events->user_data) : nullptr;
    if (target && samples && count > 0) (*target->sink)(samples, count, target->sampleRate);
    return 0;  // go on
}

class EspeakSynth : public SpeechSynth {
public:
    std::vector<SpeechVoice> voices() override { return started() ? voices_ : std::vector<SpeechVoice>{}; }

    bool hasQualityTiers() const override { return false; }

    bool speak(const SpeechRequest& request, const Sink& sink) override {
        if (!started() || voices_.empty()) return false;
        std::lock_guard lock(mutex_);
        const QByteArray voice = request.voice.isEmpty() ? QByteArray(defaultVoice) : request.voice.toUtf8();
        if (espeak_SetVoiceByName(voice.constData()) != EE_OK) return false;
        espeak_SetParameter(espeakRATE, clampedRound(request.wordsPerMinute, SpeechRate::slowest, SpeechRate::fastest,
                                                     SpeechRate::normal), 0);
        espeak_SetParameter(espeakPITCH, clampedRound(normalPitch * request.pitch, 0, 2 * normalPitch, normalPitch), 0);
        espeak_SetParameter(espeakVOLUME, clampedRound(fullVolume * request.volume, 0, fullVolume, fullVolume), 0);
        const QByteArray text = request.text.toUtf8();
        SynthesisTarget target{&sink, sampleRate_};
        return espeak_Synth(text.constData(), std::size_t(text.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                            nullptr, &target) == EE_OK;
    }

private:
    // Starts espeak-ng once; false when it cannot (its data is missing). The voices do not change after.
    bool started() {
        std::call_once(start_, [this] {
            std::lock_guard lock(mutex_);
            sampleRate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
            if (sampleRate_ <= 0) return;
            espeak_SetSynthCallback(deliver);
            listVoices();
        });
        return sampleRate_ > 0;
    }

    void listVoices() {
        const espeak_VOICE** list = espeak_ListVoices(nullptr);
        for (; list && *list; ++list) {
            const espeak_VOICE& v = **list;
            if (!v.name || !v.identifier) continue;
            voices_.push_back({QString::fromUtf8(v.identifier), QString::fromUtf8(v.name), primaryLanguage(v),
                               VoiceQuality::standard});
        }
    }

    std::once_flag start_;
    std::mutex mutex_;  // espeak-ng's state is global: one caller at a time
    int sampleRate_ = 0;
    std::vector<SpeechVoice> voices_;
};

}  // namespace

std::shared_ptr<SpeechSynth> SpeechSynth::system() {
    static const std::shared_ptr<SpeechSynth> synth = std::make_shared<EspeakSynth>();
    return synth;
}

}  // namespace nb
