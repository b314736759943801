#pragma once
// The calendar database the planner reads and writes, behind a small interface: the planner
// store holds the rules, a backend holds the events (VdirCalendarStore on disk; fakes in tests).

// Qt first: moc cannot parse <compare> (via Clock.h) unless a Qt header came before it.
#include <QColor>
#include <QObject>
#include <QString>

#include "platform/Clock.h"

#include <optional>
#include <vector>

namespace nb {

struct CalendarInfo {
    QString id;           // stable name of the calendar within the store
    QString title;        // what the user calls it
    QColor color;         // invalid when the calendar has none
    bool allowsModifications = true;
    bool operator==(const CalendarInfo&) const = default;
};

// One event, or one occurrence of a recurring event, as the store gives it.
struct StoredEvent {
    QString id;  // empty when the store has none for it
    std::optional<QString> title;
    std::optional<Date> start;
    std::optional<Date> end;
    bool allDay = false;
    std::optional<CalendarInfo> calendar;
    bool operator==(const StoredEvent&) const = default;
};

// Whether an event from `start` to `end` overlaps [from, to): one without length where it starts.
inline bool spanOverlaps(Date start, Date end, Date from, Date to) {
    if (!(end > start)) return start >= from && start < to;
    return start < to && end > from;
}

struct NewEvent {
    QString title;
    QString calendarId;
    bool allDay = false;
    Date start;
    Date end;
};

class CalendarStore : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // False when the store cannot be used at all (its folder cannot be made); access is then restricted.
    virtual bool usable() const = 0;
    // False while a store that reads its calendars in the background has not read them once: what
    // it lists until then is not the calendar. `changed` follows when it has.
    virtual bool hasRead() const { return true; }
    // The calendar that new events go into, or nothing.
    virtual std::optional<CalendarInfo> defaultCalendar() = 0;
    // Saves a new event; its identifier, or nothing with `error` set.
    virtual std::optional<QString> create(const NewEvent& event, QString* error) = 0;
    // Saves changed title, start, end and all-day flag of this event (this occurrence alone).
    virtual bool save(const StoredEvent& event, QString* error) = 0;
    // Removes this event (this occurrence alone).
    virtual bool remove(const QString& id, QString* error) = 0;
    virtual std::optional<StoredEvent> event(const QString& id) = 0;
    // Every event of every calendar, recurring occurrences included, that overlaps [from, to).
    virtual std::vector<StoredEvent> events(Date from, Date to) = 0;

signals:
    // The calendar database changed, by this program or another.
    void changed();
};

}  // namespace nb
