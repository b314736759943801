#pragma once
// The journal: a morning and a night page for each local day (each with the prompt that was on
// screen when it was written), goals with a short or long horizon that can be put on the
// calendar, and the offsets that let the user cycle the daily prompts.
//
// Main thread only; every change saves the three records. Observers follow the change signals;
// a change of the days or the goals also announces the entries it added, changed or removed.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "planner/PlannerStore.h"
#include "planner/PlannerTypes.h"
#include "platform/RowChanges.h"

#include <map>
#include <optional>
#include <vector>

namespace nb {

enum class GoalHorizon { Short, Long };
QString rawText(GoalHorizon h);  // "short", "long"

struct JournalDay {
    QString morning;
    QString night;
    QString morningPrompt;  // the prompt shown when the morning page was last written
    QString nightPrompt;

    static JournalDay fromJson(const json::Json& j);
    json::Json toJson() const;
    bool operator==(const JournalDay&) const = default;
};

struct JournalGoal {
    QUuid id = json::newUuid();
    QString text;
    GoalHorizon horizon = GoalHorizon::Short;
    bool done = false;
    std::optional<QString> scheduledEventID;
    std::optional<Date> scheduledAt;

    static JournalGoal fromJson(const json::Json& j);
    json::Json toJson() const;
    bool operator==(const JournalGoal&) const = default;
};

// The fixed prompt tables, in order.
struct JournalPrompts {
    static const QStringList& morning();        // one free-write text
    static const QStringList& night();          // 15 questions
    static const QStringList& morningSparks();  // 15 lines, each starting with "…"
};

class JournalStore : public QObject {
    Q_OBJECT
public:
    static inline const QString daysKey = QStringLiteral("nimbrelune_journal_days");
    static inline const QString goalsKey = QStringLiteral("nimbrelune_journal_goals");
    static inline const QString offsetsKey = QStringLiteral("nimbrelune_journal_offsets");

    JournalStore(Defaults& defaults, const Clock& clock, const DateContext& context, PlannerStore& planner,
                 QObject* parent = nullptr);

    const std::map<QString, JournalDay>& days() const { return days_; }
    void setDays(std::map<QString, JournalDay> days);
    const std::vector<JournalGoal>& goals() const { return goals_; }
    void setGoals(std::vector<JournalGoal> goals);
    const std::map<QString, int>& promptOffsets() const { return offsets_; }

    // Today's prompt of the page; the rotation follows the current day, never the day written.
    QString currentPrompt(JournalPeriod period) const;
    void shufflePrompt(JournalPeriod period);
    QString morningSpark() const;
    void shuffleMorningSpark();

    // Stores a page for the date's day, with today's prompt beside it.
    void setText(JournalPeriod period, const QString& text, Date date);
    QString text(JournalPeriod period, Date date) const;

    struct Written {
        bool morning = false;
        bool night = false;
    };
    Written wroteToday() const;
    // Consecutive written days up to today (today unwritten does not break it).
    int streak() const;

    std::vector<JournalGoal> goals(GoalHorizon horizon) const;
    QUuid addGoal(GoalHorizon horizon, const QString& text);
    void setGoalText(QUuid id, const QString& text);
    void toggleGoalDone(QUuid id);
    void removeGoal(QUuid id);
    void scheduleGoal(QUuid id, Date date);
    void unscheduleGoal(QUuid id);

signals:
    void daysChanged();
    void goalsChanged();
    // After daysChanged or goalsChanged, before the save: the entries that changed, days by their
    // day key, goals by id; not sent when none did.
    void dayRowsChanged(const nb::RowChanges<QString>& days);
    void goalRowsChanged(const nb::RowChanges<QUuid>& goals);
    void promptOffsetsChanged();

private:
    void load();
    void save();
    bool written(Date day) const;
    int offset(const QString& key) const;
    void addOffset(const QString& key);
    // Changes a copy of the first goal with the id and assigns the list; false when there is none.
    template <class Change>
    bool changeGoal(QUuid id, Change change);

    Defaults& defaults_;
    const Clock& clock_;
    const DateContext& context_;
    PlannerStore& planner_;
    std::map<QString, JournalDay> days_;
    std::vector<JournalGoal> goals_;
    std::map<QString, int> offsets_;
    bool loading_ = false;
};

}  // namespace nb
