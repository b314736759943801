/*
 * Turns the planner store, the habit store and the clock into the state of a month grid and a day
 * panel. Store signals lead to compute(), which fills the grid half and then the panel half from
 * one reading of the clock. Actions write to the stores and let those signals bring the new state
 * back; refresh() is added where the model's own fields changed too. Code that may alter events
 * has to raise calendarVersion_ first, or the grid keeps its cached cells.
 */
#include "planner_screens/CalendarTabModel.h"

#include "planner_screens/MonthGrid.h"

#include <algorithm>

namespace nb {

CalendarTabModel::CalendarTabModel(PlannerStore& planner, HabitStore& habits, const Clock& clock,
                                   const DateContext& context, QObject* parent)
    : ScreenModel(parent), planner_(planner), habits_(habits), clock_(clock), context_(context) {
    // Connected before the recomputations, so they see the new version.
    connect(&planner_, &PlannerStore::calendarChanged, this, [this] { calendarChanged(); });
    connect(&planner_, &PlannerStore::calendarAccessChanged, this, [this] { calendarChanged(); });
    recomputeOn(&planner_, &PlannerStore::uiChanged);
    recomputeOn(&planner_, &PlannerStore::calendarChanged);
    recomputeOn(&planner_, &PlannerStore::calendarAccessChanged);
    recomputeOn(&habits_, &HabitStore::habitsChanged);
    recomputeOn(&habits_, &HabitStore::checksChanged);
}

CalendarTabState CalendarTabModel::compute() const {
    CalendarTabState state;
    const Date now = clock_.now();
    computeMonth(state, now);
    computeDay(state, now);
    return state;
}

void CalendarTabModel::computeMonth(CalendarTabState& state, Date now) const {
    const Date shown = month::monthStart(context_, planner_.uiMonthAnchor());
    const month::Reach reach = month::reach(context_, now);
    state.monthTitle = context_.format(shown, QStringLiteral("LLLL yyyy"));
    // Both comparisons are strict, so on the floor month itself the way back is off, and on the
    // ceiling month the way forward is off.
    state.canGoBack = shown > reach.floor;
    state.canGoForward = shown < reach.ceiling;
    state.weekdays = month::shortWeekdays(context_);
    const GridInputs inputs{shown, context_.startOfDay(planner_.uiSelectedDay()), context_.startOfDay(now),
                            calendarVersion_};
    // The selection and today are compared as day starts, so a clock moving within one day keeps
    // the cells and crossing midnight rebuilds them. gridInputs_ starts empty, and an empty
    // optional differs from any value, so the first pass builds the grid. Anything new that a cell
    // shows must also become part of GridInputs.
    if (gridInputs_ != inputs) {
        gridCells_ = computeCells(shown, now);
        gridInputs_ = inputs;
    }
    state.cells = gridCells_;
}

std::vector<CalendarTabState::Cell> CalendarTabModel::computeCells(Date shown, Date now) const {
    std::vector<CalendarTabState::Cell> cells;
    const int shownMonth = context_.parts(shown).month;
    // The list must not be empty, since its front and back bound the read below. That read runs to
    // the start of the day after the last cell, which takes in the last day as a whole.
    const std::vector<Date> days = month::gridDays(context_, shown);
    // One read for the whole grid, shared out to its days in the calendar's order.
    const std::vector<PlannerEvent> events = planner_.events(days.front(), context_.addingDays(days.back(), 1));
    for (Date day : days) {
        CalendarTabState::Cell cell;
        const DateParts parts = context_.parts(day);
        cell.day = day;
        cell.number = parts.day;
        cell.isToday = context_.sameDay(day, now);
        cell.isSelected = context_.sameDay(day, planner_.uiSelectedDay());
        cell.inMonth = parts.month == shownMonth;
        const Date next = context_.addingDays(day, 1);
        // Each day tests the whole list, so an event that overlaps three days shows in three
        // cells. With chipsPerCell at 2, a day with five events gets the first two as chips and
        // more = 3.
        for (const PlannerEvent& e : events) {
            if (!spanOverlaps(e.start, e.end, day, next)) continue;
            if (int(cell.chips.size()) < CalendarTabState::chipsPerCell) cell.chips.push_back({e.title, e.calendarColor});
            else ++cell.more;
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

void CalendarTabModel::computeDay(CalendarTabState& state, Date now) const {
    const Date selected = planner_.uiSelectedDay();
    state.dayTitle = context_.format(selected, QStringLiteral("EEEE, MMM d"));
    if (context_.sameDay(selected, now)) state.dayTitle.prepend(todayPrefix);

    const std::optional<QString> editing = planner_.uiEditingEvent();
    // An unset editing id equals no event id, so no row is then marked as being renamed. An event
    // that is not editable stays unmarked even if its id is the one stored.
    for (const PlannerEvent& e : planner_.events(selected))
        state.events.push_back({e.id, e.title, e.timeLabel(context_), e.calendarColor, e.isEditable,
                                e.isEditable && editing == e.id});
    for (const Habit& h : habits_.dueHabits(selected))
        state.habits.push_back({h.id, h.name, h.kind == HabitKind::Quit, habits_.isChecked(h.id, selected)});

    state.draft = planner_.uiNewEventDraft();
    state.editText = planner_.uiEditText();
    state.authorized = planner_.calendarAuthorized();
    // The same two conditions guard addEvent(), so keep them in step.
    state.canAdd = state.authorized && !isBlank(state.draft);
    state.notice = notice_;
}

void CalendarTabModel::step(int months) {
    planner_.setUiMonthAnchor(month::step(context_, planner_.uiMonthAnchor(), months, clock_.now()));
}

void CalendarTabModel::showToday() {
    // The clock is read once, so the month and the selected day agree even if midnight passes
    // between the two writes.
    const Date today = context_.startOfDay(clock_.now());
    planner_.setUiMonthAnchor(today);
    planner_.setUiSelectedDay(today);
}

void CalendarTabModel::selectDay(Date day) { planner_.setUiSelectedDay(context_.startOfDay(day)); }

void CalendarTabModel::setDraft(const QString& text) {
    notice_.clear();  // before the store's change recomputes the state
    planner_.setUiNewEventDraft(text);
    refresh();
}

void CalendarTabModel::addEvent() {
    // The trimmed line is what gets parsed and handed to createEvent(); the store keeps the line
    // as typed until the event exists.
    const QString line = trimSpacesAndTabs(planner_.uiNewEventDraft());
    if (line.isEmpty() || !planner_.calendarAuthorized()) return;
    const QuickAdd at = planner_.detector().resolveQuickAdd(line, planner_.uiSelectedDay(), clock_.now());
    const bool created = planner_.createEvent(line, at.start, at.allDay, at.durationMinutes).has_value();
    // The notice and the version are settled before the draft is cleared, because that store
    // change recomputes the state and has to find both up to date.
    notice_ = created ? QString() : notAddedNotice;
    calendarChanged();  // the calendar's own change notice comes later
    if (created) planner_.setUiNewEventDraft(QString());
    refresh();
}

void CalendarTabModel::startEditing(const QString& eventId) {
    for (const PlannerEvent& e : planner_.events(planner_.uiSelectedDay())) {
        // The search covers the selected day's events alone; an unknown id or an event that is not
        // editable changes nothing.
        if (e.id != eventId || !e.isEditable) continue;
        // The text goes in before the id, so a recomputation between the two writes can't pair
        // this event with the text of an earlier rename.
        planner_.setUiEditText(e.title);
        planner_.setUiEditingEvent(e.id);
        return;
    }
}

void CalendarTabModel::setEditText(const QString& text) { planner_.setUiEditText(text); }

void CalendarTabModel::commitEdit() {
    const std::optional<QString> id = planner_.uiEditingEvent();
    if (!id) return;
    planner_.updateEvent(*id, planner_.uiEditText(), std::nullopt, std::nullopt);
    calendarChanged();  // the calendar's own change notice comes later
    // Ended after the version is raised, so the recomputation this causes already reads the grid's
    // events again.
    planner_.setUiEditingEvent(std::nullopt);
    refresh();
}

void CalendarTabModel::deleteEvent(const QString& eventId) {
    planner_.deleteEvent(eventId);
    calendarChanged();  // the calendar's own change notice comes later
    refresh();
}

// The check lands on the selected day, which need not be today.
void CalendarTabModel::toggleHabit(QUuid habitId) { habits_.toggleCheck(habitId, planner_.uiSelectedDay()); }

}  // namespace nb
