#include "planner/DumpDateDetector.h"

#include "planner/DatePhraseRecognizer.h"

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

// Whole minutes of a positive duration, at least 15 (bounded, so that no length overflows).
int minutesOf(double seconds) { return std::max(15, int(std::min(seconds / 60.0, 1.0e6))); }

}  // namespace

std::optional<DateMatch> DumpDateDetector::firstMatch(const QString& text) const { return firstMatch(text, clock_.now()); }

std::optional<DateMatch> DumpDateDetector::firstMatch(const QString& text, Date now) const {
    if (text.isEmpty()) return std::nullopt;
    for (const DatePhraseMatch& m : DatePhraseRecognizer::shared().matches(text, now, context_))
        if (m.date) return DateMatch{*m.date, m.duration, m.timed};
    return std::nullopt;
}

std::optional<Date> DumpDateDetector::firstDate(const QString& text) const {
    Date now = clock_.now();
    std::optional<DateMatch> m = firstMatch(text, now);
    if (!m) return std::nullopt;
    if (m->date < now - 3600.0) return context_.addingDays(m->date, 7);
    return m->date;
}

QuickAdd DumpDateDetector::resolveQuickAdd(const QString& text, Date selectedDay, Date now) const {
    std::optional<DateMatch> m = firstMatch(text, now);
    if (!m) return {context_.startOfDay(selectedDay), true, 60};
    bool onToday = context_.sameDay(m->date, now);
    // A phrase that named a day and no time is an all-day event. (The recognizer says so itself,
    // so a day such as "december 12" is not mistaken for a time because the text holds "12".)
    if (!m->timed) return {context_.startOfDay(onToday ? selectedDay : m->date), true, 60};

    Date start = m->date;
    if (onToday) {
        // A bare time ("9am", "10am-2pm") is put on today by the recognizer: move it to the selected day.
        DateParts at = context_.parts(m->date);
        DateParts day = context_.parts(selectedDay);
        day.hour = at.hour;
        day.minute = at.minute;
        day.second = 0;
        start = context_.date(day);
    }
    return {start, false, m->duration > 0 ? minutesOf(m->duration) : 60};
}

int DumpDateDetector::eventMinutes(const QString& text) const {
    std::optional<DateMatch> m = firstMatch(text);
    return m && m->duration > 0 ? minutesOf(m->duration) : 60;
}

QString DumpDateDetector::chipLabel(Date date) const {
    Date now = clock_.now();
    QString pattern;
    if (context_.sameDay(date, now)) {
        pattern = QStringLiteral("'today' h:mm a");
    } else if (context_.sameDay(date, context_.addingDays(now, 1))) {
        pattern = QStringLiteral("'tomorrow' h:mm a");
    } else {
        // Whole calendar days from now to the date, truncated toward zero.
        int days = context_.daysBetween(now, date);
        if (days > 0 && context_.addingDays(now, days) > date) --days;
        if (days < 0 && context_.addingDays(now, days) < date) ++days;
        pattern = days < 7 ? QStringLiteral("EEE h:mm a") : QStringLiteral("MMM d");
    }
    QString label = context_.format(date, pattern);
    label.replace(QStringLiteral(" 12:00 AM"), QString());
    label.replace(QStringLiteral(":00 AM"), QStringLiteral("am"));
    label.replace(QStringLiteral(":00 PM"), QStringLiteral("pm"));
    return label;
}

QString DumpDateDetector::whenLabel(Date start, bool allDay) const {
    QString label = chipLabel(start);
    if (allDay) label += QStringLiteral(" \u00B7 all-day");
    return label;
}

}  // namespace nb
