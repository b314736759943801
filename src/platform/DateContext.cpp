/*
 * Does calendar arithmetic, day and week keys and date formatting on ICU's Gregorian calendar.
 * Each DateContext owns an Impl with one calendar and the mutex that guards it. Methods either
 * pass a lambda to Impl::at, which locks and sets the instant first, or take the lock themselves.
 * Those built from other methods, such as startOfWeek, call them in turn without holding the lock,
 * since the mutex is not recursive.
 */
#include "platform/DateContext.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <QTimeZone>

#include <cmath>
#include <mutex>

namespace nb {
namespace {

icu::UnicodeString toIcu(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// ICU counts milliseconds since 1970, so a Date of 0 (the start of 2001) becomes 978307200000.
UDate toUDate(Date d) { return d.unixSeconds() * 1000.0; }
Date fromUDate(UDate u) { return Date::fromUnix(u / 1000.0); }

}  // namespace

struct DateContext::Impl {
    std::unique_ptr<icu::Calendar> calendar;
    icu::Locale locale;
    mutable std::mutex mutex;  // icu::Calendar is stateful; guard it for calls from any thread

    Impl(const QString& zone, const QString& loc, int firstWeekday) : locale(loc.toUtf8().constData()) {
        UErrorCode status = U_ZERO_ERROR;
        // An id ICU does not know gives its unknown zone, which behaves as GMT, rather than null.
        std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(toIcu(zone)));
        calendar.reset(new icu::GregorianCalendar(tz.release(), locale, status));
        if (U_FAILURE(status)) calendar.reset(new icu::GregorianCalendar(status));
        // A wall time that a clock change repeats is its first occurrence (ICU picks the last).
        calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
        // Only the first weekday is overridden: how many days week 1 must have still comes from
        // the locale, and both decide week numbers.
        if (firstWeekday >= 1 && firstWeekday <= 7) calendar->setFirstDayOfWeek(UCalendarDaysOfWeek(firstWeekday));
    }

