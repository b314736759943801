#pragma once
// The quest record and the stored forms the quest store keeps beside it: the running
// time-boxes (a flat JSON array) and the latest tick of each quest (a dictionary value).

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Json.h"

#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>

namespace nb {

// A checklist note walked as a map or as a campaign stage.
struct Quest {
    QUuid id;
    QUuid noteID;
    std::int64_t mapIndex = 0;  // -1 for a campaign stage quest
    Date createdAt;
    std::optional<Date> deadline;
    std::optional<QString> rewardText;  // never an empty string
    std::optional<Date> completedAt;
    std::int64_t lastCelebrated = 0;
    bool retired = false;
    std::optional<std::int64_t> stageIndex;
    bool outcomeRecorded = false;
    bool userFolded = false;

    bool isActive() const { return !retired; }
    bool operator==(const Quest&) const = default;

    // Every key but "noteID" may be missing or null; a wrong kind throws json::DecodeError.
    static Quest fromJson(const json::Json& j);
    json::Json toJson() const;
};

// Records whose missing dates mean "the time of decoding" read that time from here. A store
// sets its own clock for the length of its load, so tests decode against a fixed clock.
class DecodeClockScope {
public:
    explicit DecodeClockScope(const Clock& clock);
    ~DecodeClockScope();
    DecodeClockScope(const DecodeClockScope&) = delete;
    DecodeClockScope& operator=(const DecodeClockScope&) = delete;

    // The clock of the innermost scope, else the system clock.
    static Date now();

private:
    const Clock* previous_;
};

// Running time-boxes: checklist item id to start time.
using TaskTimers = std::map<QUuid, Date>;

namespace json {
// A map keyed by UUIDs is one flat array alternating the id string and its start time.
// An odd length or an element of the wrong kind throws DecodeError.
template <> struct Codec<TaskTimers> {
    static TaskTimers decode(const Json& j);
    static Json encode(const TaskTimers& timers);
};
}  // namespace json

// The tick dictionary kept under its defaults key: quest id (upper-case UUID string) to
// seconds since 1970 of the latest tick. It is a dictionary value of the defaults domain.
namespace questticks {
// Empty unless the value is a dictionary whose every value is a number; keys that are not
// UUIDs are skipped.
std::map<QUuid, Date> read(const Defaults& defaults, const QString& key);
// Replaces the dictionary. A stored value that does not read as one (another kind, or a value
// that is not a number) is first copied to key + "_corrupt", so no stored tick is lost unseen.
void write(Defaults& defaults, const QString& key, const std::map<QUuid, Date>& ticks);
}  // namespace questticks

}  // namespace nb
