#pragma once
// Habits to build and habits to stop, each with a weekly quota or pinned weekdays, and a check
// mark per habit and day. Answers: checked, due, week count, streak and completion.
//
// Main thread only; every change saves both records. Observers follow the change signals; a
// change of the habits also announces the habits it added, changed or removed.

#include <QObject>
#include <QString>
#include <QUuid>

#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/Json.h"
#include "platform/RowChanges.h"
#include "platform/StoredRecord.h"

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace nb {

// A `quit` habit is checked on the days the user stayed clear of it; the rules are the same.
enum class HabitKind { Build, Quit };
QString rawText(HabitKind k);  // "build", "quit"

struct Habit {
    QUuid id = json::newUuid();
    QString name;
    HabitKind kind = HabitKind::Build;
    int daysPerWeek = 7;          // weekly quota of an unpinned habit; 7 = every day
    std::vector<int> pinnedDays;  // weekdays 1 = Sunday … 7 = Saturday, in the order pinned
    bool showOnCalendar = true;
    bool showInProgress = true;
    Date createdAt;

    // "Every day", "3×/week", or the pinned weekdays ("Mon·Wed·Fri").
    QString frequencyLabel(const DateContext& context) const;
    json::Json toJson() const;
    bool operator==(const Habit&) const = default;
};

class HabitStore : public QObject {
    Q_OBJECT
public:
    static inline const QString habitsKey = QStringLiteral("nimbrelune_habits");
    // More habits than anyone keeps: a stored list past this is damage, kept aside, and the store
    // refuses to grow past it.
    static constexpr stored::Bound habitsBound{1000, "habits"};
    // What a user is told when a habit would take the list past the bound.
    static inline const QString fullNotice =
        QStringLiteral("Nimbrelune keeps at most 1,000 habits. Remove a habit to add another.");
    static inline const QString checksKey = QStringLiteral("nimbrelune_habit_checks");

    struct Completion {
        int done = 0;
        int target = 1;
    };

    HabitStore(Defaults& defaults, const Clock& clock, const DateContext& context, QObject* parent = nullptr);

    const std::vector<Habit>& habits() const { return habits_; }
    // False, and nothing changes, for a list that grows past the bound.
    bool setHabits(std::vector<Habit> habits);
    // Every add is refused.
    bool isFull() const { return habits_.size() >= habitsBound.items; }
    // Day key → ids (upper-case text) of the habits checked that day, in the order checked.
    const std::map<QString, std::vector<QString>>& checks() const { return checks_; }

    // The new habit's id; a null id (nothing added) when full.
    QUuid addHabit(HabitKind kind, const QString& name);
    void setName(QUuid id, const QString& name);
    // Clamped to 1…7; also clears the pinned days.
    void setDaysPerWeek(QUuid id, int days);
    // Weekdays outside 1…7 are ignored.
    void togglePinnedDay(QUuid id, int weekday);
    void toggleCalendar(QUuid id);
    void toggleProgress(QUuid id);
    void removeHabit(QUuid id);
    void toggleCheck(QUuid id, Date date);

    bool isChecked(QUuid id, Date date) const;
    int weekCount(QUuid id, Date weekOf) const;
    bool isDue(const Habit& habit, Date date) const;
    std::vector<Habit> dueHabits(Date date) const;
    int streak(const Habit& habit) const;
    Completion completion(const Habit& habit) const;
    std::vector<Habit> habits(HabitKind kind) const;

signals:
    void habitsChanged();
    // After habitsChanged, before the save: the habits that changed, by id; not sent when none
    // did. A check mark is a change of the checks, not of its habit.
    void habitRowsChanged(const nb::RowChanges<QUuid>& habits);
    void checksChanged();

private:
    void load();
    void save();
    template <class Change>
    void changeHabit(QUuid id, Change change);

    Defaults& defaults_;
    const Clock& clock_;
    const DateContext& context_;
    std::vector<Habit> habits_;
    std::map<QString, std::vector<QString>> checks_;
    bool loading_ = false;
};

}  // namespace nb
