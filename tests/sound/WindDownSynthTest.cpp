// The narration's voice and audio: voice scoring over fake voice lists, the speaking rate in words per
// minute, rendering with exact pauses, resampling and progress, the no-voice error, a real espeak-ng
// render, and the mono WAV and AAC files.
#include "FakeSpeech.h"
#include "SoundTestSupport.h"

#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/MediaDecode.h"
#include "support/TempDir.h"

#include "sound/WindDownSynth.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nb;
using soundtest::FakeSpeech;
using soundtest::voice;

namespace {

constexpr auto standard = VoiceQuality::standard;
constexpr auto enhanced = VoiceQuality::enhanced;
constexpr auto premium = VoiceQuality::premium;

// espeak-ng's English voices, as it lists them.
std::vector<SpeechVoice> espeakEnglish() {
    return {voice("gmw/en-029", "English (Caribbean)", "en-029"),
            voice("gmw/en", "English (Great Britain)", "en-GB"),
            voice("gmw/en-GB-scotland", "English (Scotland)", "en-GB-scotland"),
            voice("gmw/en-US", "English (America)", "en-US"),
            voice("gmw/en-US-nyc", "English (America, New York City)", "en-US-nyc")};
}

// Wraps bare segments as a script; the script's second member stays empty, as these tests look at
// the audio alone.
WindDownScript script(std::vector<ScriptSegment> segments) { return WindDownScript{std::move(segments), {}}; }

// Counts samples that are exactly zero in [from, to), so a pause passes only if no speech or
// converter ringing leaks into it. The range must lie within x.
std::size_t zerosIn(const std::vector<float>& x, std::size_t from, std::size_t to) {
    return std::size_t(std::count(x.begin() + std::ptrdiff_t(from), x.begin() + std::ptrdiff_t(to), 0.0f));
}

}  // namespace

TEST(WindDownSynth, VoiceChoice) {
    struct Case {
        const char* name;
        const char* locale;
        std::vector<SpeechVoice> voices;
        const char* chosen;  // identifier; empty: none
    };
    // Each case sets one rule against another. Where scores tie, as with Alex and Bea, the list
    // order decides, so the order of the voices is part of the case. The espeak-ng rows need the
    // whole language tag to match: "en-GB-scotland" doesn't take the place of "en-GB".
    const Case cases[] = {
        {"premium with a penalty beats an enhanced preferred name", "en_US",
         {voice("samantha", "Samantha", "en-US", enhanced), voice("com.x.eloquence.en-US.Reed", "Reed", "en-US", premium)},
         "com.x.eloquence.en-US.Reed"},
        {"the region's language beats a preferred name elsewhere", "en_GB",
         {voice("us", "Samantha", "en-US", enhanced), voice("gb", "Daniel", "en-GB", enhanced)}, "gb"},
        {"American English comes next for another region", "de_AT.UTF-8",
         {voice("gb", "Daniel", "en-GB"), voice("us", "Fred", "en-US")}, "us"},
        {"no region counts as US", "en", {voice("gb", "Daniel", "en-GB"), voice("us", "Fred", "en-US")}, "us"},
        {"an earlier preferred name scores higher", "en_US",
         {voice("tom", "Tom", "en-US"), voice("ava", "Ava", "en-US")}, "ava"},
        {"names compare exactly", "en_US", {voice("a", "Alex", "en-US"), voice("ava", "ava", "en-US")}, "a"},
        {"equal scores keep the first listed", "en_US", {voice("a", "Alex", "en-US"), voice("b", "Bea", "en-US")}, "a"},
        {"only languages starting with en, case-sensitively", "en_US",
         {voice("de", "Anna", "de-DE", premium), voice("caps", "Caps", "EN-US"), voice("au", "Karen", "en-AU")}, "au"},
        {"no English voice", "en_US", {voice("de", "Anna", "de-DE"), voice("fr", "Thomas", "fr-FR")}, ""},
        {"espeak-ng in Britain", "en_GB", espeakEnglish(), "gmw/en"},
        {"espeak-ng in America", "en_US", espeakEnglish(), "gmw/en-US"},
        {"espeak-ng in Scotland's locale", "en_GB.UTF-8", espeakEnglish(), "gmw/en"},
    };
    for (const Case& c : cases) {
        FakeSpeech synth;
        synth.installed = c.voices;
        const auto chosen = WindDownSynth::bestVoice(synth, QString::fromUtf8(c.locale));
        // No choice becomes a null QString, which compares equal to the empty text that marks
        // "none" in the table.
        EXPECT_EQ(chosen ? chosen->voice.identifier : QString(), QString::fromUtf8(c.chosen)) << c.name;
        if (chosen) EXPECT_EQ(chosen->name, chosen->voice.name) << c.name;
    }
}

