/*
 * Chooses a voice, turns a script into one float buffer and writes such a buffer to a file. render
 * walks the segments in order: a pause appends zeros, while a spoken line goes to the synthesizer,
 * whose 16-bit blocks pass through a converter made for that line and land at the end of the same
 * buffer. Position in the buffer is therefore the timeline, and each line must be flushed before
 * the next segment is appended. A failed line or a stop request discards everything rendered so
 * far.
 */
#include "sound/WindDownSynth.h"

#include "sound/AudioFileWriter.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>

namespace nb {
namespace {

// The quality tiers are at least 2000 points apart, while the other terms span at most 1020 (400
// for language, 120 for name, 500 penalty). Quality therefore decides first, and the rest only
// ranks voices within a tier. Keep that margin when changing a value.
constexpr int premiumPoints = 6000, enhancedPoints = 4000, standardPoints = 1000;
constexpr int preferredLanguagePoints = 400, usEnglishPoints = 200;
constexpr int eloquencePenalty = 500;
const QString usEnglish = QStringLiteral("en-US");

// One utterance's rate converter: 16-bit mono at the synthesizer's rate to float mono at the target
// rate, appending to the narration. Made for the utterance's first block, flushed after its last.
class UtteranceConverter {
public:
    UtteranceConverter(std::vector<float>& out, int targetRate) : out_(out), targetRate_(targetRate) {}
    ~UtteranceConverter() { swr_free(&swr_); }
    // The object owns swr_ and frees it in the destructor, so a copy would free the same context
    // twice.
    UtteranceConverter(const UtteranceConverter&) = delete;
    UtteranceConverter& operator=(const UtteranceConverter&) = delete;

    // The resampler is opened with the first block's rate and later rates are not looked at, so
    // the blocks of one utterance must share a rate.
    void add(const std::int16_t* samples, int count, int sampleRate) {
        if (!swr_ && !open(sampleRate)) return;  // the block is dropped
        const auto* in = reinterpret_cast<const std::uint8_t*>(samples);
        convert(&in, count);
    }

    // The samples still held by the filter, at the end of the utterance.
    void flush() {
        if (swr_) convert(nullptr, 0);
    }

private:
    bool open(int sampleRate) {
        AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
        if (sampleRate <= 0 || swr_alloc_set_opts2(&swr_, &mono, AV_SAMPLE_FMT_FLT, targetRate_, &mono,
                                                   AV_SAMPLE_FMT_S16, sampleRate, 0, nullptr) < 0) {
            return false;
        }
        // swr_free also sets the pointer to null, so a failed init makes the return below false
        // and leaves nothing for convert to use.
        if (swr_init(swr_) < 0) swr_free(&swr_);
        return swr_ != nullptr;
    }

    void convert(const std::uint8_t** in, int count) {
        // This is an upper bound that includes samples the filter still holds. The buffer grows by
        // it, then shrinks to what was really made.
        const int capacity = swr_get_out_samples(swr_, count);
        if (capacity <= 0) return;
        const std::size_t start = out_.size();
        out_.resize(start + std::size_t(capacity));
        // Taken after the resize, which may move the buffer.
        auto* dest = reinterpret_cast<std::uint8_t*>(out_.data() + start);
        const int made = swr_convert(swr_, &dest, capacity, in, count);
        // A negative result is an error code; counting it as 0 restores the previous length.
        out_.resize(start + std::size_t(std::max(made, 0)));
    }

