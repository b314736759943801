/*
 * Turns the planner's horizons and journal periods into text, trims and splits text, and counts
 * days for daily rotations. The functions share no state. Raw texts are the stored form, written
 * by DumpItem::toJson and read back through dumpHorizonFromRaw, while labels can change freely.
 */
#include "planner/PlannerTypes.h"


namespace nb {

// Changing one of these texts makes entries already saved under it fail to decode.
QString rawText(DumpHorizon h) {
    switch (h) {
    case DumpHorizon::Week: return QStringLiteral("week");
    case DumpHorizon::Month: return QStringLiteral("month");
    case DumpHorizon::Beyond: return QStringLiteral("beyond");
    }
    return {};
}

QString label(DumpHorizon h) {
    switch (h) {
    case DumpHorizon::Week: return QStringLiteral("This Week");
    case DumpHorizon::Month: return QStringLiteral("This Month");
    case DumpHorizon::Beyond: return QStringLiteral("Beyond");
    }
    return {};
}

std::optional<DumpHorizon> dumpHorizonFromRaw(const QString& raw) {
    // Searching through rawText keeps both directions in step. The match is exact, so "Week" is
    // not found.
    for (DumpHorizon h : allDumpHorizons)
        if (rawText(h) == raw) return h;
    return std::nullopt;
}

QString rawText(JournalPeriod p) { return p == JournalPeriod::Morning ? QStringLiteral("morning") : QStringLiteral("night"); }

QString PlannerEvent::timeLabel(const DateContext& context) const {
    if (isAllDay) return QStringLiteral("all-day");
    return context.format(start, QStringLiteral("h:mm a")).toLower();
}

QColor PlannerEvent::systemBlue() { return QColor(0, 122, 255); }

// Separator_Space also covers the no-break space, but no line break.
QString trimSpacesAndTabs(const QString& s) {
    auto blank = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0, end = s.size();
    while (begin < end && blank(s[begin])) ++begin;
    while (end > begin && blank(s[end - 1])) --end;
    return s.mid(begin, end - begin);
}

namespace {
// Wider than the set splitLines() uses: vertical tab, form feed and U+0085 count here but do not
// split a line.
bool isLineBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029) ||
           c == QChar(0x0B) || c == QChar(0x0C) || c == QChar(0x85);
}
}  // namespace

QString trimExceptLineBreaks(const QString& s) {
    auto blank = [](QChar c) { return c.isSpace() && !isLineBreak(c); };
    qsizetype begin = 0, end = s.size();
    while (begin < end && blank(s[begin])) ++begin;
    while (end > begin && blank(s[end - 1])) --end;
    return s.mid(begin, end - begin);
}

QStringList splitLines(const QString& s) {
    QStringList out;
    QString current;
    for (QChar c : s) {
        // CR and LF each end a line, so "a\r\nb" gives "a", "" and "b".
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029)) {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

QString normalizedKey(const QString& s) { return s.toLower().trimmed(); }

long long dayOrdinal(const DateContext& context, Date date) {
    DateParts p = context.parts(date);
    // Julian day number of the local date; the Christian era starts on 1 January 1 of the Julian
    // calendar (day 1721424), as the calendar library counts across the Gregorian reform.
    long long a = (14 - p.month) / 12;
    // January and February count as months 10 and 11 of the year before, which puts the leap day
    // last.
    long long y = p.year + 4800 - a;
    long long m = p.month + 12 * a - 3;
    // For 1 January 2000, a = 1, y = 6799 and m = 10 give 2451545, so the ordinal is 730122.
    long long jdn = p.day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
    return jdn - 1721423;
}

int rotationIndex(long long ordinal, long long offset, int size) {
    if (size <= 0) return 0;
    // Both terms are reduced before adding, so large values cannot overflow the sum.
    long long r = (ordinal % size + offset % size) % size;
    // The remainder takes the sign of the sum: ordinal -1 with size 5 gives -1, moved up to 4.
    return int(r < 0 ? r + size : r);
}

}  // namespace nb
