#include "planner/VdirCalendarStore.h"

#include "platform/Log.h"

#include <libical/ical.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>

namespace nb {
namespace {

constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;  // larger files are not one event
constexpr double kDay = 86400.0;
constexpr int kLastZoneYear = 2100;  // past the last year libical expands a time zone to

struct ComponentDeleter {
    void operator()(icalcomponent* c) const {
        if (c) icalcomponent_free(c);
    }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

void quietLibical() {
    static std::once_flag once;
    // Malformed input must never abort the process.
    std::call_once(once, [] { icalerror_set_errors_are_fatal(0); });
}

bool validName(const QString& name) {
    return !name.isEmpty() && name.size() <= 255 && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QChar(0));
}

QByteArray readSmallFile(const QString& path) {
    QFileInfo info(path);
    if (!info.isFile() || info.isSymLink()) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(1024);
}

QColor parseColor(const QByteArray& raw) {
    QString s = QString::fromUtf8(raw).trimmed();
    if (s.size() == 9 && s.startsWith(QLatin1Char('#'))) {  // #RRGGBBAA, as vdir colours may be
        bool ok = false;
        uint v = s.mid(1).toUInt(&ok, 16);
        if (!ok) return {};
        return QColor(int((v >> 24) & 0xFF), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
    }
    if (s.size() == 7 && s.startsWith(QLatin1Char('#'))) return QColor::fromString(s);
    return {};
}

// --- time conversion

Date fromParts(const DateContext& context, int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    DateParts p;
    p.year = y;
    p.month = m;
    p.day = d;
    p.hour = h;
    p.minute = mi;
    p.second = s;
    return context.date(p);
}

// A DATE is a local day; a floating time is local wall time; a time with a zone is absolute.
Date toDate(icaltimetype t, const DateContext& context) {
    if (t.is_date) return fromParts(context, t.year, t.month, t.day);
    if (t.zone) return Date::fromUnix(double(icaltime_as_timet_with_zone(t, t.zone)));
    return fromParts(context, t.year, t.month, t.day, t.hour, t.minute, t.second);
}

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

// The instant written the way `like` is written (same zone, or a date, or floating local time).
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

// --- one series

struct Span {
    icaltimetype start;
    bool allDay = false;
    double seconds = 0;  // timed events
    int days = 1;        // all-day events: whole days covered
};

std::optional<Span> spanOf(icalcomponent* event, const DateContext& context) {
    Span s;
    s.start = icalcomponent_get_dtstart(event);
    if (icaltime_is_null_time(s.start) || !icaltime_is_valid_time(s.start)) return std::nullopt;
    s.allDay = s.start.is_date;
    icaltimetype end = icalcomponent_get_dtend(event);  // DTSTART + DURATION when there is no DTEND
    bool hasEnd = !icaltime_is_null_time(end) && icaltime_is_valid_time(end);
    if (s.allDay) {
        if (hasEnd && end.is_date) s.days = std::max(1, context.daysBetween(toDate(s.start, context), toDate(end, context)));
    } else if (hasEnd) {
        s.seconds = std::max(0.0, toDate(end, context) - toDate(s.start, context));
    }
    return s;
}

void removeAll(icalcomponent* c, icalproperty_kind kind) {
    while (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

// iCalendar readers trim white space around values (and drop blank ones), so a title with
// leading or trailing blanks is also kept, percent-encoded, in a property of our own. It counts
// only while it still agrees with SUMMARY, so an edit made elsewhere wins.
const char* const exactTitleProperty = "X-NIMBRELUNE-TITLE";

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

std::optional<QString> titleOf(icalcomponent* event) {
    std::optional<QString> summary;
    if (icalcomponent_get_first_property(event, ICAL_SUMMARY_PROPERTY)) {
        const char* s = icalcomponent_get_summary(event);
        summary = QString::fromUtf8(s ? s : "");
    }
    std::optional<QString> exact = exactTitleOf(event);
    if (exact && exact->trimmed() == summary.value_or(QString()).trimmed()) return exact;
    return summary;
}

void setTitle(icalcomponent* event, const QString& title) {
    removeAll(event, ICAL_SUMMARY_PROPERTY);
    for (icalproperty* p = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); p;) {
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
    if (title != title.trimmed()) {
        icalproperty* exact = icalproperty_new_x(utf8.toPercentEncoding().constData());
        icalproperty_set_x_name(exact, exactTitleProperty);
        icalcomponent_add_property(event, exact);
    }
}

StoredEvent occurrence(const QString& id, icalcomponent* event, icaltimetype start, const Span& span,
                       const CalendarInfo& calendar, const DateContext& context) {
    StoredEvent e;
    e.id = id;
    e.title = titleOf(event);
    e.allDay = span.allDay;
    Date begin = toDate(start, context);
    e.start = begin;
    if (span.allDay) {
        icaltimetype last = start;
        icaltime_adjust(&last, span.days, 0, 0, 0);
        e.end = toDate(last, context) - 1.0;  // 23:59:59 of the last day
    } else {
        e.end = begin + span.seconds;
    }
    e.calendar = calendar;
    return e;
}

bool overlaps(const StoredEvent& e, Date from, Date to) {
    Date start = *e.start, end = std::max(*e.end, *e.start);
    if (end == start) return start >= from && start < to;
    return start < to && end > from;
}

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

}  // namespace

// One parsed event file: the series (master) and its changed occurrences.
struct VdirCalendarStore::Parsed {
    Component root;
    icalcomponent* master = nullptr;
    std::vector<icalcomponent*> overrides;
    bool zonesBounded = true;  // false: no time of the file is ever read
    // The last occurrence of each of the master's rules that has a COUNT, in rule order (nothing
    // for a rule without one), found at the first read; a count too long to walk skips the series.
    std::vector<std::optional<icaltimetype>> countEnds;
    bool countsWalked = false;
    bool countsBounded = true;
    bool skipLogged = false;   // once per version of the file
};

namespace {

// Whether a rule is one fixed step repeated (no BY parts): its n-th occurrence is arithmetic.
bool isPlainStep(const icalrecurrencetype& rule) {
    const short* lists[] = {rule.by_second, rule.by_minute,   rule.by_hour,     rule.by_day,
                            rule.by_month_day, rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos};
    for (const short* list : lists)
        if (list[0] != ICAL_RECURRENCE_ARRAY_MAX) return false;
    return rule.freq >= ICAL_SECONDLY_RECURRENCE && rule.freq <= ICAL_WEEKLY_RECURRENCE;
}

// The last occurrence of a rule with a COUNT, counted from the series' start: by arithmetic for a
// plain step (the wall-clock fields move as the rule's own iteration moves them), else walked,
// charged to the read's budget; nothing when the walk would pass the series' bound.
std::optional<icaltimetype> countEnd(const icalrecurrencetype& rule, icaltimetype dtstart, int& budget) {
    if (isPlainStep(rule)) {
        static constexpr long long unitSeconds[] = {1, 60, 3600, 86400, 7 * 86400};
        const long long steps = (long long)(rule.count - 1) * std::max<short>(rule.interval, 1);
        // Past some eight thousand years it might as well not end.
        const long long seconds = std::min(steps * unitSeconds[rule.freq - ICAL_SECONDLY_RECURRENCE],
                                           3'000'000LL * 86400);
        icaltimetype last = dtstart;
        icaltime_adjust(&last, int(seconds / 86400), 0, 0, int(seconds % 86400));
        return last;
    }
    if (rule.count > std::min(VdirCalendarStore::maxSeriesOccurrences, budget)) return std::nullopt;
    icaltimetype last = icaltime_null_time();
    if (icalrecur_iterator* it = icalrecur_iterator_new(rule, dtstart)) {
        int walked = 0;
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
            last = t;
            ++walked;
        }
        budget -= walked;
        icalrecur_iterator_free(it);
    }
    return last;
}

// The last occurrence of every rule with a COUNT, found once per version of the file, so that a
// read skips ahead to its range as for a rule with an end.
void findCountEnds(VdirCalendarStore::Parsed& parsed, icaltimetype dtstart, int& budget) {
    parsed.countsWalked = true;
    for (icalproperty* p = icalcomponent_get_first_property(parsed.master, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(parsed.master, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        if (rule.count <= 0) {
            parsed.countEnds.emplace_back();
            continue;
        }
        std::optional<icaltimetype> last = countEnd(rule, dtstart, budget);
        if (!last) {
            parsed.countsBounded = false;
            return;
        }
        parsed.countEnds.push_back(last);
    }
}

// Occurrence starts of a recurring series that may overlap [from, to) (DTSTART, RRULE, RDATE),
// EXDATEs removed; nothing when the series needs more than its bound, or more than is left of
// the read's `budget`, which is charged with the work done either way.
std::optional<std::vector<icaltimetype>> occurrences(VdirCalendarStore::Parsed& parsed, const Span& span,
                                                     Date from, Date to, const DateContext& context, int& budget) {
    if (!parsed.countsWalked) findCountEnds(parsed, span.start, budget);
    if (!parsed.countsBounded) return std::nullopt;
    icalcomponent* master = parsed.master;
    const int allowed = std::min(VdirCalendarStore::maxSeriesOccurrences, budget);
    int used = 0;
    std::vector<icaltimetype> starts{span.start};
    const double length = span.allDay ? span.days * kDay : span.seconds;
    // Two days of slack: the zone's offset and an all-day event's local day.
    const Date earliest = from - length - 2 * kDay;
    bool bounded = true;
    std::size_t ruleIndex = 0;
    for (icalproperty* p = icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY); p && bounded;
         p = icalcomponent_get_next_property(master, ICAL_RRULE_PROPERTY), ++ruleIndex) {
        icalrecurrencetype rule = icalproperty_get_rrule(p);
        // A rule with a COUNT reads as the same rule ending at its last occurrence, so that it
        // can skip ahead to the range like any rule with an end.
        if (rule.count > 0 && ruleIndex < parsed.countEnds.size() && parsed.countEnds[ruleIndex]) {
            const icaltimetype last = *parsed.countEnds[ruleIndex];
            if (icaltime_is_null_time(last)) continue;
            rule.count = 0;
            rule.until = last;
        }
        icalrecur_iterator* it = icalrecur_iterator_new(rule, span.start);
        if (!it) continue;
        // Skip ahead to the range.
        if (rule.count == 0 && earliest > toDate(span.start, context))
            icalrecur_iterator_set_start(it, like(earliest, span.start, context));
        for (;;) {
            icaltimetype t = icalrecur_iterator_next(it);
            if (icaltime_is_null_time(t)) break;
            t.zone = span.start.zone;
            t.is_date = span.start.is_date;
            if (toDate(t, context) >= to) break;
            if (++used > allowed) {
                bounded = false;
                break;
            }
            starts.push_back(t);
        }
        icalrecur_iterator_free(it);
    }
    for (icaltimetype t : propertyTimes(master, ICAL_RDATE_PROPERTY, span.start)) {
        if (!bounded || ++used > allowed) {
            bounded = false;
            break;
        }
        t.is_date = span.start.is_date;
        starts.push_back(t);
    }
    budget -= std::min(used, allowed);
    if (!bounded) return std::nullopt;

    const Exceptions exdates(propertyTimes(master, ICAL_EXDATE_PROPERTY, span.start), context);
    std::vector<icaltimetype> out;
    std::set<long long> seen;
    for (icaltimetype t : starts) {
        Date start = toDate(t, context);
        if (start < earliest || !seen.insert(std::llround(start.unixSeconds())).second) continue;
        if (!exdates.name(t, start)) out.push_back(t);
    }
    return out;
}

// Counts the changes that libical expands for the file's time zones (from each observance's
// start to the years it covers); false once they pass the bound. A minutely or secondly
// observance would otherwise take minutes and gigabytes at the first time read in its zone.
bool zonesBounded(icalcomponent* root) {
    if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) return true;
    int left = VdirCalendarStore::maxZoneChanges;
    for (icalcomponent* zone = icalcomponent_get_first_component(root, ICAL_VTIMEZONE_COMPONENT); zone;
         zone = icalcomponent_get_next_component(root, ICAL_VTIMEZONE_COMPONENT)) {
        for (icalcomponent* rules = icalcomponent_get_first_component(zone, ICAL_ANY_COMPONENT); rules;
             rules = icalcomponent_get_next_component(zone, ICAL_ANY_COMPONENT)) {
            icalproperty* dtstart = icalcomponent_get_first_property(rules, ICAL_DTSTART_PROPERTY);
            if (!dtstart) continue;
            left -= icalcomponent_count_properties(rules, ICAL_RDATE_PROPERTY);
            for (icalproperty* p = icalcomponent_get_first_property(rules, ICAL_RRULE_PROPERTY); p && left >= 0;
                 p = icalcomponent_get_next_property(rules, ICAL_RRULE_PROPERTY)) {
                icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(p), icalproperty_get_dtstart(dtstart));
                if (!it) continue;
                for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t) && t.year <= kLastZoneYear;
                     t = icalrecur_iterator_next(it))
                    if (--left < 0) break;
                icalrecur_iterator_free(it);
            }
            if (left < 0) return false;
        }
    }
    return true;
}

bool recurs(icalcomponent* master) {
    return icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY) ||
           icalcomponent_get_first_property(master, ICAL_RDATE_PROPERTY);
}

