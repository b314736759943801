/*
 * Keeps the user's habits and their daily checks, stores both as JSON in Defaults, and works out
 * from them which habits are due, how long a streak runs and how much is done. Habit edits are
 * made on a copy of the list and go through setHabits, which swaps the list in, tells listeners
 * and saves. Checks live apart from the habits, in a map from day key to the id texts checked on
 * that day, and are changed in place. The figures are computed afresh at each call from these two
 * and the clock.
 */
#include "planner/HabitStore.h"

#include "planner/PlannerTypes.h"
#include "platform/StoredRecord.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nb {
namespace {

// Day walks stop after a century, whatever a stored creation date says.
constexpr int kMaxWalkDays = 36600;

// Checks are stored and compared as exact strings, so every id must pass through here: the same id
// in lower case or with braces would not be found.
QString idText(QUuid id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// A stored habit; `createdAt` is filled with the moment of loading when it was not stored.
struct StoredHabit {
    Habit habit;
    std::optional<Date> createdAt;

    // Fields that are missing fall back to defaults, but a kind other than the two known words
    // throws. A missing id or kind leaves what a new Habit starts with.
    static StoredHabit fromJson(const json::Json& j) {
        json::expectObject(j);
        StoredHabit s;
        Habit& h = s.habit;
        if (std::optional<QUuid> id = json::optionalField<QUuid>(j, "id")) h.id = *id;
        h.name = json::field<QString>(j, "name", QString());
        if (std::optional<QString> kind = json::optionalField<QString>(j, "kind")) {
            if (*kind == QLatin1String("build")) h.kind = HabitKind::Build;
            else if (*kind == QLatin1String("quit")) h.kind = HabitKind::Quit;
            else throw json::DecodeError("unknown habit kind");
        }
        h.daysPerWeek = json::field<int>(j, "daysPerWeek", 7);
        h.pinnedDays = json::field<std::vector<int>>(j, "pinnedDays", {});
        h.showOnCalendar = json::field<bool>(j, "showOnCalendar", true);
        h.showInProgress = json::field<bool>(j, "showInProgress", true);
        s.createdAt = json::optionalField<Date>(j, "createdAt");
        return s;
    }
    json::Json toJson() const { return habit.toJson(); }
};

}  // namespace

// These are the two words that fromJson accepts, so both places must change together.
QString rawText(HabitKind k) { return k == HabitKind::Build ? QStringLiteral("build") : QStringLiteral("quit"); }

// Pinned days take precedence, as in isDue: daysPerWeek shows only when no day is pinned.
QString Habit::frequencyLabel(const DateContext& context) const {
    if (pinnedDays.empty()) {
        // Written as "more than 6" so that a stored number above 7 also reads as every day,
        // matching the >= 7 in isDue.
        if (daysPerWeek > 6) return QStringLiteral("Every day");
        return QString::number(daysPerWeek) + QStringLiteral("\u00D7/week");
    }
    // Pinned days are kept in the order they were switched on, so a copy is sorted for display:
    // {6, 2} reads Monday, then Friday.
    std::vector<int> sorted = pinnedDays;
    std::sort(sorted.begin(), sorted.end());
    QStringList names;
    for (int day : sorted) {
        if (day < 1 || day > 7) continue;
        // 7 January 2001 was a Sunday: the short weekday name of day n is that of 7 + n − 1.
        DateParts p;
        p.year = 2001;
        p.month = 1;
        p.day = 6 + day;
        // Noon keeps the date clear of clock changes around midnight, which could otherwise shift
        // the day.
        p.hour = 12;
        names << context.format(context.date(p), QStringLiteral("EEE"));
    }
    return names.join(QStringLiteral("\u00B7"));
}

json::Json Habit::toJson() const {
    json::Json j = json::Json::object();
    j["id"] = json::fromUuid(id);
    j["name"] = json::fromString(name);
    j["kind"] = json::fromString(rawText(kind));
    j["daysPerWeek"] = daysPerWeek;
    j["pinnedDays"] = json::encode(pinnedDays);
    j["showOnCalendar"] = showOnCalendar;
    j["showInProgress"] = showInProgress;
    j["createdAt"] = json::fromDate(createdAt);
    return j;
}

HabitStore::HabitStore(Defaults& defaults, const Clock& clock, const DateContext& context, QObject* parent)
    : QObject(parent), defaults_(defaults), clock_(clock), context_(context) {
    load();
}

// Replaces both lists from storage without emitting a signal. All habits stored without a creation
// date get the same moment.
void HabitStore::load() {
    loading_ = true;
    Date now = clock_.now();
    habits_.clear();
    if (auto list = stored::record<std::vector<StoredHabit>>(defaults_, habitsKey, habitsBound)) {
        for (StoredHabit& s : *list) {
            s.habit.createdAt = s.createdAt.value_or(now);
            habits_.push_back(std::move(s.habit));
        }
    }
    using Checks = std::map<QString, std::vector<QString>>;
    checks_ = stored::record<Checks>(defaults_, checksKey).value_or(Checks{});
    loading_ = false;
}

// Writes both records together, whichever of them changed.
void HabitStore::save() {
    if (loading_) return;
    json::Json list = json::Json::array();
    for (const Habit& h : habits_) list.push_back(h.toJson());
    defaults_.set(habitsKey, json::dump(list));
    defaults_.set(checksKey, json::dump(json::encode(checks_)));
}

// Every change of the habits comes through here.
bool HabitStore::setHabits(std::vector<Habit> habits) {
    // Refused before anything is touched: no signal goes out and nothing is saved.
    if (stored::growsPast(habitsBound, habits_.size(), habits.size())) return false;
    // The old list is kept for the row comparison below. Listeners already find the new list in
    // habits_ when the first signal reaches them.
    const std::vector<Habit> before = std::exchange(habits_, std::move(habits));
    emit habitsChanged();
    if (RowChanges<QUuid> rows = rowChanges(before, habits_, &Habit::id); !rows.empty()) emit habitRowsChanged(rows);
    save();
    return true;
}

// Edits a copy, so that setHabits still has the old list to compare with. An unknown id ends here
// without a signal or a save.
template <class Change>
void HabitStore::changeHabit(QUuid id, Change change) {
    std::vector<Habit> habits = habits_;
    auto it = std::find_if(habits.begin(), habits.end(), [&](const Habit& h) { return h.id == id; });
    if (it == habits.end()) return;
    change(*it);
    setHabits(std::move(habits));
}

QUuid HabitStore::addHabit(HabitKind kind, const QString& name) {
    Habit h;
    h.name = name;
    h.kind = kind;
    h.createdAt = clock_.now();
    // Read before the habit is moved into the list. The caller gets a null id when setHabits
    // refuses the addition.
    QUuid id = h.id;
    std::vector<Habit> habits = habits_;
    habits.push_back(std::move(h));
    return setHabits(std::move(habits)) ? id : QUuid();
}

void HabitStore::setName(QUuid id, const QString& name) {
    changeHabit(id, [&](Habit& h) { h.name = name; });
}

void HabitStore::setDaysPerWeek(QUuid id, int days) {
    // 0 becomes 1 and 9 becomes 7.
    int n = std::clamp(days, 1, 7);
    changeHabit(id, [n](Habit& h) { h.daysPerWeek = n; });
    // Pinned days would override the new number in isDue, completion and the label, so they are
    // cleared.
    changeHabit(id, [](Habit& h) { h.pinnedDays.clear(); });
}

// Weekdays run from 1 for Sunday to 7 for Saturday, and other values are ignored. Removing the
// last pinned day puts the habit back under daysPerWeek.
void HabitStore::togglePinnedDay(QUuid id, int weekday) {
    if (weekday < 1 || weekday > 7) return;
    changeHabit(id, [weekday](Habit& h) {
        auto it = std::find(h.pinnedDays.begin(), h.pinnedDays.end(), weekday);
        if (it != h.pinnedDays.end()) h.pinnedDays.erase(it);
        else h.pinnedDays.push_back(weekday);
    });
}

void HabitStore::toggleCalendar(QUuid id) {
    changeHabit(id, [](Habit& h) { h.showOnCalendar = !h.showOnCalendar; });
}

void HabitStore::toggleProgress(QUuid id) {
    changeHabit(id, [](Habit& h) { h.showInProgress = !h.showInProgress; });
}

void HabitStore::removeHabit(QUuid id) {
    std::vector<Habit> habits = habits_;
    std::erase_if(habits, [&](const Habit& h) { return h.id == id; });
    setHabits(std::move(habits));
    // The habit's checks are held separately and would otherwise stay behind. A day may keep an
    // empty list, which isChecked reads as unchecked.
    QString text = idText(id);
    for (auto& [day, ids] : checks_) {
        if (std::find(ids.begin(), ids.end(), text) == ids.end()) continue;
        std::erase(ids, text);
        emit checksChanged();
        save();
    }
}

void HabitStore::toggleCheck(QUuid id, Date date) {
    if (!date.isFinite()) return;
    QString text = idText(id);
    // Creates the day's list on the first check of that day. The id is not compared with the
    // habits, so callers must pass one that exists.
    std::vector<QString>& ids = checks_[context_.dayKey(date)];
    auto it = std::find(ids.begin(), ids.end(), text);
    if (it != ids.end()) ids.erase(it);
    else ids.push_back(text);
    emit checksChanged();
    save();
}

// Uses find rather than the index operator, so asking about a day never adds it to the map.
bool HabitStore::isChecked(QUuid id, Date date) const {
    auto it = checks_.find(context_.dayKey(date));
    if (it == checks_.end()) return false;
    QString text = idText(id);
    return std::find(it->second.begin(), it->second.end(), text) != it->second.end();
}

int HabitStore::weekCount(QUuid id, Date weekOf) const {
    Date day = context_.startOfWeek(weekOf);
    int count = 0;
    for (int i = 0; i < 7; ++i, day = context_.addingDays(day, 1))
        if (isChecked(id, day)) ++count;
    return count;
}

// Tests run from strongest to weakest: no habit is due before its creation day, pinned days then
// decide alone, and only without them does the weekly number count.
bool HabitStore::isDue(const Habit& habit, Date date) const {
    if (context_.daysBetween(habit.createdAt, date) < 0) return false;
    if (!habit.pinnedDays.empty()) {
        int weekday = context_.parts(date).weekday;
        return std::find(habit.pinnedDays.begin(), habit.pinnedDays.end(), weekday) != habit.pinnedDays.end();
    }
    if (habit.daysPerWeek >= 7) return true;
    if (isChecked(habit.id, date)) return true;  // a checked day stays due
    // With 3 days a week and checks on Monday, Tuesday and Wednesday, Thursday compares 3 < 3 and
    // is not due. The whole week counts, including days after the given date.
    return weekCount(habit.id, date) < habit.daysPerWeek;
}

std::vector<Habit> HabitStore::dueHabits(Date date) const {
    if (context_.daysBetween(clock_.now(), date) > 0) return {};  // future days show no habits
    std::vector<Habit> out;
    for (const Habit& h : habits_)
        if (h.showOnCalendar && !isBlank(h.name) && isDue(h, date)) out.push_back(h);
    return out;
}

// Walks back from today until a due day without a check, or past the creation day. Off-days of a
// pinned habit neither add nor break. With Monday, Wednesday and Friday pinned, today an unchecked
// Wednesday, and Monday and the Friday before checked but not the earlier Wednesday, the streak is
// 2. Without pinned days every day needs a check, whatever daysPerWeek says.
int HabitStore::streak(const Habit& habit) const {
    Date today = context_.startOfDay(clock_.now());
    Date d = today;
    int count = 0;
    for (int n = 0; n < kMaxWalkDays && context_.daysBetween(habit.createdAt, d) >= 0; ++n) {
        bool offDay = false;
        if (!habit.pinnedDays.empty()) {
            int weekday = context_.parts(d).weekday;
            offDay = std::find(habit.pinnedDays.begin(), habit.pinnedDays.end(), weekday) == habit.pinnedDays.end();
        }
        if (!offDay) {
            if (isChecked(habit.id, d)) ++count;
            else if (n != 0) break;  // an unchecked today does not break the streak
        }
        d = context_.addingDays(d, -1);
    }
    return count;
}

HabitStore::Completion HabitStore::completion(const Habit& habit) const {
    Date now = clock_.now();
    int span = context_.daysBetween(habit.createdAt, now);
    // A creation date on a later day than today gives nothing done; the target stays at 1 so that
    // it can serve as a divisor.
    if (span < 0) return {0, 1};
    // The creation day itself counts, so a habit made today has tracked 1 day.
    int tracked = std::max(1, span + 1);
    int walk = std::min(tracked, kMaxWalkDays);
    // Starts walk - 1 days back so that the last step is today: 10 days start 9 days ago.
    Date d = context_.addingDays(context_.startOfDay(now), -(walk - 1));
    int scheduled = 0, done = 0;
    for (int i = 0; i < walk; ++i, d = context_.addingDays(d, 1)) {
        int weekday = context_.parts(d).weekday;
        if (habit.pinnedDays.empty() ||
            std::find(habit.pinnedDays.begin(), habit.pinnedDays.end(), weekday) != habit.pinnedDays.end())
            ++scheduled;
        if (isChecked(habit.id, d)) ++done;  // checks on off-days count too
    }
    int target;
    // A habit pinned to Monday and created on a Tuesday has no scheduled day yet, so the target is
    // raised to 1.
    if (!habit.pinnedDays.empty()) target = std::max(1, scheduled);
    else if (habit.daysPerWeek >= 7) target = tracked;
    else target = std::max(1, int(std::ceil(double(tracked) / 7.0 * double(habit.daysPerWeek))));
    return {done, target};
}

// Returns copies in list order; changing them does not reach the store.
std::vector<Habit> HabitStore::habits(HabitKind kind) const {
    std::vector<Habit> out;
    for (const Habit& h : habits_)
        if (h.kind == kind) out.push_back(h);
    return out;
}

}  // namespace nb
