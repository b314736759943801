#include "planner/DatePhraseRecognizer.h"

#include <algorithm>
#include <cstdint>

namespace nb {
namespace {

using Part = DatePhraseRecognizer::Part;
using Unit = DatePhraseRecognizer::Unit;

constexpr int kSecondsPerDay = 24 * 3600;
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
    bool capital = false;     // a word written with a capital first letter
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
            t.capital = c.isUpper();
            while (i < n && text[i].isLetter()) ++i;
            t.text = text.mid(t.begin, i - t.begin).toLower();
        } else {
            t.kind = Token::Punct;
            // En and em dashes read as a hyphen in ranges ("10am–2pm"), a typographic apostrophe as one.
            bool dash = c == QChar(0x2013) || c == QChar(0x2014);
            bool apostrophe = c == QChar(0x2019);
            t.text = dash ? QStringLiteral("-") : apostrophe ? QStringLiteral("'") : QString(c);
            ++i;
        }
        t.end = i;
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// Punctuation that may close a phrase ("friday.", "9am,", "(tomorrow)", "friday's").
bool closesPhrase(const QString& p) {
    static const QString closers = QStringLiteral(".,;:!?)]}\"'");
    return p.size() == 1 && closers.contains(p[0]);
}

// --- Parsed pieces

struct TimeOfDay {
    int hour = 0;    // 0…24 (24 = midnight at the end of the day)
    int minute = 0;  // negative for "quarter to"
    int second = 0;
    bool settled = false;  // its half of the day is known: am/pm, noon, midnight, a part of the day
    bool colon = false;    // written as H:MM
    bool padded = false;   // the hour written with two digits ("03:30", "15:30"): a 24-hour clock
    bool named = false;    // "o'clock", "half past": a time beyond doubt, though its half is open
    bool spelled = false;  // the hour written as a word ("three")
    bool strong() const { return settled || colon || named; }
    int seconds() const { return (hour * 60 + minute) * 60 + second; }
    // An hour of 1…12 taken into its half of the day by am/pm.
    void setHalf(bool pm) {
        hour = hour % 12 + (pm ? 12 : 0);
        settled = true;
    }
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
    bool weak = false;            // a weekday that is also a common word ("sun"), read only beside a time or date
    bool forward = false;         // found by looking ahead from today (weekdays, dates without a year)
    int next = 0;
};

// The time a part of the day stands for when no time is given ("friday morning").
int partSeconds(Part p) {
    switch (p) {
    case Part::Morning: return 9 * 3600;
    case Part::Afternoon: return 15 * 3600;
    case Part::Evening: return 19 * 3600;
    case Part::Night: return 20 * 3600;
    case Part::None: break;
    }
    return 12 * 3600;
}

// The minutes of the day a part of the day spans, [from, to); the night runs to midnight inclusive.
struct Window {
    int from, to;
};

Window windowOf(Part p) {
    switch (p) {
    case Part::Morning: return {1 * 60, 12 * 60};
    case Part::Afternoon: return {12 * 60, 19 * 60};
    case Part::Evening: return {16 * 60, 24 * 60};
    case Part::Night: return {19 * 60, 24 * 60 + 1};
    case Part::None: break;
    }
    return {0, 24 * 60 + 1};
}

// Puts a time into a part of the day ("3:15 in the afternoon" is 15:15, "12 at night" midnight);
// false when the time cannot lie there ("3pm in the morning", "1 at night") or could lie there twice.
bool placeIn(TimeOfDay& t, Part part) {
    if (part == Part::None) return true;
    Window w = windowOf(part);
    auto fits = [&](int hour) {
        int m = hour * 60 + t.minute;
        return m >= w.from && m < w.to;
    };
    if (t.settled || t.hour == 0 || t.hour > 12) return fits(t.hour);
    int low = t.hour % 12;
    const int candidates[] = {low, low + 12, t.hour == 12 ? 24 : -1};
    int found = -1, count = 0;
    for (int h : candidates) {
        if (h >= 0 && fits(h)) {
            found = h;
            ++count;
        }
    }
    if (count != 1) return false;
    t.hour = found;
    t.settled = true;
    return true;
}

// A time without am/pm and without a part of the day: an hour from 1 to 6 is in the afternoon
// ("at 3", "half past 3", "3:30"); an hour written with two digits reads as a 24-hour clock ("03:30").
void settleHalf(TimeOfDay& t) {
    if (t.settled || t.padded || t.hour >= 12) return;
    if (t.hour >= 1 && t.hour <= 6) t.hour += 12;
}

bool rightSuffix(int day, const QString& s) {
    int last = day % 10;
    bool teen = day >= 11 && day <= 13;
    if (!teen && last == 1) return s == QLatin1String("st");
    if (!teen && last == 2) return s == QLatin1String("nd");
    if (!teen && last == 3) return s == QLatin1String("rd");
    return s == QLatin1String("th");
}

class Parser {
public:
    Parser(const DatePhraseRecognizer& tables, const QString& text, const std::vector<Token>& tokens, Date now,
           const DateContext& context)
        : t_(tables), text_(text), tokens_(tokens), now_(now), context_(context) {
        DateParts p = context.parts(now);
        today_ = {p.year, p.month, p.day};
        monthFirst_ = context.locale().section(QLatin1Char('@'), 0, 0).endsWith(QStringLiteral("_US"));
    }