// Writes start, end and all-day form: a day range as DATE values (end exclusive), a timed one in UTC.
void setSpan(icalcomponent* event, bool allDay, Date start, Date end, const DateContext& context) {
    removeAll(event, ICAL_DTSTART_PROPERTY);
    removeAll(event, ICAL_DTEND_PROPERTY);
    removeAll(event, ICAL_DURATION_PROPERTY);
    if (allDay) {
        icaltimetype first = localDate(start, context);
        icaltimetype after = localDate(std::max(end, start), context);
        icaltime_adjust(&after, 1, 0, 0, 0);
        icalcomponent_add_property(event, icalproperty_new_dtstart(first));
        icalcomponent_add_property(event, icalproperty_new_dtend(after));
    } else {
        icalcomponent_add_property(event, icalproperty_new_dtstart(utcTime(start)));
        icalcomponent_add_property(event, icalproperty_new_dtend(utcTime(std::max(end, start))));
    }
}

void stamp(icalcomponent* event, Date now) {
    removeAll(event, ICAL_DTSTAMP_PROPERTY);
    removeAll(event, ICAL_LASTMODIFIED_PROPERTY);
    icalcomponent_add_property(event, icalproperty_new_dtstamp(utcTime(now)));
    icalcomponent_add_property(event, icalproperty_new_lastmodified(utcTime(now)));
}

