#include "planner/DatePhraseParser.h"

namespace nb::datephrase {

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

namespace {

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

}  // namespace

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

void settleHalf(TimeOfDay& t) {
    if (t.settled || t.padded || t.hour >= 12) return;
    if (t.hour >= 1 && t.hour <= 6) t.hour += 12;
}

// [","] [at|@|from|between|around|about|by|before|after|until|till] time-or-range
std::optional<TimePhrase> Parser::parseTimePhrase(int i, bool bareRange) {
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

std::optional<TimePhrase> Parser::range(TimeOfDay s, TimeOfDay e, int next, bool bareRange) {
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
std::optional<std::pair<TimeOfDay, int>> Parser::parseTime(int i, Bare bare) {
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
std::optional<std::pair<bool, int>> Parser::parseMeridiem(int i) const {
    if (word(i, "am")) return std::pair{false, i + 1};
    if (word(i, "pm")) return std::pair{true, i + 1};
    if (!word(i, "a") && !word(i, "p")) return std::nullopt;
    int k = punct(i + 1, '.') ? i + 2 : i + 1;
    if (!word(k, "m")) return std::nullopt;
    int next = punct(k + 1, '.') && glued(k + 1) ? k + 2 : k + 1;
    return std::pair{tokens_[i].text == QLatin1String("p"), next};
}

// "o'clock", "oclock"
std::optional<int> Parser::oclock(int i) const {
    if (word(i, "oclock")) return i + 1;
    if (word(i, "o") && punct(i + 1, '\'') && glued(i + 1) && word(i + 2, "clock") && glued(i + 2)) return i + 3;
    return std::nullopt;
}

// An hour for "half past …": 1 to 12 in digits or words, noon or midnight.
std::optional<std::pair<TimeOfDay, int>> Parser::namedHour(int i) const {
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
std::optional<std::pair<TimeOfDay, int>> Parser::pastOrTo(int i) const {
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
std::optional<std::pair<TimeOfDay, int>> Parser::clockAt(int i) {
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
std::optional<int> Parser::colonField(int& k) {
    std::optional<int> v = twoDigits(k + 1);
    if (v) k += 2;
    else doubt(k + 2);
    return v;
}

// Two glued digits below 60 ("30" in "9:30").
std::optional<int> Parser::twoDigits(int i) const {
    if (!gluedNumber(i) || tokens_[i].digits != 2 || tokens_[i].value > 59) return std::nullopt;
    return tokens_[i].value;
}

std::optional<Part> Parser::partWord(int i) const {
    if (!isWord(i)) return std::nullopt;
    auto it = t_.parts.constFind(tokens_[i].text);
    if (it == t_.parts.constEnd()) return std::nullopt;
    return *it;
}

// "in the morning", "in the afternoon", "in the evening", "at night"
std::optional<std::pair<Part, int>> Parser::partPhrase(int i) const {
    if (word(i, "in") && word(i + 1, "the"))
        if (std::optional<Part> p = partWord(i + 2)) return std::pair{*p, i + 3};
    if (word(i, "at") && word(i + 1, "night")) return std::pair{Part::Night, i + 2};
    return std::nullopt;
}

// A part of the day after a time: the phrases above, "tonight", "this morning".
std::optional<std::pair<Part, int>> Parser::partAfterTime(int i) const {
    if (std::optional<std::pair<Part, int>> p = partPhrase(i)) return p;
    if (word(i, "tonight")) return std::pair{Part::Night, i + 1};
    if (word(i, "this"))
        if (std::optional<Part> p = partWord(i + 1); p && *p != Part::Night) return std::pair{*p, i + 2};
    return std::nullopt;
}

}  // namespace nb::datephrase