TEST(WindDownSynth, VoiceScores) {
    struct Case {
        SpeechVoice voice;
        const char* preferred;
        int points;
    };
    // The totals explain the choices above. Samantha's two rows differ only in the preferred
    // language, which is worth 200 points (4520 against 4320). Daniel's 4400 for en-GB therefore
    // beats Samantha's 4320 there, even though her name earns more. Reed's 5500 shows that premium
    // stays ahead of an enhanced voice despite the penalty and a language other than the preferred
    // one.
    const Case cases[] = {
        {voice("com.x.eloquence.en-US.Reed", "Reed", "en-GB", premium), "en-US", 5500},
        {voice("samantha", "Samantha", "en-US", enhanced), "en-US", 4520},
        {voice("gb", "Daniel", "en-GB", enhanced), "en-GB", 4400},
        {voice("us", "Samantha", "en-US", enhanced), "en-GB", 4320},
        {voice("zoe", "Zoe", "en-AU"), "en-GB", 1080},
        {voice("hi", "Veena", "en-IN", VoiceQuality(4)), "en-GB", 6000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindDownSynth::score(c.voice, QString::fromUtf8(c.preferred)), c.points) << c.voice.name.toStdString();
}

TEST(WindDownSynth, PreferredLanguageFollowsTheLocalesRegion) {
    // The narration is in English, so the locale gives just its region: "de_AT.UTF-8" becomes
    // "en-AT". Encoding, modifier and script ("Latn") are left out, a lower-case region is raised,
    // a numeric one such as 419 is kept, and a locale without a region counts as US.
    const std::pair<const char*, const char*> cases[] = {
        {"en_GB", "en-GB"},       {"en_US", "en-US"}, {"de_AT.UTF-8", "en-AT"}, {"en-IE", "en-IE"},
        {"sr_Latn_RS", "en-RS"},  {"en", "en-US"},    {"C", "en-US"},           {"", "en-US"},
        {"en_gb@euro", "en-GB"}, {"es_419", "en-419"},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(WindDownSynth::preferredLanguage(locale), language) << locale;
}

TEST(WindDownSynth, BetterVoiceHintOnlyWhereTheSynthesizerHasTiers) {
    struct Case {
        bool tiers;
        VoiceQuality quality;
        bool isEnhanced, suggests;
    };
    // The hint needs both conditions: a synthesizer with tiers and a chosen voice of standard
    // quality. Enhanced and premium both count as enhanced, so neither asks for a better voice.
    const Case cases[] = {
        {false, standard, false, false},  // espeak-ng: one tier, nothing better to install
        {true, standard, false, true},
        {true, enhanced, true, false},
        {true, premium, true, false},
    };
    for (const Case& c : cases) {
        FakeSpeech synth;
        synth.tiers = c.tiers;
        synth.installed = {voice("v", "Voice", "en-US", c.quality)};
        const auto chosen = WindDownSynth::bestVoice(synth, "en_US");
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->isEnhanced, c.isEnhanced) << int(c.quality);
        EXPECT_EQ(chosen->suggestsBetterVoice, c.suggests) << int(c.quality);
    }
}

TEST(WindDownSynth, SpeakingRateInWordsPerMinute) {
    // The values follow two straight lines that meet at 0.5: 80 to 175 below it, 175 to 450 above.
    // For 0.42 that is 80 + 0.42 * 190 = 159.8, rounded to 160; for 0.75 it is 175 + 0.25 * 550 =
    // 312.5, rounded to 313. Rates outside 0 to 1 are clamped, infinity included, and NaN gets the
    // middle value, since clamping can't order it.
    const std::pair<double, int> cases[] = {
        {0, 80},   {0.25, 128}, {0.42, 160}, {0.5, 175},  {0.75, 313},
        {1, 450},  {-1, 80},    {2, 450},    {std::numeric_limits<double>::quiet_NaN(), 175},
        {std::numeric_limits<double>::infinity(), 450},
    };
    for (const auto& [rate, wpm] : cases) EXPECT_EQ(WindDownSynth::wordsPerMinute(rate), wpm) << rate;
}

TEST(WindDownSynth, RenderSpeaksEachLineAndPausesExactly) {
    FakeSpeech synth;
    synth.installed = espeakEnglish();
    std::vector<double> reported;
    const auto out = WindDownSynth::render(
        script({SpeakSegment{"One."}, PauseSegment{2}, SpeakSegment{"Two."}, PauseSegment{3.5}}), 44100, synth,
        "en_GB", [&](double p) { reported.push_back(p); });

    // One report follows each segment, pauses included, as the share of segments done. Quarters
    // are exact in binary, so the doubles can be compared for equality.
    EXPECT_EQ(reported, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    // 0.1 s of speech at 22,050 Hz becomes 4,410 samples at 44,100 Hz, the converter's tail flushed.
    ASSERT_EQ(out.size(), 4410 + 88200 + 4410 + 154350u);
    EXPECT_GT(soundtest::rms(out, 0, 4410), 0.1);
    // The first pause must be zero from its first sample to its last: a converter tail flushed
    // late would show up here, or push the second line out of place.
    EXPECT_EQ(zerosIn(out, 4410, 4410 + 88200), 88200u);
    EXPECT_GT(soundtest::rms(out, 4410 + 88200, 2 * 4410 + 88200), 0.1);

    const auto requests = synth.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].text, "One.");
    EXPECT_EQ(requests[1].text, "Two.");
    for (const SpeechRequest& r : requests) {
        EXPECT_EQ(r.voice, "gmw/en");
        // The same 160 that wordsPerMinute gives for a rate of 0.42.
        EXPECT_EQ(r.wordsPerMinute, 160);
        EXPECT_DOUBLE_EQ(r.pitch, 0.94);
        EXPECT_DOUBLE_EQ(r.volume, 1.0);
    }
}

