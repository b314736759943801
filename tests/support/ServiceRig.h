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
#include <type_traits>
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
    // Each post with its notice's name and its payload (none: an empty QVariant).
    template <typename... Payloads>
    HubRecorder(NotificationHub& hub, const Notice<Payloads>&... notices) {
        (record(hub, notices), ...);
    }
    QStringList names() const {
        QStringList list;
        for (const auto& [name, object] : posts_) list << name;
        return list;
    }
    const std::vector<std::pair<QString, QVariant>>& posts() const { return posts_; }
    void clear() { posts_.clear(); }

private:
    template <typename Payload>
    void record(NotificationHub& hub, const Notice<Payload>& notice) {
        const QString name = notice.name;
        if constexpr (std::is_void_v<Payload>)
            hub.observe(notice, &context_, [this, name] { posts_.emplace_back(name, QVariant()); });
        else
            hub.observe(notice, &context_,
                        [this, name](const Payload& payload) { posts_.emplace_back(name, QVariant::fromValue(payload)); });
    }

    QObject context_;
    std::vector<std::pair<QString, QVariant>> posts_;
};

}  // namespace nb::test