    std::vector<DatePhraseMatch> run() {
        std::vector<DatePhraseMatch> out;
        std::vector<Reading> readings;
        const int n = int(tokens_.size());
        int i = 0;
        while (i < n) {
            if (!startsAtBoundary(i)) {
                ++i;
                continue;
            }
            doubt_ = 0;
            reading_ = {};
            std::optional<DatePhraseMatch> m = parseAt(i);
            if (doubt_ > i) {
                // A doubtful phrase is not read, and no part of it is read on its own either.
                i = followingPhraseEnd(doubt_);
                continue;
            }
            if (!m) {
                ++i;
                continue;
            }
            out.push_back(*m);
            readings.push_back(reading_);
            i = end_;
        }
        joinDayAndTime(out, readings);
        return out;
    }

private:
    // What a match named on its own: a day without a time, or a time without a day.
    struct Reading {
        enum Kind { Other, DayOnly, TimeOnly } kind = Other;
        CivilDay day{};
        int seconds = 0;  // of a time: from the start of its day
    };

    // "Tomorrow I need to email Anna at 10am": a day and a time apart in one sentence are one
    // moment. The day and the next phrase of the sentence, a time, become one timed match (either
    // way round); a sentence end (".", "!", "?", a line break) between them keeps them apart.
    void joinDayAndTime(std::vector<DatePhraseMatch>& out, std::vector<Reading>& readings) const {
        for (std::size_t j = 0; j + 1 < out.size(); ++j) {
            const Reading& a = readings[j];
            const Reading& b = readings[j + 1];
            bool dayFirst = a.kind == Reading::DayOnly && b.kind == Reading::TimeOnly;
            bool timeFirst = a.kind == Reading::TimeOnly && b.kind == Reading::DayOnly;
            if ((!dayFirst && !timeFirst) || sentenceEndBetween(out[j], out[j + 1])) continue;
            const Reading& day = dayFirst ? a : b;
            const Reading& time = dayFirst ? b : a;
            DatePhraseMatch m = out[j];
            m.length = out[j + 1].position + out[j + 1].length - m.position;
            m.date = at(day.day, time.seconds);
            m.duration = (dayFirst ? out[j + 1] : out[j]).duration;
            m.timed = true;
            out[j] = m;
            out.erase(out.begin() + std::ptrdiff_t(j) + 1);
            readings[j] = {};
            readings.erase(readings.begin() + std::ptrdiff_t(j) + 1);
        }
    }

    bool sentenceEndBetween(const DatePhraseMatch& a, const DatePhraseMatch& b) const {
        for (int k = a.position + a.length; k < b.position; ++k) {
            QChar c = text_[k];
            if (c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') || c == QLatin1Char('\n') ||
                c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029))
                return true;
        }
        return false;
    }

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
    bool gluedNumber(int i) const { return number(i) && glued(i); }
    template <class Table>
    bool wordIn(int i, const Table& table) const {
        return isWord(i) && table.contains(tokens_[i].text);
    }

    // The words that join the two ends of a range: "-", "to", "till", "til", "until", "through", "thru".
    bool rangeWord(int i) const {
        if (punct(i, '-')) return true;
        for (const char* w : {"to", "till", "til", "until", "through", "thru"})
            if (word(i, w)) return true;
        return false;
    }

    bool startsAtBoundary(int i) const {
        if (i == 0 || tokens_[i].spaceBefore) return true;
        return tokens_[i - 1].kind == Token::Punct;
    }

    // Marks the phrase being read as doubtful: nothing up to `next` is read.
    void doubt(int next) { doubt_ = std::max(doubt_, next); }

    // Runs a look-ahead on its own: doubts found before it do not stop it, and it leaves none behind.
    template <class F>
    auto probe(F fn) {
        int saved = doubt_;
        doubt_ = 0;
        auto result = fn();
        doubt_ = saved;
        return result;
    }

    // --- top level

    std::optional<DatePhraseMatch> parseAt(int i) {
        if (std::optional<DayPhrase> d = parseDay(i)) {
            std::optional<DatePhraseMatch> m = withDay(i, *d);
            if (m && d->forward && doubtfulBefore(i)) {  // "last friday at 3pm"
                doubt(end_);
                return std::nullopt;
            }
            return m;
        }
        if (doubt_) return std::nullopt;
        if (std::optional<TimePhrase> t = parseTimePhrase(i)) {
            // "in the afternoon at 3", "evening at 8"
            Part before = partWord(i - 1).value_or(Part::None);
            int k = t->next;
            if (word(k, "on") || punct(k, ',')) ++k;
            std::optional<DayPhrase> d = parseDay(k);
            if (!d && !doubt_ && k != t->next) d = parseDay(t->next);
            if (doubt_) return std::nullopt;
            if (d && !d->instant) {
                Part part = d->part != Part::None ? d->part : before;
                std::optional<DatePhraseMatch> m = combine(i, d->day, part, *t, d->next);
                if (m && d->forward && doubtfulBefore(k)) {  // "3pm last friday"
                    doubt(end_);
                    return std::nullopt;
                }
                return m;
            }
            std::optional<DatePhraseMatch> m = combine(i, today_, before, *t, t->next);
            if (m) reading_.kind = Reading::TimeOnly;
            return m;
        }
        return std::nullopt;
    }

    // A day phrase and the time that may follow it.
    std::optional<DatePhraseMatch> withDay(int i, const DayPhrase& d) {
        if (d.instant) return finish(i, d.next, *d.instant, 0, true);
        // With a part of the day, plain hours make a range ("tomorrow evening 7-9").
        bool bareRange = d.part != Part::None;
        if (std::optional<TimePhrase> t = parseTimePhrase(d.next, bareRange)) {
            // "I sat at 3": a weekday that is also a common word takes "at" only when written as a name.
            if (d.weak && !tokens_[i].capital && (word(d.next, "at") || punct(d.next, '@'))) {
                doubt(t->next);
                return std::nullopt;
            }
            return combine(i, d.day, d.part, *t, t->next);
        }
        if (doubt_ || d.weak) return std::nullopt;
        return dayOnly(i, d);
    }

