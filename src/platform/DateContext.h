#pragma once
// Calendar arithmetic and date formatting in one time zone, locale and week rule.
// Every store and model that reasons about days takes one of these by injection.

#include "platform/Clock.h"

#include <QString>

#include <memory>
#include <optional>

namespace nb {

struct DateParts {
    int year = 2001, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 0;  // 1 = Sunday … 7 = Saturday (filled when reading an instant)
};

class DateContext {
public:
    // timeZone: an IANA id such as "Europe/Berlin"; locale: an ICU id such as "en_US";
    // firstWeekday: 1 = Sunday … 7 = Saturday, 0 = the locale's own.
    DateContext(QString timeZone, QString locale, int firstWeekday = 0);
    ~DateContext();
    DateContext(const DateContext&);
    DateContext& operator=(const DateContext&);

    // The user's zone, locale and week rule.
    static const DateContext& system();

    QString timeZone() const { return timeZone_; }
    QString locale() const { return locale_; }
    int firstWeekday() const;

    DateParts parts(Date date) const;
    // The instant of the given local wall time; a time skipped by a clock change moves forward,
    // a time repeated by one is its first occurrence.
    Date date(const DateParts& parts) const;
    Date startOfDay(Date date) const;
    Date addingDays(Date date, int days) const;
    // Whole local days from a's day to b's day (negative when b is earlier).
    int daysBetween(Date a, Date b) const;
    bool sameDay(Date a, Date b) const;
    // Week of year and its year under the context's week rule.
    int weekOfYear(Date date) const;
    int yearForWeekOfYear(Date date) const;
    // The first instant of the week that holds the date.
    Date startOfWeek(Date date) const;

    // "yyyy-MM-dd" of the local day.
    QString dayKey(Date date) const;
    // The start of the local day named by a day key, or nothing for a malformed key.
    std::optional<Date> dateFromDayKey(const QString& key) const;
    // "%04d-W%02d": year and week of year.
    QString weekKey(Date date) const;

    // A Unicode date pattern ("EEE MMM d", "LLLL yyyy", "h:mm a") in the context's locale.
    QString format(Date date, const QString& pattern) const;

private:
    struct Impl;
    QString timeZone_;
    QString locale_;
    int firstWeekday_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace nb
