#pragma once
// The services a store or screen model takes, in their test forms: in-memory defaults, a fixed
// clock, a fixed date context, a private hub and a virtual main queue. Nothing touches the
// user's settings.

#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace nb::test {

struct ServiceRig {
    // The services in a zone (with its locale and first weekday) and the clock standing at `start`
    // there; by default Saturday 14 March 2026, 09:30 UTC.
    explicit ServiceRig(DateContext zone = DateContext(QStringLiteral("UTC"), QStringLiteral("en_US"), 1),
                        DateParts start = DateParts{2026, 3, 14, 9, 30})
        : dates(std::move(zone)), clock(dates.date(start)) {}

    std::unique_ptr<Defaults> defaults = Defaults::inMemory();
    DateContext dates;
    FixedClock clock;
    NotificationHub hub;
    VirtualMainQueue queue;

    // An instant of the rig's calendar.
    Date at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const {
        return dates.date(DateParts{year, month, day, hour, minute, second});
    }
};

// Counts the writes a defaults domain takes (each set, and each remove of a present key), through
// its change signal.
class DefaultsWrites {
public:
    explicit DefaultsWrites(Defaults& defaults) {
        QObject::connect(&defaults, &Defaults::changed, &context_, [this] { ++count_; });
    }
    int count() const { return count_; }

private:
    QObject context_;
    int count_ = 0;
};

// Records the posts of the named notices on a hub, in order, through ordinary observers.
class HubRecorder {
public:
    HubRecorder(NotificationHub& hub, const QStringList& names) {
        for (const QString& name : names)
            hub.observe(name, &context_, [this, name](const QVariant& object) { posts_.emplace_back(name, object); });
    }
    QStringList names() const {
        QStringList list;
        for (const auto& [name, object] : posts_) list << name;
        return list;
    }
    const std::vector<std::pair<QString, QVariant>>& posts() const { return posts_; }
    void clear() { posts_.clear(); }

private:
    QObject context_;
    std::vector<std::pair<QString, QVariant>> posts_;
};

}  // namespace nb::test
