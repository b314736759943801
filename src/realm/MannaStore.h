#pragma once
// The manna ledger's store.

#include <QObject>

#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/Json.h"
#include "platform/Notifications.h"
#include "realm/RealmServices.h"

#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nb {

// The realm's points: which ticked items were paid, what each day paid, the deadlines of each
// week and the weekly bonus; beside it the user's rest days and the days the user was seen.
class MannaStore : public QObject, public CampaignDayCount, public RestDayCheck {
    Q_OBJECT
public:
    struct Ledger {
        std::int64_t lifetime = 0;                    // item awards plus weekly bonuses
        std::map<QString, std::int64_t> byDay;        // day key: item awards paid that day
        std::map<QString, std::int64_t> weekDue;      // week key: deadlines that fell due
        std::map<QString, std::int64_t> weekMissed;   // week key: of those, the missed ones
        std::set<QString> bonusPaid;                  // weeks that paid the bonus
        std::set<QString> bonusEvaluated;             // weeks judged for the bonus
        std::set<QUuid> paidItems;                    // checklist items already paid

        bool operator==(const Ledger&) const = default;
        static Ledger fromJson(const json::Json& j);
        json::Json toJson() const;
    };

    struct RestConfig {
        static constexpr std::size_t maxWeekdays = 3;
        std::set<int> weekdays;  // 1 = Sunday … 7 = Saturday
        std::optional<QString> rangeStart;  // day keys; the period counts only with both ends
        std::optional<QString> rangeEnd;

        bool operator==(const RestConfig&) const = default;
        static RestConfig fromJson(const json::Json& j);
        json::Json toJson() const;
        // At most three weekdays: the lowest three are kept.
        RestConfig clamped() const;
    };

    static inline const QString ledgerKey = QStringLiteral("nimbrelune_manna");
    static inline const QString restKey = QStringLiteral("nimbrelune_rest_days");
    static inline const QString seenDaysKey = QStringLiteral("nimbrelune_seen_days");

    static constexpr std::int64_t dailyCap = 100;
    static constexpr std::int64_t onTimeBase = 25;
    static constexpr std::int64_t noDeadlineBase = 12;
    static constexpr std::int64_t weeklyBonus = 300;
    static constexpr std::int64_t bonusDeadlines = 3;
    static constexpr int maxSeenDays = 400;

    MannaStore(Defaults& defaults, const DateContext& dates, NotificationHub& hub, MannaCredit* credit = nullptr);

    // The campaign credited with every amount paid (none: nothing is credited).
    void setCredit(MannaCredit* credit) { credit_ = credit; }

    const Ledger& ledger() const { return ledger_; }
    void replaceLedger(Ledger ledger);
    const RestConfig& rest() const { return rest_; }
    void setRest(RestConfig rest);

    // Pays an item once, within the daily cap: 25 before its quest's deadline, 12 without one.
    int awardOnTime(QUuid itemID, Date now) { return award(itemID, onTimeBase, now); }
    int awardNoDeadline(QUuid itemID, Date now) { return award(itemID, noDeadlineBase, now); }
    void recordDeadlineOutcome(bool met, Date dueDate, Date now);
    void evaluatePastWeeks(Date now);

    bool isRestDay(Date date) const override;
    int workingDays(Date from, Date to) const override;
    int seenDays(Date from, Date to) const override;
    void noteSeenToday(Date date);
    int daysSinceLastSeen(Date date) const;
    // The stored seen-day keys (strings only), as stored.
    QStringList seenDayKeys() const;

    void prunePaid(const std::set<QUuid>& liveItems);
    void clearPaid(const std::vector<QUuid>& itemIDs);

    QString dayKey(Date date) const { return dates_.dayKey(date); }
    QString weekKey(Date date) const { return dates_.weekKey(date); }
    std::optional<Date> dateFrom(const QString& dayKey) const { return dates_.dateFromDayKey(dayKey); }

signals:
    void ledgerChanged();
    void restChanged();

private:
    int award(QUuid itemID, std::int64_t base, Date now);
    bool isRestDayParts(const DateParts& day) const;
    void setLedger(Ledger ledger);
    void save();
    void saveRest();
    void credit(std::int64_t amount);

    Defaults& defaults_;
    const DateContext& dates_;
    NotificationHub& hub_;
    MannaCredit* credit_;
    Ledger ledger_;
    RestConfig rest_;
    bool loading_ = false;
};

}  // namespace nb