void bumpSequence(icalcomponent* event) {
    int sequence = 0;
    if (icalproperty* p = icalcomponent_get_first_property(event, ICAL_SEQUENCE_PROPERTY)) {
        sequence = icalproperty_get_sequence(p);
        icalcomponent_remove_property(event, p);
        icalproperty_free(p);
    }
    icalcomponent_add_property(event, icalproperty_new_sequence(std::max(0, sequence) + 1));
}

QByteArray serialize(icalcomponent* c) {
    char* text = icalcomponent_as_ical_string_r(c);
    QByteArray bytes(text ? text : "");
    std::free(text);
    return bytes;
}

}  // namespace

struct VdirCalendarStore::EventRef {
    QString folder;
    QString path;
    QString prefix;  // the identifier without an occurrence
    std::optional<long long> occurrence;
};

namespace {

std::shared_ptr<VdirCalendarStore::Parsed> parseEventFile(const QByteArray& bytes) {
    Component root(icalparser_parse_string(bytes.constData()));
    if (!root) return nullptr;
    auto parsed = std::make_shared<VdirCalendarStore::Parsed>();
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
        if (QByteArray(u ? u : "") != first) continue;
        if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) parsed->overrides.push_back(c);
        else if (!parsed->master) parsed->master = c;
    }
    parsed->zonesBounded = zonesBounded(root.get());
    parsed->root = std::move(root);
    return parsed;
}

