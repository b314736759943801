#pragma once
// Our English recognizer of date and time phrases in free text ("dentist january 5",
// "call the bank friday 2pm", "couch pickup 10am-2pm").
//
// What the planner relies on: matches come in text order; a phrase that names a day and no
// time comes back at 12:00 of that day with duration 0 and `timed` false; a time without a
// day comes back on the reference day; a range comes back as its start with its length as
// duration; weekday names resolve to the coming day of that name (today included).
//
// A phrase is either read right or not read: where the words around a phrase make its reading
// doubtful ("at 6.5 kilograms", "10:60", "last friday", "4pm PST", "friday or monday"), the
// whole phrase is skipped rather than read in part.

#include "platform/Clock.h"
#include "platform/DateContext.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace nb {

struct DatePhraseMatch {
    int position = 0;  // where the phrase starts in the text (UTF-16 units)
    int length = 0;
    std::optional<Date> date;
    double duration = 0;  // seconds; 0 for a single moment, the length of a range
    bool timed = false;   // the phrase named a time of day (or a part of the day that names one)
};

class DatePhraseRecognizer {
public:
    // The one recognizer of the process, built on first use (thread-safe).
    static const DatePhraseRecognizer& shared();

    // Every phrase of the text, in text order, resolved against `now` in the context's zone.
    std::vector<DatePhraseMatch> matches(const QString& text, Date now, const DateContext& context) const;

    struct WeekdayName {
        int weekday;        // 1 = Sunday … 7 = Saturday
        bool abbreviated;   // may take a dot ("fri.")
        bool commonWord;    // also an everyday word ("sun", "sat", "wed", "mon"): read only beside a time or date
    };
    struct Unit {
        enum Kind { Minutes, Hours, Days, Weeks, Months } kind;
    };
    enum class Part { None, Morning, Afternoon, Evening, Night };

    // Word tables, shared read-only by every parse.
    QHash<QString, int> months;
    QHash<QString, WeekdayName> weekdays;
    QHash<QString, int> numberWords;   // one … twelve, twenty, thirty
    QHash<QString, int> ordinalWords;  // first … twentieth, thirtieth
    QHash<QString, Unit> units;
    QHash<QString, Part> parts;
    QSet<QString> quantities;  // with the units: words that make the number before them an amount ("6 kilograms")
    QSet<QString> zones;       // time-zone abbreviations: a time in another zone is not read

private:
    DatePhraseRecognizer();
};

}  // namespace nb
