// date-phrase --now YYYY-MM-DDTHH:MM --tz ZONE [--locale LOCALE]
//
// For each line on standard input prints one line: "none", or the first dated phrase as its
// start "YYYY-MM-DDTHH:MM" in the zone (":SS" added when the seconds are not zero), a tab, the
// duration in whole seconds, a tab, and "timed" or "day".

#include "planner/DumpDateDetector.h"

#include <QByteArray>
#include <QString>
#include <QTimeZone>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace {

// Returns 2 so that main can hand the result straight back as its exit status; the text goes to
// stderr, which leaves stdout to the result lines.
int usage(const char* message) {
    std::fprintf(stderr, "date-phrase: %s\nusage: date-phrase --now YYYY-MM-DDTHH:MM --tz ZONE [--locale LOCALE]\n", message);
    return 2;
}

// "YYYY-MM-DDTHH:MM", strictly.
std::optional<nb::DateParts> parseNow(const QString& s) {
    // The length is tested first, so the indexed reads after it stay within the string.
    if (s.size() != 16 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-') || s[10] != QLatin1Char('T') ||
        s[13] != QLatin1Char(':'))
        return std::nullopt;
    // Reads one fixed-width number and checks its range. The digit test comes before toInt because
    // toInt alone would accept a sign or surrounding spaces, such as "+7" for a two-character
    // month.
    auto field = [&](int at, int length, int low, int high) -> std::optional<int> {
        bool ok = false;
        QString part = s.mid(at, length);
        for (QChar c : part)
            if (!c.isDigit()) return std::nullopt;
        int v = part.toInt(&ok);
        if (!ok || v < low || v > high) return std::nullopt;
        return v;
    };
    // The day is checked only against 31, whatever the month: 2026-02-30 gets through here and is
    // left to main's day key comparison.
    auto y = field(0, 4, 1900, 2199), mo = field(5, 2, 1, 12), d = field(8, 2, 1, 31), h = field(11, 2, 0, 23),
         mi = field(14, 2, 0, 59);
    if (!y || !mo || !d || !h || !mi) return std::nullopt;
    nb::DateParts p;
    p.year = *y;
    p.month = *mo;
    p.day = *d;
    p.hour = *h;
    p.minute = *mi;
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    QString now, zone, locale = QStringLiteral("en_US");
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Each option takes a value, so this test comes before the name is looked at: a lone
        // unknown option at the end is reported as missing its value.
        if (i + 1 >= argc) return usage(("missing value for " + arg).c_str());
        QString value = QString::fromLocal8Bit(argv[++i]);
        if (arg == "--now") now = value;
        else if (arg == "--tz") zone = value;
        else if (arg == "--locale") locale = value;
        else return usage(("unknown option " + arg).c_str());
    }
    if (now.isEmpty() || zone.isEmpty()) return usage("--now and --tz are required");
    if (!QTimeZone::isTimeZoneIdAvailable(zone.toUtf8())) return usage("unknown time zone");
    std::optional<nb::DateParts> nowParts = parseNow(now);
    if (!nowParts) return usage("--now must read YYYY-MM-DDTHH:MM");

    nb::DateContext context(zone, locale);
    // The parsed day is turned into a date and back into a key, which must equal the first ten
    // characters typed.
    if (context.dayKey(context.date(*nowParts)) != now.left(10)) return usage("--now names no such day");
    nb::FixedClock clock(context.date(*nowParts));
    nb::DumpDateDetector detector(clock, context);

    std::string line;
    while (std::getline(std::cin, line)) {
        // The explicit length keeps text after an embedded NUL byte.
        QString text = QString::fromUtf8(line.data(), qsizetype(line.size()));
        std::optional<nb::DateMatch> m = detector.firstMatch(text);
        if (!m) {
            std::puts("none");
            continue;
        }
        nb::DateParts p = context.parts(m->date);
        std::printf("%04d-%02d-%02dT%02d:%02d", p.year, p.month, p.day, p.hour, p.minute);
        if (p.second != 0) std::printf(":%02d", p.second);
        // Fractions of a second are rounded down: 5400.9 prints as 5400.
        std::printf("\t%lld\t%s\n", static_cast<long long>(std::floor(m->duration)), m->timed ? "timed" : "day");
    }
    return 0;
}
