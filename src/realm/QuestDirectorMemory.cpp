/*
 * Turns loosely stored defaults into typed answers: each getter falls back to a fixed value when
 * its reader yields nothing, so callers need not handle a missing key. The UUID sets are replaced
 * whole, so a change must read the set, edit it and write it back. The streak rests on two keys, a
 * count and a day text, which have to be written together.
 */
#include "realm/QuestDirectorMemory.h"

#include "platform/StoredRecord.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace nb {

bool DirectorMemory::introGiven() const { return stored::lenientBoolean(defaults_, introKey).value_or(false); }

void DirectorMemory::setIntroGiven() { defaults_.set(introKey, true); }

bool DirectorMemory::celebrateOnDesktop() const {
    return stored::boolean(defaults_, celebrateKey).value_or(true);
}

void DirectorMemory::forgetFired(const std::set<QUuid>& ids) {
    std::set<QUuid> fired = firedTimers();
    std::size_t erased = 0;
    for (const QUuid& id : ids) erased += fired.erase(id);
    // Ids that were not in the set cause no write.
    if (erased > 0) setFiredTimers(fired);
}

bool DirectorMemory::soundsOn() const { return stored::lenientBoolean(defaults_, soundsKey).value_or(false); }

std::int64_t DirectorMemory::streak() const { return stored::integer(defaults_, streakKey).value_or(0); }

std::int64_t DirectorMemory::rainPlays() const { return stored::integer(defaults_, rainPlaysKey).value_or(0); }

std::int64_t DirectorMemory::character() const { return stored::integer(defaults_, characterKey).value_or(0); }

QString DirectorMemory::dayText(Date now) const {
    const double start = dates_.startOfDay(now).unixSeconds();
    // Every moment of one local day gives the same text, which is what bumpStreak compares. A
    // changed format would match no day already stored.
    return QDateTime::fromSecsSinceEpoch(qint64(std::llround(start)), Qt::UTC).toString(Qt::ISODate);
}

void DirectorMemory::bumpStreak(Date now) {
    const QString today = dayText(now);
    const std::optional<QString> lastDay = stored::string(defaults_, streakDayKey);
    if (lastDay && *lastDay == today) return;  // only the first tick of a day counts
    // The day before by the calendar, so a 23- or 25-hour day is still one day.
    const QString yesterday = dayText(dates_.addingDays(dates_.startOfDay(now), -1));
    const std::int64_t s = streak();
    // A count of 4 becomes 5 after a ticking yesterday and stays 4 after a gap; a missing count
    // becomes 1.
    const std::int64_t next = lastDay && *lastDay == yesterday ? s + 1 : (s > 1 ? s : 1);
    defaults_.set(streakKey, DefaultsValue(next));
    // Without this the next tick today would still find yesterday stored and count again.
    defaults_.set(streakDayKey, today);
}

std::set<QUuid> DirectorMemory::uuidSet(const QString& key) const {
    std::set<QUuid> out;
    for (const QString& text : stored::stringArray(defaults_, key).values) {
        const QUuid id = QUuid::fromString(text);
        // Text that does not parse comes back as the null id, so a stored null id is dropped too.
        if (!id.isNull()) out.insert(id);
    }
    return out;
}

void DirectorMemory::writeUuidSet(const QString& key, const std::set<QUuid>& ids) {
    // Must come before the write below, which replaces the old value.
    if (!stored::stringArray(defaults_, key).whole) stored::quarantine(defaults_, key);
    DefaultsValue::Array array;
    for (const QUuid& id : ids) array.emplace_back(id.toString(QUuid::WithoutBraces).toUpper());
    defaults_.set(key, DefaultsValue(std::move(array)));
}

}  // namespace nb