    std::vector<float>& out_;
    int targetRate_;
    SwrContext* swr_ = nullptr;
};

void appendSilence(std::vector<float>& out, double seconds, double rate) {
    const double frames = seconds * rate;
    // Part frames are dropped, and a negative, NaN or infinite length adds nothing. Half a second
    // at 44100 Hz gives 22050 zeros.
    if (std::isfinite(frames) && frames >= 1) out.insert(out.end(), std::size_t(frames), 0.0f);
}

}  // namespace

const std::vector<QString>& WindDownSynth::preferredNames() {
    static const std::vector<QString> names{
        QStringLiteral("Samantha"), QStringLiteral("Ava"),  QStringLiteral("Allison"),
        QStringLiteral("Susan"),    QStringLiteral("Tom"),  QStringLiteral("Evan"),
        QStringLiteral("Nicky"),    QStringLiteral("Aaron"), QStringLiteral("Zoe"),
    };
    return names;
}

// An enhanced en-GB voice named Ava, for a user whose language is en-GB, gets 4000 + 400 + 115 =
// 4515. The language bonuses exclude each other, so an en-US voice for an en-US user gets 400, not
// 600.
int WindDownSynth::score(const SpeechVoice& voice, const QString& preferredLanguage) {
    int points = voice.quality >= VoiceQuality::premium    ? premiumPoints
                 : voice.quality == VoiceQuality::enhanced ? enhancedPoints
                                                           : standardPoints;
    if (voice.language == preferredLanguage) {
        points += preferredLanguagePoints;
    } else if (voice.language == usEnglish) {
        points += usEnglishPoints;
    }
    const auto& names = preferredNames();
    if (const auto it = std::find(names.begin(), names.end(), voice.name); it != names.end()) {
        points += 120 - 5 * int(it - names.begin());
    }
    if (voice.identifier.contains(QLatin1String("eloquence"))) points -= eloquencePenalty;
    return points;
}

QString WindDownSynth::preferredLanguage(const QString& locale) {
    // "en_GB.UTF-8@euro", "sr_Latn_RS", "es_419": the region is the first later subtag of two letters or
    // three digits.
    static const QRegularExpression separator(QStringLiteral("[-_]"));
    static const QRegularExpression region(QStringLiteral("^([A-Za-z]{2}|[0-9]{3})$"));
    const QString id = locale.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    const QStringList parts = id.split(separator);
    // Starts at 1 because part 0 is the language itself. In "sr_Latn_RS", "Latn" has four letters
    // and is passed over, so the result is "en-RS".
    for (int i = 1; i < parts.size(); ++i) {
        if (region.match(parts[i]).hasMatch()) return QStringLiteral("en-") + parts[i].toUpper();
    }
    return usEnglish;
}

std::optional<WindDownSynth::VoiceInfo> WindDownSynth::bestVoice(SpeechSynth& synth, const QString& locale) {
    const QString preferred = preferredLanguage(locale);
    std::optional<SpeechVoice> best;
    int bestScore = 0;
    for (const SpeechVoice& voice : synth.voices()) {
        if (!voice.language.startsWith(QLatin1String("en"))) continue;
        const int points = score(voice, preferred);
        // The strict comparison keeps the earlier voice on a tie, so the synthesizer's listing
        // order matters.
        if (!best || points > bestScore) {
            best = voice;
            bestScore = points;
        }
    }
    if (!best) return std::nullopt;
    const bool enhanced = best->quality > VoiceQuality::standard;
    return VoiceInfo{*best, best->name, enhanced, !enhanced && synth.hasQualityTiers()};
}

int WindDownSynth::wordsPerMinute(double rate) {
    // clamp would let NaN through, and it has no meaningful rounding to an integer.
    if (std::isnan(rate)) return SpeechRate::normal;
    rate = std::clamp(rate, 0.0, 1.0);
    // The two halves have different slopes and meet at 0.5. The narration's 0.42 lies 84% of the
    // way from slowest to normal.
    const double wpm = rate <= 0.5 ? SpeechRate::slowest + (SpeechRate::normal - SpeechRate::slowest) * (rate / 0.5)
                                   : SpeechRate::normal + (SpeechRate::fastest - SpeechRate::normal) * (rate - 0.5) / 0.5;
    return int(std::lround(wpm));
}

std::vector<float> WindDownSynth::render(const WindDownScript& script, double targetSR, SpeechSynth& synth,
                                         const QString& locale, const std::function<void(double)>& progress,
                                         const std::atomic<bool>* stop) {
    SpeechRequest request;
    // Without an English voice the request keeps its default voice field and speak decides whether
    // it can go on.
    if (const auto voice = bestVoice(synth, locale)) request.voice = voice->voice.identifier;
    request.wordsPerMinute = wordsPerMinute(speakingRate);
    request.pitch = pitchMultiplier;
    request.volume = 1.0;

    std::vector<float> out;
    const std::size_t n = script.segments.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (stop && *stop) return {};
        if (const auto* pause = std::get_if<PauseSegment>(&script.segments[k])) {
            appendSilence(out, pause->seconds, targetSR);
        } else {
            request.text = std::get<SpeakSegment>(script.segments[k]).text;
            UtteranceConverter converter(out, int(targetSR));
            const bool spoken = synth.speak(request, [&](const std::int16_t* samples, int count, int sampleRate) {
                converter.add(samples, count, sampleRate);
            });
            if (!spoken) return {};  // no usable voice: an error, not a silent narration
            // The resampler holds back a few samples; without this call the end of the line would
            // be lost when the converter is destroyed.
            converter.flush();
        }
        if (progress) progress(double(k + 1) / double(n));
    }
    return out;
}

bool WindDownSynth::save(const std::vector<float>& samples, double sr, const QString& path, QString& error) {
    // Samples at another rate are refused, not resampled, and no file is opened.
    if (sr != AudioFileWriter::sampleRate) {
        error = QStringLiteral("audio files are written at %1 Hz only").arg(AudioFileWriter::sampleRate);
        return false;
    }
    const bool wav = QFileInfo(path).suffix().toLower() == QLatin1String("wav");
    auto writer = AudioFileWriter::open(path, wav ? AudioFormat::wav : AudioFormat::aac, error,
                                        AudioFileLayout{1, aacBitRate});
    if (!writer) return false;
    // 100000 samples go out as three chunks of 32768 and one of 1696. An empty narration skips the
    // loop and goes straight to finish.
    for (std::size_t done = 0; done < samples.size(); done += saveChunkFrames) {
        const std::size_t frames = std::min<std::size_t>(saveChunkFrames, samples.size() - done);
        if (!writer->write(samples.data() + done, nullptr, std::int64_t(frames), error)) return false;
    }
    return writer->finish(error);
}

}  // namespace nb