// Logs an event skipped for the work it would take, once per version of its file.
void logSkipped(VdirCalendarStore::Parsed& parsed, const QString& id, const QString& why) {
    if (parsed.skipLogged) return;
    parsed.skipLogged = true;
    logLine(QStringLiteral("Nimbrelune calendar: skipped ") + id + QStringLiteral(": ") + why);
}

bool isLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QByteArray readEventFile(const QString& path) {
    QFileInfo info(path);
    if (!info.isFile() || info.isSymLink() || info.size() > kMaxFileBytes) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.read(kMaxFileBytes);
}

}  // namespace

VdirCalendarStore::VdirCalendarStore(QString root, const Clock& clock, const DateContext& context, QObject* parent)
    : CalendarStore(parent), root_(QDir::cleanPath(std::move(root))), clock_(clock), context_(context) {
    quietLibical();
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &VdirCalendarStore::onFolderChanged);
    watchFolders();
}

VdirCalendarStore::~VdirCalendarStore() = default;

QString VdirCalendarStore::defaultRoot() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir::isAbsolutePath(data)) data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/nimbrelune/calendars/");
}

bool VdirCalendarStore::usable() const {
    QFileInfo info(root_);
    if (info.exists()) return info.isDir();
    return QDir().mkpath(root_);
}