    // Where a phrase right after doubtful words ends ("4pm CET tomorrow", "between friday and monday",
    // "10:60 on friday"): it belongs to them and is not read either. `k` when none follows.
    int followingPhraseEnd(int k) {
        int j = k;
        if (word(j, "on") || word(j, "and") || word(j, "or") || punct(j, ',') || rangeWord(j)) ++j;
        int saved = end_;
        bool found = probe([&] { return parseAt(j).has_value(); });
        int end = found ? end_ : k;
        end_ = saved;
        return end;
    }

    std::optional<DatePhraseMatch> finish(int first, int next, Date date, double duration, bool timed) {
        if (int skip = doubtAfter(next)) {
            doubt(skip);
            return std::nullopt;
        }
        DatePhraseMatch m;
        m.position = tokens_[first].begin;
        m.length = tokens_[next - 1].end - m.position;
        m.date = date;
        m.duration = duration;
        m.timed = timed;
        end_ = next;
        return m;
    }

    // Words before a forward-looking phrase that point elsewhere ("last friday", "since jan 5",
    // "between friday and monday", "the day before friday").
    bool doubtfulBefore(int i) const {
        if (listOfDays(i - 1, -1)) return true;  // "mon wed fri"
        if (!isWord(i - 1)) return false;
        const QString& w = tokens_[i - 1].text;
        for (const char* p : {"last", "past", "previous", "since", "between"})
            if (w == QLatin1String(p)) return true;
        bool relation = w == QLatin1String("before") || w == QLatin1String("after");
        return relation && wordIn(i - 2, t_.units);
    }

    // A word that makes the number before it an amount: "6 kilograms", "3 hours", "1/2 of".
    bool amountAfter(int i) const { return wordIn(i, t_.quantities) || wordIn(i, t_.units) || word(i, "of"); }

    // A weekday name at `i`, or one step further (`step` = 1 ahead, -1 back) past a list separator
    // (",", "and", "&", "/"): days in a list ("friday and saturday") are no single date.
    bool listOfDays(int i, int step) const {
        if (punct(i, ',') || punct(i, '&') || punct(i, '/') || word(i, "and")) i += step;
        return wordIn(i, t_.weekdays);
    }

    // What follows a phrase and makes its reading doubtful; returns where the doubt ends, or 0.
    int doubtAfter(int next) {
        if (!inRange(next)) return 0;
        const Token& t = tokens_[next];
        if (!t.spaceBefore) {
            if (t.kind != Token::Punct) return next + 1;         // "9amx", "5th-floor"
            if (gluedNumber(next + 1)) return next + 2;           // "6.5", "10:60", "1/2/3", "jan 5-8"
            if (!closesPhrase(t.text)) return next + 1;           // "10%", "friday-saturday"
        }
        if (tokens_[next - 1].kind == Token::Number && amountAfter(next)) return next + 1;  // "1/2 cup"
        if (wordIn(next, t_.zones)) return next + 1;                                        // "4pm PST"
        if (listOfDays(next, 1)) return wordIn(next, t_.weekdays) ? next + 1 : next + 2;
        if (word(next, "ago") || word(next, "last") || word(next, "previous")) return next + 1;
        auto period = [&](int i) {
            return word(i, "week") || word(i, "weekend") || word(i, "month") || word(i, "year");
        };
        // "friday next month", "jan 5 of next year"
        int k = word(next, "of") ? next + 1 : next;
        if ((word(k, "next") || word(k, "this") || word(k, "last")) && (period(k + 1) || k != next)) return k + 2;
        bool relation = word(next, "after") || word(next, "before");
        if (relation && (word(next + 1, "next") || word(next + 1, "last"))) return next + 2;
        if (word(next, "every") && wordIn(next + 1, t_.weekdays)) return next + 2;
        // "friday or monday", "jan 5 - jan 8", "today - next friday"
        if (word(next, "or") || rangeWord(next)) {
            int k2 = next + 1;
            if (std::optional<DayPhrase> d = probe([&] { return parseDay(k2); })) return d->next;
            if (std::optional<TimePhrase> tp = probe([&] { return parseTimePhrase(k2); })) return tp->next;
            if (number(k2) || wordIn(k2, t_.numberWords)) return k2 + 1;
        }
        return 0;
    }

    Date at(CivilDay day, int seconds) const {
        if (seconds >= kSecondsPerDay) {
            day = addDays(day, seconds / kSecondsPerDay);
            seconds %= kSecondsPerDay;
        }
        DateParts p;
        p.year = day.year;
        p.month = day.month;
        p.day = day.day;
        p.hour = seconds / 3600;
        p.minute = seconds / 60 % 60;
        p.second = seconds % 60;
        return context_.date(p);
    }

    std::optional<DatePhraseMatch> dayOnly(int first, const DayPhrase& d) {
        if (d.part != Part::None) return finish(first, d.next, at(d.day, partSeconds(d.part)), 0, true);
        reading_.kind = Reading::DayOnly;
        reading_.day = d.day;
        return finish(first, d.next, at(d.day, 12 * 3600), 0, false);
    }

    std::optional<DatePhraseMatch> combine(int first, CivilDay day, Part part, TimePhrase t, int next) {
        if (part == Part::None) {
            settleHalf(t.start);
        } else if (!placeIn(t.start, part)) {  // "tonight at 3", "tomorrow morning 3pm"
            doubt(next);
            return std::nullopt;
        }
        int start = t.start.seconds();
        reading_.seconds = start;
        if (start < 0) {  // "quarter to 12am"
            doubt(next);
            return std::nullopt;
        }
        double duration = 0;
        if (t.end) {
            TimeOfDay e = *t.end;
            int end = e.seconds();
            if (end <= start && !e.settled && e.hour < 12 && end + 12 * 3600 > start) end += 12 * 3600;
            while (end <= start) end += kSecondsPerDay;
            duration = double(end - start);
        }
        return finish(first, next, at(day, start), duration, true);
    }

