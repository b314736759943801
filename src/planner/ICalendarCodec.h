#pragma once
// The iCalendar side of the calendar folders, shared by their files and by nothing else: event
// files parsed and written through libical (ICalendarCodec.cpp), and a parsed file's series
// expanded within the bounds the store sets (ICalendarSeries.cpp).

#include "planner/VdirCalendarStore.h"

#include <libical/ical.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace nb::vdir {

constexpr double kDay = 86400.0;

struct ComponentDeleter {
    void operator()(icalcomponent* c) const {
        if (c) icalcomponent_free(c);
    }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// Malformed input must never abort the process; called before libical is first used.
void quietLibical();

// Time conversion

// A DATE is a local day; a floating time is local wall time; a time with a zone is absolute.
Date toDate(icaltimetype t, const DateContext& context);
icaltimetype utcTime(Date d);
icaltimetype localDate(Date d, const DateContext& context);  // the local day, as a DATE

// The instant written the way `like` is written (same zone, or a date, or floating local time).
icaltimetype like(Date d, icaltimetype shape, const DateContext& context);

// EXDATE or RECURRENCE-ID values, looked up the way each is written: a DATE names the day of an
// occurrence, a time with a zone its instant, a floating time its wall-clock fields.
class Exceptions {
public:
    Exceptions(const std::vector<icaltimetype>& values, const DateContext& context) {
        for (icaltimetype v : values) {
            if (v.is_date) days_.insert(dayKey(v));
            else if (v.zone) instants_.insert(std::llround(toDate(v, context).unixSeconds()));
            else wallTimes_.insert(wallKey(v));
        }
    }
    bool name(icaltimetype occurrence, Date start) const {
        return days_.count(dayKey(occurrence)) || wallTimes_.count(wallKey(occurrence)) ||
               instants_.count(std::llround(start.unixSeconds()));
    }

private:
    static long long dayKey(icaltimetype t) { return (t.year * 100LL + t.month) * 100 + t.day; }
    static long long wallKey(icaltimetype t) { return ((dayKey(t) * 100 + t.hour) * 100 + t.minute) * 100 + t.second; }

    std::set<long long> days_, instants_, wallTimes_;
};

// One series

struct Span {
    icaltimetype start;
    bool allDay = false;
    double seconds = 0;  // timed events
    int days = 1;        // all-day events: whole days covered
};

std::optional<Span> spanOf(icalcomponent* event, const DateContext& context);
void removeAll(icalcomponent* c, icalproperty_kind kind);

// SUMMARY, or the exact title kept beside it while the two agree.
std::optional<QString> titleOf(icalcomponent* event);
void setTitle(icalcomponent* event, const QString& title);

// An occurrence starting at `start`, without its calendar.
StoredEvent occurrence(const QString& id, const std::optional<QString>& title, icaltimetype start, const Span& span,
                       const DateContext& context);

bool overlaps(const StoredEvent& e, Date from, Date to);
QString occurrenceId(const QString& prefix, Date start);
// RDATE or EXDATE values of the event.
std::vector<icaltimetype> propertyTimes(icalcomponent* event, icalproperty_kind kind, icaltimetype dtstart);

// Writing

// Writes start, end and all-day form: a day range as DATE values (end exclusive), a timed one in UTC.
void setSpan(icalcomponent* event, bool allDay, Date start, Date end, const DateContext& context);
// DTSTAMP and LAST-MODIFIED set to `now`.
void stamp(icalcomponent* event, Date now);
void bumpSequence(icalcomponent* event);
QByteArray serialize(icalcomponent* c);

}  // namespace nb::vdir

namespace nb {

// One event file as read: the series (master) and its changed occurrences, and what a read of
// them needs, worked out once when the file is read. Never changed once made, apart from the
// note that its skip was logged (on the main thread only).
struct VdirCalendarStore::Parsed {
    vdir::Component root;
    icalcomponent* master = nullptr;
    std::vector<icalcomponent*> overrides;

    QString skipped;  // why the file is never listed (empty: it is)
    // The master at its own start, and the changed occurrences, each with its identifier past the
    // file's ("" or "#<original start>") and without its calendar.
    std::optional<StoredEvent> first;
    struct Moved {
        long long originalStart;
        StoredEvent event;
    };
    std::vector<Moved> moved;
    // A recurring master: its span and title, its rules (a COUNT read as its last occurrence, rules
    // that yield nothing left out), its added dates and its excluded and moved occurrences.
    bool recurring = false;
    vdir::Span span;
    std::optional<QString> title;
    std::vector<icalrecurrencetype> rules;
    std::vector<icaltimetype> dates;
    std::optional<vdir::Exceptions> excluded, movedStarts;
    mutable bool skipLogged = false;
};

}  // namespace nb

namespace nb::vdir {

using Parsed = VdirCalendarStore::Parsed;

// The events of the file's first UID: its master and changed occurrences; null for no event.
std::shared_ptr<Parsed> parseEventFile(const QByteArray& bytes);

// Series (ICalendarSeries.cpp)

// Counts the changes that libical expands for the file's time zones (from each observance's
// start to the years it covers); false once they pass the bound. A minutely or secondly
// observance would otherwise take minutes and gigabytes at the first time read in its zone.
bool zonesBounded(icalcomponent* root);

// Works out, once per version of a file, everything a read of it needs.
void prepare(Parsed& p, const DateContext& context);

// Whether the file may have an event in [from, to), found without expanding anything: most files
// of a large calendar are one event elsewhere in time, and a series starts only once.
bool mayList(const Parsed& p, Date from, Date to);

// Adds the file's events overlapping [from, to); `budget` is what is left of the read's bound.
void listFile(const Parsed& p, const QString& prefix, const CalendarInfo& calendar, Date from, Date to,
              const DateContext& context, int& budget, std::vector<StoredEvent>& out);

// Logs an event skipped for the work it would take, once per version of its file.
void logSkipped(const Parsed& parsed, const QString& id, const QString& why);
// The event with the file's identifier put before its own, in its calendar.
StoredEvent placed(StoredEvent e, const QString& prefix, const CalendarInfo& calendar);

}  // namespace nb::vdir
