#include "realm/MannaStore.h"

#include <algorithm>
#include <limits>

namespace nb {
namespace {

// Counts never wrap around, whatever was stored.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t out;
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return out;
}

template <class T>
std::set<T> decodeSet(const json::Json& object, const char* key) {
    std::vector<T> items = json::field<std::vector<T>>(object, key, {});
    return std::set<T>(items.begin(), items.end());
}

template <class T>
json::Json encodeSet(const std::set<T>& items) {
    return json::encode(std::vector<T>(items.begin(), items.end()));
}

// A campaign older than this is counted over its last hundred years only, so that a stored
// start time far in the past cannot stall the day count.
constexpr int maxCountedDays = 36600;

}  // namespace

MannaStore::Ledger MannaStore::Ledger::fromJson(const json::Json& j) {
    json::expectObject(j);
    Ledger l;
    l.lifetime = json::field<std::int64_t>(j, "lifetime", 0);
    l.byDay = json::field<std::map<QString, std::int64_t>>(j, "byDay", {});
    l.weekDue = json::field<std::map<QString, std::int64_t>>(j, "weekDue", {});
    l.weekMissed = json::field<std::map<QString, std::int64_t>>(j, "weekMissed", {});
    l.bonusPaid = decodeSet<QString>(j, "bonusPaid");
    l.bonusEvaluated = decodeSet<QString>(j, "bonusEvaluated");
    l.paidItems = decodeSet<QUuid>(j, "paidItems");
    return l;
}

json::Json MannaStore::Ledger::toJson() const {
    return {{"lifetime", lifetime},
            {"byDay", json::encode(byDay)},
            {"weekDue", json::encode(weekDue)},
            {"weekMissed", json::encode(weekMissed)},
            {"bonusPaid", encodeSet(bonusPaid)},
            {"bonusEvaluated", encodeSet(bonusEvaluated)},
            {"paidItems", encodeSet(paidItems)}};
}

MannaStore::RestConfig MannaStore::RestConfig::fromJson(const json::Json& j) {
    json::expectObject(j);
    RestConfig r;
    r.weekdays = decodeSet<int>(j, "weekdays");
    r.rangeStart = json::optionalField<QString>(j, "rangeStart");
    r.rangeEnd = json::optionalField<QString>(j, "rangeEnd");
    return r;
}

json::Json MannaStore::RestConfig::toJson() const {
    json::Json j = {{"weekdays", encodeSet(weekdays)}};
    json::putOptional(j, "rangeStart", rangeStart);
    json::putOptional(j, "rangeEnd", rangeEnd);
    return j;
}

MannaStore::RestConfig MannaStore::RestConfig::clamped() const {
    RestConfig out = *this;
    if (out.weekdays.size() > maxWeekdays)
        out.weekdays = std::set<int>(weekdays.begin(), std::next(weekdays.begin(), maxWeekdays));
    return out;
}

MannaStore::MannaStore(Defaults& defaults, const DateContext& dates, NotificationHub& hub, MannaCredit* credit)
    : defaults_(defaults), dates_(dates), hub_(hub), credit_(credit) {
    loading_ = true;
    ledger_ = loadOrQuarantine<Ledger>(defaults_, ledgerKey).value_or(Ledger{});
    rest_ = loadOrQuarantine<RestConfig>(defaults_, restKey).value_or(RestConfig{}).clamped();
    loading_ = false;
}

void MannaStore::setLedger(Ledger ledger) {
    ledger_ = std::move(ledger);
    save();
    emit ledgerChanged();
}

void MannaStore::replaceLedger(Ledger ledger) { setLedger(std::move(ledger)); }

void MannaStore::setRest(RestConfig rest) {
    rest_ = rest.clamped();
    saveRest();
    emit restChanged();
}

void MannaStore::save() {
    if (loading_) return;
    defaults_.set(ledgerKey, json::dump(ledger_.toJson()));
    hub_.post(changedNotification);
}

void MannaStore::saveRest() {
    if (loading_) return;
    defaults_.set(restKey, json::dump(rest_.toJson()));
}

void MannaStore::credit(std::int64_t amount) {
    if (credit_) credit_->recordMannaEarned(amount);
}

// Each field change is saved as it is made, as every assignment of the ledger saves.
int MannaStore::award(const QUuid& itemID, std::int64_t base, Date now) {
    evaluatePastWeeks(now);
    if (ledger_.paidItems.count(itemID)) return 0;
    const QString today = dayKey(now);
    auto it = ledger_.byDay.find(today);
    const std::int64_t already = it == ledger_.byDay.end() ? 0 : it->second;
    const std::int64_t room = already >= dailyCap ? 0 : dailyCap - already;
    const std::int64_t grant = std::min(room, base);
    if (grant < 1) return 0;  // left unpaid, so another day can still pay it

    Ledger next = ledger_;
    next.paidItems.insert(itemID);
    setLedger(next);
    next.byDay[today] = already + grant;
    setLedger(next);
    next.lifetime = saturatingAdd(next.lifetime, grant);
    setLedger(next);
    credit(grant);
    return int(grant);
}

