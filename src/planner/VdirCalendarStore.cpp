#include "planner/VdirCalendarStore.h"

#include "platform/Log.h"
#include "platform/MainQueue.h"

#include <libical/ical.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QUuid>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>
#include <unordered_map>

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

// An occurrence starting at `start`, without its calendar.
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
        icaltime_adjust(&last, span.days, 0, 0, 0);
        e.end = toDate(last, context) - 1.0;  // 23:59:59 of the last day
    } else {
        e.end = begin + span.seconds;
    }
    return e;
}

bool overlaps(const StoredEvent& e, Date from, Date to) { return spanOverlaps(*e.start, *e.end, from, to); }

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


// Whether a rule's month and day parts leave any day at all, in a common or a leap year. libical
// looks up to the year 20000 for the first day of a monthly or yearly rule, and a finer rule steps
// until the last year it knows, so a rule that names only days that do not exist (the 31st of
// April) would keep a read busy for a long time and yield nothing.
bool namesRealDays(const icalrecurrencetype& rule, icaltimetype dtstart) {
    static constexpr int longestMonth[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    auto given = [](const short* list) { return list[0] != ICAL_RECURRENCE_ARRAY_MAX; };
    auto values = [](const short* list, int size) {
        std::vector<int> out;
        for (int i = 0; i < size && list[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) out.push_back(list[i]);
        return out;
    };
    if (rule.skip != ICAL_SKIP_OMIT || rule.rscale) return true;  // another calendar, or days moved: not judged
    const bool monthlyOrYearly = rule.freq == ICAL_MONTHLY_RECURRENCE || rule.freq == ICAL_YEARLY_RECURRENCE;

    std::vector<int> months;
    if (given(rule.by_month)) {
        for (int m : values(rule.by_month, ICAL_BY_MONTH_SIZE))
            if (m >= 1 && m <= 12) months.push_back(m);
    } else if (rule.freq == ICAL_MONTHLY_RECURRENCE) {
        for (int k = 0; k < 12; ++k) months.push_back((dtstart.month - 1 + k * std::max<int>(rule.interval, 1)) % 12 + 1);
    } else {
        for (int m = 1; m <= 12; ++m) months.push_back(m);
    }
    if (months.empty()) return true;  // leap months and the like: left to libical

    // A monthly or yearly rule without its own days falls on the day of its start.
    std::vector<int> days = values(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    if (days.empty() && monthlyOrYearly && !given(rule.by_day) && !given(rule.by_year_day) && !given(rule.by_week_no) &&
        (rule.freq == ICAL_MONTHLY_RECURRENCE || given(rule.by_month)))
        days.push_back(dtstart.day);
    if (!days.empty()) {
        bool any = false;
        for (int m : months)
            for (int d : days) any = any || (d != 0 && std::abs(d) <= longestMonth[m]);
        if (!any) return false;
    }

    const std::vector<int> yearDays = values(rule.by_year_day, ICAL_BY_YEARDAY_SIZE);
    if (!yearDays.empty() && given(rule.by_month)) {
        bool any = false;
        for (int leap = 0; leap <= 1; ++leap) {
            const int inYear = 365 + leap;
            for (int yd : yearDays) {
                const int day = yd > 0 ? yd : inYear + 1 + yd;
                if (day < 1 || day > inYear) continue;
                int first = 1;
                for (int m = 1; m <= 12; ++m) {
                    const int length = m == 2 ? 28 + leap : longestMonth[m];
                    if (day >= first && day < first + length && std::find(months.begin(), months.end(), m) != months.end())
                        any = true;
                    first += length;
                }
            }
        }
        if (!any) return false;
    }
    return true;
}

// Whether libical finds a first occurrence at all; for a monthly or yearly rule that has none it
// searches long, so this is asked once per version of a file, on the reading thread.
bool yieldsAny(const icalrecurrencetype& rule, icaltimetype dtstart) {
    if (!namesRealDays(rule, dtstart)) return false;
    if (rule.freq != ICAL_MONTHLY_RECURRENCE && rule.freq != ICAL_YEARLY_RECURRENCE) return true;
    icalrecurrencetype probe = rule;
    probe.count = 0;
    probe.until = icaltime_null_time();
    icalrecur_iterator* it = icalrecur_iterator_new(probe, dtstart);
    if (!it) return false;
    icalrecur_iterator_free(it);
    return true;
}

// Whether a rule is one fixed step repeated (no BY parts): its n-th occurrence is arithmetic.
bool isPlainStep(const icalrecurrencetype& rule) {
    const short* lists[] = {rule.by_second, rule.by_minute,   rule.by_hour,     rule.by_day,
                            rule.by_month_day, rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos};
    for (const short* list : lists)
        if (list[0] != ICAL_RECURRENCE_ARRAY_MAX) return false;
    return rule.freq >= ICAL_SECONDLY_RECURRENCE && rule.freq <= ICAL_WEEKLY_RECURRENCE;
}

// The last occurrence of a rule with a COUNT, counted from the series' start: by arithmetic for a
// plain step (the wall-clock fields move as the rule's own iteration moves them), else walked
// within the series' bound; nothing when the walk would pass it, a null time when there is none.
std::optional<icaltimetype> countEnd(const icalrecurrencetype& rule, icaltimetype dtstart) {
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
    if (rule.count > VdirCalendarStore::maxSeriesOccurrences) return std::nullopt;
    icaltimetype last = icaltime_null_time();
    if (icalrecur_iterator* it = icalrecur_iterator_new(rule, dtstart)) {
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it))
            last = t;
        icalrecur_iterator_free(it);
    }
    return last;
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
                const icalrecurrencetype rule = icalproperty_get_rrule(p);
                const icaltimetype start = icalproperty_get_dtstart(dtstart);
                if (!yieldsAny(rule, start)) continue;
                icalrecur_iterator* it = icalrecur_iterator_new(rule, start);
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

// A file's identity on disk: inode, size and nanosecond modification time, so that a rename over
// the file or a write in place is always seen.
struct FileKey {
    qint64 inode = -1, size = -1, seconds = 0, nanoseconds = 0;
    bool operator==(const FileKey&) const = default;
};

std::optional<FileKey> regularFileKey(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileKey{qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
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

std::optional<CalendarInfo> calendarAt(const QString& root, const QString& folder) {
    if (!validName(folder)) return std::nullopt;
    QString path = root + QLatin1Char('/') + folder;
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

std::vector<CalendarInfo> calendarsAt(const QString& root) {
    std::vector<CalendarInfo> out;
    QDir dir(root);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        if (std::optional<CalendarInfo> info = calendarAt(root, name)) out.push_back(*info);
    return out;
}

QStringList eventFilesIn(const QString& folder) {
    QStringList out;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::NoSymLinks, QDir::Name))
        if (validName(file.chopped(4))) out << file;
    return out;
}

}  // namespace

// One event file as read: the series (master) and its changed occurrences, and what a read of
// them needs, worked out once when the file is read. Never changed once made, apart from the
// note that its skip was logged (on the main thread only).
struct VdirCalendarStore::Parsed {
    Component root;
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
    Span span;
    std::optional<QString> title;
    std::vector<icalrecurrencetype> rules;
    std::vector<icaltimetype> dates;
    std::optional<Exceptions> excluded, movedStarts;
    mutable bool skipLogged = false;
};

struct VdirCalendarStore::Index {
    struct File {
        QString name;  // "<stem>.ics"
        FileKey key;
        std::shared_ptr<const Parsed> parsed;  // null: not an event this store can read
    };
    struct Calendar {
        CalendarInfo info;
        std::vector<File> files;  // in name order
    };
    std::vector<Calendar> calendars;  // in folder name order

    bool sameAs(const Index& o) const {
        if (calendars.size() != o.calendars.size()) return false;
        for (std::size_t i = 0; i < calendars.size(); ++i) {
            const Calendar &a = calendars[i], &b = o.calendars[i];
            if (!(a.info == b.info) || a.files.size() != b.files.size()) return false;
            for (std::size_t j = 0; j < a.files.size(); ++j)
                if (a.files[j].name != b.files[j].name || !(a.files[j].key == b.files[j].key)) return false;
        }
        return true;
    }
    const Calendar* calendar(const QString& folder) const {
        for (const Calendar& c : calendars)
            if (c.info.id == folder) return &c;
        return nullptr;
    }
    const File* file(const QString& folder, const QString& name) const {
        const Calendar* c = calendar(folder);
        if (!c) return nullptr;
        auto it = std::lower_bound(c->files.begin(), c->files.end(), name,
                                   [](const File& f, const QString& n) { return f.name < n; });
        return it != c->files.end() && it->name == name ? &*it : nullptr;
    }
};

struct VdirCalendarStore::EventRef {
    QString folder;
    QString path;
    QString prefix;  // the identifier without an occurrence
    std::optional<long long> occurrence;
};

namespace {

using Parsed = VdirCalendarStore::Parsed;
using Index = VdirCalendarStore::Index;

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
        if (QByteArray(u ? u : "") != first) continue;
        if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) parsed->overrides.push_back(c);
        else if (!parsed->master) parsed->master = c;
    }
    parsed->root = std::move(root);
    return parsed;
}

