/*
 * Turns the tokens at a given index into a day, or into an exact moment for offsets in minutes and
 * hours, and hands back the index just past the words used. parseDay() wraps parseDayCore(), which
 * tries fixed words, then counted offsets, then weekdays, then calendar dates; the first that fits
 * wins. A weekday also tries a calendar date behind it and checks that the two agree. An empty
 * result means that no day starts here, unless doubt_ was raised: then the words are refused, so
 * callers must test doubt_ before trying another reading.
 */
#include "planner/DatePhraseParser.h"

namespace nb::datephrase {

namespace {

// The teens 11 to 13 take "th" despite their last digit: 21 has last digit 1 and needs "st", while
// 11 falls through to "th". The suffix must already be lower-case, as token text is.
bool rightSuffix(int day, const QString& s) {
    int last = day % 10;
    bool teen = day >= 11 && day <= 13;
    if (!teen && last == 1) return s == QLatin1String("st");
    if (!teen && last == 2) return s == QLatin1String("nd");
    if (!teen && last == 3) return s == QLatin1String("rd");
    return s == QLatin1String("th");
}

}  // namespace

std::optional<DayPhrase> Parser::parseDay(int i) {
    std::optional<DayPhrase> d = parseDayCore(i);
    // A moment such as "in 2 hours" has no day to refine, and "tonight" already carries its part,
    // so a part word after either is left unread.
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
    // The part of the day proves that a word like "sun" was meant as a weekday. Left weak, the
    // phrase would be dropped by withDay() when no time follows.
    d->weak = false;
    return d;
}

// Leaves forward unset, so parseAt() does not apply its check for words such as "last" or "since"
// to these days.
DayPhrase Parser::relative(int days, int next, Part part) const {
    DayPhrase d;
    d.day = addDays(today_, days);
    d.part = part;
    d.next = next;
    return d;
}

std::optional<DayPhrase> Parser::parseDayCore(int i) {
    if (word(i, "today")) return relative(0, i + 1);
    if (word(i, "tonight")) return relative(0, i + 1, Part::Night);
    if (word(i, "tomorrow")) return relative(1, i + 1);
    if (word(i, "yesterday")) return relative(-1, i + 1);
    // The optional "the" is skipped for these two phrases alone; the tests below start again from
    // i.
    int k = word(i, "the") ? i + 1 : i;
    if (word(k, "day") && word(k + 1, "after") && word(k + 2, "tomorrow")) return relative(2, k + 3);
    if (word(k, "day") && word(k + 1, "before") && word(k + 2, "yesterday")) return relative(-2, k + 3);
    if (word(i, "this"))
        if (std::optional<Part> p = partWord(i + 1); p && *p != Part::Night) return relative(0, i + 2, *p);
    // The result of parseIn() is final, even when empty: no other reading that starts at "in" is
    // tried.
    if (word(i, "in")) return parseIn(i + 1);
    if (std::optional<DayPhrase> d = parseAgo(i)) return d;
    if (std::optional<DayPhrase> d = parseWeekday(i)) return d;
    if (doubt_) return std::nullopt;
    return parseCalendarDate(i, false);
}

std::optional<DayPhrase> Parser::parseWeekday(int i) {
    int k = i;
    bool next = false, prefixed = false;
    if (word(k, "next")) {
        next = prefixed = true;
        ++k;
    } else if (word(k, "this") || word(k, "on") || word(k, "coming")) {
        prefixed = true;
        ++k;
    }
    // Guards the direct token access below, since k may lie past the last token after a prefix.
    if (!isWord(k)) return std::nullopt;
    auto it = t_.weekdays.constFind(tokens_[k].text);
    if (it == t_.weekdays.constEnd()) return std::nullopt;
    const int weekday = it->weekday;
    ++k;
    if (punct(k, '.') && glued(k) && it->abbreviated) ++k;  // "fri."
    // "friday, jan 9", "tuesday the 17th": the date names the day, and the weekday must agree with it.
    int j = punct(k, ',') ? k + 1 : k;
    if (std::optional<DayPhrase> date = parseCalendarDate(j, true)) {
        // The doubt reaches past the date, so that on a mismatch neither the weekday nor the date
        // is read on its own.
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
        // Steps back to the latest first day of the week, today included. With weeks from Monday
        // (2) and today a Wednesday (4), (4 - 2 + 7) % 7 = 2 days back. Adding 7 keeps the
        // remainder from going negative when today's number is the smaller.
        CivilDay weekStart = addDays(today_, -((weekdayOf(today_) - first + 7) % 7));
        // The weekday's place in the week is counted from the week's first day: with Monday first,
        // Friday (6) is 4 days in and Sunday (1) is 6, the end of the week.
        d.day = addDays(weekStart, (word(w, "next") ? 7 : 0) + (weekday - first + 7) % 7);
        d.next = w + 2;
        if (next || before(d.day, today_)) {  // "next friday next week", "monday this week" on a Wednesday
            doubt(d.next);
            return std::nullopt;
        }
        return d;
    }
    // Gives 0 to 6, where 0 is today: on a Wednesday (4), "monday" (2) is (2 - 4 + 7) % 7 = 5 days
    // ahead.
    int ahead = (weekday - weekdayOf(today_) + 7) % 7;
    // "next" changes the result only when today is that weekday. On a Wednesday, "next friday" is
    // still two days ahead.
    if (next && ahead == 0) ahead = 7;
    d.day = addDays(today_, ahead);
    d.next = k;
    // A prefix such as "on" or "next" is enough to show that the word is a weekday.
    d.weak = it->commonWord && !prefixed;
    return d;
}

std::optional<int> Parser::count(int i) const {
    // Three digits keep the value within kMaxCount. Zero passes, so "in 0 days" is today.
    if (number(i) && tokens_[i].digits <= 3) return tokens_[i].value;
    if (word(i, "a") || word(i, "an")) return 1;
    if (isWord(i)) {
        auto it = t_.numberWords.constFind(tokens_[i].text);
        if (it != t_.numberWords.constEnd()) return *it;
    }
    return std::nullopt;
}

std::optional<DayPhrase> Parser::offset(int n, Unit unit, int next) const {
    // Number words come from a table without the digit limit of count(), so the range is checked
    // here for both signs; "ago" arrives as a negative n.
    if (n > kMaxCount || n < -kMaxCount) return std::nullopt;
    DayPhrase d;
    d.next = next;
    switch (unit.kind) {
    // Minutes and hours run from the current moment and fill instant, while the longer units below
    // count from today and fill only the day.
    case Unit::Minutes: d.instant = now_ + double(n) * 60.0; break;
    case Unit::Hours: d.instant = now_ + double(n) * 3600.0; break;
    case Unit::Days: d.day = addDays(today_, n); break;
    case Unit::Weeks: d.day = addDays(today_, std::int64_t(n) * 7); break;
    case Unit::Months: d.day = addMonths(today_, n); break;
    }
    return d;
}

std::optional<Unit> Parser::unitAt(int i) const {
    if (!isWord(i)) return std::nullopt;
    auto it = t_.units.constFind(tokens_[i].text);
    if (it == t_.units.constEnd()) return std::nullopt;
    return *it;
}

// "in 3 days", "in 2 weeks", "in a month", "in 2 hours"
std::optional<DayPhrase> Parser::parseIn(int i) const {
    // count() takes exactly one token, so the unit has to be the very next one.
    std::optional<int> n = count(i);
    std::optional<Unit> u = unitAt(i + 1);
    if (!n || !u) return std::nullopt;
    return offset(*n, *u, i + 2);
}

// "3 days ago", "a week ago", "2 hours ago", "5 days from now"
std::optional<DayPhrase> Parser::parseAgo(int i) const {
    std::optional<int> n = count(i);
    std::optional<Unit> u = unitAt(i + 1);
    if (!n || !u) return std::nullopt;
    if (word(i + 2, "ago")) return offset(-*n, *u, i + 3);
    if (word(i + 2, "from") && word(i + 3, "now")) return offset(*n, *u, i + 4);
    return std::nullopt;
}

std::optional<int> Parser::monthAt(int i) const {
    if (!isWord(i)) return std::nullopt;
    auto it = t_.months.constFind(tokens_[i].text);
    if (it == t_.months.constEnd()) return std::nullopt;
    return *it;
}

// A day of the month: "5", "5th", "first", "twenty-first", "twenty first".
std::optional<Parser::MonthDay> Parser::monthDayAt(int i) const {
    MonthDay md;
    if (number(i)) {
        if (tokens_[i].digits > 2) return std::nullopt;
        md.day = tokens_[i].value;
        md.next = i + 1;
        // Only a word glued to the number is tested as a suffix; in "5 jan" the month stands apart
        // and is left for the caller.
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
        // The tens and the unit are joined by a space or by a hyphen with no space on either side.
        // "twenty-first" gives 20 + 1 = 21; "twenty - first" is refused.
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
    // Catches "0" and "thirty-second" (32). Whether the month has that day is checked later, once
    // the month is known.
    if (md.day < 1 || md.day > 31) return std::nullopt;
    return md;
}

// [","] yyyy
std::optional<std::pair<int, int>> Parser::year(int i) const {
    // The comma is used up only if a year follows; otherwise it stays outside the phrase. A number
    // outside the range is no year, and dated() then treats the date as having none.
    int k = punct(i, ',') ? i + 1 : i;
    if (number(k) && tokens_[k].digits == 4 && tokens_[k].value >= 1900 && tokens_[k].value <= 2199)
        return std::pair{tokens_[k].value, k + 1};
    return std::nullopt;
}

// A month and day without a year: the coming one (today included).
std::optional<CivilDay> Parser::coming(int month, int day) const {
    // Eight years cover the longest gap between leap days: after 29 February 2096 the next is in
    // 2104, as 2100 has none. A day that no year has, such as 30 February, ends with no result.
    for (int y = today_.year; y <= today_.year + 8; ++y) {
        if (!validDay(y, month, day)) continue;
        CivilDay c{y, month, day};
        if (!before(c, today_)) return c;
    }
    return std::nullopt;
}

// A day of the month alone: the next such day (today included) in a month that has it.
std::optional<CivilDay> Parser::comingDayOfMonth(int day) const {
    // Three months are enough: on 31 January, "the 30th" is past in January and absent from
    // February, so it is found in March.
    for (int n = 0; n < 3; ++n) {
        // Counting from the 1st keeps addMonths() from shortening the day.
        CivilDay month = addMonths({today_.year, today_.month, 1}, n);
        if (!validDay(month.year, month.month, day)) continue;
        CivilDay c{month.year, month.month, day};
        if (!before(c, today_)) return c;
    }
    return std::nullopt;
}

std::optional<DayPhrase> Parser::dated(int month, int day, int next) const {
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
    // A written year fixes the date, which may then lie in the past; only a date whose year was
    // inferred counts as forward.
    d.forward = !y;
    d.next = y ? y->second : next;
    return d;
}

// "may" and "march" are also verbs: with a spelled day ("we march first") they count only as names.
bool Parser::nameOfMonth(int i) const {
    return tokens_[i].capital || !(word(i, "may") || word(i, "march"));
}

// What may follow a day of the month standing alone ("the 20th"): the end, punctuation or a time.
bool Parser::endsADay(int next) {
    if (!inRange(next) || tokens_[next].kind == Token::Punct) return true;
    // The probe keeps a doubt raised by this look-ahead from refusing the phrase being read.
    return probe([&] { return parseTimePhrase(next).has_value(); });
}

std::optional<DayPhrase> Parser::parseCalendarDate(int i, bool afterWeekday) {
    // "january 5", "jan. 5th, 2027", "april first", "march the 15th"
    if (std::optional<int> m = monthAt(i)) {
        int k = i + 1;
        if (punct(k, '.') && glued(k)) ++k;
        if (word(k, "the")) ++k;
        std::optional<MonthDay> md = monthDayAt(k);
        // Digits pass in any case ("march 5"); a spelled day after lower-case "march" or "may"
        // does not.
        if (!md || (md->spelled && !nameOfMonth(i))) return std::nullopt;
        return dated(*m, md->day, md->next);
    }
    // "5 jan", "5th of january 2027", "the first of march"
    bool the = word(i, "the");
    int k = the ? i + 1 : i;
    std::optional<MonthDay> md = monthDayAt(k);
    // "2026-07-01" arrives here, because a number of four digits is no day of the month.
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
        // Takes the nearest such day without looking for a month in which the weekday fits;
        // parseWeekday() refuses the phrase if they differ.
        std::optional<CivilDay> c = comingDayOfMonth(md->day);
        if (!c) return std::nullopt;
        DayPhrase d;
        d.day = *c;
        d.forward = true;
        d.next = md->next;
        return d;
    }
    if (the || md->spelled) return std::nullopt;
    // In "1/5" the 1 was first taken for a day of the month, but no month name followed, so the
    // number is read again from its start.
    return parseNumericDate(k);
}

// "1/5", "1/5/2027", "1/5/27" (month first in US English, day first elsewhere); "2026-07-01".
std::optional<DayPhrase> Parser::parseNumericDate(int i) const {
    if (!number(i)) return std::nullopt;  // also past the last token
    const Token& a = tokens_[i];
    // Each hyphen and number must be glued to what precedes it, so numbers set apart by spaces are
    // not joined into a date.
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
    // "1/5" is 5 January with the month first and 1 May otherwise. The order is not swapped to
    // rescue an impossible month.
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
    // The 1st exists in every month, so this tests the month alone. The day is left to coming(),
    // which can find 29 February in a later year when this year has none.
    std::optional<CivilDay> c = validDay(today_.year, month, 1) ? coming(month, day) : std::nullopt;
    if (!c) return std::nullopt;
    DayPhrase d;
    d.day = *c;
    d.forward = true;
    d.next = k;
    return d;
}

}  // namespace nb::datephrase
