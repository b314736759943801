// Numbers typed into the generator's fields, and the texts numbers are shown in.
#include "sound/BinauralModel.h"
#include "sound/FrequencyLibrary.h"
#include "sound/TypedNumbers.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

using namespace nb;

TEST(TypedNumbers, DecimalGrammar) {
    // An empty optional marks a refusal. The whole text has to match, so a space at either end or
    // a trailing unit refuses it, and a decimal point needs a digit on both sides. "1e999" fits
    // the grammar but overflows a double, and is refused rather than read as infinity.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"7.83", 7.83}, {"1e2", 100}, {"+4", 4}, {"-0.5", -0.5}, {"432", 432}, {"2.5E-1", 0.25}, {"007", 7},
        {"", {}}, {" 432", {}}, {"432 ", {}}, {"432 Hz", {}}, {"4,5", {}}, {".5", {}}, {"5.", {}}, {"1e", {}},
        {"e5", {}}, {"0x10", {}}, {"inf", {}}, {"nan", {}}, {"1e999", {}}, {"--1", {}}, {"١٢", {}}, {"1.2.3", {}},
    };
    for (auto [text, want] : cases) EXPECT_EQ(parseTypedNumber(QString::fromUtf8(text)), want) << text;
}

TEST(TypedNumbers, DecimalPointWhateverTheLocale) {
    // The default locale is shared by the whole process, so it is kept here and put back at the
    // end; the EXPECT checks don't return early, so the last line runs even after a failure.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(parseTypedNumber(QStringLiteral("7.83")), 7.83);
    EXPECT_EQ(parseTypedNumber(QStringLiteral("7,83")), std::nullopt);
    EXPECT_EQ(BinauralModel::fmtHz(7.83), QStringLiteral("7.83"));
    QLocale::setDefault(before);
}

TEST(TypedNumbers, WholeGrammarHoldsAtMostEighteenDigits) {
    // The limit counts digits, not value: 1234567890123456789 would fit in 64 bits but has 19
    // digits. Any 18 digits fit, so no overflow check is needed within the limit.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"0", 0}, {"24", 24}, {"-3", -3}, {"+75", 75}, {"999999999999999999", 999999999999999999},
        {"1234567890123456789", {}}, {"", {}}, {"-", {}}, {"1.5", {}}, {"1e2", {}}, {" 1", {}}, {"٣", {}},
    };
    for (auto [text, want] : cases) EXPECT_EQ(parseTypedWhole(QString::fromUtf8(text)), want) << text;
}

TEST(TypedNumbers, Formatters) {
    // Two decimals at most, trailing zeros dropped: 2.499 rounds to 2.50 and shows "2.5". The half
    // in 0.125 rounds up, and -0.001 loses its minus sign with its digits.
    const std::pair<double, const char*> hz[] = {
        {10, "10"}, {7.834, "7.83"}, {2.499, "2.5"}, {0.125, "0.13"}, {-0.001, "0"}, {10000, "10000"},
        {126.22, "126.22"}, {NAN, "0"}, {INFINITY, "0"},
    };
    for (auto [v, s] : hz) EXPECT_EQ(BinauralModel::fmtHz(v), QString::fromLatin1(s)) << v;
    const std::pair<double, const char*> bpm[] = {{120, "120"}, {127.46, "127.5"}, {92.5, "92.5"},
                                                  {120.04, "120"}, {92.46, "92.5"}, {95.25, "95.3"}};
    for (auto [v, s] : bpm) EXPECT_EQ(BinauralModel::fmtBPM(v), QString::fromLatin1(s)) << v;
    // Seconds are cut, not rounded, and minutes never roll over into hours: 3725 = 62 * 60 + 5.
    const std::pair<double, const char*> dur[] = {{245.7, "4:05"}, {59.9, "0:59"}, {3725, "62:05"}, {3600, "60:00"},
                                                  {61.9, "1:01"}, {0, "0:00"},    {-3, "0:00"},    {NAN, "0:00"}};
    for (auto [v, s] : dur) EXPECT_EQ(fmtDur(v), QString::fromLatin1(s)) << v;
}

TEST(FrequencyLibrary, HundredRowsInRisingOrder) {
    const auto& rows = FrequencyLibrary::all();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows.front().hz, 0.5);
    EXPECT_EQ(rows.front().name, QStringLiteral("Deep Delta"));
    EXPECT_EQ(rows.back().hz, 10000);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, int(i) + 1);
        EXPECT_FALSE(rows[i].name.isEmpty());
        EXPECT_TRUE(rows[i].desc.endsWith('.')) << rows[i].id;
        if (i > 0) EXPECT_GT(rows[i].hz, rows[i - 1].hz) << rows[i].id;
        // Comparing the two conditions checks both directions: ids 1 to 26 are at most 40 Hz, and
        // every later row is above.
        EXPECT_EQ(rows[i].id <= 26, rows[i].hz <= 40) << rows[i].id;
        EXPECT_EQ(FrequencyLibrary::byId(rows[i].id), rows[i]);
    }
    EXPECT_FALSE(FrequencyLibrary::byId(0));
    EXPECT_FALSE(FrequencyLibrary::byId(101));
    EXPECT_EQ(rows[8].desc, QStringLiteral("Earth's fundamental resonance — natural grounding."));
}
