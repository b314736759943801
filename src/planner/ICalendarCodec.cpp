/*
 * Translates between libical's event components and the planner's own dates, titles and
 * StoredEvents, in both directions. Reading starts with parseEventFile, which builds a component
 * tree and picks the master and its changed occurrences out of it; spanOf, titleOf and
 * propertyTimes then pull values from one event, and occurrence turns a start and a span into a
 * StoredEvent. Writing edits a component in place through setSpan, setTitle, stamp and
 * bumpSequence, each replacing the old properties, and serialize gives its text. Times cross over
 * through toDate one way and utcTime, localDate or like the other.
 */
#include "planner/ICalendarCodec.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

namespace nb::vdir {
namespace {

Date fromParts(const DateContext& context, int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    return context.date(DateParts{y, m, d, h, mi, s});
}

// iCalendar readers trim white space around values (and drop blank ones), so a title with
// leading or trailing blanks is also kept, percent-encoded, in a property of our own. It counts
// only while it still agrees with SUMMARY, so an edit made elsewhere wins.
const char* const exactTitleProperty = "X-NIMBRELUNE-TITLE";

// The first property with our name wins and is percent-decoded back to UTF-8. Whether it still
// matches SUMMARY is left to titleOf.
std::optional<QString> exactTitleOf(icalcomponent* event) {
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        const char* value = icalproperty_get_x(p);
        if (name && value && qstrcmp(name, exactTitleProperty) == 0)
            return QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray(value)));
    }
    return std::nullopt;
}

}  // namespace

// The setting is global to libical, so it is made once; a thread that calls while another is
// setting it waits until it is in force.
void quietLibical() {
    static std::once_flag once;
    std::call_once(once, [] { icalerror_set_errors_are_fatal(0); });
}

