#pragma once
// The one interpreter of date and time phrases of the planner: quick add, brain dump rows and
// scheduling, journal goals, task extraction, suggestions and the coach cards all ask it.
// It stores nothing and never fails: where nothing is recognised it answers with no match or
// with a fixed default.

#include "platform/Clock.h"
#include "platform/DateContext.h"

#include <QString>

#include <optional>

namespace nb {

struct DateMatch {
    Date date;
    double duration = 0;  // seconds; the length of a range, else 0
    bool timed = false;   // the phrase named a time of day
};

struct QuickAdd {
    Date start;
    bool allDay = true;
    int durationMinutes = 60;
};

class DumpDateDetector {
public:
    DumpDateDetector(const Clock& clock, const DateContext& context) : clock_(clock), context_(context) {}

    // The first dated phrase of the text, resolved against the clock's now (or the given one).
    std::optional<DateMatch> firstMatch(const QString& text) const;
    std::optional<DateMatch> firstMatch(const QString& text, Date now) const;

    // The first date, moved a week ahead when it lies more than an hour in the past.
    std::optional<Date> firstDate(const QString& text) const;

    // Where quick add puts a typed line: a bare time lands on the selected day, an explicit day
    // wins over it, a day without a time is an all-day event; always a value.
    QuickAdd resolveQuickAdd(const QString& text, Date selectedDay, Date now) const;

    // The length of an event made for the text: the duration of its first date phrase in whole
    // minutes, at least 15; 60 when the phrase has no length or there is none.
    int eventMinutes(const QString& text) const;

    // A short label of an instant: "today 9am", "tomorrow 3:30 PM", "Fri 2pm", "Jan 5".
    QString chipLabel(Date date) const;
    // The "when" of a proposal or a line: the chip label, with " · all-day" for a whole day.
    QString whenLabel(Date start, bool allDay) const;

    const DateContext& context() const { return context_; }
    const Clock& clock() const { return clock_; }

private:
    const Clock& clock_;
    const DateContext& context_;
};

}  // namespace nb