TEST(WindDownSynth, SpeechOfAnyRateIsResampledToTheTarget) {
    // Rates below, equal to and above the target, so that upsampling, no change and downsampling
    // are all covered. Each is even, so rate / 2 is exactly half a second.
    for (int rate : {8000, 16000, 22050, 44100, 48000}) {
        FakeSpeech synth;
        synth.installed = espeakEnglish();
        synth.sampleRate = rate;
        synth.samplesPerUtterance = rate / 2;  // half a second
        const auto out = WindDownSynth::render(script({SpeakSegment{"Hello."}}), 44100, synth, "en_US");
        // Half a second at 44,100 Hz, give or take one sample for rounding in the converter.
        EXPECT_NEAR(double(out.size()), 22050, 1) << rate;
        // The pitch proves real resampling: samples at 8,000 Hz passed through unchanged would
        // sound at 440 * 44100 / 8000, about 2,426 Hz.
        EXPECT_NEAR(soundtest::zeroCrossingHz(out, 0, out.size(), 44100), 440, 2) << rate;
    }
}

TEST(WindDownSynth, WithoutAnEnglishVoiceTheDefaultVoiceSpeaks) {
    FakeSpeech synth;
    synth.installed = {voice("de", "Anna", "de-DE")};
    const auto out = WindDownSynth::render(script({SpeakSegment{"Good night."}}), 44100, synth, "en_US");
    EXPECT_EQ(out.size(), 4410u);
    ASSERT_EQ(synth.requests().size(), 1u);
    // The request names no voice, which leaves the choice to the synthesizer; the German voice
    // isn't picked by its identifier.
    EXPECT_EQ(synth.requests()[0].voice, QString());
}

