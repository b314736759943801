/*
 * Checks three helpers: dates in a named time zone, strict JSON decoding, and file names made fit
 * to show. The date tests build moments from wall times through at() and compare them with moments
 * built in UTC or with known day and week keys. The JSON tests expect DecodeError wherever a value
 * has the wrong kind or range, so callers have one error to catch. The tests share no state.
 */
#include "platform/DateContext.h"
#include "platform/FileNameText.h"
#include "platform/Json.h"

#include <gtest/gtest.h>

using nb::Date;
using nb::DateContext;
using nb::DateParts;
namespace json = nb::json;

namespace {
// Reads the wall time in the zone of `c`, so equal numbers in two zones give different moments.
// Seconds are zero.
Date at(const DateContext& c, int y, int mo, int d, int h = 0, int mi = 0) {
    return c.date(DateParts{y, mo, d, h, mi, 0});
}
}  // namespace

TEST(DateContext, DayAndWeekKeysFollowTheZone) {
    // The last argument is the first weekday, counted from Sunday as 1, so 2 starts the week on
    // Monday.
    DateContext berlin("Europe/Berlin", "en_US", 2);
    DateContext utc("UTC", "en_US", 1);
    Date lateNightUtc = at(utc, 2026, 12, 31, 23, 30);  // already 1 January in Berlin
    EXPECT_EQ(utc.dayKey(lateNightUtc), "2026-12-31");
    EXPECT_EQ(berlin.dayKey(lateNightUtc), "2027-01-01");
    EXPECT_EQ(berlin.weekKey(at(berlin, 2026, 12, 21)), "2026-W52");
    EXPECT_EQ(Date::fromUnix(978307200.0).sinceReference, 0.0);
}

TEST(DateContext, CalendarArithmeticAcrossClockChanges) {
    DateContext berlin("Europe/Berlin", "en_US", 2);
    Date beforeSpring = at(berlin, 2026, 3, 28, 12);
    Date nextDay = berlin.addingDays(beforeSpring, 1);
    // Noon to noon is an hour short because the added day keeps the wall time and not the 24
    // hours.
    EXPECT_EQ(nextDay - beforeSpring, 23 * 3600.0);  // the clock moves forward overnight
    EXPECT_EQ(berlin.parts(nextDay).hour, 12);
    EXPECT_EQ(berlin.daysBetween(beforeSpring, nextDay), 1);
    EXPECT_EQ(berlin.startOfDay(nextDay), at(berlin, 2026, 3, 29));
    EXPECT_EQ(berlin.parts(at(berlin, 2026, 12, 21)).weekday, 2);  // a Monday
    EXPECT_EQ(berlin.startOfWeek(at(berlin, 2026, 12, 24, 15)), at(berlin, 2026, 12, 21));
    EXPECT_EQ(berlin.dateFromDayKey("2026-03-29"), at(berlin, 2026, 3, 29));
    // A day that does not exist is refused and not carried over into March; the next line shows
    // that the month needs both digits.
    EXPECT_FALSE(berlin.dateFromDayKey("2026-02-30"));
    EXPECT_FALSE(berlin.dateFromDayKey("2026-3-29"));
}

