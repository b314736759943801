/*
 * Puts the month column and the day panel side by side over one shared CalendarTabModel, so both
 * show the same state. The caller's ready-made cards are placed where given, and a binding keeps
 * the coach cards on the selected day.
 */
#include "planner_screens/views/CalendarTabView.h"

#include "planner_screens/views/CoachPromptCardView.h"
#include "planner_screens/views/DayPanelView.h"
#include "planner_screens/views/MonthGridView.h"
#include "ui/Surfaces.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace nb {

CalendarTabView::CalendarTabView(PlannerStore& planner, HabitStore& habits, const Clock& clock,
                                 const DateContext& context, const CalendarTabCards& cards, QWidget* parent)
    : QWidget(parent), model_(new CalendarTabModel(planner, habits, clock, context, this)) {
    setPalette(ui::darkPalette());
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    month_ = new MonthGridView(*model_);
    // Below this width the month column isn't squeezed further: the area around it scrolls
    // sideways.
    month_->setMinimumWidth(430);
    day_ = new DayPanelView(*model_);
    // The cards above the grid can outgrow a small window, and the grid a narrow one beside the day
    // panel: the month column scrolls, keeping every weekday whole.
    QScrollArea* monthScroll = ui::verticalScroll(month_);
    monthScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    monthScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    row->addWidget(monthScroll, 1);
    row->addWidget(new ui::Divider(Qt::Vertical));
    row->addWidget(day_);

    for (QWidget* card : {cards.accessBanner, cards.suggestionCard})
        if (card) month_->addCardAboveHeader(card);
    if (cards.gridCoach) month_->setCoachCard(cards.gridCoach);
    if (cards.dayCoach) day_->setCoachCard(cards.dayCoach);
    // The card pointers are copied because the caller's struct, which may be the temporary default
    // argument, needn't last beyond the constructor. The planner is held by reference and must
    // outlive the binding.
    model_->state().bind(this, [&planner, cards](const CalendarTabState&) {
        for (CoachPromptCardView* coach : {cards.gridCoach, cards.dayCoach})
            if (coach) coach->card().setContextDay(planner.uiSelectedDay());
    });
}

QWidget* makeCalendarTab(PlannerStore& planner, HabitStore& habits, const Clock& clock, const DateContext& context,
                         QWidget* parent, const CalendarTabCards& cards) {
    return new CalendarTabView(planner, habits, clock, context, cards, parent);
}

}  // namespace nb