// The master's rules as a read walks them: a rule with a COUNT ends at its last occurrence, so
// that it can skip ahead to the range like any rule with an end; a rule that yields nothing is
// left out. False when a count is too long to walk.
bool prepareRules(Parsed& p) {
    for (icalproperty* prop = icalcomponent_get_first_property(p.master, ICAL_RRULE_PROPERTY); prop;
         prop = icalcomponent_get_next_property(p.master, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype rule = icalproperty_get_rrule(prop);
        if (!yieldsAny(rule, p.span.start)) continue;
        if (rule.count > 0) {
            const std::optional<icaltimetype> last = countEnd(rule, p.span.start);
            if (!last) return false;
            if (icaltime_is_null_time(*last)) continue;
            rule.count = 0;
            rule.until = *last;
        }
        p.rules.push_back(rule);
    }
    return true;
}

// Works out, once per version of a file, everything a read of it needs.
void prepare(Parsed& p, const DateContext& context) {
    if (!zonesBounded(p.root.get())) {
        p.skipped = QStringLiteral("its time zones change too often");
        return;
    }
    if (p.master) {
        if (std::optional<Span> span = spanOf(p.master, context)) {
            p.span = *span;
            p.title = titleOf(p.master);
            p.first = occurrence(QString(), p.title, span->start, *span, context);
            p.recurring = recurs(p.master);
        }
    }
    std::vector<icaltimetype> movedStarts;
    for (icalcomponent* o : p.overrides) {
        std::optional<Span> span = spanOf(o, context);
        icaltimetype rid = icalcomponent_get_recurrenceid(o);
        if (!span || icaltime_is_null_time(rid)) continue;
        movedStarts.push_back(rid);
        const Date original = toDate(rid, context);
        p.moved.push_back({std::llround(original.unixSeconds()),
                           occurrence(occurrenceId(QString(), original), titleOf(o), span->start, *span, context)});
    }
    if (!p.recurring) return;
    if (!prepareRules(p)) {
        p.skipped = QStringLiteral("it recurs more often than a read expands");
        return;
    }
    p.dates = propertyTimes(p.master, ICAL_RDATE_PROPERTY, p.span.start);
    for (icaltimetype& t : p.dates) t.is_date = p.span.start.is_date;
    p.excluded.emplace(propertyTimes(p.master, ICAL_EXDATE_PROPERTY, p.span.start), context);
    p.movedStarts.emplace(movedStarts, context);
}

std::shared_ptr<const Parsed> readEvent(const QString& path, const FileKey& key, const DateContext& context) {
    if (key.size > kMaxFileBytes) return nullptr;
    std::shared_ptr<Parsed> p = parseEventFile(readEventFile(path));
    if (p) prepare(*p, context);
    return p;
}

// Occurrence starts of a recurring series that may overlap [from, to) (DTSTART, RRULE, RDATE),
// EXDATEs removed; nothing when the series needs more than its bound, or more than is left of
// the read's `budget`, which is charged with the work done either way.
std::optional<std::vector<icaltimetype>> occurrences(const Parsed& p, Date from, Date to, const DateContext& context,
                                                     int& budget) {
    const Span& span = p.span;
    const int allowed = std::min(VdirCalendarStore::maxSeriesOccurrences, budget);
    int used = 0;
    std::vector<icaltimetype> starts{span.start};
    const double length = span.allDay ? span.days * kDay : span.seconds;
    // Two days of slack: the zone's offset and an all-day event's local day.
    const Date earliest = from - length - 2 * kDay;
    const bool startsEarlier = earliest > toDate(span.start, context);
    bool bounded = true;
    for (std::size_t i = 0; i < p.rules.size() && bounded; ++i) {
        const icalrecurrencetype& rule = p.rules[i];
        if (!icaltime_is_null_time(rule.until) && toDate(rule.until, context) < earliest) continue;  // over
        icalrecur_iterator* it = icalrecur_iterator_new(rule, span.start);
        if (!it) continue;
        if (startsEarlier) icalrecur_iterator_set_start(it, like(earliest, span.start, context));  // skip ahead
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
    for (icaltimetype t : p.dates) {
        if (!bounded || ++used > allowed) {
            bounded = false;
            break;
        }
        starts.push_back(t);
    }
    budget -= std::min(used, allowed);
    if (!bounded) return std::nullopt;

    std::vector<icaltimetype> out;
    std::set<long long> seen;
    for (icaltimetype t : starts) {
        Date start = toDate(t, context);
        if (start < earliest || !seen.insert(std::llround(start.unixSeconds())).second) continue;
        if (!p.excluded->name(t, start)) out.push_back(t);
    }
    return out;
}

// Logs an event skipped for the work it would take, once per version of its file.
void logSkipped(const Parsed& parsed, const QString& id, const QString& why) {
    if (parsed.skipLogged) return;
    parsed.skipLogged = true;
    logLine(QStringLiteral("Nimbrelune calendar: skipped ") + id + QStringLiteral(": ") + why);
}

StoredEvent placed(StoredEvent e, const QString& prefix, const CalendarInfo& calendar) {
    e.id.prepend(prefix);
    e.calendar = calendar;
    return e;
}

// Whether the file may have an event in [from, to), found without expanding anything: most files
// of a large calendar are one event elsewhere in time, and a series starts only once.
bool mayList(const Parsed& p, Date from, Date to) {
    if (!p.skipped.isEmpty()) return true;  // listed as skipped
    for (const Parsed::Moved& m : p.moved)
        if (overlaps(m.event, from, to)) return true;
    if (!p.first) return false;
    if (!p.recurring) return overlaps(*p.first, from, to);
    return *p.first->start < to || !p.dates.empty();
}

// Adds the file's events overlapping [from, to); `budget` is what is left of the read's bound.
void listFile(const Parsed& p, const QString& prefix, const CalendarInfo& calendar, Date from, Date to,
              const DateContext& context, int& budget, std::vector<StoredEvent>& out) {
    if (!p.skipped.isEmpty()) return logSkipped(p, prefix, p.skipped);
    // Whole or not at all: the occurrences first, the changed ones after them.
    std::vector<StoredEvent> found;
    if (p.first && !p.recurring) {
        found.push_back(placed(*p.first, prefix, calendar));
    } else if (p.first) {
        const std::optional<std::vector<icaltimetype>> starts = occurrences(p, from, to, context, budget);
        if (!starts) return logSkipped(p, prefix, QStringLiteral("it recurs more often than a read expands"));
        for (icaltimetype t : *starts) {
            const Date start = toDate(t, context);
            if (!p.movedStarts->name(t, start))
                found.push_back(placed(occurrence(occurrenceId(QString(), start), p.title, t, p.span, context), prefix, calendar));
        }
    }
    for (StoredEvent& e : found)
        if (overlaps(e, from, to)) out.push_back(std::move(e));
    for (const Parsed::Moved& m : p.moved)
        if (overlaps(m.event, from, to)) out.push_back(placed(m.event, prefix, calendar));
}

constexpr uint32_t kNoticeMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_ATTRIB |
                                 IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

// Reads every calendar folder under the root, taking each file that has not changed since
// `previous` from it. Runs on the store's reading thread: it touches no parsed file of `previous`.
// Each folder is watched (on `notices`) before it is listed, so a change after the listing is heard.
std::shared_ptr<const Index> readIndex(const QString& root, const Index& previous, const DateContext& context,
                                       int notices) {
    std::unordered_map<QString, const Index::File*> known;
    for (const Index::Calendar& c : previous.calendars)
        for (const Index::File& f : c.files) known.emplace(c.info.id + QLatin1Char('/') + f.name, &f);
    auto index = std::make_shared<Index>();
    for (const CalendarInfo& info : calendarsAt(root)) {
        Index::Calendar calendar{info, {}};
        const QString folder = root + QLatin1Char('/') + info.id;
        if (notices >= 0) inotify_add_watch(notices, QFile::encodeName(folder).constData(), kNoticeMask);
        for (const QString& name : eventFilesIn(folder)) {
            const QString path = folder + QLatin1Char('/') + name;
            const std::optional<FileKey> key = regularFileKey(path);
            if (!key) continue;
            auto was = known.find(info.id + QLatin1Char('/') + name);
            if (was != known.end() && was->second->key == *key) calendar.files.push_back(*was->second);
            else calendar.files.push_back({name, *key, readEvent(path, *key, context)});
        }
        index->calendars.push_back(std::move(calendar));
    }
    return index;
}

}  // namespace

VdirCalendarStore::VdirCalendarStore(QString root, const Clock& clock, const DateContext& context, QObject* parent)
    : CalendarStore(parent), root_(QDir::cleanPath(std::move(root))), clock_(clock), context_(context),
      index_(std::make_shared<Index>()) {
    quietLibical();
    reader_.setMaxThreadCount(1);
    notifyFd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);  // without it, the folders are read once
    if (notifyFd_ >= 0) {
        notices_ = new QSocketNotifier(notifyFd_, QSocketNotifier::Read, this);
        connect(notices_, &QSocketNotifier::activated, this, &VdirCalendarStore::onNotices);
    }
    readFolders();
}

