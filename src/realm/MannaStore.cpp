#include "realm/MannaStore.h"

#include "platform/StoredRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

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

// --- Local calendar days as continuous day numbers ---
// Day counts are worked out from day numbers, not by stepping through the days, so a start
// date far in the past (a damaged record) costs no more than a recent one. The numbers follow
// the date context's calendar: Julian before 1582-10-15, Gregorian from then on.

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) --q;
    return q;
}

constexpr std::int64_t firstGregorianDay = 2299161;  // 1582-10-15

std::int64_t dayNumber(const DateParts& p) {
    const std::int64_t a = floorDiv(14 - p.month, 12);
    const std::int64_t y = std::int64_t(p.year) + 4800 - a;
    const std::int64_t m = p.month + 12 * a - 3;
    const std::int64_t common = p.day + floorDiv(153 * m + 2, 5) + 365 * y + floorDiv(y, 4);
    const bool gregorian = std::tuple(p.year, p.month, p.day) >= std::tuple(1582, 10, 15);
    return gregorian ? common - floorDiv(y, 100) + floorDiv(y, 400) - 32045 : common - 32083;
}

// The day key of a day number.
QString keyOfDay(std::int64_t j) {
    std::int64_t b = 0, c = j + 32082;
    if (j >= firstGregorianDay) {
        const std::int64_t a = j + 32044;
        b = floorDiv(4 * a + 3, 146097);
        c = a - floorDiv(146097 * b, 4);
    }
    const std::int64_t d = floorDiv(4 * c + 3, 1461);
    const std::int64_t e = c - floorDiv(1461 * d, 4);
    const std::int64_t m = floorDiv(5 * e + 2, 153);
    const int day = int(e - floorDiv(153 * m + 2, 5) + 1);
    const int month = int(m + 3 - 12 * floorDiv(m, 10));
    const std::int64_t year = 100 * b + d - 4800 + floorDiv(m, 10);
    return QString::asprintf("%04lld-%02d-%02d", static_cast<long long>(year), month, day);
}

// 1 = Sunday … 7 = Saturday; day number 0 was a Monday.
int weekdayOfDay(std::int64_t j) { return int(j + 1 - 7 * floorDiv(j + 1, 7)) + 1; }

// A rest period names days of the years 0 to 9999 only: there, and only there, day keys sort
// in date order.
bool keyedYear(std::int64_t year) { return year >= 0 && year <= 9999; }

// Whole weeks plus the rest: how many of `count` days from day `first` fall on a rest weekday.
std::int64_t restWeekdaysIn(const std::set<int>& weekdays, std::int64_t first, std::int64_t count) {
    if (count <= 0) return 0;
    const auto perWeek = std::count_if(weekdays.begin(), weekdays.end(), [](int w) { return w >= 1 && w <= 7; });
    std::int64_t total = count / 7 * perWeek;
    for (std::int64_t i = 0; i < count % 7; ++i)
        if (weekdays.count(weekdayOfDay(first + i))) ++total;
    return total;
}

// The first and last day numbers of the rest period, as isRestDay reads it: the days whose key
// lies between its two ends in string order. Nothing when an end is missing or none lies between.
std::optional<std::pair<std::int64_t, std::int64_t>> restPeriodDays(const MannaStore::RestConfig& rest) {
    if (!rest.rangeStart || !rest.rangeEnd) return std::nullopt;
    const std::int64_t lowest = dayNumber({0, 1, 1}), highest = dayNumber({9999, 12, 31});
    // Within the keyed years a day's key grows with its number, so both ends are found by bisection.
    auto firstWhere = [&](auto past) {
        std::int64_t lo = lowest, hi = highest + 1;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (past(keyOfDay(mid))) hi = mid;
            else lo = mid + 1;
        }
        return lo;
    };
    const std::int64_t first = firstWhere([&](const QString& key) { return *rest.rangeStart <= key; });
    const std::int64_t last = firstWhere([&](const QString& key) { return *rest.rangeEnd < key; }) - 1;
    if (first > last) return std::nullopt;
    return std::pair(first, last);
}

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
    ledger_ = stored::record<Ledger>(defaults_, ledgerKey).value_or(Ledger{});
    rest_ = stored::record<RestConfig>(defaults_, restKey).value_or(RestConfig{}).clamped();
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
    hub_.post(notify::mannaChanged);
}