    // --- times

    // How a plain number ("3") may read as an hour.
    enum class Bare {
        Tentative,  // only if the rest of the phrase makes it one (a range with a clear end)
        Yes,        // "at 3", "from 9 to 11": it is an hour, and a doubtful number refuses the phrase
    };

    // [","] [at|@|from|between|around|about|by|before|after|until|till] time-or-range
    std::optional<TimePhrase> parseTimePhrase(int i, bool bareRange = false) {
        int k = i;
        if (punct(k, ',')) ++k;
        bool between = false;
        Bare bare = Bare::Tentative;
        if (word(k, "at") || punct(k, '@')) {
            ++k;
            bare = Bare::Yes;
        } else if (word(k, "from") || word(k, "between")) {
            between = word(k, "between");
            ++k;
            bare = Bare::Yes;
            bareRange = true;
        } else {
            // "around 3pm", "tomorrow by 5pm", "friday before noon": only times beyond doubt
            for (const char* w : {"around", "about", "by", "before", "after", "until", "till"})
                if (word(k, w)) {
                    ++k;
                    break;
                }
        }
        std::optional<std::pair<TimeOfDay, int>> a = parseTime(k, bare);
        if (!a) return std::nullopt;
        int c = a->second;
        if (between ? word(c, "and") : rangeWord(c)) {
            if (std::optional<std::pair<TimeOfDay, int>> b = parseTime(c + 1, Bare::Tentative))
                return range(a->first, b->first, b->second, bareRange);
            if (between || number(c + 1)) {  // "between 3 and noonish", "at 5-1234"
                doubt(c + 2);
                return std::nullopt;
            }
        } else if (between) {
            doubt(c);
            return std::nullopt;
        }
        if (!a->first.strong() && bare != Bare::Yes) return std::nullopt;
        return TimePhrase{a->first, std::nullopt, c};
    }

    std::optional<TimePhrase> range(TimeOfDay s, TimeOfDay e, int next, bool bareRange) {
        // "9-11" alone is no time, and "at 10 to 5" is no range.
        if (!s.strong() && !e.strong() && !bareRange) {
            doubt(next);
            return std::nullopt;
        }
        if (!s.settled && e.settled && s.hour >= 1 && s.hour <= 12 && e.hour < 24) {
            // "10-11am": the start takes the end's half of the day when that keeps it first.
            int h = s.hour % 12 + (e.hour >= 12 ? 12 : 0);
            TimeOfDay moved = s;
            moved.hour = h;
            if (moved.seconds() > e.seconds()) h = (h + 12) % 24;
            s.hour = h;
            s.settled = true;
        }
        return TimePhrase{s, e, next};
    }

    // One time of day, with an optional part of the day after it ("3:15 in the afternoon").
    std::optional<std::pair<TimeOfDay, int>> parseTime(int i, Bare bare) {
        std::optional<std::pair<TimeOfDay, int>> t = clockAt(i);
        if (!t) return std::nullopt;
        std::optional<std::pair<Part, int>> p = partAfterTime(t->second);
        // "at 8 tonight"; "buy 8 tonight" counts eight things
        if (p && !t->first.strong() && bare != Bare::Yes && !partPhrase(t->second)) p.reset();
        if (p) {
            if (!placeIn(t->first, p->first)) {
                doubt(p->second);
                return std::nullopt;
            }
            t->first.settled = true;
            t->second = p->second;
            return t;
        }
        if (t->first.strong()) return t;
        // A plain number is a time only where the words around it make it one ("at 3").
        if (t->first.spelled) return std::nullopt;
        bool hourLike = t->first.hour >= 1 && t->first.hour <= 12;
        if (!hourLike || amountAfter(t->second)) {
            if (bare == Bare::Yes) doubt(t->second + 1);
            return std::nullopt;
        }
        return t;
    }

    // Meridiem after a number: "am", "pm", "a.m.", "p.m.", "p m", "p. m.".
    std::optional<std::pair<bool, int>> parseMeridiem(int i) const {
        if (word(i, "am")) return std::pair{false, i + 1};
        if (word(i, "pm")) return std::pair{true, i + 1};
        if (!word(i, "a") && !word(i, "p")) return std::nullopt;
        int k = punct(i + 1, '.') ? i + 2 : i + 1;
        if (!word(k, "m")) return std::nullopt;
        int next = punct(k + 1, '.') && glued(k + 1) ? k + 2 : k + 1;
        return std::pair{tokens_[i].text == QLatin1String("p"), next};
    }

    // "o'clock", "oclock"
    std::optional<int> oclock(int i) const {
        if (word(i, "oclock")) return i + 1;
        if (word(i, "o") && punct(i + 1, '\'') && glued(i + 1) && word(i + 2, "clock") && glued(i + 2)) return i + 3;
        return std::nullopt;
    }

    // An hour for "half past …": 1 to 12 in digits or words, noon or midnight.
    std::optional<std::pair<TimeOfDay, int>> namedHour(int i) const {
        TimeOfDay t;
        t.named = true;
        if (word(i, "noon") || word(i, "midday") || word(i, "midnight")) {
            t.hour = word(i, "midnight") ? 24 : 12;
            t.settled = true;
            return std::pair{t, i + 1};
        }
        int k = i + 1;
        if (number(i) && tokens_[i].digits <= 2) {
            t.hour = tokens_[i].value;
        } else if (wordIn(i, t_.numberWords)) {
            t.hour = t_.numberWords.value(tokens_[i].text);
        } else {
            return std::nullopt;
        }
        if (t.hour < 1 || t.hour > 12) return std::nullopt;
        if (std::optional<int> o = oclock(k)) k = *o;
        if (std::optional<std::pair<bool, int>> m = parseMeridiem(k)) {
            t.setHalf(m->first);
            k = m->second;
        }
        return std::pair{t, k};
    }