void MannaStore::recordDeadlineOutcome(bool met, Date dueDate, Date now) {
    if (isRestDay(dueDate)) return;
    const QString week = weekKey(dueDate);
    Ledger next = ledger_;
    next.weekDue[week] = saturatingAdd(next.weekDue[week], 1);
    setLedger(next);
    if (!met) {
        next.weekMissed[week] = saturatingAdd(next.weekMissed[week], 1);
        setLedger(next);
    }
    evaluatePastWeeks(now);
}

void MannaStore::evaluatePastWeeks(Date now) {
    const QString current = weekKey(now);
    std::vector<QString> weeks;
    for (const auto& [week, due] : ledger_.weekDue) weeks.push_back(week);
    for (const QString& week : weeks) {
        if (week == current || ledger_.bonusEvaluated.count(week)) continue;
        Ledger next = ledger_;
        next.bonusEvaluated.insert(week);
        setLedger(next);
        auto missed = next.weekMissed.find(week);
        const bool clean = missed == next.weekMissed.end() || missed->second == 0;
        if (next.weekDue[week] >= bonusDeadlines && clean) {
            next.bonusPaid.insert(week);
            setLedger(next);
            next.lifetime = saturatingAdd(next.lifetime, weeklyBonus);
            setLedger(next);
            credit(weeklyBonus);
        }
    }
}

bool MannaStore::isRestDayParts(const DateParts& day) const {
    if (rest_.weekdays.count(day.weekday)) return true;
    if (!rest_.rangeStart || !rest_.rangeEnd) return false;
    const QString key = QString::asprintf("%04d-%02d-%02d", day.year, day.month, day.day);
    return *rest_.rangeStart <= key && key <= *rest_.rangeEnd;
}

bool MannaStore::isRestDay(Date date) const { return isRestDayParts(dates_.parts(date)); }

int MannaStore::workingDays(Date from, Date to) const {
    Date day = dates_.startOfDay(from);
    const Date last = dates_.startOfDay(to);
    int span = dates_.daysBetween(day, last);
    if (span < 0) return 0;
    if (span >= maxCountedDays) {
        day = dates_.startOfDay(dates_.addingDays(last, -(maxCountedDays - 1)));
        span = maxCountedDays - 1;
    }
    int count = 0;
    for (int i = 0; i <= span; ++i) {
        if (!isRestDayParts(dates_.parts(day))) ++count;
        day = dates_.addingDays(day, 1);
    }
    return count;
}

QStringList MannaStore::seenDayKeys() const {
    QStringList keys;
    std::optional<DefaultsValue> value = defaults_.value(seenDaysKey);
    const DefaultsValue::Array* array = value ? value->asArray() : nullptr;
    if (!array) return keys;
    for (const auto& element : *array)
        if (const QString* s = element.asString()) keys.append(*s);
    return keys;
}

int MannaStore::seenDays(Date from, Date to) const {
    const QStringList stored = seenDayKeys();
    const std::set<QString> keys(stored.begin(), stored.end());
    const QString first = dayKey(from), last = dayKey(to);
    int count = 0;
    for (const QString& key : keys) {
        if (key < first || last < key) continue;
        if (!isRestDay(dateFrom(key).value_or(to))) ++count;
    }
    return count;
}

void MannaStore::noteSeenToday(Date date) {
    const QString key = dayKey(date);
    QStringList keys = seenDayKeys();
    if (keys.contains(key)) return;
    // A stored value that is not a list of day keys is set aside, not overwritten unseen.
    std::optional<DefaultsValue> old = defaults_.value(seenDaysKey);
    const DefaultsValue::Array* oldArray = old ? old->asArray() : nullptr;
    auto isKey = [](const DefaultsValue& v) { return v.asString() != nullptr; };
    const bool readable = oldArray && std::all_of(oldArray->begin(), oldArray->end(), isKey);
    if (old && !readable) defaults_.set(seenDaysKey + QStringLiteral("_corrupt"), *old);
    keys.append(key);
    std::sort(keys.begin(), keys.end());
    if (keys.size() > maxSeenDays) keys = keys.mid(keys.size() - maxSeenDays);
    DefaultsValue::Array array;
    for (const QString& k : keys) array.emplace_back(k);
    defaults_.set(seenDaysKey, DefaultsValue(std::move(array)));
}

int MannaStore::daysSinceLastSeen(Date date) const {
    const QStringList keys = seenDayKeys();
    if (keys.isEmpty()) return 0;
    std::optional<Date> last = dateFrom(*std::max_element(keys.begin(), keys.end()));
    if (!last) return 0;
    return std::max(0, dates_.daysBetween(*last, date));
}

void MannaStore::prunePaid(const std::set<QUuid>& liveItems) {
    Ledger next = ledger_;
    std::erase_if(next.paidItems, [&](const QUuid& id) { return !liveItems.count(id); });
    if (next.paidItems.size() != ledger_.paidItems.size()) setLedger(next);
}

void MannaStore::clearPaid(const std::vector<QUuid>& itemIDs) {
    for (const QUuid& id : itemIDs) {
        if (!ledger_.paidItems.count(id)) continue;
        Ledger next = ledger_;
        next.paidItems.erase(id);
        setLedger(next);
    }
}

}  // namespace nb