// The DATE test comes first so that a whole day is never shifted through a zone. Without a zone,
// the fields are read as local time by the context.
Date toDate(icaltimetype t, const DateContext& context) {
    if (t.is_date) return fromParts(context, t.year, t.month, t.day);
    if (t.zone) return Date::fromUnix(double(icaltime_as_timet_with_zone(t, t.zone)));
    return fromParts(context, t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Fractions of a second are rounded to the nearest whole one, because iCalendar times have none.
icaltimetype utcTime(Date d) {
    return icaltime_from_timet_with_zone(time_t(std::llround(d.unixSeconds())), 0, icaltimezone_get_utc_timezone());
}

icaltimetype localDate(Date d, const DateContext& context) {
    DateParts p = context.parts(d);
    icaltimetype t = icaltime_null_date();
    t.year = p.year;
    t.month = p.month;
    t.day = p.day;
    t.is_date = 1;
    return t;
}

// Tests the form in the same order as toDate, so the two agree on what a value means. A DATE shape
// keeps the local day and drops the time of day.
icaltimetype like(Date d, icaltimetype shape, const DateContext& context) {
    if (shape.is_date) return localDate(d, context);
    if (shape.zone) return icaltime_from_timet_with_zone(time_t(std::llround(d.unixSeconds())), 0, shape.zone);
    DateParts p = context.parts(d);
    icaltimetype t = icaltime_null_time();
    t.year = p.year;
    t.month = p.month;
    t.day = p.day;
    t.hour = p.hour;
    t.minute = p.minute;
    t.second = p.second;
    return t;
}

// Nothing without a usable DTSTART. A missing or invalid end leaves the Span defaults: one day for
// an all-day event, zero seconds for a timed one.
std::optional<Span> spanOf(icalcomponent* event, const DateContext& context) {
    Span s;
    s.start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(s.start) || !icaltime_is_valid_time(s.start)) return std::nullopt;
    s.allDay = s.start.is_date;
    icaltimetype end = icalcomponent_get_dtend(event);  // DTSTART + DURATION when there is no DTEND
    bool hasEnd = !icaltime_is_null_time(end) && icaltime_is_valid_time(end);
    if (s.allDay) {
        // DTEND is exclusive, so 3 May to 5 May is 2 days; an end equal to or before the start
        // still counts as 1. A timed end on an all-day start is ignored.
        if (hasEnd && end.is_date) s.days = std::max(1, context.daysBetween(toDate(s.start, context), toDate(end, context)));
    } else if (hasEnd) {
        s.seconds = std::max(0.0, toDate(end, context) - toDate(s.start, context));
    }
    return s;
}

// Looks up the first match afresh each round, so no iteration runs across a removal. Removing only
// detaches the property, which then has to be freed here.
void removeAll(icalcomponent* c, icalproperty_kind kind) {
    while (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

std::optional<QString> titleOf(icalcomponent* event) {
    std::optional<QString> summary;
    if (icalcomponent_get_first_property(event, ICAL_SUMMARY_PROPERTY)) {
        const char* s = icalcomponent_get_summary(event);
        summary = QString::fromUtf8(s ? s : "");
    }
    std::optional<QString> exact = exactTitleOf(event);
    // A missing SUMMARY compares as empty, so an all-blank title survives a reader that dropped
    // its blank SUMMARY. With neither property the result is no title, as distinct from an empty
    // one.
    if (exact && exact->trimmed() == summary.value_or(QString()).trimmed()) return exact;
    return summary;
}

void setTitle(icalcomponent* event, const QString& title) {
    removeAll(event, ICAL_SUMMARY_PROPERTY);
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;) {
        // The next property is fetched before this one may be freed.
        icalproperty* next = icalcomponent_get_next_property(event, ICAL_X_PROPERTY);
        const char* name = icalproperty_get_x_name(p);
        if (name && qstrcmp(name, exactTitleProperty) == 0) {
            icalcomponent_remove_property(event, p);
            icalproperty_free(p);
        }
        p = next;
    }
    QByteArray utf8 = title.toUtf8();
    icalcomponent_add_property(event, icalproperty_new_summary(utf8.constData()));
    // Most titles need no second copy. " Gym" is written as SUMMARY plus "%20Gym" in our property;
    // a later plain title leaves none, since the old copy was removed above.
    if (title != title.trimmed()) {
        icalproperty* exact = icalproperty_new_x(utf8.toPercentEncoding().constData());
        icalproperty_set_x_name(exact, exactTitleProperty);
        icalcomponent_add_property(event, exact);
    }
}

// The caller supplies the start, so one span serves each occurrence of a series.
StoredEvent occurrence(const QString& id, const std::optional<QString>& title, icaltimetype start, const Span& span,
                       const DateContext& context) {
    StoredEvent e;
    e.id = id;
    e.title = title;
    e.allDay = span.allDay;
    Date begin = toDate(start, context);
    e.start = begin;
    if (span.allDay) {
        icaltimetype last = start;
        // Steps by calendar days, not by 86400 seconds, so a clock change inside the span does not
        // move the end. A start of 3 May with 2 days gives 5 May 00:00, and one second less is 4
        // May 23:59:59.
        icaltime_adjust(&last, span.days, 0, 0, 0);
        e.end = toDate(last, context) - 1.0;  // 23:59:59 of the last day
    } else {
        e.end = begin + span.seconds;
    }
    return e;
}

// Both ends must be set, as occurrence leaves them.
bool overlaps(const StoredEvent& e, Date from, Date to) { return spanOverlaps(*e.start, *e.end, from, to); }

// The start in whole Unix seconds, so the same instant gives the same identifier on every read: an
// empty prefix and second 1700000000 give "#1700000000".
QString occurrenceId(const QString& prefix, Date start) {
    return prefix + QLatin1Char('#') + QString::number(std::llround(start.unixSeconds()));
}

std::vector<icaltimetype> propertyTimes(icalcomponent* event, icalproperty_kind kind, icaltimetype dtstart) {
    std::vector<icaltimetype> out;
    for (icalproperty* p = icalcomponent_get_first_property(event, kind); p;
         p = icalcomponent_get_next_property(event, kind)) {
        icaltimetype t;
        if (kind == ICAL_RDATE_PROPERTY) {
            icaldatetimeperiodtype v = icalproperty_get_rdate(p);
            // An RDATE may hold a period instead of a time; its start is used and its own length
            // is dropped.
            t = icaltime_is_null_time(v.time) ? v.period.start : v.time;
        } else {
            t = icalproperty_get_exdate(p);
        }
        if (icaltime_is_null_time(t)) continue;
        // A value with a zone name that did not resolve is read in the series' own zone.
        if (!t.is_date && !t.zone && icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER)) t.zone = dtstart.zone;
        out.push_back(t);
    }
    return out;
}

// DURATION goes too, since an event may not have it beside DTEND.
void setSpan(icalcomponent* event, bool allDay, Date start, Date end, const DateContext& context) {
    removeAll(event, ICAL_DTSTART_PROPERTY);
    removeAll(event, ICAL_DTEND_PROPERTY);
    removeAll(event, ICAL_DURATION_PROPERTY);
    if (allDay) {
        icaltimetype first = localDate(start, context);
        icaltimetype after = localDate(std::max(end, start), context);
        // `end` is a moment on the last day covered, while DTEND is exclusive. An end of 4 May
        // 23:59:59 is written as 5 May, which spanOf and occurrence read back to the same moment.
        icaltime_adjust(&after, 1, 0, 0, 0);
        icalcomponent_add_property(event, icalproperty_new_dtstart(first));
        icalcomponent_add_property(event, icalproperty_new_dtend(after));
    } else {
        icalcomponent_add_property(event, icalproperty_new_dtstart(utcTime(start)));
        // An end before the start is written as a zero-length event rather than a negative one.
        icalcomponent_add_property(event, icalproperty_new_dtend(utcTime(std::max(end, start))));
    }
}

void stamp(icalcomponent* event, Date now) {
    removeAll(event, ICAL_DTSTAMP_PROPERTY);
    removeAll(event, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(event, icalproperty_new_dtstamp(utcTime(now)));
    icalcomponent_add_property(event, icalproperty_new_lastmodified(utcTime(now)));
}

// A missing or negative number counts as 0, so the first bump writes 1; 4 becomes 5.
void bumpSequence(icalcomponent* event) {
    int sequence = 0;
    if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY)) {
        sequence = icalproperty_get_sequence(p);
        icalcomponent_remove_property(event, p);
        icalproperty_free(p);
    }
    icalcomponent_add_property(event, icalproperty_new_sequence(std::max(0, sequence) + 1));
}