void VdirCalendarStore::watchFolders() {
    if (!QFileInfo(root_).isDir()) return;
    QStringList wanted{root_};
    for (const CalendarInfo& c : calendars()) wanted << root_ + QLatin1Char('/') + c.id;
    QStringList watched = watcher_.directories();
    QStringList missing;
    for (const QString& path : wanted)
        if (!watched.contains(path)) missing << path;
    if (!missing.isEmpty()) watcher_.addPaths(missing);
}

void VdirCalendarStore::onFolderChanged() {
    watchFolders();
    emit changed();
}

std::vector<CalendarInfo> VdirCalendarStore::calendars() const {
    std::vector<CalendarInfo> out;
    QDir dir(root_);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        if (!validName(name)) continue;
        if (std::optional<CalendarInfo> info = calendarInfo(name)) out.push_back(*info);
    }
    return out;
}

std::optional<CalendarInfo> VdirCalendarStore::calendarInfo(const QString& folder) const {
    if (!validName(folder)) return std::nullopt;
    QString path = root_ + QLatin1Char('/') + folder;
    QFileInfo info(path);
    if (!info.isDir() || info.isSymLink()) return std::nullopt;
    CalendarInfo c;
    c.id = folder;
    c.title = QString::fromUtf8(readSmallFile(path + QStringLiteral("/displayname"))).section(QLatin1Char('\n'), 0, 0).trimmed();
    if (c.title.isEmpty()) c.title = folder;
    c.color = parseColor(readSmallFile(path + QStringLiteral("/color")));
    c.allowsModifications = info.isWritable() && !QFileInfo::exists(path + QStringLiteral("/readonly"));
    return c;
}

std::optional<CalendarInfo> VdirCalendarStore::defaultCalendar() {
    if (!usable()) return std::nullopt;
    watchFolders();  // the root may have been made just now
    std::vector<CalendarInfo> all = calendars();
    for (const CalendarInfo& c : all)
        if (c.id == QLatin1String(defaultFolder) && c.allowsModifications) return c;
    for (const CalendarInfo& c : all)
        if (c.allowsModifications) return c;
    if (!all.empty()) return std::nullopt;  // only read-only calendars
    QString path = root_ + QLatin1Char('/') + QLatin1String(defaultFolder);
    if (!QDir().mkpath(path)) return std::nullopt;
    QString unused;
    writeFile(path + QStringLiteral("/displayname"), QByteArrayLiteral("Personal\n"), &unused);
    watchFolders();
    return calendarInfo(QLatin1String(defaultFolder));
}