VdirCalendarStore::~VdirCalendarStore() {
    reader_.waitForDone();
    delete notices_;
    if (notifyFd_ >= 0) ::close(notifyFd_);
}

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

void VdirCalendarStore::readFolders() {
    if (reading_) {
        readAgain_ = true;
        return;
    }
    reading_ = true;
    readAgain_ = false;
    watch(root_);
    reader_.start([root = root_, previous = index_, context = DateContext(context_), readsNow = readsNow_,
                   notices = notifyFd_, main = MainPoster(this), this] {
        std::shared_ptr<const Index> index = readIndex(root, *previous, context, notices);
        main.post([this, index, readsNow] { adopt(index, readsNow); });
    });
}

void VdirCalendarStore::adopt(std::shared_ptr<const Index> index, std::uint64_t readsNowBefore) {
    reading_ = false;
    if (readsNow_ != readsNowBefore) {
        // A file was put in memory meanwhile (a write of this program): this reading may predate it.
        readFolders();
        return;
    }
    const bool first = !firstReadIn_, differs = !index->sameAs(*index_);
    firstReadIn_ = true;
    index_ = std::move(index);
    if (first || differs) emit changed();
    if (readAgain_) readFolders();
}

void VdirCalendarStore::watch(const QString& folder) {
    if (notifyFd_ >= 0 && QFileInfo(folder).isDir())
        inotify_add_watch(notifyFd_, QFile::encodeName(folder).constData(), kNoticeMask);
}

