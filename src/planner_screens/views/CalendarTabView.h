#pragma once
// The planner's Calendar tab: the month column beside the day panel, over one screen model.

#include "planner_screens/CalendarTabModel.h"

#include <QWidget>

namespace nb {

class CoachPromptCardView;
class DayPanelView;
class MonthGridView;

// Cards the planner screen places in the tab (each optional; the tab takes ownership): the
// access banner and the suggestion card at the top of the month column, above its header, and
// the coach cards of the month column and of the day panel, which ask about the selected day.
struct CalendarTabCards {
    QWidget* accessBanner = nullptr;
    QWidget* suggestionCard = nullptr;
    CoachPromptCardView* gridCoach = nullptr;
    CoachPromptCardView* dayCoach = nullptr;
};

class CalendarTabView : public QWidget {
    Q_OBJECT
public:
    CalendarTabView(PlannerStore& planner, HabitStore& habits, const Clock& clock, const DateContext& context,
                    const CalendarTabCards& cards = {}, QWidget* parent = nullptr);

    CalendarTabModel& model() { return *model_; }
    MonthGridView* monthColumn() const { return month_; }
    DayPanelView* dayPanel() const { return day_; }

private:
    CalendarTabModel* model_;
    MonthGridView* month_;
    DayPanelView* day_;
};

// The tab as the planner screen hosts it.
QWidget* makeCalendarTab(PlannerStore& planner, HabitStore& habits, const Clock& clock, const DateContext& context,
                         QWidget* parent, const CalendarTabCards& cards = {});

}  // namespace nb
