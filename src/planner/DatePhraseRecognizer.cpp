/*
 * Fills the English word tables behind the date parser and offers the entry point that turns a
 * text into matches. The constructor builds each table once, with lower-case keys, because
 * tokenize lower-cases words before they are looked up. After that the tables are only read:
 * matches cuts the text into tokens and hands them, with the tables, the reference moment and the
 * context, to a Parser made for that one call, so nothing is carried from one text to the next.
 */
#include "planner/DatePhraseRecognizer.h"

#include "planner/DatePhraseParser.h"

namespace nb {

DatePhraseRecognizer::DatePhraseRecognizer() {
    // Each row holds up to three spellings of one month, and nullptr fills the slots left over.
    // The row's place gives the number: "sept" stands in row 8 and is stored as 9.
    const char* monthNames[][3] = {{"january", "jan", nullptr},  {"february", "feb", nullptr}, {"march", "mar", nullptr},
                                   {"april", "apr", nullptr},    {"may", nullptr, nullptr},    {"june", "jun", nullptr},
                                   {"july", "jul", nullptr},     {"august", "aug", nullptr},   {"september", "sep", "sept"},
                                   {"october", "oct", nullptr},  {"november", "nov", nullptr}, {"december", "dec", nullptr}};
    for (int m = 0; m < 12; ++m)
        for (const char* name : monthNames[m])
            if (name) months.insert(QString::fromLatin1(name), m + 1);

    // The full name stands apart from the short ones because only the short ones are stored as
    // abbreviated.
    struct Day {
        const char* full;
        const char* shortNames[3];
    };
    const Day dayNames[] = {{"sunday", {"sun", nullptr, nullptr}},   {"monday", {"mon", nullptr, nullptr}},
                            {"tuesday", {"tue", "tues", nullptr}},   {"wednesday", {"wed", nullptr, nullptr}},
                            {"thursday", {"thu", "thur", "thurs"}}, {"friday", {"fri", nullptr, nullptr}},
                            {"saturday", {"sat", nullptr, nullptr}}};
    // Short day names that are also everyday words. With this set "sun" is stored as {1, true,
    // true} and "tues" as {3, true, false}; full names never carry the flag.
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
    // "one" stands at index 0, hence n + 1.
    for (int n = 0; n < 12; ++n) numberWords.insert(QString::fromLatin1(numbers[n]), n + 1);
    // These two serve as minutes, as in "twenty past nine". They cannot become hours, since
    // clockAt takes a number word as an hour only up to 12.
    numberWords.insert(QStringLiteral("twenty"), 20);
    numberWords.insert(QStringLiteral("thirty"), 30);

    const char* ordinals[] = {"first",      "second",     "third",      "fourth",     "fifth",
                              "sixth",      "seventh",    "eighth",     "ninth",      "tenth",
                              "eleventh",   "twelfth",    "thirteenth", "fourteenth", "fifteenth",
                              "sixteenth",  "seventeenth", "eighteenth", "nineteenth", "twentieth"};
    // "second" is also among the quantities below, so the same word can be found as the ordinal 2
    // and as a unit of time.
    for (int n = 0; n < 20; ++n) ordinalWords.insert(QString::fromLatin1(ordinals[n]), n + 1);
    ordinalWords.insert(QStringLiteral("thirtieth"), 30);

    // Singular, plural and short forms are each listed, because a lookup needs the exact spelling.
    for (const char* w : {"minute", "minutes", "min", "mins"}) units.insert(QString::fromLatin1(w), {Unit::Minutes});
    for (const char* w : {"hour", "hours", "hr", "hrs"}) units.insert(QString::fromLatin1(w), {Unit::Hours});
    for (const char* w : {"day", "days"}) units.insert(QString::fromLatin1(w), {Unit::Days});
    for (const char* w : {"week", "weeks"}) units.insert(QString::fromLatin1(w), {Unit::Weeks});
    for (const char* w : {"month", "months"}) units.insert(QString::fromLatin1(w), {Unit::Months});

    // "tonight" is not listed, as partAfterTime handles that word itself. Part::None is never
    // stored, so an entry that is found names a real part of the day.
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
    std::vector<datephrase::Token> tokens = datephrase::tokenize(text);
    // The tokens stay in a local variable that outlives the temporary Parser, so they remain valid
    // for the whole run.
    return datephrase::Parser(*this, text, tokens, now, context).run();
}

}  // namespace nb
