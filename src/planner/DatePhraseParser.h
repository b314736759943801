#pragma once
// The pieces of the date phrase recognizer, shared by its files and by nothing else: civil
// calendar arithmetic (DatePhraseCalendar.cpp), the tokens (DatePhraseTokens.cpp), the parts of
// a phrase and the parser that reads them (DatePhraseParser.cpp, DatePhraseTimes.cpp,
// DatePhraseDays.cpp). The word lists and the entry point are in DatePhraseRecognizer.cpp.

#include "planner/DatePhraseRecognizer.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace nb::datephrase {

using Part = DatePhraseRecognizer::Part;
using Unit = DatePhraseRecognizer::Unit;

constexpr int kSecondsPerDay = 24 * 3600;
constexpr int kMaxCount = 999;  // "in N days": larger counts are not dates anyone means

// Civil calendar arithmetic (proleptic Gregorian), so day steps never depend on clock changes.

struct CivilDay {
    int year, month, day;
};

std::int64_t daysFromCivil(CivilDay c);
CivilDay civilFromDays(std::int64_t z);
int daysInMonth(int y, int m);
bool validDay(int y, int m, int d);
CivilDay addDays(CivilDay c, std::int64_t n);
CivilDay addMonths(CivilDay c, int n);  // the day kept, or the month's last
int weekdayOf(CivilDay c);              // 1 = Sunday … 7 = Saturday
bool before(CivilDay a, CivilDay b);

// Tokens

struct Token {
    enum Kind { Word, Number, Punct } kind;
    QString text;  // lower-cased
    int value = 0;  // numbers (capped)
    int digits = 0;
    int begin = 0, end = 0;
    bool spaceBefore = true;  // separated from the previous token by white space (or text start)
    bool capital = false;     // a word written with a capital first letter
};

std::vector<Token> tokenize(const QString& text);
// Punctuation that may close a phrase ("friday.", "9am,", "(tomorrow)", "friday's").
bool closesPhrase(const QString& p);

// Parsed pieces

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
int partSeconds(Part p);
// Puts a time into a part of the day ("3:15 in the afternoon" is 15:15, "12 at night" midnight);
// false when the time cannot lie there ("3pm in the morning", "1 at night") or could lie there twice.
bool placeIn(TimeOfDay& t, Part part);
// A time without am/pm and without a part of the day: an hour from 1 to 6 is in the afternoon
// ("at 3", "half past 3", "3:30"); an hour written with two digits reads as a 24-hour clock ("03:30").
void settleHalf(TimeOfDay& t);

// Reads the phrases of one text, token by token.
class Parser {
public:
    Parser(const DatePhraseRecognizer& tables, const QString& text, const std::vector<Token>& tokens, Date now,
           const DateContext& context);
    std::vector<DatePhraseMatch> run();

private:
    // What a match named on its own: a day without a time, or a time without a day.
    struct Reading {
        enum Kind { Other, DayOnly, TimeOnly } kind = Other;
        CivilDay day{};
        int seconds = 0;  // of a time: from the start of its day
    };
    void joinDayAndTime(std::vector<DatePhraseMatch>& out, std::vector<Reading>& readings) const;
    bool sentenceEndBetween(const DatePhraseMatch& a, const DatePhraseMatch& b) const;

    // Token tests (the longer ones in DatePhraseTokens.cpp)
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

    bool rangeWord(int i) const;
    bool startsAtBoundary(int i) const;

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

    // Whole phrases and their doubts (DatePhraseParser.cpp)
    std::optional<DatePhraseMatch> parseAt(int i);
    std::optional<DatePhraseMatch> withDay(int i, const DayPhrase& d);
    int followingPhraseEnd(int k);
    std::optional<DatePhraseMatch> finish(int first, int next, Date date, double duration, bool timed);
    bool doubtfulBefore(int i) const;

    // A word that makes the number before it an amount: "6 kilograms", "3 hours", "1/2 of".
    bool amountAfter(int i) const { return wordIn(i, t_.quantities) || wordIn(i, t_.units) || word(i, "of"); }

    bool listOfDays(int i, int step) const;
    int doubtAfter(int next);
    Date at(CivilDay day, int seconds) const;
    std::optional<DatePhraseMatch> dayOnly(int first, const DayPhrase& d);
    std::optional<DatePhraseMatch> combine(int first, CivilDay day, Part part, TimePhrase t, int next);

    // Times of day (DatePhraseTimes.cpp)
    // How a plain number ("3") may read as an hour.
    enum class Bare {
        Tentative,  // only if the rest of the phrase makes it one (a range with a clear end)
        Yes,        // "at 3", "from 9 to 11": it is an hour, and a doubtful number refuses the phrase
    };
    std::optional<TimePhrase> parseTimePhrase(int i, bool bareRange = false);
    std::optional<TimePhrase> range(TimeOfDay s, TimeOfDay e, int next, bool bareRange);
    std::optional<std::pair<TimeOfDay, int>> parseTime(int i, Bare bare);
    std::optional<std::pair<bool, int>> parseMeridiem(int i) const;
    std::optional<int> oclock(int i) const;
    std::optional<std::pair<TimeOfDay, int>> namedHour(int i) const;
    std::optional<std::pair<TimeOfDay, int>> pastOrTo(int i) const;
    std::optional<std::pair<TimeOfDay, int>> clockAt(int i);
    std::optional<int> colonField(int& k);
    std::optional<int> twoDigits(int i) const;
    std::optional<Part> partWord(int i) const;
    std::optional<std::pair<Part, int>> partPhrase(int i) const;
    std::optional<std::pair<Part, int>> partAfterTime(int i) const;

    // Days (DatePhraseDays.cpp)
    std::optional<DayPhrase> parseDay(int i);
    DayPhrase relative(int days, int next, Part part = Part::None) const;
    std::optional<DayPhrase> parseDayCore(int i);
    std::optional<DayPhrase> parseWeekday(int i);
    std::optional<int> count(int i) const;
    std::optional<DayPhrase> offset(int n, Unit unit, int next) const;
    std::optional<Unit> unitAt(int i) const;
    std::optional<DayPhrase> parseIn(int i) const;
    std::optional<DayPhrase> parseAgo(int i) const;
    std::optional<int> monthAt(int i) const;
    struct MonthDay {
        int day = 0;
        int next = 0;
        bool ordinal = false;  // "5th", "first"
        bool spelled = false;  // "first", "twenty-first"
    };
    std::optional<MonthDay> monthDayAt(int i) const;
    std::optional<std::pair<int, int>> year(int i) const;
    std::optional<CivilDay> coming(int month, int day) const;
    std::optional<CivilDay> comingDayOfMonth(int day) const;
    std::optional<DayPhrase> dated(int month, int day, int next) const;
    bool nameOfMonth(int i) const;
    bool endsADay(int next);
    std::optional<DayPhrase> parseCalendarDate(int i, bool afterWeekday);
    std::optional<DayPhrase> parseNumericDate(int i) const;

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

}  // namespace nb::datephrase
