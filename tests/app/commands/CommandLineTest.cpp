// The command-line helpers: the filtered argument list, option values, numbers, frame sizes, scene names,
// the sound session from options, the WAV byte helpers and the self-similarity figure.
#include "app/commands/CommandLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nb;

// Pins down the small functions through which the commands read their arguments. They work as a
// chain: filterCliArgs cleans the list, optVal and outputPath pick out a word, decimalValue,
// integerValue and evenInt turn a word into a number, and audioConfigFromCLI builds a sound
// session from options. An empty optional stands for a word that is absent or cannot be read, and
// evenInt and audioConfigFromCLI put a default in its place. setCliArgs keeps one list for the
// optVal that takes no list, so a test that sets it must clear it again.
TEST(CommandLine, DeveloperFlagsAreDroppedAloneTheirValuesStay) {
    EXPECT_EQ(filterCliArgs({"/usr/bin/nimbrelune", "--export", "out.mp4", "--win", "800", "600"}),
              QStringList({"/usr/bin/nimbrelune", "--export", "out.mp4", "800", "600"}));
    // The file name contains "shot" but does not begin with two dashes, so it stays.
    EXPECT_EQ(filterCliArgs({"app", "screenshot.mp4", "--scene-shot", "x"}),
              QStringList({"app", "screenshot.mp4", "x"}));
    EXPECT_EQ(filterCliArgs({"app", "--open-audio-library", "--open-export", "--live-diag", "--gpubench", "--tempo"}),
              QStringList({"app", "--tempo"}));
    // One dash is not enough to be dropped, capitals do not match, and a word in front of selftest
    // does not save --x-selftest.
    EXPECT_EQ(filterCliArgs({"app", "-selftest", "--x-selftest", "--SHOT"}),
              QStringList({"app", "-selftest", "--SHOT"}));
}

TEST(CommandLine, OptionValues) {
    const QStringList args = {"app", "--export", "--seconds", "10", "--seconds", "20", "--fps"};
    EXPECT_EQ(optVal(args, "--export"), QString("--seconds"));  // whatever follows
    EXPECT_EQ(optVal(args, "--seconds"), QString("10"));        // the first occurrence counts
    EXPECT_EQ(optVal(args, "--fps"), std::nullopt);             // last: no value
    EXPECT_EQ(optVal(args, "--width"), std::nullopt);
    EXPECT_EQ(optVal(args, "--Seconds"), std::nullopt);  // case-sensitive
    EXPECT_TRUE(hasFlag(args, "--fps"));

    setCliArgs(filterCliArgs({"app", "--beat", "--scene-shot", "7"}));
    EXPECT_EQ(optVal("--beat"), QString("7"));  // the filtered flag is not there to be taken as the value
    // The stored list outlives this test; emptied, it cannot change what later tests read.
    setCliArgs({});
}

TEST(CommandLine, OutputPaths) {
    struct Case {
        QStringList args;
        std::optional<QString> path;
        bool problem;  // a reason beside the usage line
    };
    // A missing or empty path gives no reason beside the usage line. A word that begins with a
    // dash is refused with a reason, even the short -o, and ./ in front makes such a name
    // acceptable.
    for (const Case& c : {Case{{"app", "--export", "out.mp4", "--seconds", "2"}, QString("out.mp4"), false},
                          Case{{"app", "--seconds", "2", "--export", "./--seconds"}, QString("./--seconds"), false},
                          Case{{"app", "--export"}, std::nullopt, false},
                          Case{{"app", "--export", ""}, std::nullopt, false},
                          Case{{"app", "--export", "--seconds", "2"}, std::nullopt, true},
                          Case{{"app", "--export", "-o"}, std::nullopt, true},
                          Case{{"app", "out.mp4"}, std::nullopt, false}}) {
        QString problem;
        EXPECT_EQ(outputPath(c.args, "--export", &problem), c.path) << c.args.join(' ').toStdString();
        EXPECT_EQ(!problem.isEmpty(), c.problem) << c.args.join(' ').toStdString();
    }
    QString problem;
    outputPath({"app", "--export", "--seconds", "2"}, "--export", &problem);
    EXPECT_EQ(problem.toStdString(),
              "--export needs an output path, not '--seconds', which looks like an option (for a file of that name, "
              "write ./--seconds)");
}