std::optional<VdirCalendarStore::EventRef> VdirCalendarStore::resolve(const QString& id) const {
    int slash = int(id.indexOf(QLatin1Char('/')));
    if (slash <= 0) return std::nullopt;
    QString folder = id.left(slash), rest = id.mid(slash + 1);
    if (!validName(folder)) return std::nullopt;
    auto fileOf = [&](const QString& stem) -> std::optional<QString> {
        if (!validName(stem)) return std::nullopt;
        QString path = root_ + QLatin1Char('/') + folder + QLatin1Char('/') + stem + QStringLiteral(".ics");
        QFileInfo info(path);
        if (!info.isFile() || info.isSymLink()) return std::nullopt;
        return path;
    };
    if (std::optional<QString> path = fileOf(rest)) return EventRef{folder, *path, id, std::nullopt};
    int hash = int(rest.lastIndexOf(QLatin1Char('#')));
    if (hash <= 0) return std::nullopt;
    bool ok = false;
    long long at = rest.mid(hash + 1).toLongLong(&ok);
    if (!ok) return std::nullopt;
    QString stem = rest.left(hash);
    if (std::optional<QString> path = fileOf(stem)) return EventRef{folder, *path, folder + QLatin1Char('/') + stem, at};
    return std::nullopt;
}

std::shared_ptr<VdirCalendarStore::Parsed> VdirCalendarStore::parsed(const QString& path) {
    struct stat st {};
    QByteArray local = QFile::encodeName(path);
    if (::lstat(local.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        cache_.erase(path);
        return nullptr;
    }
    // Keyed by inode, size and nanosecond mtime, so a rename over the file is always seen.
    QDateTime modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    qint64 key = qint64(st.st_size) ^ (qint64(st.st_ino) << 20) ^ qint64(st.st_mtim.tv_nsec);
    auto it = cache_.find(path);
    if (it != cache_.end() && it->second.modified == modified && it->second.size == key) return it->second.parsed;
    std::shared_ptr<Parsed> p = st.st_size <= kMaxFileBytes ? parseEventFile(readEventFile(path)) : nullptr;
    cache_[path] = {modified, key, p};
    return p;
}

void VdirCalendarStore::expandFile(const QString& path, const QString& prefix, const CalendarInfo& calendar, Date from,
                                   Date to, int& budget, std::vector<StoredEvent>& out) {
    std::shared_ptr<Parsed> p = parsed(path);
    if (!p) return;  // unreadable or not an event: skipped
    if (!p->zonesBounded) return logSkipped(*p, prefix, QStringLiteral("its time zones change too often"));
    // Whole or not at all: the occurrences first, the changed ones after them.
    std::vector<StoredEvent> found;
    if (p->master) {
        if (std::optional<Span> span = spanOf(p->master, context_)) {
            if (!recurs(p->master)) {
                found.push_back(occurrence(prefix, p->master, span->start, *span, calendar, context_));
            } else {
                const std::optional<std::vector<icaltimetype>> starts =
                    occurrences(*p, *span, from, to, context_, budget);
                if (!starts) return logSkipped(*p, prefix, QStringLiteral("it recurs more often than a read expands"));
                std::vector<icaltimetype> recurrenceIds;
                for (icalcomponent* o : p->overrides) recurrenceIds.push_back(icalcomponent_get_recurrenceid(o));
                const Exceptions moved(recurrenceIds, context_);
                for (icaltimetype t : *starts) {
                    Date start = toDate(t, context_);
                    if (!moved.name(t, start))
                        found.push_back(occurrence(occurrenceId(prefix, start), p->master, t, *span, calendar, context_));
                }
            }
        }
    }
    for (StoredEvent& e : found)
        if (overlaps(e, from, to)) out.push_back(std::move(e));
    for (icalcomponent* o : p->overrides) {
        std::optional<Span> span = spanOf(o, context_);
        icaltimetype rid = icalcomponent_get_recurrenceid(o);
        if (!span || icaltime_is_null_time(rid)) continue;
        StoredEvent e = occurrence(occurrenceId(prefix, toDate(rid, context_)), o, span->start, *span, calendar, context_);
        if (overlaps(e, from, to)) out.push_back(std::move(e));
    }
}

std::vector<StoredEvent> VdirCalendarStore::events(Date from, Date to) {
    std::vector<StoredEvent> out;
    if (!(to > from)) return out;
    int budget = maxReadOccurrences;
    std::set<QString> listed;
    for (const CalendarInfo& calendar : calendars()) {
        QDir dir(root_ + QLatin1Char('/') + calendar.id);
        const QStringList files = dir.entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QString& file : files) {
            QString stem = file.chopped(4);
            if (!validName(stem)) continue;
            QString path = dir.filePath(file);
            listed.insert(path);
            expandFile(path, calendar.id + QLatin1Char('/') + stem, calendar, from, to, budget, out);
        }
    }
    // Forget the files that are gone.
    std::erase_if(cache_, [&](const auto& entry) { return !listed.count(entry.first); });
    return out;
}

