#pragma once
// The narration's voice and audio: picks the English voice that speaks (by the user's region), speaks a
// wind-down script line by line into memory, resampled to the target rate, with exact silences for its
// pauses, and writes such a narration to a mono WAV or AAC file through the sound core's file writer.

#include "platform/SpeechSynth.h"
#include "sound/script/WindDownScript.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace nb {

struct WindDownSynth {
    struct VoiceInfo {
        SpeechVoice voice;
        QString name;
        bool isEnhanced = false;  // quality above the standard tier (enhanced or premium)
        // Whether the view suggests installing a warmer voice: only a standard voice of a synthesizer that
        // has better tiers. espeak-ng has one tier, so never.
        bool suggestsBetterVoice = false;
    };

    // The display names preferred, best first; entry i adds 120 - 5i points.
    static const std::vector<QString>& preferredNames();
    // The score of a voice when `preferredLanguage` ("en-GB") is the user's.
    static int score(const SpeechVoice& voice, const QString& preferredLanguage);
    // "en-" and the region of an ICU or POSIX locale id ("en_GB", "de_AT.UTF-8"); "en-US" without region.
    static QString preferredLanguage(const QString& locale);
    // The best scoring voice whose language starts with "en"; the first of equals. Nothing without one.
    static std::optional<VoiceInfo> bestVoice(SpeechSynth& synth, const QString& locale);

    // The utterance settings: rate on the 0 (slowest) to 1 (fastest) scale with 0.5 normal, and pitch.
    static constexpr double speakingRate = 0.42;
    static constexpr double pitchMultiplier = 0.94;
    // A rate on that scale in words per minute: slowest, normal and fastest meet espeak-ng's, linear
    // between them; out of range clamped, not a number the normal rate.
    static int wordsPerMinute(double rate);

    // Speaks the script at `targetSR` (mono float). Progress k / n after each of the n segments. Empty when
    // the synthesizer cannot speak (no usable voice): the narration is an error, not silence. Also empty
    // when `stop` is set, which is read between segments.
    static std::vector<float> render(const WindDownScript& script, double targetSR, SpeechSynth& synth,
                                     const QString& locale, const std::function<void(double)>& progress = {},
                                     const std::atomic<bool>* stop = nullptr);

    // Writes mono samples at `sr`: 16-bit PCM WAV when the path's extension is "wav" in any case, else AAC
    // at 96,000 bit/s. False with the reason when the file cannot be written.
    static constexpr int aacBitRate = 96000;
    static constexpr int saveChunkFrames = 32768;
    static bool save(const std::vector<float>& samples, double sr, const QString& path, QString& error);
};

}  // namespace nb