TEST(CommandLine, DecimalGrammarIsStrict) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Three outcomes are kept apart: a number, a number too large for a double, which becomes an
    // infinity, and text that is no number. 1e400 is well-formed and overflows, while the word inf
    // is refused; 1e-400 sinks to 0, and a zero stays 0 even with a huge exponent.
    for (const Case& c : {Case{"2.5", 2.5},
                          Case{"-0.25", -0.25},
                          Case{"+7", 7},
                          Case{"1e3", 1000},
                          Case{"1.5E-2", 0.015},
                          Case{".5", 0.5},
                          Case{"5.", 5},
                          Case{"007", 7},
                          Case{"1e400", inf},
                          Case{"-1e400", -inf},
                          Case{"1e-400", 0},
                          Case{"0.000e999999999999", 0},
                          Case{"7,5", std::nullopt},
                          Case{" 3", std::nullopt},
                          Case{"3 ", std::nullopt},
                          Case{"", std::nullopt},
                          Case{"inf", std::nullopt},
                          Case{"nan", std::nullopt},
                          Case{"Infinity", std::nullopt},
                          Case{"0x10", std::nullopt},
                          Case{"1e", std::nullopt},
                          Case{"e5", std::nullopt},
                          Case{".", std::nullopt},
                          Case{"+-1", std::nullopt},
                          Case{"--seconds", std::nullopt},
                          Case{"١٢", std::nullopt}}) {
        EXPECT_EQ(decimalValue(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST(CommandLine, IntegersAndEvenFrameSizes) {
    EXPECT_EQ(integerValue("+1280"), 1280);
    EXPECT_EQ(integerValue("-5"), -5);
    EXPECT_EQ(integerValue("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    // One more than the largest 64-bit value is refused instead of wrapping to a negative number.
    EXPECT_EQ(integerValue("9223372036854775808"), std::nullopt);
    for (const char* bad : {"", "+", "-", "12a", " 1", "1.0", "+-3", "0x1F"})
        EXPECT_EQ(integerValue(bad), std::nullopt) << bad;

    struct Case {
        std::optional<QString> text;
        std::int64_t fallback, result;
    };
    // The text, or the fallback when it cannot be read, is rounded down to an even number and
    // raised to at least 2: 1921 gives 1920, -5 gives 2. The fallback goes through the same steps,
    // so 1081 gives 1080 and 1 gives 2.
    for (const Case& c : {Case{"1921", 1920, 1920}, Case{"+1280", 1920, 1280}, Case{"-5", 1920, 2}, Case{"1", 1920, 2},
                          Case{"0", 1920, 2}, Case{" 1280", 1920, 1920}, Case{"wide", 1080, 1080}, Case{"", 1080, 1080},
                          Case{std::nullopt, 1081, 1080}, Case{std::nullopt, 1, 2}, Case{"1081", 0, 1080}}) {
        EXPECT_EQ(evenInt(c.text, c.fallback), c.result) << c.text.value_or("(none)").toStdString();
    }
}

TEST(CommandLine, SceneNames) {
    EXPECT_EQ(sceneIdx("rain"), 1);        // "Rainy Window", the earliest row
    EXPECT_EQ(sceneIdx("  Rainy \t"), 1);  // spaces and tabs around do not matter
    EXPECT_EQ(sceneIdx("F_OCEAN"), 3);     // through the fragment name
    EXPECT_EQ(sceneIdx("aurora"), 2);
    EXPECT_EQ(sceneIdx("no such scene anywhere"), std::nullopt);
    // Empty text is part of every name, so without a rule of its own it would match the first row.
    EXPECT_EQ(sceneIdx(""), std::nullopt);
    EXPECT_EQ(sceneIdx(" \t "), std::nullopt);
    EXPECT_EQ(sceneIdx("\nrain"), std::nullopt);  // only spaces and tabs are trimmed
}

TEST(CommandLine, SoundSessionFromOptions) {
    const BinauralConfig plain = audioConfigFromCLI({"app", "--export-audio", "out.wav"});
    EXPECT_EQ(plain.beatFreq, 2.5);
    EXPECT_EQ(plain.carrier, 180);
    EXPECT_TRUE(plain.ambiences.empty());
    EXPECT_TRUE(plain.layers.empty());

    // Empty items vanish from both lists, and a repeated gong counts once because the results are
    // sets. "none" is dropped from the ambiences but kept among the layers.
    const BinauralConfig c = audioConfigFromCLI(
        {"app", "--beat", "7.83", "--carrier", "432", "--amb", ",rain,,none,ocean", "--layers", "gong,,none,gong"});
    EXPECT_EQ(c.beatFreq, 7.83);
    EXPECT_EQ(c.carrier, 432);
    EXPECT_EQ(c.ambiences, (std::set<std::string>{"ocean", "rain"}));
    EXPECT_EQ(c.layers, (std::set<std::string>{"gong", "none"}));  // "none" is an ordinary layer name

    const BinauralConfig odd =
        audioConfigFromCLI({"app", "--beat", "7,5", "--carrier", "inf", "--amb", "none", "--layers"});
    EXPECT_EQ(odd.beatFreq, 2.5);
    EXPECT_EQ(odd.carrier, 180);
    EXPECT_TRUE(odd.ambiences.empty());
    EXPECT_TRUE(odd.layers.empty());
    // By the decimal grammar 1e999 is well-formed and overflows, so being readable is not enough:
    // the value must also be finite, or the default 180 is used.
    EXPECT_EQ(audioConfigFromCLI({"app", "--carrier", "1e999"}).carrier, 180);  // never an infinity
    EXPECT_EQ(audioConfigFromCLI({"app", "--amb", "Rain"}).ambiences, (std::set<std::string>{"Rain"}));  // as typed
}

TEST(CommandLine, WavBytesAndEmptyFile) {
    wav::Bytes bytes;
    u32(bytes, 36);
    u16(bytes, 2);
    s16(bytes, -32767);
    s16(bytes, 32767);
    // Low byte first: 36 is 24 00 00 00 in hex, -32767 is 0x8001 and gives 01 80, 32767 is 0x7FFF
    // and gives FF 7F.
    EXPECT_EQ(bytes, (wav::Bytes{36, 0, 0, 0, 2, 0, 0x01, 0x80, 0xFF, 0x7F}));
    const wav::Bytes header = wav::header(0);
    EXPECT_EQ(header.size(), 44u);
    // Byte 4 starts the RIFF size, which counts the 36 header bytes after it plus the samples;
    // byte 40 starts the size of the samples alone.
    EXPECT_EQ(header[4], 36);
    EXPECT_EQ(header[40], 0);
}

TEST(CommandLine, NormalisedCrossCorrelation) {
    std::vector<float> s(100);
    for (int i = 0; i < 100; ++i) s[std::size_t(i)] = std::sin(i * 0.7f);
    EXPECT_NEAR(ncc(0, 0, 50, 100, s), 1.0, 1e-12);
    std::vector<float> mirrored = s;
    // The second half is the first with its sign turned, so the two windows are exact opposites
    // and the figure is -1.
    for (int i = 50; i < 100; ++i) mirrored[std::size_t(i)] = -mirrored[std::size_t(i - 50)];
    EXPECT_NEAR(ncc(0, 50, 50, 100, mirrored), -1.0, 1e-6);

    // By hand: x = (1, 2), y = (2, 4) gives 10 / (sqrt 5 sqrt 20) = 1; x = (1, 0), y = (0, 1) gives 0.
    EXPECT_NEAR(ncc(0, 2, 2, 4, {1, 2, 2, 4}), 1.0, 1e-12);
    EXPECT_EQ(ncc(0, 2, 2, 4, {1, 0, 0, 1}), 0.0);
    // Cut by the end: only the pairs inside count.
    EXPECT_NEAR(ncc(0, 2, 10, 3, {3, 9, 1, 7}), 1.0, 1e-12);

    // Cases without a usable pair or without any signal give exactly 0. For silence both sums of
    // squares are 0, and a plain division would give NaN.
    EXPECT_EQ(ncc(0, 10, 5, 10, s), 0.0);                         // b at the end: no pair
    EXPECT_EQ(ncc(0, 10, 0, 100, s), 0.0);                        // n below 1
    EXPECT_EQ(ncc(0, 10, 5, 100, std::vector<float>(100)), 0.0);  // silence
    EXPECT_EQ(ncc(0, 500, 5, 1000, s), 0.0);                      // frames beyond the samples are not read
}