std::optional<StoredEvent> VdirCalendarStore::event(const QString& id) {
    std::optional<EventRef> ref = resolve(id);
    if (!ref) return std::nullopt;
    std::optional<CalendarInfo> calendar = calendarInfo(ref->folder);
    std::shared_ptr<Parsed> p = parsed(ref->path);
    if (!calendar || !p) return std::nullopt;
    if (!p->zonesBounded) {
        logSkipped(*p, ref->prefix, QStringLiteral("its time zones change too often"));
        return std::nullopt;
    }
    if (!ref->occurrence) {
        if (!p->master) return std::nullopt;
        std::optional<Span> span = spanOf(p->master, context_);
        if (!span) return std::nullopt;
        return occurrence(ref->prefix, p->master, span->start, *span, *calendar, context_);
    }
    // An occurrence: expand the series around its original start (a moved one may lie anywhere).
    Date at = Date::fromUnix(double(*ref->occurrence));
    for (icalcomponent* o : p->overrides) {
        icaltimetype rid = icalcomponent_get_recurrenceid(o);
        std::optional<Span> span = spanOf(o, context_);
        if (span && !icaltime_is_null_time(rid) && std::fabs(toDate(rid, context_) - at) < 1.0)
            return occurrence(id, o, span->start, *span, *calendar, context_);
    }
    std::vector<StoredEvent> found;
    int budget = maxReadOccurrences;
    expandFile(ref->path, ref->prefix, *calendar, at - 2 * kDay, at + 2 * kDay, budget, found);
    for (StoredEvent& e : found)
        if (e.id == id) return e;
    return std::nullopt;
}

bool VdirCalendarStore::writeFile(const QString& path, const QByteArray& bytes, QString* error) {
    // A link to a folder or file elsewhere is never followed: the write is refused.
    const QString folder = QFileInfo(path).absolutePath();
    struct stat st {};
    const bool realFolder = ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    if (!realFolder || isLink(path) || QFileInfo(folder).canonicalPath() != QFileInfo(root_).canonicalFilePath()) {
        if (error) *error = QStringLiteral("not a calendar folder: ") + folder;
        return false;
    }
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    cache_.erase(path);
    return true;
}

