#include "planner/ICalendarCodec.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace nb::vdir {
namespace {

constexpr int kLastZoneYear = 2100;  // past the last year libical expands a time zone to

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

// Whether the series' rules and dates yield more than a series' bound within the longest read from
// its start: by arithmetic for a plain step, else walked within the bound, once per version of the file.
bool recursTooOften(const Parsed& p) {
    constexpr long long window = VdirCalendarStore::longestReadDays * 86400LL;
    long long count = 1;  // the start itself
    for (const icalrecurrencetype& rule : p.rules) {
        if (isPlainStep(rule)) {
            static constexpr long long unitSeconds[] = {1, 60, 3600, 86400, 7 * 86400};
            long long span = window;  // a rule that ends sooner yields only up to its end
            if (!icaltime_is_null_time(rule.until))
                span = std::clamp<long long>(icaldurationtype_as_int(icaltime_subtract(rule.until, p.span.start)), 0, window);
            count += span / (std::max<short>(rule.interval, 1) * unitSeconds[rule.freq - ICAL_SECONDLY_RECURRENCE]);
        } else if (icalrecur_iterator* it = icalrecur_iterator_new(rule, p.span.start)) {
            icaltimetype end = p.span.start;
            icaltime_adjust(&end, VdirCalendarStore::longestReadDays, 0, 0, 0);
            for (icaltimetype t = icalrecur_iterator_next(it);
                 !icaltime_is_null_time(t) && icaltime_compare(t, end) < 0 && count <= VdirCalendarStore::maxSeriesOccurrences;
                 t = icalrecur_iterator_next(it))
                ++count;
            icalrecur_iterator_free(it);
        }
        if (count > VdirCalendarStore::maxSeriesOccurrences) return true;
    }
    return count + (long long)(p.dates.size()) > VdirCalendarStore::maxSeriesOccurrences;
}

bool recurs(icalcomponent* master) {
    return icalcomponent_get_first_property(master, ICAL_RRULE_PROPERTY) ||
           icalcomponent_get_first_property(master, ICAL_RDATE_PROPERTY);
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

}  // namespace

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
    if (recursTooOften(p)) {
        p.skipped = QStringLiteral("it recurs more often than a read expands");
        return;
    }
    p.excluded.emplace(propertyTimes(p.master, ICAL_EXDATE_PROPERTY, p.span.start), context);
    p.movedStarts.emplace(movedStarts, context);
}

bool mayList(const Parsed& p, Date from, Date to) {
    if (!p.skipped.isEmpty()) return true;  // listed as skipped
    for (const Parsed::Moved& m : p.moved)
        if (overlaps(m.event, from, to)) return true;
    if (!p.first) return false;
    if (!p.recurring) return overlaps(*p.first, from, to);
    return *p.first->start < to || !p.dates.empty();
}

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

}  // namespace nb::vdir