// The `_r` form hands over a buffer the caller owns, so it is copied and freed. A null result
// gives empty bytes.
QByteArray serialize(icalcomponent* c) {
    char* text = icalcomponent_as_ical_string_r(c);
    QByteArray bytes(text ? text : "");
    std::free(text);
    return bytes;
}

// Accepts a bare VEVENT or a VCALENDAR holding some; null for any other root. The master stays
// null when the file has changed occurrences alone, so callers must check it.
std::shared_ptr<Parsed> parseEventFile(const QByteArray& bytes) {
    Component root(icalparser_parse_string(bytes.constData()));
    if (!root) return nullptr;
    auto parsed = std::make_shared<Parsed>();
    std::vector<icalcomponent*> events;
    if (icalcomponent_isa(root.get()) == ICAL_VEVENT_COMPONENT) {
        events.push_back(root.get());
    } else if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT))
            events.push_back(c);
    }
    if (events.empty()) return nullptr;
    // One item per file: the events of the first UID.
    const char* uid = icalcomponent_get_uid(events.front());
    QByteArray first = uid ? QByteArray(uid) : QByteArray();
    for (icalcomponent* c : events) {
        const char* u = icalcomponent_get_uid(c);
        // A missing UID compares as empty, so events without one belong together when the first
        // has none.
        if (QByteArray(u ? u : "") != first) continue;
        if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) parsed->overrides.push_back(c);
        else if (!parsed->master) parsed->master = c;
    }
    // The master and overrides are bare pointers into this tree and live as long as `root`. Moving
    // the owner does not move the components, so they stay valid.
    parsed->root = std::move(root);
    return parsed;
}

}  // namespace nb::vdir
