#include "planner/DatePhraseRecognizer.h"

#include <cstdint>

namespace nb {
namespace {

using Part = DatePhraseRecognizer::Part;
using Unit = DatePhraseRecognizer::Unit;

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kMaxCount = 999;  // "in N days": larger counts are not dates anyone means

// --- Civil calendar arithmetic (proleptic Gregorian), so day steps never depend on clock changes.

struct CivilDay {
    int year, month, day;
};

std::int64_t daysFromCivil(CivilDay c) {
    int y = c.year - (c.month <= 2 ? 1 : 0);
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    int yoe = int(y - era * 400);
    int mp = (c.month + 9) % 12;
    int doy = (153 * mp + 2) / 5 + c.day - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDay civilFromDays(std::int64_t z) {
    z += 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int doe = int(z - era * 146097);
    int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int mp = (5 * doy + 2) / 153;
    int d = doy - (153 * mp + 2) / 5 + 1;
    int m = mp < 10 ? mp + 3 : mp - 9;
    return {int(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : lengths[m - 1];
}

bool validDay(int y, int m, int d) { return m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m); }

CivilDay addDays(CivilDay c, std::int64_t n) { return civilFromDays(daysFromCivil(c) + n); }

int weekdayOf(CivilDay c) {
    // 1970-01-01 was a Thursday (5 with Sunday = 1).
    std::int64_t days = daysFromCivil(c);
    return int(((days % 7) + 7 + 4) % 7) + 1;
}

bool before(CivilDay a, CivilDay b) { return daysFromCivil(a) < daysFromCivil(b); }

CivilDay addMonths(CivilDay c, int n) {
    int index = c.year * 12 + (c.month - 1) + n;
    int y = index / 12, m = index % 12 + 1;
    return {y, m, std::min(c.day, daysInMonth(y, m))};
}

// --- Tokens

struct Token {
    enum Kind { Word, Number, Punct } kind;
    QString text;  // lower-cased
    int value = 0;  // numbers (capped)
    int digits = 0;
    int begin = 0, end = 0;
    bool spaceBefore = true;  // separated from the previous token by white space (or text start)
};

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

std::vector<Token> tokenize(const QString& text) {
    std::vector<Token> tokens;
    const int n = int(text.size());
    bool space = true;
    int i = 0;
    while (i < n) {
        QChar c = text[i];
        if (c.isSpace()) {
            space = true;
            ++i;
            continue;
        }
        Token t;
        t.begin = i;
        t.spaceBefore = space;
        space = false;
        if (isAsciiDigit(c)) {
            t.kind = Token::Number;
            std::int64_t value = 0;
            while (i < n && isAsciiDigit(text[i])) {
                if (value < 1000000) value = value * 10 + (text[i].unicode() - '0');
                ++t.digits;
                ++i;
            }
            t.value = int(value);
        } else if (c.isLetter()) {
            t.kind = Token::Word;
            while (i < n && text[i].isLetter()) ++i;
            t.text = text.mid(t.begin, i - t.begin).toLower();
        } else {
            t.kind = Token::Punct;
            // En and em dashes read as a hyphen in ranges ("10am–2pm").
            bool dash = c == QChar(0x2013) || c == QChar(0x2014);
            t.text = dash ? QStringLiteral("-") : QString(c);
            ++i;
        }
        t.end = i;
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// --- Parsed pieces

struct TimeOfDay {
    int hour = 0;  // 0…24 (24 = midnight at the end of the day)
    int minute = 0;
    bool meridiem = false;  // am/pm was given (or noon/midnight)
    bool colon = false;     // written as H:MM
    int minutes() const { return hour * 60 + minute; }
};

struct TimePhrase {
    TimeOfDay start;
    std::optional<TimeOfDay> end;
    int next = 0;
};

struct DayPhrase {
    CivilDay day{};
    Part part = Part::None;
    std::optional<Date> instant;  // "in 2 hours": a moment, not a day
    bool weak = false;            // an abbreviated weekday alone ("sun"), which needs a time or date after it
    int next = 0;
};

int partMinutes(Part p) {
    switch (p) {
    case Part::Morning: return 9 * 60;
    case Part::Afternoon: return 15 * 60;
    case Part::Evening: return 19 * 60;
    case Part::Night: return 20 * 60;
    case Part::None: break;
    }
    return 12 * 60;
}

class Parser {
public:
    Parser(const DatePhraseRecognizer& tables, const std::vector<Token>& tokens, Date now, const DateContext& context)
        : t_(tables), tokens_(tokens), now_(now), context_(context) {
        DateParts p = context.parts(now);
        today_ = {p.year, p.month, p.day};
        monthFirst_ = context.locale().section(QLatin1Char('@'), 0, 0).endsWith(QStringLiteral("_US"));
    }

    std::vector<DatePhraseMatch> run() {
        std::vector<DatePhraseMatch> out;
        const int n = int(tokens_.size());
        int i = 0;
        while (i < n) {
            if (!startsAtBoundary(i)) {
                ++i;
                continue;
            }
            std::optional<DatePhraseMatch> m = parseAt(i);
            if (!m) {
                ++i;
                continue;
            }
            out.push_back(*m);
            i = end_;
        }
        return out;
    }

private:
    // --- token tests

    bool inRange(int i) const { return i >= 0 && i < int(tokens_.size()); }
    bool word(int i, const char* w) const {
        return inRange(i) && tokens_[i].kind == Token::Word && tokens_[i].text == QLatin1String(w);
    }
    bool isWord(int i) const { return inRange(i) && tokens_[i].kind == Token::Word; }
    bool number(int i) const { return inRange(i) && tokens_[i].kind == Token::Number; }
    bool punct(int i, char c) const {
        return inRange(i) && tokens_[i].kind == Token::Punct && tokens_[i].text == QLatin1Char(c);
    }
    bool glued(int i) const { return inRange(i) && !tokens_[i].spaceBefore; }

    bool startsAtBoundary(int i) const {
        if (i == 0 || tokens_[i].spaceBefore) return true;
        return tokens_[i - 1].kind == Token::Punct;
    }
    // A phrase may not end inside a word or number ("9amx", "1/5x").
    bool endsAtBoundary(int next) const {
        if (!inRange(next) || tokens_[next].spaceBefore) return true;
        return tokens_[next].kind == Token::Punct;
    }

    // --- top level

    std::optional<DatePhraseMatch> parseAt(int i) {
        if (std::optional<DayPhrase> d = parseDay(i)) {
            if (d->instant) return finish(i, d->next, *d->instant, 0, true);
            if (std::optional<TimePhrase> t = parseTimePhrase(d->next)) return combine(i, d->day, d->part, *t, t->next);
            if (!d->weak) return dayOnly(i, *d);
        }
        if (std::optional<TimePhrase> t = parseTimePhrase(i)) {
            int k = t->next;
            if (word(k, "on") || punct(k, ',')) ++k;
            std::optional<DayPhrase> d = parseDay(k);
            if (!d && k != t->next) d = parseDay(t->next);
            if (d && !d->instant) return combine(i, d->day, d->part, *t, d->next);
            return combine(i, today_, Part::None, *t, t->next);
        }
        return std::nullopt;
    }

    std::optional<DatePhraseMatch> finish(int first, int next, Date date, double duration, bool timed) {
        if (!endsAtBoundary(next)) return std::nullopt;
        DatePhraseMatch m;
        m.position = tokens_[first].begin;
        m.length = tokens_[next - 1].end - m.position;
        m.date = date;
        m.duration = duration;
        m.timed = timed;
        end_ = next;
        return m;
    }

    Date at(CivilDay day, int minutes) const {
        if (minutes >= kMinutesPerDay) {
            day = addDays(day, minutes / kMinutesPerDay);
            minutes %= kMinutesPerDay;
        }
        DateParts p;
        p.year = day.year;
        p.month = day.month;
        p.day = day.day;
        p.hour = minutes / 60;
        p.minute = minutes % 60;
        return context_.date(p);
    }

    std::optional<DatePhraseMatch> dayOnly(int first, const DayPhrase& d) {
        if (d.part != Part::None) return finish(first, d.next, at(d.day, partMinutes(d.part)), 0, true);
        return finish(first, d.next, at(d.day, 12 * 60), 0, false);
    }

    // A time without am/pm takes its half of the day from the part of the day ("tonight at 9"),
    // or, for a bare hour from 1 to 6, the afternoon ("at 3").
    static void settleHalf(TimeOfDay& t, Part part) {
        if (t.meridiem || t.hour >= 12) return;
        bool late = part == Part::Afternoon || part == Part::Evening || part == Part::Night;
        if (late || (part == Part::None && !t.colon && t.hour >= 1 && t.hour <= 6)) t.hour += 12;
    }

    std::optional<DatePhraseMatch> combine(int first, CivilDay day, Part part, TimePhrase t, int next) {
        settleHalf(t.start, part);
        int start = t.start.minutes();
        double duration = 0;
        if (t.end) {
            TimeOfDay e = *t.end;
            int end = e.minutes();
            if (end <= start && !e.meridiem && e.hour < 12 && end + 12 * 60 > start) end += 12 * 60;
            while (end <= start) end += kMinutesPerDay;
            duration = double(end - start) * 60.0;
        }
        return finish(first, next, at(day, start), duration, true);
    }

    // --- times

    // [","] [at|@|from|between] time-or-range
    std::optional<TimePhrase> parseTimePhrase(int i) {
        int k = i;
        if (punct(k, ',')) ++k;
        bool bare = false, between = false;
        if (word(k, "at") || punct(k, '@')) {
            ++k;
            bare = true;
        } else if (word(k, "from")) {
            ++k;
            bare = true;
        } else if (word(k, "between")) {
            ++k;
            bare = between = true;
        }
        if (std::optional<TimePhrase> r = parseRange(k, bare, between)) return r;
        if (between) return std::nullopt;
        if (std::optional<std::pair<TimeOfDay, int>> t = parseTime(k, bare)) return TimePhrase{t->first, std::nullopt, t->second};
        return std::nullopt;
    }

    std::optional<TimePhrase> parseRange(int i, bool bare, bool between) {
        std::optional<std::pair<TimeOfDay, int>> a = parseTime(i, true);
        if (!a) return std::nullopt;
        int k = a->second;
        if (between) {
            if (!word(k, "and")) return std::nullopt;
        } else if (!(punct(k, '-') || word(k, "to") || word(k, "till") || word(k, "til") || word(k, "until"))) {
            return std::nullopt;
        }
        ++k;
        std::optional<std::pair<TimeOfDay, int>> b = parseTime(k, true);
        if (!b) return std::nullopt;
        TimeOfDay s = a->first, e = b->first;
        auto strong = [](const TimeOfDay& t) { return t.meridiem || t.colon; };
        if (!bare && !strong(s) && !strong(e)) return std::nullopt;  // "9-11" alone is no time
        if (!s.meridiem && e.meridiem && s.hour >= 1 && s.hour <= 12 && e.hour < 24) {
            // "10-11am": the start takes the end's half of the day when that keeps it first.
            int h = s.hour % 12 + (e.hour >= 12 ? 12 : 0);
            if (h * 60 + s.minute > e.minutes()) h = (h + 12) % 24;
            s.hour = h;
            s.meridiem = true;
        }
        return TimePhrase{s, e, b->second};
    }

    // Meridiem after a number: "am", "pm", "a.m.", "p.m.".
    std::optional<std::pair<bool, int>> parseMeridiem(int i) const {
        if (word(i, "am")) return std::pair{false, i + 1};
        if (word(i, "pm")) return std::pair{true, i + 1};
        if ((word(i, "a") || word(i, "p")) && punct(i + 1, '.') && glued(i + 1) && word(i + 2, "m") && glued(i + 2)) {
            int next = i + 3;
            if (punct(next, '.') && glued(next)) ++next;
            return std::pair{tokens_[i].text == QLatin1String("p"), next};
        }
        return std::nullopt;
    }

    // One time of day. A bare hour ("9") counts only where `bare` allows it (after "at", in ranges).
    std::optional<std::pair<TimeOfDay, int>> parseTime(int i, bool bare) const {
        TimeOfDay t;
        if (word(i, "noon") || word(i, "midday")) {
            t.hour = 12;
            t.meridiem = true;
            return std::pair{t, i + 1};
        }
        if (word(i, "midnight")) {
            t.hour = 24;
            t.meridiem = true;
            return std::pair{t, i + 1};
        }
        if (!number(i) || tokens_[i].digits > 2) return std::nullopt;
        int hour = tokens_[i].value;
        int k = i + 1;
        bool minutesGiven = false;
        if ((punct(k, ':') || punct(k, '.')) && glued(k) && number(k + 1) && glued(k + 1) && tokens_[k + 1].digits == 2 &&
            tokens_[k + 1].value < 60) {
            bool dot = punct(k, '.');
            // "9.30" is a time only with am/pm after it; otherwise it is a decimal number.
            if (!dot || parseMeridiem(k + 2)) {
                t.minute = tokens_[k + 1].value;
                t.colon = !dot;
                minutesGiven = true;
                k += 2;
            }
        }
        if (std::optional<std::pair<bool, int>> m = parseMeridiem(k)) {
            if (hour < 1 || hour > 12) return std::nullopt;
            t.hour = hour % 12 + (m->first ? 12 : 0);
            t.meridiem = true;
            return std::pair{t, m->second};
        }
        if (!minutesGiven && !bare) return std::nullopt;
        if (!t.colon && minutesGiven) return std::nullopt;
        if (hour > 23) return std::nullopt;
        t.hour = hour;
        return std::pair{t, k};
    }

    // --- days

    std::optional<DayPhrase> parseDay(int i) {
        std::optional<DayPhrase> d = parseDayCore(i);
        if (!d || d->instant) return d;
        // "friday morning", "tomorrow night"
        if (d->part == Part::None && isWord(d->next)) {
            auto it = t_.parts.constFind(tokens_[d->next].text);
            if (it != t_.parts.constEnd()) {
                d->part = *it;
                d->weak = false;
                ++d->next;
            }
        }
        return d;
    }

    DayPhrase relative(int days, int next, Part part = Part::None) const {
        DayPhrase d;
        d.day = addDays(today_, days);
        d.part = part;
        d.next = next;
        return d;
    }

    std::optional<DayPhrase> parseDayCore(int i) {
        if (word(i, "today")) return relative(0, i + 1);
        if (word(i, "tonight")) return relative(0, i + 1, Part::Night);
        if (word(i, "tomorrow")) return relative(1, i + 1);
        int k = word(i, "the") ? i + 1 : i;
        if (word(k, "day") && word(k + 1, "after") && word(k + 2, "tomorrow")) return relative(2, k + 3);
        if (word(i, "this") && isWord(i + 1)) {
            auto part = t_.parts.constFind(tokens_[i + 1].text);
            if (part != t_.parts.constEnd() && *part != Part::Night) return relative(0, i + 2, *part);
        }
        if (word(i, "in")) return parseIn(i + 1);
        if (std::optional<DayPhrase> d = parseWeekday(i)) return d;
        return parseCalendarDate(i);
    }

    std::optional<DayPhrase> parseWeekday(int i) {
        int k = i;
        bool next = false, prefixed = false;
        if (word(k, "next")) {
            next = prefixed = true;
            ++k;
        } else if (word(k, "this") || word(k, "on") || word(k, "coming")) {
            prefixed = true;
            ++k;
        }
        if (!isWord(k)) return std::nullopt;
        auto it = t_.weekdays.constFind(tokens_[k].text);
        if (it == t_.weekdays.constEnd()) return std::nullopt;
        ++k;
        if (punct(k, '.') && glued(k) && it->abbreviated) ++k;  // "fri."
        // "friday, jan 5": the date wins over the weekday.
        int j = punct(k, ',') ? k + 1 : k;
        if (std::optional<DayPhrase> date = parseCalendarDate(j)) return date;
        int ahead = (it->weekday - weekdayOf(today_) + 7) % 7;
        if (next && ahead == 0) ahead = 7;
        DayPhrase d = relative(ahead, k);
        d.weak = it->abbreviated && !prefixed;
        return d;
    }

    std::optional<int> count(int i) const {
        if (number(i) && tokens_[i].digits <= 3) return tokens_[i].value;
        if (isWord(i)) {
            auto it = t_.numberWords.constFind(tokens_[i].text);
            if (it != t_.numberWords.constEnd()) return *it;
        }
        return std::nullopt;
    }

    // "in 3 days", "in 2 weeks", "in a month", "in 2 hours"
    std::optional<DayPhrase> parseIn(int i) {
        std::optional<int> n = count(i);
        if (!n || *n > kMaxCount || !isWord(i + 1)) return std::nullopt;
        auto it = t_.units.constFind(tokens_[i + 1].text);
        if (it == t_.units.constEnd()) return std::nullopt;
        DayPhrase d;
        d.next = i + 2;
        switch (it->kind) {
        case Unit::Minutes: d.instant = now_ + double(*n) * 60.0; break;
        case Unit::Hours: d.instant = now_ + double(*n) * 3600.0; break;
        case Unit::Days: d.day = addDays(today_, *n); break;
        case Unit::Weeks: d.day = addDays(today_, std::int64_t(*n) * 7); break;
        case Unit::Months: d.day = addMonths(today_, *n); break;
        }
        return d;
    }

    std::optional<int> monthAt(int i) const {
        if (!isWord(i)) return std::nullopt;
        auto it = t_.months.constFind(tokens_[i].text);
        if (it == t_.months.constEnd()) return std::nullopt;
        return *it;
    }

    // Day of month with an optional glued ordinal ("5", "5th"); returns the day and the next index.
    std::optional<std::pair<int, int>> dayOfMonth(int i) const {
        if (!number(i) || tokens_[i].digits > 2) return std::nullopt;
        int d = tokens_[i].value;
        if (d < 1 || d > 31) return std::nullopt;
        int k = i + 1;
        if (isWord(k) && glued(k)) {
            const QString& s = tokens_[k].text;
            if (s == QLatin1String("st") || s == QLatin1String("nd") || s == QLatin1String("rd") || s == QLatin1String("th"))
                ++k;
            else
                return std::nullopt;  // "5x"
        }
        return std::pair{d, k};
    }

    // [","] yyyy
    std::optional<std::pair<int, int>> year(int i) const {
        int k = punct(i, ',') ? i + 1 : i;
        if (number(k) && tokens_[k].digits == 4 && tokens_[k].value >= 1900 && tokens_[k].value <= 2199)
            return std::pair{tokens_[k].value, k + 1};
        return std::nullopt;
    }

    // A month and day without a year: the coming one (today included).
    std::optional<CivilDay> coming(int month, int day) const {
        for (int y = today_.year; y <= today_.year + 8; ++y) {
            if (!validDay(y, month, day)) continue;
            CivilDay c{y, month, day};
            if (!before(c, today_)) return c;
        }
        return std::nullopt;
    }

    std::optional<DayPhrase> dated(int month, int day, std::optional<int> y, int next) const {
        std::optional<CivilDay> c;
        if (y) {
            if (validDay(*y, month, day)) c = CivilDay{*y, month, day};
        } else {
            c = coming(month, day);
        }
        if (!c) return std::nullopt;
        DayPhrase d;
        d.day = *c;
        d.next = next;
        return d;
    }

    std::optional<DayPhrase> parseCalendarDate(int i) {
        // "january 5", "jan. 5th, 2027"
        if (std::optional<int> m = monthAt(i)) {
            int k = i + 1;
            if (punct(k, '.') && glued(k)) ++k;
            if (std::optional<std::pair<int, int>> d = dayOfMonth(k)) {
                std::optional<std::pair<int, int>> y = year(d->second);
                return dated(*m, d->first, y ? std::optional(y->first) : std::nullopt, y ? y->second : d->second);
            }
            return std::nullopt;
        }
        if (!number(i)) return std::nullopt;
        // "5 jan", "5th of january 2027"
        if (std::optional<std::pair<int, int>> d = dayOfMonth(i)) {
            int k = d->second;
            if (word(k, "of")) ++k;
            if (std::optional<int> m = monthAt(k)) {
                ++k;
                if (punct(k, '.') && glued(k)) ++k;
                std::optional<std::pair<int, int>> y = year(k);
                return dated(*m, d->first, y ? std::optional(y->first) : std::nullopt, y ? y->second : k);
            }
        }
        return parseNumericDate(i);
    }

    // "1/5", "1/5/2027", "1/5/27" (month first in US English, day first elsewhere); "2027-01-05".
    std::optional<DayPhrase> parseNumericDate(int i) {
        const Token& a = tokens_[i];
        if (a.digits == 4 && punct(i + 1, '-') && glued(i + 1) && number(i + 2) && glued(i + 2) && tokens_[i + 2].digits <= 2 &&
            punct(i + 3, '-') && glued(i + 3) && number(i + 4) && glued(i + 4) && tokens_[i + 4].digits <= 2)
            return dated(tokens_[i + 2].value, tokens_[i + 4].value, a.value, i + 5);
        if (a.digits > 2 || !punct(i + 1, '/') || !glued(i + 1) || !number(i + 2) || !glued(i + 2) || tokens_[i + 2].digits > 2)
            return std::nullopt;
        int first = a.value, second = tokens_[i + 2].value;
        int month = monthFirst_ ? first : second;
        int day = monthFirst_ ? second : first;
        int k = i + 3;
        std::optional<int> y;
        if (punct(k, '/') && glued(k) && number(k + 1) && glued(k + 1)) {
            const Token& yt = tokens_[k + 1];
            if (yt.digits == 4) y = yt.value;
            else if (yt.digits == 2) y = 2000 + yt.value;
            else return std::nullopt;
            k += 2;
        }
        return dated(month, day, y, k);
    }

    const DatePhraseRecognizer& t_;
    const std::vector<Token>& tokens_;
    Date now_;
    const DateContext& context_;
    CivilDay today_{};
    bool monthFirst_ = false;
    int end_ = 0;  // the token after the last match
};

}  // namespace

DatePhraseRecognizer::DatePhraseRecognizer() {
    const char* monthNames[][3] = {{"january", "jan", nullptr},  {"february", "feb", nullptr}, {"march", "mar", nullptr},
                                   {"april", "apr", nullptr},    {"may", nullptr, nullptr},    {"june", "jun", nullptr},
                                   {"july", "jul", nullptr},     {"august", "aug", nullptr},   {"september", "sep", "sept"},
                                   {"october", "oct", nullptr},  {"november", "nov", nullptr}, {"december", "dec", nullptr}};
    for (int m = 0; m < 12; ++m)
        for (const char* name : monthNames[m])
            if (name) months.insert(QString::fromLatin1(name), m + 1);

    struct Day {
        const char* full;
        const char* shortNames[3];
    };
    const Day dayNames[] = {{"sunday", {"sun", nullptr, nullptr}},   {"monday", {"mon", nullptr, nullptr}},
                            {"tuesday", {"tue", "tues", nullptr}},   {"wednesday", {"wed", nullptr, nullptr}},
                            {"thursday", {"thu", "thur", "thurs"}}, {"friday", {"fri", nullptr, nullptr}},
                            {"saturday", {"sat", nullptr, nullptr}}};
    for (int d = 0; d < 7; ++d) {
        weekdays.insert(QString::fromLatin1(dayNames[d].full), {d + 1, false});
        for (const char* name : dayNames[d].shortNames)
            if (name) weekdays.insert(QString::fromLatin1(name), {d + 1, true});
    }

    const char* numbers[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve"};
    for (int n = 0; n < 12; ++n) numberWords.insert(QString::fromLatin1(numbers[n]), n + 1);
    numberWords.insert(QStringLiteral("a"), 1);
    numberWords.insert(QStringLiteral("an"), 1);

    for (const char* w : {"minute", "minutes", "min", "mins"}) units.insert(QString::fromLatin1(w), {Unit::Minutes});
    for (const char* w : {"hour", "hours", "hr", "hrs"}) units.insert(QString::fromLatin1(w), {Unit::Hours});
    for (const char* w : {"day", "days"}) units.insert(QString::fromLatin1(w), {Unit::Days});
    for (const char* w : {"week", "weeks"}) units.insert(QString::fromLatin1(w), {Unit::Weeks});
    for (const char* w : {"month", "months"}) units.insert(QString::fromLatin1(w), {Unit::Months});

    parts.insert(QStringLiteral("morning"), Part::Morning);
    parts.insert(QStringLiteral("afternoon"), Part::Afternoon);
    parts.insert(QStringLiteral("evening"), Part::Evening);
    parts.insert(QStringLiteral("night"), Part::Night);
}

const DatePhraseRecognizer& DatePhraseRecognizer::shared() {
    static const DatePhraseRecognizer recognizer;
    return recognizer;
}

std::vector<DatePhraseMatch> DatePhraseRecognizer::matches(const QString& text, Date now, const DateContext& context) const {
    if (text.isEmpty()) return {};
    std::vector<Token> tokens = tokenize(text);
    return Parser(*this, tokens, now, context).run();
}

}  // namespace nb
