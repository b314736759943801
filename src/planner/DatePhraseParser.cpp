#include "planner/DatePhraseParser.h"

namespace nb::datephrase {

Parser::Parser(const DatePhraseRecognizer& tables, const QString& text, const std::vector<Token>& tokens, Date now,
               const DateContext& context)
    : t_(tables), text_(text), tokens_(tokens), now_(now), context_(context) {
    DateParts p = context.parts(now);
    today_ = {p.year, p.month, p.day};
    monthFirst_ = context.locale().section(QLatin1Char('@'), 0, 0).endsWith(QStringLiteral("_US"));
}

std::vector<DatePhraseMatch> Parser::run() {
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

// "Tomorrow I need to email Anna at 10am": a day and a time apart in one sentence are one
// moment. The day and the next phrase of the sentence, a time, become one timed match (either
// way round); a sentence end (".", "!", "?", a line break) between them keeps them apart.
void Parser::joinDayAndTime(std::vector<DatePhraseMatch>& out, std::vector<Reading>& readings) const {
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

bool Parser::sentenceEndBetween(const DatePhraseMatch& a, const DatePhraseMatch& b) const {
    for (int k = a.position + a.length; k < b.position; ++k) {
        QChar c = text_[k];
        if (c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029))
            return true;
    }
    return false;
}

std::optional<DatePhraseMatch> Parser::parseAt(int i) {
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
std::optional<DatePhraseMatch> Parser::withDay(int i, const DayPhrase& d) {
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
int Parser::followingPhraseEnd(int k) {
    int j = k;
    if (word(j, "on") || word(j, "and") || word(j, "or") || punct(j, ',') || rangeWord(j)) ++j;
    int saved = end_;
    bool found = probe([&] { return parseAt(j).has_value(); });
    int end = found ? end_ : k;
    end_ = saved;
    return end;
}

std::optional<DatePhraseMatch> Parser::finish(int first, int next, Date date, double duration, bool timed) {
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
bool Parser::doubtfulBefore(int i) const {
    if (listOfDays(i - 1, -1)) return true;  // "mon wed fri"
    if (!isWord(i - 1)) return false;
    const QString& w = tokens_[i - 1].text;
    for (const char* p : {"last", "past", "previous", "since", "between"})
        if (w == QLatin1String(p)) return true;
    bool relation = w == QLatin1String("before") || w == QLatin1String("after");
    return relation && wordIn(i - 2, t_.units);
}

// A weekday name at `i`, or one step further (`step` = 1 ahead, -1 back) past a list separator
// (",", "and", "&", "/"): days in a list ("friday and saturday") are no single date.
bool Parser::listOfDays(int i, int step) const {
    if (punct(i, ',') || punct(i, '&') || punct(i, '/') || word(i, "and")) i += step;
    return wordIn(i, t_.weekdays);
}

// What follows a phrase and makes its reading doubtful; returns where the doubt ends, or 0.
int Parser::doubtAfter(int next) {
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

Date Parser::at(CivilDay day, int seconds) const {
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

std::optional<DatePhraseMatch> Parser::dayOnly(int first, const DayPhrase& d) {
    if (d.part != Part::None) return finish(first, d.next, at(d.day, partSeconds(d.part)), 0, true);
    reading_.kind = Reading::DayOnly;
    reading_.day = d.day;
    return finish(first, d.next, at(d.day, 12 * 3600), 0, false);
}

std::optional<DatePhraseMatch> Parser::combine(int first, CivilDay day, Part part, TimePhrase t, int next) {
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

}  // namespace nb::datephrase
