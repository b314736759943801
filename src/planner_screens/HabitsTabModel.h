#pragma once
// The planner's Habits tab as a screen model: the two sections (habits to build, habits to stop)
// with one row per habit (today's check, name, frequency, streak or week count, calendar flag),
// and which face the tab shows, the list or the progress view (PlannerStore::uiShowHabitProgress).
//
// The model holds no habit data: every action is one habit store operation, and "today" is the
// moment the action runs, so a check after midnight lands on the new day.

#include "planner/HabitStore.h"
#include "planner/PlannerStore.h"
#include "ui/ScreenModel.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <vector>

namespace nb {

// The texts and symbol that depend on a habit's kind.
struct HabitKindTexts {
    QString symbol;       // "arrow.up.heart.fill", "hand.raised.fill"
    QString title;        // "Keep Doing", "Stop Doing"
    QString subtitle;
    QString example;      // the line of a section without habits
    QString checkHelp;    // the check box's tooltip
    QString placeholder;  // the empty name field's
};
const HabitKindTexts& habitKindTexts(HabitKind kind);

// The header's explanation and its view switch, in list or progress mode.
struct HabitsHeader {
    QString text;
    QString button;
    QString symbol;
};
const HabitsHeader& habitsHeader(bool showingProgress);

// What a row shows between its frequency menu and its calendar button.
struct HabitTally {
    enum class Kind { None, Streak, Week };
    Kind kind = Kind::None;
    QString text;       // the streak's days ("4") or the week's count against its quota ("2/3")
    QString help;       // "4-day streak on scheduled days", "This week"
    bool met = false;   // the week's quota is reached
    bool operator==(const HabitTally&) const = default;
};

struct HabitRow {
    QUuid id;
    HabitKind kind = HabitKind::Build;
    QString name;
    bool checkedToday = false;
    QString frequency;  // the frequency menu's title
    std::vector<int> pinnedDays;
    HabitTally tally;
    bool onCalendar = true;
    bool operator==(const HabitRow&) const = default;
};

struct HabitSection {
    HabitKind kind = HabitKind::Build;
    std::vector<HabitRow> rows;  // none: the section shows its example line
    bool operator==(const HabitSection&) const = default;
};

struct HabitsTabState {
    bool showingProgress = false;
    std::vector<HabitSection> sections;  // Keep Doing, Stop Doing
    bool showIntro = false;              // there is no habit at all
    QString notice;                      // why the last add was refused (a full list); empty otherwise
    bool operator==(const HabitsTabState&) const = default;
};

// The full weekday names in the context's locale, Sunday first (weekday numbers 1 to 7).
QStringList fullWeekdayNames(const DateContext& context);

class HabitsTabModel : public ui::ScreenModel<HabitsTabState> {
public:
    HabitsTabModel(HabitStore& habits, PlannerStore& planner, QObject* parent = nullptr);

    // The header button: the list or the progress view.
    void toggleView() { planner_.setUiShowHabitProgress(!planner_.uiShowHabitProgress()); }
    // A section's "+" (unnamed) or a name typed into its example line: a habit of that kind at the
    // end of the section; its id. A null id when the list is full (the notice says so).
    QUuid addHabit(HabitKind kind, const QString& name = {});
    void toggleToday(QUuid id) { habits_.toggleCheck(id, planner_.clock().now()); }
    // Every edit of a name field, the text as typed.
    void setName(QUuid id, const QString& name) { habits_.setName(id, name); }
    // "Every day" (7) and the N-per-week entries; the pinned weekdays are cleared.
    void setDaysPerWeek(QUuid id, int days) { habits_.setDaysPerWeek(id, days); }
    void togglePinnedDay(QUuid id, int weekday) { habits_.togglePinnedDay(id, weekday); }
    void toggleCalendar(QUuid id) { habits_.toggleCalendar(id); }
    // The trash button: at once, without asking.
    void remove(QUuid id) { habits_.removeHabit(id); }

protected:
    HabitsTabState compute() const override;

private:
    HabitRow row(const Habit& habit, Date now) const;
    HabitTally tally(const Habit& habit, Date now) const;

    HabitStore& habits_;
    PlannerStore& planner_;
    QString notice_;
};

}  // namespace nb