    // "half past 3", "quarter to five", "a quarter past noon", "20 past 9", "ten past five",
    // "10 minutes to 5"
    std::optional<std::pair<TimeOfDay, int>> pastOrTo(int i) const {
        int k = word(i, "a") && word(i + 1, "quarter") ? i + 1 : i;
        int minutes = 0;
        // "20 to 5" and "one to five" read as ranges: "to" only after a quarter or a written unit
        bool toAllowed = false;
        if (word(k, "half")) {
            minutes = 30;
        } else if (word(k, "quarter")) {
            minutes = 15;
            toAllowed = true;
        } else if (number(k) && tokens_[k].digits <= 2) {
            minutes = tokens_[k].value;
        } else if (wordIn(k, t_.numberWords)) {
            minutes = t_.numberWords.value(tokens_[k].text);
        } else {
            return std::nullopt;
        }
        if (minutes < 1 || minutes > 59) return std::nullopt;
        ++k;
        if (word(k, "min") || word(k, "mins") || word(k, "minute") || word(k, "minutes")) {
            toAllowed = true;
            ++k;
        }
        bool to = toAllowed && word(k, "to");
        if (!to && !word(k, "past")) return std::nullopt;
        std::optional<std::pair<TimeOfDay, int>> h = namedHour(k + 1);
        if (!h) return std::nullopt;
        h->first.minute = to ? -minutes : minutes;
        return h;
    }

    // The clock reading itself, before any part of the day.
    std::optional<std::pair<TimeOfDay, int>> clockAt(int i) {
        if (word(i, "noon") || word(i, "midday") || word(i, "midnight")) return namedHour(i);
        if (std::optional<std::pair<TimeOfDay, int>> p = pastOrTo(i)) return p;
        if (wordIn(i, t_.numberWords) && t_.numberWords.value(tokens_[i].text) <= 12) {
            // "three pm", "five o'clock"; a spelled hour alone is no time
            std::optional<std::pair<TimeOfDay, int>> h = namedHour(i);
            if (h && !h->first.settled && !oclock(i + 1)) {
                h->first.named = false;
                h->first.spelled = true;
            }
            return h;
        }
        if (!number(i)) return std::nullopt;
        const Token& n = tokens_[i];
        int k = i + 1;
        TimeOfDay t;
        if (n.digits == 3 || n.digits == 4) {
            // "730pm", "1030 a.m."
            std::optional<std::pair<bool, int>> m = parseMeridiem(k);
            int hour = n.value / 100, minute = n.value % 100;
            if (!m || hour < 1 || hour > 12 || minute > 59) return std::nullopt;
            t.hour = hour;
            t.minute = minute;
            t.setHalf(m->first);
            return std::pair{t, m->second};
        }
        if (n.digits > 2) return std::nullopt;
        if (n.value == 12 && (word(k, "noon") || word(k, "midnight"))) return clockAt(k);  // "12 noon"
        t.hour = n.value;
        if (punct(k, ':') && glued(k)) {
            // "10:30", "9:00:00"
            std::optional<int> minute = colonField(k);
            if (!minute) return std::nullopt;
            t.minute = *minute;
            t.colon = true;
            t.padded = n.digits == 2;
            if (punct(k, ':') && glued(k)) {
                std::optional<int> second = colonField(k);
                if (!second) return std::nullopt;
                t.second = *second;
            }
        } else if (punct(k, '.') && glued(k) && twoDigits(k + 1) && parseMeridiem(k + 2)) {
            t.minute = *twoDigits(k + 1);  // "9.30am"; without am/pm "9.30" is a decimal number
            k += 2;
        }
        if (std::optional<std::pair<bool, int>> m = parseMeridiem(k)) {
            if (t.hour < 1 || t.hour > 12) {  // "13pm", "0am"
                doubt(m->second);
                return std::nullopt;
            }
            t.setHalf(m->first);
            return std::pair{t, m->second};
        }
        if (t.colon) {
            if (t.hour > 23) {
                doubt(k);
                return std::nullopt;
            }
            return std::pair{t, k};
        }
        if (oclock(k)) return namedHour(i);  // "5 o'clock", "3 oclock pm"
        return std::pair{t, k};
    }

    // The field after a colon at `k` ("30" in "9:30"), moving `k` past it; a malformed field
    // ("10:60", "10:5") makes the whole phrase doubtful.
    std::optional<int> colonField(int& k) {
        std::optional<int> v = twoDigits(k + 1);
        if (v) k += 2;
        else doubt(k + 2);
        return v;
    }

    // Two glued digits below 60 ("30" in "9:30").
    std::optional<int> twoDigits(int i) const {
        if (!gluedNumber(i) || tokens_[i].digits != 2 || tokens_[i].value > 59) return std::nullopt;
        return tokens_[i].value;
    }

    std::optional<Part> partWord(int i) const {
        if (!isWord(i)) return std::nullopt;
        auto it = t_.parts.constFind(tokens_[i].text);
        if (it == t_.parts.constEnd()) return std::nullopt;
        return *it;
    }

    // "in the morning", "in the afternoon", "in the evening", "at night"
    std::optional<std::pair<Part, int>> partPhrase(int i) const {
        if (word(i, "in") && word(i + 1, "the"))
            if (std::optional<Part> p = partWord(i + 2)) return std::pair{*p, i + 3};
        if (word(i, "at") && word(i + 1, "night")) return std::pair{Part::Night, i + 2};
        return std::nullopt;
    }

