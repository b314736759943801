/*
 * Converts quests, running time-boxes and tick dictionaries between memory and their stored forms.
 * The JSON decoders throw on malformed input and leave the handling to their caller, while the
 * tick functions work on the defaults directly and read an unusable value as empty. A quest stored
 * without a creation date takes it from the clock of the open DecodeClockScope, so a caller that
 * wants a fixed time must open a scope before it decodes.
 */
#include "realm/Quest.h"

#include "platform/StoredRecord.h"

#include <cmath>

namespace nb {
namespace {
// Null while no scope is open on this thread. Each thread has its own pointer, so a scope opened
// on one thread does not affect dates decoded on another.
thread_local const Clock* decodeClock = nullptr;
}  // namespace

// The outer scope's clock is kept here and put back by the destructor, so scopes may nest but must
// end in reverse order. Only the address is stored, so the clock has to outlive the scope.
DecodeClockScope::DecodeClockScope(const Clock& clock) : previous_(decodeClock) { decodeClock = &clock; }
DecodeClockScope::~DecodeClockScope() { decodeClock = previous_; }
Date DecodeClockScope::now() { return decodeClock ? decodeClock->now() : Clock::system().now(); }

Quest Quest::fromJson(const json::Json& j) {
    json::expectObject(j);
    Quest q;
    q.id = json::field<QUuid>(j, "id", json::newUuid());
    q.noteID = json::required<QUuid>(j, "noteID");
    q.mapIndex = json::field<std::int64_t>(j, "mapIndex", 0);
    q.createdAt = json::field<Date>(j, "createdAt", DecodeClockScope::now());
    q.deadline = json::optionalField<Date>(j, "deadline");
    q.rewardText = json::optionalField<QString>(j, "rewardText");
    if (q.rewardText && q.rewardText->isEmpty()) q.rewardText.reset();  // an empty reward is no reward
    q.completedAt = json::optionalField<Date>(j, "completedAt");
    q.lastCelebrated = json::field<std::int64_t>(j, "lastCelebrated", 0);
    q.retired = json::field<bool>(j, "retired", false);
    q.stageIndex = json::optionalField<std::int64_t>(j, "stageIndex");
    q.outcomeRecorded = json::field<bool>(j, "outcomeRecorded", false);
    q.userFolded = json::field<bool>(j, "userFolded", false);
    return q;
}

json::Json Quest::toJson() const {
    json::Json j = json::Json::object();
    j["id"] = json::fromUuid(id);
    j["noteID"] = json::fromUuid(noteID);
    j["mapIndex"] = mapIndex;
    j["createdAt"] = json::fromDate(createdAt);
    json::putOptional(j, "deadline", deadline);
    json::putOptional(j, "rewardText", rewardText);
    json::putOptional(j, "completedAt", completedAt);
    j["lastCelebrated"] = lastCelebrated;
    j["retired"] = retired;
    json::putOptional(j, "stageIndex", stageIndex);
    j["outcomeRecorded"] = outcomeRecorded;
    j["userFolded"] = userFolded;
    return j;
}

namespace json {

TaskTimers Codec<TaskTimers>::decode(const Json& j) {
    if (!j.is_array()) throw DecodeError("expected an array");
    // Checked before the loop, which reads j[i + 1] for each even i: with three elements it would
    // run past the end at i = 2.
    if (j.size() % 2 != 0) throw DecodeError("a key without a value");
    TaskTimers timers;
    // When an id occurs twice, the later pair wins.
    for (std::size_t i = 0; i < j.size(); i += 2) timers[toUuid(j[i])] = toDate(j[i + 1]);
    return timers;
}

Json Codec<TaskTimers>::encode(const TaskTimers& timers) {
    Json out = Json::array();
    for (const auto& [item, start] : timers) {
        out.push_back(fromUuid(item));
        out.push_back(fromDate(start));
    }
    return out;
}

}  // namespace json

namespace questticks {

namespace {

// The ticks of a stored value, or nothing when it is not a dictionary of numbers.
std::optional<std::map<QUuid, Date>> decode(const DefaultsValue& value) {
    const DefaultsValue::Dict* dict = value.asDict();
    if (!dict) return std::nullopt;
    std::map<QUuid, Date> ticks;
    for (const auto& [name, entry] : *dict) {
        std::optional<double> seconds;
        if (const double* d = entry.asDouble()) seconds = *d;
        else if (const std::int64_t* i = entry.asInt()) seconds = double(*i);
        // One unusable entry, NaN and infinity included, rejects the whole dictionary, even if its
        // key would be skipped below.
        if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
        // An unparsable key yields the null id, so a null result is kept only when the key really
        // spells the all-zero id. The same id in braces has 38 characters and is skipped.
        QUuid id = name.size() == 36 ? QUuid::fromString(name) : QUuid();
        if (id.isNull() && name != QStringLiteral("00000000-0000-0000-0000-000000000000")) continue;
        ticks[id] = Date::fromUnix(*seconds);
    }
    return ticks;
}

}  // namespace

std::map<QUuid, Date> read(const Defaults& defaults, const QString& key) {
    std::optional<DefaultsValue> value = defaults.value(key);
    if (!value) return {};
    return decode(*value).value_or(std::map<QUuid, Date>{});
}

void write(Defaults& defaults, const QString& key, const std::map<QUuid, Date>& ticks) {
    std::optional<DefaultsValue> old = defaults.value(key);
    // Has to run before the set below, which replaces the value being copied.
    if (old && !decode(*old)) stored::quarantine(defaults, key);
    DefaultsValue::Dict dict;
    for (const auto& [id, at] : ticks)
        dict.emplace(id.toString(QUuid::WithoutBraces).toUpper(), DefaultsValue(at.unixSeconds()));
    defaults.set(key, DefaultsValue(std::move(dict)));
}

}  // namespace questticks
}  // namespace nb
