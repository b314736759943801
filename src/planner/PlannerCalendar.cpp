// The calendar bridge of the planner store: single events created, edited and removed, events
// listed by range and day, and the free hours of a day.
#include "planner/PlannerStore.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace nb {
namespace {

QString titleOrUntitled(const QString& title) { return title.isEmpty() ? QStringLiteral("Untitled") : title; }

}  // namespace

// Returns the new event's id, or nothing when access, a finite time or a default calendar is
// lacking, or when the calendar refuses the event. An all-day event ignores durationMinutes.
std::optional<QString> PlannerStore::createEvent(const QString& title, Date at, bool allDay, int durationMinutes) {
    if (!calendarAuthorized_ || !at.isFinite()) return std::nullopt;
    std::optional<CalendarInfo> calendar = s_.calendar.defaultCalendar();
    if (!calendar) return std::nullopt;
    NewEvent e;
    e.title = titleOrUntitled(title);
    e.calendarId = calendar->id;
    e.allDay = allDay;
    if (allDay) {
        // 00:00:00 to 23:59:59 of the day, so it shows on that day and not the next.
        e.start = s_.context.startOfDay(at);
        e.end = s_.context.addingDays(e.start, 1) - 1.0;
    } else {
        e.start = at;
        e.end = at + double(durationMinutes) * 60.0;
    }
    QString error;
    std::optional<QString> id = s_.calendar.create(e, &error);
    if (!id) {
        logLine(QStringLiteral("Nimbrelune planner: create event failed: ") + error);
        return std::nullopt;
    }
    refreshTodayPin();
    return id;
}

// An absent argument leaves its field alone. The edits are made on a copy read from the calendar
// and take effect through save.
void PlannerStore::updateEvent(QString id, std::optional<QString> title, std::optional<Date> start,
                               std::optional<bool> allDay) {
    if (!calendarAuthorized_) return;
    std::optional<StoredEvent> event = s_.calendar.event(id);
    if (!event) return;
    if (title) event->title = titleOrUntitled(*title);
    if (allDay) event->allDay = *allDay;
    if (start && start->isFinite()) {
        // The event keeps its length, but never less than 15 minutes.
        const Date newStart = *start;
        // A missing old start or end falls back to the new start. An event from 10:00 to 10:05
        // moved to 14:00 is 300 s long, raised to 900 s, so it ends at 14:15.
        Date oldStart = event->start.value_or(newStart), oldEnd = event->end.value_or(newStart);
        event->start = newStart;
        event->end = newStart + std::max(900.0, oldEnd - oldStart);
    }
    // Must follow the move above: it takes the day of the new start and replaces the timed end
    // with the end of that day.
    if (event->allDay && event->start) {
        Date day = s_.context.startOfDay(*event->start);
        event->start = day;
        event->end = s_.context.addingDays(day, 1) - 1.0;
    }
    QString error;
    if (!s_.calendar.save(*event, &error)) {
        logLine(QStringLiteral("Nimbrelune planner: update event failed: ") + error);
        return;
    }
    refreshTodayPin();
}

// id is passed by value, so it stays readable even when the caller hands over an entry's own
// scheduledEventID, which the loop clears.
void PlannerStore::deleteEvent(QString id) {
    if (!calendarAuthorized_) return;
    if (!s_.calendar.event(id)) return;  // brain dump items keep their link
    QString error;
    if (!s_.calendar.remove(id, &error)) logLine(QStringLiteral("Nimbrelune planner: delete event failed: ") + error);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].scheduledEventID != id) continue;
        QUuid itemId = items_[i].id;
        // Each entry by position, since two entries may share an id.
        changeItemAt(i, [](DumpItem& item) { item.scheduledEventID.reset(); });
        // The first change may alter the list, so the position is checked again; a different entry
        // now at i keeps its time.
        if (i < items_.size() && items_[i].id == itemId)
            changeItemAt(i, [](DumpItem& item) { item.scheduledAt.reset(); });
    }
    refreshTodayPin();
}

// Without access this is false for an existing event too, so false does not prove a deletion.
bool PlannerStore::hasEvent(QString id) const { return calendarAuthorized_ && s_.calendar.event(id).has_value(); }

std::vector<PlannerEvent> PlannerStore::events(Date from, Date to) const {
    if (!calendarAuthorized_ || !from.isFinite() || !to.isFinite()) return {};
    std::vector<StoredEvent> stored = s_.calendar.events(from, to);
    // A missing start ranks as minus infinity, which keeps the sort order consistent; the loop
    // below then drops such events.
    auto startOf = [](const StoredEvent& e) { return e.start ? e.start->sinceReference : -std::numeric_limits<double>::infinity(); };
    std::stable_sort(stored.begin(), stored.end(), [&](const StoredEvent& a, const StoredEvent& b) { return startOf(a) < startOf(b); });
    std::vector<PlannerEvent> out;
    out.reserve(stored.size());
    for (const StoredEvent& e : stored) {
        if (e.id.isEmpty() || !e.start) continue;
        PlannerEvent p;
        p.id = e.id;
        p.title = e.title && !e.title->isEmpty() ? *e.title : QStringLiteral("(no title)");
        p.start = *e.start;
        // An event without an end gets zero length, so freeHours counts no busy time for it.
        p.end = e.end.value_or(*e.start);
        p.isAllDay = e.allDay;
        p.calendarColor = e.calendar && e.calendar->color.isValid() ? e.calendar->color : PlannerEvent::systemBlue();
        p.isEditable = e.calendar && e.calendar->allowsModifications;
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<PlannerEvent> PlannerStore::events(Date onDay) const {
    if (!onDay.isFinite()) return {};
    Date from = s_.context.startOfDay(onDay);
    std::vector<PlannerEvent> day = events(from, s_.context.addingDays(from, 1));
    // Cut after sorting, so the earliest starts are the ones kept.
    if (day.size() > maxDayEvents) day.resize(maxDayEvents);
    return day;
}

// Whole open hours between 9:00 and 21:00. Without access it answers 12, the full window, as if
// the day were empty.
int PlannerStore::freeHours(Date onDay) const {
    if (!calendarAuthorized_ || !onDay.isFinite()) return 12;
    DateParts p = s_.context.parts(onDay);
    p.minute = p.second = 0;
    p.hour = 9;
    Date windowStart = s_.context.date(p);
    p.hour = 21;
    Date windowEnd = s_.context.date(p);
    double busy = 0;
    // Overlapping events each count in full; all-day events count nothing.
    for (const PlannerEvent& e : events(onDay)) {
        if (e.isAllDay) continue;
        // Clips the event to the window: 8:00 to 10:30 adds 1.5 hours, while 7:00 to 8:00 puts to
        // before from and adds nothing.
        Date from = std::max(windowStart, e.start), to = std::min(windowEnd, e.end);
        if (to > from) busy += to - from;
    }
    // Part hours are dropped: 1.5 busy hours leave 10.5 and give 10. Overlaps can push busy past
    // 12 hours, hence the floor of 0.
    double free = std::trunc((windowEnd - windowStart - busy) / 3600.0);
    return std::max(0, int(free));
}

void PlannerStore::eventStoreChanged() {
    s_.queue.post(this, [this] {
        emit calendarChanged();
        refreshTodayPin();
    });
}

}  // namespace nb