void VdirCalendarStore::onNotices() {
    // What changed is not looked at: the reading compares every file with what it knew.
    alignas(inotify_event) char buffer[16384];
    while (::read(notifyFd_, buffer, sizeof buffer) > 0) {
    }
    readFolders();
}

std::vector<CalendarInfo> VdirCalendarStore::calendars() const {
    std::vector<CalendarInfo> out;
    for (const Index::Calendar& c : index_->calendars) out.push_back(c.info);
    return out;
}

std::optional<CalendarInfo> VdirCalendarStore::defaultCalendar() {
    if (!usable()) return std::nullopt;
    // Asked before a write, so from the folders as they are now.
    std::vector<CalendarInfo> all = calendarsAt(root_);
    for (const CalendarInfo& c : all)
        if (c.id == QLatin1String(defaultFolder) && c.allowsModifications) return c;
    for (const CalendarInfo& c : all)
        if (c.allowsModifications) return c;
    if (!all.empty()) return std::nullopt;  // only read-only calendars
    QString path = root_ + QLatin1Char('/') + QLatin1String(defaultFolder);
    if (!QDir().mkpath(path)) return std::nullopt;
    QString unused;
    writeFile(path + QStringLiteral("/displayname"), QByteArrayLiteral("Personal\n"), &unused);
    std::optional<CalendarInfo> made = calendarAt(root_, QLatin1String(defaultFolder));
    if (made) readNow(made->id, QString());
    return made;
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

void VdirCalendarStore::readNow(const QString& folder, const QString& fileName) {
    ++readsNow_;
    auto index = std::make_shared<Index>(*index_);
    auto calendar = std::find_if(index->calendars.begin(), index->calendars.end(),
                                 [&](const Index::Calendar& c) { return c.info.id == folder; });
    if (calendar == index->calendars.end()) {
        std::optional<CalendarInfo> info = calendarAt(root_, folder);
        if (!info) return;
        calendar = index->calendars.insert(
            std::lower_bound(index->calendars.begin(), index->calendars.end(), folder,
                             [](const Index::Calendar& c, const QString& f) { return c.info.id < f; }),
            Index::Calendar{*info, {}});
        watch(root_);
        watch(root_ + QLatin1Char('/') + folder);
    }
    if (!fileName.isEmpty()) {
        std::vector<Index::File>& files = calendar->files;
        auto at = std::lower_bound(files.begin(), files.end(), fileName,
                                   [](const Index::File& f, const QString& n) { return f.name < n; });
        if (at != files.end() && at->name == fileName) at = files.erase(at);
        const QString path = root_ + QLatin1Char('/') + folder + QLatin1Char('/') + fileName;
        if (std::optional<FileKey> key = regularFileKey(path)) files.insert(at, {fileName, *key, readEvent(path, *key, context_)});
    }
    index_ = std::move(index);
}

void VdirCalendarStore::wrote(const QString& folder, const QString& path) {
    readNow(folder, QFileInfo(path).fileName());
    // Announced as a change notice from the folder would be: on a later turn of the loop.
    MainPoster(this).post([this] { emit changed(); });
}

std::vector<StoredEvent> VdirCalendarStore::events(Date from, Date to) {
    std::vector<StoredEvent> out;
    if (!(to > from)) return out;
    int budget = maxReadOccurrences;
    for (const Index::Calendar& calendar : index_->calendars)
        for (const Index::File& file : calendar.files)
            if (file.parsed && mayList(*file.parsed, from, to))
                listFile(*file.parsed, calendar.info.id + QLatin1Char('/') + file.name.chopped(4), calendar.info, from, to,
                         context_, budget, out);
    return out;
}

std::optional<StoredEvent> VdirCalendarStore::event(const QString& id) {
    // Looked up before a write or a link is dropped, so before the first reading its file is read now.
    if (!firstReadIn_)
        if (std::optional<EventRef> ref = resolve(id)) readNow(ref->folder, QFileInfo(ref->path).fileName());
    const int slash = int(id.indexOf(QLatin1Char('/')));
    if (slash <= 0) return std::nullopt;
    const QString folder = id.left(slash), rest = id.mid(slash + 1);
    const Index::Calendar* calendar = index_->calendar(folder);
    if (!calendar) return std::nullopt;
    // The whole file's identifier, or one occurrence of it.
    QString stem = rest;
    std::optional<long long> at;
    const Index::File* file = index_->file(folder, rest + QStringLiteral(".ics"));
    if (!file) {
        const int hash = int(rest.lastIndexOf(QLatin1Char('#')));
        bool ok = false;
        if (hash > 0) at = rest.mid(hash + 1).toLongLong(&ok);
        if (!ok) return std::nullopt;
        stem = rest.left(hash);
        file = index_->file(folder, stem + QStringLiteral(".ics"));
    }
    if (!validName(stem) || !file || !file->parsed) return std::nullopt;
    const Parsed& p = *file->parsed;
    const QString prefix = folder + QLatin1Char('/') + stem;
    if (!p.skipped.isEmpty()) {
        logSkipped(p, prefix, p.skipped);
        return std::nullopt;
    }
    if (!at) return p.first ? std::optional(placed(*p.first, prefix, calendar->info)) : std::nullopt;
    for (const Parsed::Moved& m : p.moved)
        if (m.originalStart == *at) return placed(m.event, prefix, calendar->info);
    // An occurrence of the series: expand it around its original start.
    std::vector<StoredEvent> found;
    int budget = maxReadOccurrences;
    const Date start = Date::fromUnix(double(*at));
    listFile(p, prefix, calendar->info, start - 2 * kDay, start + 2 * kDay, context_, budget, found);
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
    return true;
}

std::optional<QString> VdirCalendarStore::create(const NewEvent& e, QString* error) {
    std::optional<CalendarInfo> calendar = calendarAt(root_, e.calendarId);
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
    wrote(calendar->id, path);
    return calendar->id + QLatin1Char('/') + uid;
}

bool VdirCalendarStore::save(const StoredEvent& e, QString* error) {
    auto fail = [error](const QString& message) {
        if (error) *error = message;
        return false;
    };
    std::optional<EventRef> ref = resolve(e.id);
    if (!ref) return fail(QStringLiteral("no such event"));
    std::optional<CalendarInfo> calendar = calendarAt(root_, ref->folder);
    if (!calendar || !calendar->allowsModifications) return fail(QStringLiteral("the calendar is read-only"));
    if (!e.start) return fail(QStringLiteral("the event has no start"));
    std::shared_ptr<Parsed> p = parseEventFile(readEventFile(ref->path));  // a private copy to edit
    if (!p || !p->master || !zonesBounded(p->root.get())) return fail(QStringLiteral("the event file cannot be read"));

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
    if (!writeFile(ref->path, serialize(p->root.get()), error)) return false;
    wrote(ref->folder, ref->path);
    return true;
}

bool VdirCalendarStore::remove(const QString& id, QString* error) {
    auto fail = [error](const QString& message) {
        if (error) *error = message;
        return false;
    };
    std::optional<EventRef> ref = resolve(id);
    if (!ref) return fail(QStringLiteral("no such event"));
    std::optional<CalendarInfo> calendar = calendarAt(root_, ref->folder);
    if (!calendar || !calendar->allowsModifications) return fail(QStringLiteral("the calendar is read-only"));
    if (!ref->occurrence) {
        QFile f(ref->path);
        if (!f.remove()) return fail(f.errorString());
        wrote(ref->folder, ref->path);
        return true;
    }
    std::shared_ptr<Parsed> p = parseEventFile(readEventFile(ref->path));
    if (!p || !p->master || !zonesBounded(p->root.get())) return fail(QStringLiteral("the event file cannot be read"));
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
    if (!writeFile(ref->path, serialize(p->root.get()), error)) return false;
    wrote(ref->folder, ref->path);
    return true;
}

}  // namespace nb