    // Runs fn on the calendar set to the instant, under the lock.
    template <class F>
    auto at(Date d, F fn) const {
        // Held while fn runs, so fn must not call a DateContext method that locks; it would
        // deadlock.
        std::lock_guard lock(mutex);
        UErrorCode status = U_ZERO_ERROR;
        calendar->setTime(toUDate(d), status);
        return fn(*calendar);
    }
};

DateContext::DateContext(QString timeZone, QString locale, int firstWeekday)
    : timeZone_(std::move(timeZone)), locale_(std::move(locale)), firstWeekday_(firstWeekday),
      impl_(std::make_unique<Impl>(timeZone_, locale_, firstWeekday_)) {}

DateContext::~DateContext() = default;

// A copy builds its own calendar and mutex, so two copies do not wait for each other.
DateContext::DateContext(const DateContext& o)
    : timeZone_(o.timeZone_), locale_(o.locale_), firstWeekday_(o.firstWeekday_),
      impl_(std::make_unique<Impl>(timeZone_, locale_, firstWeekday_)) {}

DateContext& DateContext::operator=(const DateContext& o) {
    if (this != &o) {
        timeZone_ = o.timeZone_;
        locale_ = o.locale_;
        firstWeekday_ = o.firstWeekday_;
        // The old mutex goes with the old Impl, so no other thread may be using this context
        // during an assignment.
        impl_ = std::make_unique<Impl>(timeZone_, locale_, firstWeekday_);
    }
    return *this;
}

const DateContext& DateContext::system() {
    // Built on the first call and kept, so a later change of zone or environment does not show
    // here.
    static const DateContext context = [] {
        QString zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        QString locale = qEnvironmentVariable("LC_ALL");
        if (locale.isEmpty()) locale = qEnvironmentVariable("LC_TIME");
        if (locale.isEmpty()) locale = qEnvironmentVariable("LANG");
        // Drops the encoding before the test below: "de_DE.UTF-8" becomes "de_DE", and "C.UTF-8"
        // becomes "C" and so en_US.
        locale = locale.section(QLatin1Char('.'), 0, 0);
        if (locale.isEmpty() || locale == QStringLiteral("C") || locale == QStringLiteral("POSIX"))
            locale = QStringLiteral("en_US");
        return DateContext(zone.isEmpty() ? QStringLiteral("UTC") : zone, locale, 0);
    }();
    return context;
}

// Asks the calendar rather than firstWeekday_, which may be 0 for the locale's own.
int DateContext::firstWeekday() const {
    std::lock_guard lock(impl_->mutex);
    return int(impl_->calendar->getFirstDayOfWeek());
}

DateParts DateContext::parts(Date date) const {
    return impl_->at(date, [](icu::Calendar& c) {
        UErrorCode s = U_ZERO_ERROR;
        DateParts p;
        p.year = c.get(UCAL_EXTENDED_YEAR, s);
        p.month = c.get(UCAL_MONTH, s) + 1;
        p.day = c.get(UCAL_DATE, s);
        p.hour = c.get(UCAL_HOUR_OF_DAY, s);
        p.minute = c.get(UCAL_MINUTE, s);
        p.second = c.get(UCAL_SECOND, s);
        p.weekday = c.get(UCAL_DAY_OF_WEEK, s);
        return p;
    });
}

Date DateContext::date(const DateParts& p) const {
    std::lock_guard lock(impl_->mutex);
    icu::Calendar& c = *impl_->calendar;
    UErrorCode s = U_ZERO_ERROR;
    // Without this, fields of the previous instant, such as its milliseconds, would leak into the
    // result. The calendar is lenient: February 30, 2026 rolls over to March 2.
    c.clear();
    c.set(UCAL_EXTENDED_YEAR, p.year);
    c.set(UCAL_MONTH, p.month - 1);
    c.set(UCAL_DATE, p.day);
    c.set(UCAL_HOUR_OF_DAY, p.hour);
    c.set(UCAL_MINUTE, p.minute);
    c.set(UCAL_SECOND, p.second);
    return fromUDate(c.getTime(s));
}

Date DateContext::startOfDay(Date d) const {
    DateParts p = parts(d);
    p.hour = p.minute = p.second = 0;
    return date(p);
}

// Moves the calendar date and keeps the wall time, so a step across a clock change may be 23 or 25
// hours long.
Date DateContext::addingDays(Date d, int days) const {
    return impl_->at(d, [days](icu::Calendar& c) {
        UErrorCode s = U_ZERO_ERROR;
        c.add(UCAL_DATE, days, s);
        return fromUDate(c.getTime(s));
    });
}

int DateContext::daysBetween(Date a, Date b) const {
    // Count by local calendar days, so clock changes do not shift the answer.
    DateParts pa = parts(a), pb = parts(b);
    // Day number counted in years that start in March, which puts the leap day last. For
    // 2001-01-01, aa is 1, y 6800 and m 10, giving 2451911.
    auto julian = [](const DateParts& p) {
        int y = p.year, m = p.month;
        int aa = (14 - m) / 12;
        y = y + 4800 - aa;
        m = m + 12 * aa - 3;
        return p.day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
    };
    return julian(pb) - julian(pa);
}

bool DateContext::sameDay(Date a, Date b) const { return daysBetween(a, b) == 0; }

int DateContext::weekOfYear(Date d) const {
    return impl_->at(d, [](icu::Calendar& c) {
        UErrorCode s = U_ZERO_ERROR;
        return c.get(UCAL_WEEK_OF_YEAR, s);
    });
}

int DateContext::yearForWeekOfYear(Date d) const {
    return impl_->at(d, [](icu::Calendar& c) {
        UErrorCode s = U_ZERO_ERROR;
        return c.get(UCAL_YEAR_WOY, s);
    });
}

Date DateContext::startOfWeek(Date d) const {
    Date day = startOfDay(d);
    int weekday = parts(day).weekday;
    // Adding 7 keeps the remainder from going negative: Sunday (1) in a week starting Monday (2)
    // goes back (1 - 2 + 7) % 7 = 6 days.
    int back = (weekday - firstWeekday() + 7) % 7;
    return addingDays(day, -back);
}

QString DateContext::dayKey(Date d) const {
    DateParts p = parts(d);
    return QString::asprintf("%04d-%02d-%02d", p.year, p.month, p.day);
}

std::optional<Date> DateContext::dateFromDayKey(const QString& key) const {
    if (key.size() != 10 || key[4] != QLatin1Char('-') || key[7] != QLatin1Char('-')) return std::nullopt;
    bool okY, okM, okD;
    DateParts p;
    p.year = key.left(4).toInt(&okY);
    p.month = key.mid(5, 2).toInt(&okM);
    p.day = key.mid(8, 2).toInt(&okD);
    if (!okY || !okM || !okD || p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31) return std::nullopt;
    Date d = date(p);
    // The rolled-over date gives another key. This also rejects signs that toInt accepts, as in
    // "2026-+1-05".
    if (dayKey(d) != key) return std::nullopt;  // 2026-02-30 and the like
    return d;
}

// Pairs the week with its own year, not the calendar year: under en_US rules 2026-12-31 lies in
// the week of January 1 and gives "2027-W01".
QString DateContext::weekKey(Date d) const {
    return QString::asprintf("%04d-W%02d", yearForWeekOfYear(d), weekOfYear(d));
}

QString DateContext::format(Date d, const QString& pattern) const {
    std::lock_guard lock(impl_->mutex);
    UErrorCode s = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(toIcu(pattern), impl_->locale, s);
    if (U_FAILURE(s)) return {};
    // The formatter gets a copy of the calendar, and with it this context's zone and week rule
    // instead of the process's default zone.
    formatter.setCalendar(*impl_->calendar);
    icu::UnicodeString out;
    formatter.format(toUDate(d), out);
    return fromIcu(out);
}

}  // namespace nb