std::optional<QString> VdirCalendarStore::create(const NewEvent& e, QString* error) {
    std::optional<CalendarInfo> calendar = calendarInfo(e.calendarId);
    if (!calendar) {
        if (error) *error = QStringLiteral("no calendar named ") + e.calendarId;
        return std::nullopt;
    }
    if (!calendar->allowsModifications) {
        if (error) *error = QStringLiteral("the calendar is read-only");
        return std::nullopt;
    }
    QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QString path = root_ + QLatin1Char('/') + calendar->id + QLatin1Char('/') + uid + QStringLiteral(".ics");
    if (QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("an event file with that name exists");
        return std::nullopt;
    }
    Component root(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(root.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(root.get(), icalproperty_new_prodid("-//Nimbrelune//Planner//EN"));
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_created(utcTime(clock_.now())));
    stamp(event, clock_.now());
    setTitle(event, e.title);
    setSpan(event, e.allDay, e.start, e.end, context_);
    icalcomponent_add_component(root.get(), event);
    if (!writeFile(path, serialize(root.get()), error)) return std::nullopt;
    return calendar->id + QLatin1Char('/') + uid;
}

bool VdirCalendarStore::save(const StoredEvent& e, QString* error) {
    auto fail = [error](const QString& message) {
        if (error) *error = message;
        return false;
    };
    std::optional<EventRef> ref = resolve(e.id);
    if (!ref) return fail(QStringLiteral("no such event"));
    std::optional<CalendarInfo> calendar = calendarInfo(ref->folder);
    if (!calendar || !calendar->allowsModifications) return fail(QStringLiteral("the calendar is read-only"));
    if (!e.start) return fail(QStringLiteral("the event has no start"));
    std::shared_ptr<Parsed> p = parseEventFile(readEventFile(ref->path));  // a private copy to edit
    if (!p || !p->master || !p->zonesBounded) return fail(QStringLiteral("the event file cannot be read"));

    icalcomponent* target = p->master;
    if (ref->occurrence) {
        std::optional<Span> span = spanOf(p->master, context_);
        if (!span) return fail(QStringLiteral("the event has no start"));
        Date at = Date::fromUnix(double(*ref->occurrence));
        target = nullptr;
        for (icalcomponent* o : p->overrides)
            if (std::fabs(toDate(icalcomponent_get_recurrenceid(o), context_) - at) < 1.0) target = o;
        if (!target) {
            if (icalcomponent_isa(p->root.get()) != ICAL_VCALENDAR_COMPONENT)
                return fail(QStringLiteral("the event file holds no calendar"));
            // This occurrence alone: a copy of the series that replaces it.
            target = icalcomponent_new_clone(p->master);
            for (icalproperty_kind k : {ICAL_RRULE_PROPERTY, ICAL_RDATE_PROPERTY, ICAL_EXDATE_PROPERTY, ICAL_EXRULE_PROPERTY})
                removeAll(target, k);
            icaltimetype rid = span->allDay ? localDate(at, context_) : utcTime(at);
            icalcomponent_add_property(target, icalproperty_new_recurrenceid(rid));
            icalcomponent_add_component(p->root.get(), target);
        }
    }
    setSpan(target, e.allDay, *e.start, e.end.value_or(*e.start), context_);
    if (e.title) setTitle(target, *e.title);
    bumpSequence(target);
    stamp(target, clock_.now());
    return writeFile(ref->path, serialize(p->root.get()), error);
}

bool VdirCalendarStore::remove(const QString& id, QString* error) {
    auto fail = [error](const QString& message) {
        if (error) *error = message;
        return false;
    };
    std::optional<EventRef> ref = resolve(id);
    if (!ref) return fail(QStringLiteral("no such event"));
    std::optional<CalendarInfo> calendar = calendarInfo(ref->folder);
    if (!calendar || !calendar->allowsModifications) return fail(QStringLiteral("the calendar is read-only"));
    if (!ref->occurrence) {
        QFile f(ref->path);
        if (!f.remove()) return fail(f.errorString());
        cache_.erase(ref->path);
        return true;
    }
    std::shared_ptr<Parsed> p = parseEventFile(readEventFile(ref->path));
    if (!p || !p->master || !p->zonesBounded) return fail(QStringLiteral("the event file cannot be read"));
    std::optional<Span> span = spanOf(p->master, context_);
    if (!span) return fail(QStringLiteral("the event has no start"));
    Date at = Date::fromUnix(double(*ref->occurrence));
    for (icalcomponent* o : p->overrides) {
        if (std::fabs(toDate(icalcomponent_get_recurrenceid(o), context_) - at) >= 1.0) continue;
        icalcomponent_remove_component(p->root.get(), o);
        icalcomponent_free(o);
    }
    icaltimetype ex = span->allDay ? localDate(at, context_) : utcTime(at);
    icalcomponent_add_property(p->master, icalproperty_new_exdate(ex));
    stamp(p->master, clock_.now());
    return writeFile(ref->path, serialize(p->root.get()), error);
}

}  // namespace nb