    // A part of the day after a time: the phrases above, "tonight", "this morning".
    std::optional<std::pair<Part, int>> partAfterTime(int i) const {
        if (std::optional<std::pair<Part, int>> p = partPhrase(i)) return p;
        if (word(i, "tonight")) return std::pair{Part::Night, i + 1};
        if (word(i, "this"))
            if (std::optional<Part> p = partWord(i + 1); p && *p != Part::Night) return std::pair{*p, i + 2};
        return std::nullopt;
    }

    // --- days

    std::optional<DayPhrase> parseDay(int i) {
        std::optional<DayPhrase> d = parseDayCore(i);
        if (!d || d->instant || d->part != Part::None) return d;
        // "friday morning", "tomorrow in the evening", "monday at night"
        if (std::optional<Part> p = partWord(d->next)) {
            d->part = *p;
            ++d->next;
        } else if (std::optional<std::pair<Part, int>> pp = partPhrase(d->next)) {
            d->part = pp->first;
            d->next = pp->second;
        } else {
            return d;
        }
        d->weak = false;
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
        if (word(i, "yesterday")) return relative(-1, i + 1);
        int k = word(i, "the") ? i + 1 : i;
        if (word(k, "day") && word(k + 1, "after") && word(k + 2, "tomorrow")) return relative(2, k + 3);
        if (word(k, "day") && word(k + 1, "before") && word(k + 2, "yesterday")) return relative(-2, k + 3);
        if (word(i, "this"))
            if (std::optional<Part> p = partWord(i + 1); p && *p != Part::Night) return relative(0, i + 2, *p);
        if (word(i, "in")) return parseIn(i + 1);
        if (std::optional<DayPhrase> d = parseAgo(i)) return d;
        if (std::optional<DayPhrase> d = parseWeekday(i)) return d;
        if (doubt_) return std::nullopt;
        return parseCalendarDate(i, false);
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
        const int weekday = it->weekday;
        ++k;
        if (punct(k, '.') && glued(k) && it->abbreviated) ++k;  // "fri."
        // "friday, jan 9", "tuesday the 17th": the date names the day, and the weekday must agree with it.
        int j = punct(k, ',') ? k + 1 : k;
        if (std::optional<DayPhrase> date = parseCalendarDate(j, true)) {
            if (weekdayOf(date->day) != weekday) {
                doubt(date->next);
                return std::nullopt;
            }
            return date;
        }
        if (doubt_) return std::nullopt;
        DayPhrase d;
        d.forward = true;
        // "friday next week", "monday of this week"
        int w = word(k, "of") ? k + 1 : k;
        if ((word(w, "next") || word(w, "this")) && word(w + 1, "week")) {
            int first = context_.firstWeekday();
            CivilDay weekStart = addDays(today_, -((weekdayOf(today_) - first + 7) % 7));
            d.day = addDays(weekStart, (word(w, "next") ? 7 : 0) + (weekday - first + 7) % 7);
            d.next = w + 2;
            if (next || before(d.day, today_)) {  // "next friday next week", "monday this week" on a Wednesday
                doubt(d.next);
                return std::nullopt;
            }
            return d;
        }
        int ahead = (weekday - weekdayOf(today_) + 7) % 7;
        if (next && ahead == 0) ahead = 7;
        d.day = addDays(today_, ahead);
        d.next = k;
        d.weak = it->commonWord && !prefixed;
        return d;
    }

    std::optional<int> count(int i) const {
        if (number(i) && tokens_[i].digits <= 3) return tokens_[i].value;
        if (word(i, "a") || word(i, "an")) return 1;
        if (isWord(i)) {
            auto it = t_.numberWords.constFind(tokens_[i].text);
            if (it != t_.numberWords.constEnd()) return *it;
        }
        return std::nullopt;
    }

    std::optional<DayPhrase> offset(int n, Unit unit, int next) const {
        if (n > kMaxCount || n < -kMaxCount) return std::nullopt;
        DayPhrase d;
        d.next = next;
        switch (unit.kind) {
        case Unit::Minutes: d.instant = now_ + double(n) * 60.0; break;
        case Unit::Hours: d.instant = now_ + double(n) * 3600.0; break;
        case Unit::Days: d.day = addDays(today_, n); break;
        case Unit::Weeks: d.day = addDays(today_, std::int64_t(n) * 7); break;
        case Unit::Months: d.day = addMonths(today_, n); break;
        }
        return d;
    }

    std::optional<Unit> unitAt(int i) const {
        if (!isWord(i)) return std::nullopt;
        auto it = t_.units.constFind(tokens_[i].text);
        if (it == t_.units.constEnd()) return std::nullopt;
        return *it;
    }

    // "in 3 days", "in 2 weeks", "in a month", "in 2 hours"
    std::optional<DayPhrase> parseIn(int i) const {
        std::optional<int> n = count(i);
        std::optional<Unit> u = unitAt(i + 1);
        if (!n || !u) return std::nullopt;
        return offset(*n, *u, i + 2);
    }

    // "3 days ago", "a week ago", "2 hours ago", "5 days from now"
    std::optional<DayPhrase> parseAgo(int i) const {
        std::optional<int> n = count(i);
        std::optional<Unit> u = unitAt(i + 1);
        if (!n || !u) return std::nullopt;
        if (word(i + 2, "ago")) return offset(-*n, *u, i + 3);
        if (word(i + 2, "from") && word(i + 3, "now")) return offset(*n, *u, i + 4);
        return std::nullopt;
    }