TEST(WindDownSynth, NoUsableVoiceIsAnErrorNotSilence) {
    FakeSpeech synth;  // no voices, and nothing can be spoken
    synth.canSpeak = false;
    std::vector<double> reported;
    const auto out = WindDownSynth::render(script({PauseSegment{1}, SpeakSegment{"Hello."}, PauseSegment{1}}), 44100,
                                           synth, "en_US", [&](double p) { reported.push_back(p); });
    // The leading pause is thrown away too, so a caller can tell failure by an empty result and
    // never gets a recording of pauses alone.
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(synth.requests().size(), 1u);  // the first line that fails ends the render
    // Three reports would mean that the render went on to the last segment.
    EXPECT_LT(reported.size(), 3u);
    EXPECT_FALSE(WindDownSynth::bestVoice(synth, "en_US"));
}

TEST(WindDownSynth, RealSpeechIsAudibleAtTheTargetRate) {
    const auto synth = SpeechSynth::system();
    const auto voices = synth->voices();
    ASSERT_FALSE(voices.empty()) << "espeak-ng and its data are installed";
    EXPECT_TRUE(std::any_of(voices.begin(), voices.end(), [](const SpeechVoice& v) { return v.language == "en-US"; }));
    EXPECT_FALSE(synth->hasQualityTiers());
    const auto chosen = WindDownSynth::bestVoice(*synth, "en_GB");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->voice.language, "en-GB");
    EXPECT_FALSE(chosen->suggestsBetterVoice);

    const WindDownScript line = script({SpeakSegment{"Sleep now. Rest deeply."}, PauseSegment{0.5}});
    const auto at44 = WindDownSynth::render(line, 44100, *synth, "en_US");
    const auto at22 = WindDownSynth::render(line, 22050, *synth, "en_US");
    // Also keeps the unsigned subtraction below from wrapping around for the 44,100 Hz render.
    ASSERT_GT(at44.size(), 22050u);
    // Taking off the half-second pause, 22,050 or 11,025 samples, leaves the speech alone, whose
    // length isn't known beforehand.
    const std::size_t speech44 = at44.size() - 22050, speech22 = at22.size() - 11025;
    EXPECT_GT(speech44, 44100u / 2) << "about a second and a half of speech";
    EXPECT_LT(speech44, 44100u * 4);
    EXPECT_GT(soundtest::rms(at44, 0, speech44), 0.02) << "not silent";
    EXPECT_LE(soundtest::peak(at44), 1.0);
    // The synthesizer's own rate is 22,050 Hz: the same line holds twice the samples at 44,100 (espeak-ng
    // varies its length by a few milliseconds from one utterance to the next).
    EXPECT_NEAR(double(speech44) / double(speech22), 2.0, 0.06);
    EXPECT_EQ(zerosIn(at44, speech44, at44.size()), 22050u);
}

TEST(WindDownSynth, SavesMonoWavWhateverTheExtensionsCase) {
    TempDir tmp;
    std::vector<float> samples(70000);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = float(0.5 * std::sin(double(i) * 0.05));
    // Two known samples for the 16-bit conversion checked below: 0.5 * 32767 = 16383.5 is cut to
    // 16383, and -1.5 is clamped to -1 and gives -32767 instead of wrapping around.
    samples[0] = 0.5f;
    samples[1] = -1.5f;
    for (const char* name : {"night.wav", "Night.WAV"}) {
        const QString path = tmp.file(name);
        QString error;
        ASSERT_TRUE(WindDownSynth::save(samples, 44100, path, error)) << error.toStdString();
        const QByteArray bytes = readAll(path);
        ASSERT_EQ(bytes.size(), 44 + 2 * 70000);
        // WAV fields are little-endian. Each byte goes through uint8_t first, because a negative
        // char would be sign-extended and spoil the high byte.
        const auto u16 = [&](int at) { return std::uint16_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8); };
        EXPECT_EQ(u16(22), 1) << "one channel";
        EXPECT_EQ(u16(32), 2) << "two bytes a frame";
        EXPECT_EQ(u16(34), 16);
        EXPECT_EQ(std::int16_t(u16(44)), 16383);
        EXPECT_EQ(std::int16_t(u16(46)), -32767);
        // Decoding the file as well checks that the header and the data agree, which the fixed
        // offsets alone can't show.
        const DecodedAudio d = decodeAudio(path);
        EXPECT_EQ(d.codec, "pcm_s16le") << name;
        EXPECT_EQ(d.channels, 1);
        EXPECT_EQ(d.sampleRate, 44100);
        EXPECT_EQ(d.samples, 70000);
    }
}

