#pragma once
// The Habits tab's progress view as a screen model: a chip per named habit (whether it gets a
// card), and a card per shown habit with its completion and a square for each of its last 84
// days, filled where the habit was checked.
//
// Habits whose name is blank (spaces and tabs) get neither a chip nor a card. The only action is
// a chip's toggle; the figures follow the store's changes and the day of the clock.

#include "planner/HabitStore.h"
#include "ui/ScreenModel.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace nb {

struct HabitDaySquare {
    Date day;  // the day's start
    bool checked = false;
    bool scheduled = true;  // false on a weekday the habit is not pinned to (an off-day)
    bool today = false;
    QString help;  // "2026-03-04 ✓", "2026-03-05 (off-day)", "2026-03-06"
    bool operator==(const HabitDaySquare&) const = default;
};

struct HabitProgressCard {
    QUuid id;
    HabitKind kind = HabitKind::Build;
    QString name;
    QString frequency;
    QString completion;  // "5/7 · 71%"
    bool strong = false;  // the percentage is 70 or more
    std::optional<QString> span;  // "last 84 days (tracking for 85)" once there are more days than squares
    std::vector<HabitDaySquare> squares;  // oldest first; today's is the last
    bool operator==(const HabitProgressCard&) const = default;
};

struct HabitChip {
    QUuid id;
    QString name;
    bool shown = true;
    bool operator==(const HabitChip&) const = default;
};

struct HabitProgressState {
    std::vector<HabitChip> chips;  // every named habit; none: the empty-state text shows
    std::vector<HabitProgressCard> cards;
    bool operator==(const HabitProgressState&) const = default;
};

class HabitProgressModel : public ui::ScreenModel<HabitProgressState> {
public:
    // Twelve weeks of squares at the most.
    static constexpr int maxDays = 84;

    HabitProgressModel(HabitStore& habits, const Clock& clock, const DateContext& dates, QObject* parent = nullptr);

    // A chip: the habit's card comes or goes.
    void toggleShown(QUuid id) { habits_.toggleProgress(id); }

protected:
    HabitProgressState compute() const override;

private:
    HabitProgressCard card(const Habit& habit, Date today) const;
    std::vector<HabitDaySquare> squares(const Habit& habit, Date first, int count, Date today) const;

    HabitStore& habits_;
    const Clock& clock_;
    const DateContext& dates_;
};

// done ÷ target as a whole percentage, halves rounded up; not capped (off-day checks count as done).
int completionPercent(HabitStore::Completion c);
// "5/7 · 71%".
QString completionText(HabitStore::Completion c);

}  // namespace nb