TEST(DateContext, WallTimesAroundClockChanges) {
    // Berlin moves from 02:00 to 03:00 on 29 March 2026 and from 03:00 back to 02:00 on 25 October.
    DateContext berlin("Europe/Berlin", "en_US", 2);
    DateContext utc("UTC", "en_US", 1);
    struct Case {
        const char* what;
        Date local;
        Date expected;
    };
    // The expected moments are in UTC, where no time repeats. On 25 October 02:30 happens at 00:30
    // and again at 01:30 UTC, and the first is wanted. On 29 March 02:30 is skipped and becomes
    // 01:30 UTC, which Berlin's clocks show as 03:30.
    const Case cases[] = {
        {"a repeated time is its first occurrence", at(berlin, 2026, 10, 25, 2, 30), at(utc, 2026, 10, 25, 0, 30)},
        {"a day added onto a repeated time", berlin.addingDays(at(berlin, 2026, 10, 24, 2, 30), 1),
         at(utc, 2026, 10, 25, 0, 30)},
        {"the hour after the repetition", at(berlin, 2026, 10, 25, 3), at(utc, 2026, 10, 25, 2)},
        {"a skipped time moves forward", at(berlin, 2026, 3, 29, 2, 30), at(utc, 2026, 3, 29, 1, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.local, c.expected);
    }
}

TEST(DateContext, FormatsUnicodePatterns) {
    DateContext c("America/New_York", "en_US", 1);
    Date d = at(c, 2026, 12, 21, 15, 5);
    EXPECT_EQ(c.format(d, "EEE MMM d"), "Mon Dec 21");
    EXPECT_EQ(c.format(d, "LLLL yyyy"), "December 2026");
    EXPECT_EQ(c.format(d, "h:mm a"), "3:05 PM");
}

TEST(Json, KindsAreStrict) {
    using J = json::Json;
    // A number without a fraction counts as an integer even when written with a decimal point.
    EXPECT_EQ(json::toInt(J::parse("3.0")), 3);
    EXPECT_THROW(json::toInt(J::parse("3.5")), json::DecodeError);
    EXPECT_THROW(json::toInt(J::parse("\"3\"")), json::DecodeError);
    EXPECT_THROW(json::toBool(J::parse("1")), json::DecodeError);
    EXPECT_THROW(json::toString(J::parse("1")), json::DecodeError);
    // 4294967296 is 2 to the power of 32, which would wrap to 0 in a 32-bit int, so it has to be
    // refused.
    EXPECT_THROW(json::decode<int>(J::parse("4294967296")), json::DecodeError);
    EXPECT_THROW(json::parse("{"), json::DecodeError);
}

TEST(Json, UuidsWriteUpperAndReadEitherCase) {
    QUuid id = QUuid::fromString(QStringLiteral("6f1c2a9e-0b7d-4c55-9a3e-2f4b8c1d0e7a"));
    EXPECT_EQ(json::fromUuid(id), "6F1C2A9E-0B7D-4C55-9A3E-2F4B8C1D0E7A");
    EXPECT_EQ(json::toUuid(json::Json("6f1c2a9e-0b7d-4c55-9a3e-2f4b8c1d0e7a")), id);
    EXPECT_EQ(json::toUuid(json::Json("6F1C2A9E-0B7D-4C55-9A3E-2F4B8C1D0E7A")), id);
    EXPECT_THROW(json::toUuid(json::Json("not-a-uuid")), json::DecodeError);
    // QUuid itself accepts the form in braces, so the decoder must check the text more strictly
    // than Qt does.
    EXPECT_THROW(json::toUuid(json::Json("{6f1c2a9e-0b7d-4c55-9a3e-2f4b8c1d0e7a}")), json::DecodeError);
}

TEST(Json, FieldsAndMaps) {
    auto obj = json::Json::parse(R"({"a": 1, "n": null, "m": {"3": true, "10": false}})");
    EXPECT_EQ(json::field<int>(obj, "a", 9), 1);
    // A null member counts as missing and gives the fallback, while required() throws for it.
    EXPECT_EQ(json::field<int>(obj, "n", 9), 9);
    EXPECT_EQ(json::field<int>(obj, "missing", 9), 9);
    EXPECT_THROW(json::required<int>(obj, "n"), json::DecodeError);
    EXPECT_FALSE(json::optionalField<int>(obj, "missing"));
    // JSON keys are text, so they are turned into integers here and back into text when encoding.
    auto m = json::decode<std::map<int, bool>>(obj["m"]);
    EXPECT_EQ(m, (std::map<int, bool>{{3, true}, {10, false}}));
    EXPECT_EQ(json::encode(m), obj["m"]);
    using IntKeyed = std::map<int, bool>;
    // One key that is not a number fails the whole map; the entry is not dropped.
    EXPECT_THROW(json::decode<IntKeyed>(json::Json::parse(R"({"x": true})")), json::DecodeError);
}

TEST(FileNameText, DirectionControlsAreShownAndTheNameIsIsolated) {
    const struct {
        QString name, shown;
    } cases[] = {
        {QStringLiteral("report.pdf"), QStringLiteral("\u2068report.pdf\u2069")},
        {QStringLiteral("\u202Eevil.exe\u202Dgnp."), QStringLiteral("\u2068\uFFFDevil.exe\uFFFDgnp.\u2069")},
        {QStringLiteral("a\u2066b\u2069\u200F\u200E\u061C\u202A\u202B\u202Cc"),
         QStringLiteral("\u2068a\uFFFDb\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDc\u2069")},
        {QStringLiteral("שלום.txt"), QStringLiteral("\u2068שלום.txt\u2069")},  // a right-to-left name stays as it is
        {QString(), QStringLiteral("\u2068\u2069")},
    };
    // Each control becomes one replacement character and the whole name is wrapped in an isolate.
    // In the third case seven controls follow the b and seven marks appear; a U+2069 left in the
    // name would have ended the isolate early.
    for (const auto& c : cases) EXPECT_EQ(nb::shownFileName(c.name), c.shown) << c.name.toStdString();
}
