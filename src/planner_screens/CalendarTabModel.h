#pragma once
// The planner's Calendar tab as a screen model: the month on show with its grid of day cells and
// navigation, and the day panel of the selected day (its events with rename and delete, its
// habits, and the quick-add line). Widget-free: the tab's widgets render the State and call the
// actions.
//
// Every piece of screen state that must outlive the widgets (month on show, selected day, the
// quick-add line, the event being renamed and its text) lives in the planner store's view fields;
// the model keeps only the notice of a quick add that made no event.

#include "planner/HabitStore.h"
#include "planner/PlannerStore.h"
#include "ui/ScreenModel.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

namespace nb {

struct CalendarTabState {
    // A day cell shows the titles of its first events, then how many more there are.
    static constexpr int chipsPerCell = 2;

    // An event title shown in a day cell.
    struct Chip {
        QString title;
        QColor colour;
        bool operator==(const Chip&) const = default;
    };
    struct Cell {
        Date day;  // the day's start
        int number = 1;
        bool isToday = false;
        bool isSelected = false;
        bool inMonth = true;
        std::vector<Chip> chips;  // the day's first events, at most chipsPerCell
        int more = 0;             // events beyond those
        bool operator==(const Cell&) const = default;
    };
    struct EventRow {
        QString id;
        QString title;
        QString timeLabel;
        QColor colour;
        bool editable = false;
        bool editing = false;  // the title is being renamed in the row's field
        bool operator==(const EventRow&) const = default;
    };
    struct HabitRow {
        QUuid id;
        QString name;
        bool quit = false;
        bool checked = false;
        bool operator==(const HabitRow&) const = default;
    };

    // Month column.
    QString monthTitle;  // "March 2026"
    bool canGoBack = false;
    bool canGoForward = false;
    QStringList weekdays;     // seven short names, first weekday first
    std::vector<Cell> cells;  // a whole number of weeks

    // Day panel.
    QString dayTitle;  // "Today · Saturday, Mar 14" or "Friday, Mar 6"
    std::vector<EventRow> events;
    std::vector<HabitRow> habits;  // none for a day after today
    QString draft;                 // the quick-add line
    QString editText;              // the title being renamed
    bool canAdd = false;
    bool authorized = false;
    QString notice;  // why the last quick add made no event; empty otherwise

    bool operator==(const CalendarTabState&) const = default;
};

class CalendarTabModel : public ui::ScreenModel<CalendarTabState> {
public:
    static inline const QString todayPrefix = QStringLiteral("Today · ");
    static inline const QString notAddedNotice = QStringLiteral("The event was not added.");

    CalendarTabModel(PlannerStore& planner, HabitStore& habits, const Clock& clock, const DateContext& context,
                     QObject* parent = nullptr);

    // Month navigation: a step of months held within the reachable months; "Today".
    void step(int months);
    void showToday();
    void selectDay(Date day);

    // Quick add: the typed line, and its submission (the add button and Return alike). The line is
    // cleared only when the calendar made the event; otherwise it stays and the notice says so.
    void setDraft(const QString& text);
    void addEvent();

    // Renaming: the pencil, each keystroke in the field, and Return.
    void startEditing(const QString& eventId);
    void setEditText(const QString& text);
    void commitEdit();
    void deleteEvent(const QString& eventId);

    void toggleHabit(QUuid habitId);

protected:
    CalendarTabState compute() const override;

private:
    void computeMonth(CalendarTabState& state, Date now) const;
    std::vector<CalendarTabState::Cell> computeCells(Date shown, Date now) const;
    void computeDay(CalendarTabState& state, Date now) const;
    // The calendar's events may have changed: the grid reads them again.
    void calendarChanged() { ++calendarVersion_; }

    PlannerStore& planner_;
    HabitStore& habits_;
    const Clock& clock_;
    const DateContext& context_;
    QString notice_;

    // Typing in the panel's fields changes nothing the grid shows, so its cells are kept until the
    // month, the selection, today or the calendar changes.
    struct GridInputs {
        Date shown, selected, today;
        int calendarVersion = 0;
        bool operator==(const GridInputs&) const = default;
    };
    int calendarVersion_ = 0;
    mutable std::optional<GridInputs> gridInputs_;
    mutable std::vector<CalendarTabState::Cell> gridCells_;
};

}  // namespace nb