TEST(WindDownSynth, SavesMonoAacForEveryOtherExtension) {
    TempDir tmp;
    std::vector<float> samples(3 * 44100);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = float(0.3 * std::sin(double(i) * 0.07));
    // An unrelated extension and a missing one both fall back to AAC; neither is an error.
    for (const char* name : {"night.m4a", "night.aiff", "night"}) {
        const QString path = tmp.file(name);
        QString error;
        ASSERT_TRUE(WindDownSynth::save(samples, 44100, path, error)) << error.toStdString();
        const DecodedAudio d = decodeAudio(path);
        EXPECT_EQ(d.codec, "aac") << name;
        EXPECT_EQ(d.channels, 1);
        EXPECT_EQ(d.sampleRate, 44100);
        // AAC is coded in whole frames, and 132,300 samples don't fill a whole number of
        // 1,024-sample ones. A millisecond of tolerance is far less than a frame, so the padding
        // must not count towards the length.
        EXPECT_NEAR(d.seconds, 3.0, 0.001);
        EXPECT_NEAR(double(d.bitRate), 96000, 16000);
        // Taken from the file size, so container overhead is included; hence the wider bounds than
        // for the stream's own bit rate.
        const double kbps = QFileInfo(path).size() * 8 / 3.0 / 1000;
        EXPECT_GT(kbps, 60) << name;
        EXPECT_LT(kbps, 130) << name;
    }
}

TEST(WindDownSynth, AFailedSaveSaysWhyAndLeavesNothingHalfWritten) {
    TempDir tmp;
    const std::vector<float> samples(44100, 0.25f);
    QString error;
    EXPECT_FALSE(WindDownSynth::save(samples, 44100, tmp.file("missing/night.wav"), error));
    EXPECT_EQ(error, "cannot write " + tmp.file("missing/night.wav") + ": No such file or directory");
    EXPECT_FALSE(WindDownSynth::save(samples, 44100, tmp.dir.path(), error));
    EXPECT_TRUE(error.contains("a folder, not a regular file")) << error.toStdString();
    // The folder is writable here, so the sample rate of 22,050 is what fails; the refusal must
    // not leave an empty file behind.
    EXPECT_FALSE(WindDownSynth::save(samples, 22050, tmp.file("night.wav"), error));
    EXPECT_FALSE(QFileInfo::exists(tmp.file("night.wav")));

    // A disk that fills up: the trailer, flush or close fails, and the earlier file stays as it was.
    const QString disk = tmp.file("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    // Ten seconds make a WAV of about 882 kB, a size meant to outgrow the small disk.
    const std::vector<float> long_(10 * 44100, 0.25f);
    for (const char* name : {"full.wav", "full.m4a"}) {
        const auto result = fulldisk::run(disk, [&](const QString& dir) -> std::string {
            const QString path = dir + "/" + name;
            if (!writeFile(path, "earlier narration")) return "no fixture";
            QString why;
            const bool saved = WindDownSynth::save(long_, 44100, path, why);
            // One string carries four findings: the outcome, the error, the content of the earlier
            // file and the folder's listing. Hidden files are listed too, so a leftover temporary
            // file would show up in the comparison.
            return (saved ? "saved|" : "failed|") + why.toStdString() + "|" + readAll(path).toStdString() + "|" +
                   QDir(dir).entryList(QDir::Files | QDir::Hidden).join(',').toStdString();
        });
        // Has to come before the result is dereferenced below.
        FULL_DISK_OR_SKIP(result);
        const std::string path = (disk + "/" + name).toStdString();
        // The sole name in the listing is the earlier file, its content unchanged, so a failed
        // save neither replaces it nor leaves a partial one beside it.
        EXPECT_EQ(*result, "failed|cannot write " + path + ": No space left on device|earlier narration|" + name);
    }
}