void MannaStore::saveRest() {
    if (loading_) return;
    defaults_.set(restKey, json::dump(rest_.toJson()));
}

void MannaStore::credit(std::int64_t amount) {
    if (credit_) credit_->recordMannaEarned(amount);
}

// Each field change is saved as it is made, as every assignment of the ledger saves.
int MannaStore::award(QUuid itemID, std::int64_t base, Date now) {
    evaluatePastWeeks(now);
    if (ledger_.paidItems.count(itemID)) return 0;
    const QString today = dayKey(now);
    auto it = ledger_.byDay.find(today);
    const std::int64_t already = it == ledger_.byDay.end() ? 0 : it->second;
    // The room left today; a stored count below zero leaves the whole cap (and cannot overflow).
    const std::int64_t room = already >= dailyCap ? 0 : already < 0 ? dailyCap : dailyCap - already;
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

// Only finished weeks are judged: a week whose key sorts before the current week's. A later
// week that already holds a met deadline waits until it is over. Weeks already judged stay
// as they were booked.
void MannaStore::evaluatePastWeeks(Date now) {
    const QString current = weekKey(now);
    std::vector<QString> weeks;
    for (const auto& [week, due] : ledger_.weekDue) weeks.push_back(week);
    for (const QString& week : weeks) {
        if (!(week < current) || ledger_.bonusEvaluated.count(week)) continue;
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
    if (!rest_.rangeStart || !rest_.rangeEnd || !keyedYear(day.year)) return false;
    const QString key = QString::asprintf("%04d-%02d-%02d", day.year, day.month, day.day);
    return *rest_.rangeStart <= key && key <= *rest_.rangeEnd;
}

bool MannaStore::isRestDay(Date date) const { return isRestDayParts(dates_.parts(date)); }

// Every day from the day of `from` to the day of `to`, both included, that is not a rest day:
// all the days, less those on a rest weekday, less the days of the rest period that do not
// already fall on one.
int MannaStore::workingDays(Date from, Date to) const {
    if (!std::isfinite(from.sinceReference) || !std::isfinite(to.sinceReference)) return 0;
    const std::int64_t first = dayNumber(dates_.parts(from)), last = dayNumber(dates_.parts(to));
    if (last < first) return 0;
    const std::int64_t days = last - first + 1;
    std::int64_t rest = restWeekdaysIn(rest_.weekdays, first, days);
    if (auto period = restPeriodDays(rest_)) {
        const std::int64_t lo = std::max(first, period->first), hi = std::min(last, period->second);
        if (lo <= hi) rest += (hi - lo + 1) - restWeekdaysIn(rest_.weekdays, lo, hi - lo + 1);
    }
    return int(std::min<std::int64_t>(days - rest, std::numeric_limits<int>::max()));
}

QStringList MannaStore::seenDayKeys() const { return stored::stringArray(defaults_, seenDaysKey).values; }

// One step per stored key, whatever the span between the two dates.
int MannaStore::seenDays(Date from, Date to) const {
    if (!std::isfinite(from.sinceReference) || !std::isfinite(to.sinceReference)) return 0;
    if (dayNumber(dates_.parts(to)) < dayNumber(dates_.parts(from))) return 0;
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
    stored::Strings current = stored::stringArray(defaults_, seenDaysKey);
    QStringList keys = current.values;
    if (keys.contains(key)) return;
    // A stored value that is not a list of day keys is set aside, not overwritten unseen.
    if (!current.whole) stored::quarantine(defaults_, seenDaysKey);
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
    if (!last || !std::isfinite(date.sinceReference)) return 0;
    const std::int64_t days = dayNumber(dates_.parts(date)) - dayNumber(dates_.parts(*last));
    return int(std::clamp<std::int64_t>(days, 0, std::numeric_limits<int>::max()));
}

void MannaStore::prunePaid(const std::set<QUuid>& liveItems) {
    Ledger next = ledger_;
    std::erase_if(next.paidItems, [&](QUuid id) { return !liveItems.count(id); });
    if (next.paidItems.size() != ledger_.paidItems.size()) setLedger(next);
}

void MannaStore::clearPaid(const std::vector<QUuid>& itemIDs) {
    for (QUuid id : itemIDs) {
        if (!ledger_.paidItems.count(id)) continue;
        Ledger next = ledger_;
        next.paidItems.erase(id);
        setLedger(next);
    }
}

}  // namespace nb