    std::optional<int> monthAt(int i) const {
        if (!isWord(i)) return std::nullopt;
        auto it = t_.months.constFind(tokens_[i].text);
        if (it == t_.months.constEnd()) return std::nullopt;
        return *it;
    }

    struct MonthDay {
        int day = 0;
        int next = 0;
        bool ordinal = false;  // "5th", "first"
        bool spelled = false;  // "first", "twenty-first"
    };

    // A day of the month: "5", "5th", "first", "twenty-first", "twenty first".
    std::optional<MonthDay> monthDayAt(int i) const {
        MonthDay md;
        if (number(i)) {
            if (tokens_[i].digits > 2) return std::nullopt;
            md.day = tokens_[i].value;
            md.next = i + 1;
            if (isWord(i + 1) && glued(i + 1)) {
                if (!rightSuffix(md.day, tokens_[i + 1].text)) return std::nullopt;  // "5x", "1th"
                md.ordinal = true;
                ++md.next;
            }
        } else if (wordIn(i, t_.ordinalWords)) {
            md.day = t_.ordinalWords.value(tokens_[i].text);
            md.next = i + 1;
            md.ordinal = md.spelled = true;
        } else if (wordIn(i, t_.numberWords) && t_.numberWords.value(tokens_[i].text) >= 20) {
            int k = punct(i + 1, '-') && glued(i + 1) ? i + 2 : i + 1;
            if (!wordIn(k, t_.ordinalWords) || (k == i + 2 && !glued(k))) return std::nullopt;
            int unit = t_.ordinalWords.value(tokens_[k].text);
            if (unit > 9) return std::nullopt;
            md.day = t_.numberWords.value(tokens_[i].text) + unit;
            md.next = k + 1;
            md.ordinal = md.spelled = true;
        } else {
            return std::nullopt;
        }
        if (md.day < 1 || md.day > 31) return std::nullopt;
        return md;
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

    // A day of the month alone: the next such day (today included) in a month that has it.
    std::optional<CivilDay> comingDayOfMonth(int day) const {
        for (int n = 0; n < 3; ++n) {
            CivilDay month = addMonths({today_.year, today_.month, 1}, n);
            if (!validDay(month.year, month.month, day)) continue;
            CivilDay c{month.year, month.month, day};
            if (!before(c, today_)) return c;
        }
        return std::nullopt;
    }

    std::optional<DayPhrase> dated(int month, int day, int next) const {
        std::optional<std::pair<int, int>> y = year(next);
        std::optional<CivilDay> c;
        if (y) {
            if (validDay(y->first, month, day)) c = CivilDay{y->first, month, day};
        } else {
            c = coming(month, day);
        }
        if (!c) return std::nullopt;
        DayPhrase d;
        d.day = *c;
        d.forward = !y;
        d.next = y ? y->second : next;
        return d;
    }

    // "may" and "march" are also verbs: with a spelled day ("we march first") they count only as names.
    bool nameOfMonth(int i) const {
        return tokens_[i].capital || !(word(i, "may") || word(i, "march"));
    }

    // What may follow a day of the month standing alone ("the 20th"): the end, punctuation or a time.
    bool endsADay(int next) {
        if (!inRange(next) || tokens_[next].kind == Token::Punct) return true;
        return probe([&] { return parseTimePhrase(next).has_value(); });
    }

    std::optional<DayPhrase> parseCalendarDate(int i, bool afterWeekday) {
        // "january 5", "jan. 5th, 2027", "april first", "march the 15th"
        if (std::optional<int> m = monthAt(i)) {
            int k = i + 1;
            if (punct(k, '.') && glued(k)) ++k;
            if (word(k, "the")) ++k;
            std::optional<MonthDay> md = monthDayAt(k);
            if (!md || (md->spelled && !nameOfMonth(i))) return std::nullopt;
            return dated(*m, md->day, md->next);
        }
        // "5 jan", "5th of january 2027", "the first of march"
        bool the = word(i, "the");
        int k = the ? i + 1 : i;
        std::optional<MonthDay> md = monthDayAt(k);
        if (!md) return the ? std::nullopt : parseNumericDate(k);
        int j = md->next;
        bool of = word(j, "of");
        if (of) ++j;
        if (std::optional<int> m = monthAt(j)) {
            if (md->spelled && !of) return std::nullopt;  // "first march"
            return dated(*m, md->day, j + 1 + (punct(j + 1, '.') && glued(j + 1) ? 1 : 0));
        }
        // "the 20th": the next such day; after a weekday "the" may be left out ("Tuesday 19th")
        if (md->ordinal && !md->spelled && (the || afterWeekday)) {
            if (!afterWeekday && !endsADay(md->next)) {  // "the 20th century", "on the 5th floor"
                doubt(md->next);
                return std::nullopt;
            }
            std::optional<CivilDay> c = comingDayOfMonth(md->day);
            if (!c) return std::nullopt;
            DayPhrase d;
            d.day = *c;
            d.forward = true;
            d.next = md->next;
            return d;
        }
        if (the || md->spelled) return std::nullopt;
        return parseNumericDate(k);
    }

    // "1/5", "1/5/2027", "1/5/27" (month first in US English, day first elsewhere); "2026-07-01".
    std::optional<DayPhrase> parseNumericDate(int i) const {
        if (!number(i)) return std::nullopt;  // also past the last token
        const Token& a = tokens_[i];
        if (a.digits == 4 && punct(i + 1, '-') && glued(i + 1) && gluedNumber(i + 2) && tokens_[i + 2].digits <= 2 &&
            punct(i + 3, '-') && glued(i + 3) && gluedNumber(i + 4) && tokens_[i + 4].digits <= 2) {
            int month = tokens_[i + 2].value, day = tokens_[i + 4].value;
            if (!validDay(a.value, month, day)) return std::nullopt;
            DayPhrase d;
            d.day = {a.value, month, day};
            d.next = i + 5;
            return d;
        }
        if (a.digits > 2 || !punct(i + 1, '/') || !glued(i + 1) || !gluedNumber(i + 2) || tokens_[i + 2].digits > 2)
            return std::nullopt;
        int first = a.value, second = tokens_[i + 2].value;
        int month = monthFirst_ ? first : second;
        int day = monthFirst_ ? second : first;
        int k = i + 3;
        if (punct(k, '/') && glued(k) && gluedNumber(k + 1)) {
            const Token& yt = tokens_[k + 1];
            int y = yt.digits == 4 ? yt.value : yt.digits == 2 ? 2000 + yt.value : 0;
            if (!validDay(y, month, day)) return std::nullopt;
            DayPhrase d;
            d.day = {y, month, day};
            d.next = k + 2;
            return d;
        }
        std::optional<CivilDay> c = validDay(today_.year, month, 1) ? coming(month, day) : std::nullopt;
        if (!c) return std::nullopt;
        DayPhrase d;
        d.day = *c;
        d.forward = true;
        d.next = k;
        return d;
    }

    const DatePhraseRecognizer& t_;
    const QString& text_;
    const std::vector<Token>& tokens_;
    Date now_;
    const DateContext& context_;
    CivilDay today_{};
    bool monthFirst_ = false;
    int end_ = 0;    // the token after the last match
    int doubt_ = 0;  // while reading a phrase: the token after the doubtful words, or 0
    Reading reading_;  // what the phrase being read named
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
    const QSet<QString> commonWords = {QStringLiteral("sun"), QStringLiteral("mon"), QStringLiteral("wed"),
                                       QStringLiteral("sat")};
    for (int d = 0; d < 7; ++d) {
        weekdays.insert(QString::fromLatin1(dayNames[d].full), {d + 1, false, false});
        for (const char* name : dayNames[d].shortNames) {
            if (!name) continue;
            QString s = QString::fromLatin1(name);
            weekdays.insert(s, {d + 1, true, commonWords.contains(s)});
        }
    }

    const char* numbers[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve"};
    for (int n = 0; n < 12; ++n) numberWords.insert(QString::fromLatin1(numbers[n]), n + 1);
    numberWords.insert(QStringLiteral("twenty"), 20);
    numberWords.insert(QStringLiteral("thirty"), 30);

    const char* ordinals[] = {"first",      "second",     "third",      "fourth",     "fifth",
                              "sixth",      "seventh",    "eighth",     "ninth",      "tenth",
                              "eleventh",   "twelfth",    "thirteenth", "fourteenth", "fifteenth",
                              "sixteenth",  "seventeenth", "eighteenth", "nineteenth", "twentieth"};
    for (int n = 0; n < 20; ++n) ordinalWords.insert(QString::fromLatin1(ordinals[n]), n + 1);
    ordinalWords.insert(QStringLiteral("thirtieth"), 30);

    for (const char* w : {"minute", "minutes", "min", "mins"}) units.insert(QString::fromLatin1(w), {Unit::Minutes});
    for (const char* w : {"hour", "hours", "hr", "hrs"}) units.insert(QString::fromLatin1(w), {Unit::Hours});
    for (const char* w : {"day", "days"}) units.insert(QString::fromLatin1(w), {Unit::Days});
    for (const char* w : {"week", "weeks"}) units.insert(QString::fromLatin1(w), {Unit::Weeks});
    for (const char* w : {"month", "months"}) units.insert(QString::fromLatin1(w), {Unit::Months});

    parts.insert(QStringLiteral("morning"), Part::Morning);
    parts.insert(QStringLiteral("afternoon"), Part::Afternoon);
    parts.insert(QStringLiteral("evening"), Part::Evening);
    parts.insert(QStringLiteral("night"), Part::Night);

    // Besides the units of time above.
    for (const char* w : {"percent", "pct", "points", "pts", "kg", "kgs", "kilo", "kilos", "kilogram", "kilograms",
                          "g", "gram", "grams", "lb", "lbs", "pound", "pounds", "oz", "ounce", "ounces", "km",
                          "kilometer", "kilometers", "kilometre", "kilometres", "mi", "mile", "miles", "m", "meter",
                          "meters", "metre", "metres", "cm", "mm", "ft", "foot", "feet", "inch", "inches", "l",
                          "liter", "liters", "litre", "litres", "ml", "cup", "cups", "tbsp", "tsp", "degree",
                          "degrees", "dollar", "dollars", "bucks", "euro", "euros", "usd", "eur", "people", "persons",
                          "guests", "items", "pieces", "pcs", "times", "reps", "sets", "mph", "kph", "second",
                          "seconds", "sec", "secs", "year", "years", "x"})
        quantities.insert(QString::fromLatin1(w));
    for (const char* w : {"utc", "gmt", "cet", "cest", "eet", "eest", "wet", "west", "bst", "ist", "est", "edt",
                          "cst", "cdt", "mst", "mdt", "pst", "pdt", "akst", "akdt", "hst", "jst", "kst", "aest",
                          "aedt", "acst", "awst", "nzst", "nzdt"})
        zones.insert(QString::fromLatin1(w));
}

const DatePhraseRecognizer& DatePhraseRecognizer::shared() {
    static const DatePhraseRecognizer recognizer;
    return recognizer;
}

std::vector<DatePhraseMatch> DatePhraseRecognizer::matches(const QString& text, Date now, const DateContext& context) const {
    if (text.isEmpty()) return {};
    std::vector<Token> tokens = tokenize(text);
    return Parser(*this, text, tokens, now, context).run();
}

}  // namespace nb
