// The planner's Journal tab over stores on the run's seeded settings and a calendar folder of its
// own: the morning page, the night page with its goals, tonight's drafted tasks, the wind-down
// block at the foot of the night page (before, during and after a narration spoken by the
// stand-in voice), and the tab's two date popovers.

#include "PlannerShotWorld.h"

#include "planner_screens/views/JournalTab.h"
#include "ui/Popover.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

using nb::GoalHorizon;
using nb::JournalPeriod;

// The stores with calendar access and the journal emptied; the tab on the page asked for.
std::shared_ptr<PlannerWorld> world(nb::ui::ShotContext& context, JournalPeriod period) {
    for (const QString& key : {nb::JournalStore::daysKey, nb::JournalStore::goalsKey, nb::JournalStore::offsetsKey})
        context.defaults.remove(key);
    auto w = plannerWorld(context, true);
    w->root->planner.setUiJournalPeriod(period);
    return w;
}

nb::JournalTab& openTab(PlannerWorld& w) {
    auto* tab = new nb::JournalTab(w.stores());
    w.view.reset(tab);
    return *tab;
}

// Three days of writing, and tonight's page with tasks in it.
void seedPages(PlannerWorld& w) {
    const nb::Date now = w.clock.now();
    for (int days = 1; days <= 2; ++days)
        w.root->journal.setText(JournalPeriod::Morning, QStringLiteral("Earlier pages."), now - days * 86400.0);
    w.root->journal.setText(JournalPeriod::Morning,
                       QStringLiteral("Slept badly, but the coffee is good. The flat is quiet and the list in my head "
                                      "keeps getting longer, so out it goes onto the page."),
                       now);
    w.root->journal.setText(JournalPeriod::Night,
                       QStringLiteral("Long day, a good one though.\n"
                                      "- call the bank tomorrow 3pm about the mortgage letter that never arrived, again\n"
                                      "- buy milk\n"
                                      "- dentist friday\n"
                                      "I need to send Priya the slides before the review."),
                       now);
}

// A goal of each kind: plain, done, on the calendar, and a long-term one.
void seedGoals(PlannerWorld& w) {
    nb::JournalStore& j = w.root->journal;
    j.addGoal(GoalHorizon::Short, QStringLiteral("Run 5k without stopping"));
    j.toggleGoalDone(j.addGoal(GoalHorizon::Short, QStringLiteral("Clear the inbox")));
    const QUuid plan = j.addGoal(GoalHorizon::Short, QStringLiteral("Plan the garden"));
    j.scheduleGoal(plan, w.root->detector.firstDate(QStringLiteral("tomorrow 9am")).value_or(w.clock.now()));
    j.addGoal(GoalHorizon::Long, QStringLiteral("Finish the first draft of the novel, all twenty-four chapters of it"));
}

nb::ui::Shot shotOf(std::shared_ptr<PlannerWorld> w, QWidget* widget, bool natural = false) {
    nb::ui::Shot out;
    out.widget = widget;
    out.owner = w;
    out.naturalSize = natural;
    return out;
}

// The page scrolled to its foot once it is laid out and the narration has come as far as asked.
void scrollToFoot(nb::ui::Shot& shot, nb::JournalTab& tab, std::function<bool()> narrated = [] { return true; }) {
    QScrollArea* scroll = tab.findChild<QScrollArea*>();
    shot.settleSeconds = 8;
    shot.ready = [scroll, narrated = std::move(narrated)] {
        QScrollBar* bar = scroll->verticalScrollBar();
        bar->setValue(bar->maximum());
        return narrated();
    };
}

nb::ui::Shot buildTab(const QString& state, nb::ui::ShotContext& context) {
    const bool morning = state == QLatin1String("morning") || state == QLatin1String("empty");
    auto w = world(context, morning ? JournalPeriod::Morning : JournalPeriod::Night);
    if (state != QLatin1String("empty")) {
        seedPages(*w);
        seedGoals(*w);
    }
    nb::JournalTab& tab = openTab(*w);
    nb::ui::Shot shot = shotOf(w, &tab);
    if (state == QLatin1String("drafting")) {
        tab.model().draftTasks();
        tab.model().toggleDraft(w->root->nightSchedule.proposals()[1].id);
        scrollToFoot(shot, tab);
    } else if (state == QLatin1String("drafted")) {
        tab.model().draftTasks();
        tab.model().confirmDrafts();
    } else if (state == QLatin1String("winddown")) {
        scrollToFoot(shot, tab);
    } else if (state == QLatin1String("narrating")) {
        tab.model().createWindDown();
        scrollToFoot(shot, tab, [&wind = w->root->windDown] { return wind.progress() >= 0.3; });
    } else if (state == QLatin1String("narrated")) {
        tab.model().createWindDown();
        scrollToFoot(shot, tab, [&wind = w->root->windDown] { return !wind.isGenerating(); });
    }
    return shot;
}

// The draft popover and the goal popover, drawn as their panels.
nb::ui::Shot buildPopover(const QString& which, nb::ui::ShotContext& context) {
    auto w = world(context, JournalPeriod::Night);
    seedPages(*w);
    seedGoals(*w);
    nb::JournalTab& tab = openTab(*w);
    nb::JournalTabModel& model = tab.model();
    if (which == QLatin1String("draft")) {
        model.draftTasks();
        model.openDraftDate(w->root->nightSchedule.proposals()[0].id);
        return shotOf(w, tab.draftPopover(), true);
    }
    model.openGoalSchedule(w->root->journal.goals(GoalHorizon::Short)[0].id);
    return shotOf(w, tab.goalPopover(), true);
}

const nb::ui::ScreenRegistration journal{
    {QStringLiteral("planner.journal"),
     {QStringLiteral("morning"), QStringLiteral("night"), QStringLiteral("drafting"), QStringLiteral("drafted"),
      QStringLiteral("winddown"), QStringLiteral("narrating"), QStringLiteral("narrated"), QStringLiteral("empty")},
     buildTab}};
const nb::ui::ScreenRegistration popovers{
    {QStringLiteral("planner.journal.popover"), {QStringLiteral("draft"), QStringLiteral("goal")}, buildPopover}};

}  // namespace
