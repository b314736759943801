// The planner's Journal tab over stores on the run's seeded settings and a calendar folder of its
// own: the morning page, the night page with its goals, tonight's drafted tasks, the wind-down
// block at the foot of the night page (before, during and after a narration spoken by a stand-in
// voice), and the tab's two date popovers.

#include "notes/CustomizationStore.h"
#include "planner/VdirCalendarStore.h"
#include "planner_screens/views/JournalTab.h"
#include "platform/SpeechSynth.h"
#include "ui/Popover.h"
#include "ui/ScreenRegistry.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

namespace {

using nb::GoalHorizon;
using nb::JournalPeriod;

// A voice that speaks every line as a soft tone of a second, taking a moment over each, so a
// render can be drawn while it runs.
class ShotSpeech : public nb::SpeechSynth {
public:
    std::vector<nb::SpeechVoice> voices() override {
        return {{QStringLiteral("gmw/en-US"), QStringLiteral("English (America)"), QStringLiteral("en-US")}};
    }
    bool hasQualityTiers() const override { return false; }
    bool speak(const nb::SpeechRequest&, const Sink& sink) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::vector<std::int16_t> tone(22050);
        for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = std::int16_t(4000 * std::sin(0.125 * double(i)));
        sink(tone.data(), int(tone.size()), 22050);
        return true;
    }
};

struct JournalWorld {
    QTemporaryDir calendars;
    nb::FixedClock clock;
    std::unique_ptr<nb::VdirCalendarStore> calendar;
    std::unique_ptr<nb::CustomizationStore> notes;
    std::unique_ptr<nb::DumpDateDetector> detector;
    std::unique_ptr<nb::PlannerStore> planner;
    std::unique_ptr<nb::JournalStore> journal;
    std::unique_ptr<nb::SuggestEngine> engine;
    std::unique_ptr<nb::ScheduleSuggest> suggest;
    std::unique_ptr<nb::HabitStore> habits;
    std::unique_ptr<nb::PromptEngine> prompts;
    std::unique_ptr<nb::NightSchedulizer> drafts;
    std::unique_ptr<nb::WindDownModel> windDown;
    std::unique_ptr<nb::JournalTab> tab;
};

// The stores over the run's settings, with calendar access, the journal emptied, on the page asked for.
std::shared_ptr<JournalWorld> world(nb::ui::ShotContext& context, JournalPeriod period) {
    auto w = std::make_shared<JournalWorld>();
    w->clock.set(context.clock.now());
    for (const QString& key : {nb::JournalStore::daysKey, nb::JournalStore::goalsKey, nb::JournalStore::offsetsKey})
        context.defaults.remove(key);
    context.defaults.set(nb::PlannerStore::calendarAccessKey, true);
    const nb::DateContext& dates = context.dates;
    w->calendar = std::make_unique<nb::VdirCalendarStore>(w->calendars.path(), w->clock, dates);
    w->notes = std::make_unique<nb::CustomizationStore>(context.defaults, w->clock, context.hub);
    w->detector = std::make_unique<nb::DumpDateDetector>(w->clock, dates);
    w->planner = std::make_unique<nb::PlannerStore>(nb::PlannerStore::Services{
        context.defaults, w->clock, dates, context.hub, context.queue, *w->calendar, *w->notes, *w->detector});
    w->planner->setUiJournalPeriod(period);
    w->journal = std::make_unique<nb::JournalStore>(context.defaults, w->clock, dates, *w->planner);
    w->engine = std::make_unique<nb::SuggestEngine>(*w->planner, *w->journal, *w->notes, context.defaults);
    w->suggest = std::make_unique<nb::ScheduleSuggest>(*w->engine);
    w->habits = std::make_unique<nb::HabitStore>(context.defaults, w->clock, dates);
    w->prompts = std::make_unique<nb::PromptEngine>(context.defaults, w->clock, dates);
    w->drafts = std::make_unique<nb::NightSchedulizer>(*w->planner);
    w->windDown = std::make_unique<nb::WindDownModel>(nb::WindDownModel::Services{
        *w->journal, *w->planner, dates, w->clock, context.queue, context.hub, std::make_shared<ShotSpeech>()});
    return w;
}

nb::JournalTab& openTab(JournalWorld& w, nb::ui::ShotContext& context) {
    w.tab = std::make_unique<nb::JournalTab>(nb::PlannerStores{*w.planner, *w.engine, *w.suggest, *w.habits, *w.prompts,
                                                               context.defaults, context.queue, *w.journal, *w.drafts,
                                                               *w.windDown});
    return *w.tab;
}

// Three days of writing, and tonight's page with tasks in it.
void seedPages(JournalWorld& w) {
    const nb::Date now = w.clock.now();
    for (int days = 1; days <= 2; ++days)
        w.journal->setText(JournalPeriod::Morning, QStringLiteral("Earlier pages."), now - days * 86400.0);
    w.journal->setText(JournalPeriod::Morning,
                       QStringLiteral("Slept badly, but the coffee is good. The flat is quiet and the list in my head "
                                      "keeps getting longer, so out it goes onto the page."),
                       now);
    w.journal->setText(JournalPeriod::Night,
                       QStringLiteral("Long day, a good one though.\n"
                                      "- call the bank tomorrow 3pm about the mortgage letter that never arrived, again\n"
                                      "- buy milk\n"
                                      "- dentist friday\n"
                                      "I need to send Priya the slides before the review."),
                       now);
}

// A goal of each kind: plain, done, on the calendar, and a long-term one.
void seedGoals(JournalWorld& w) {
    nb::JournalStore& j = *w.journal;
    j.addGoal(GoalHorizon::Short, QStringLiteral("Run 5k without stopping"));
    j.toggleGoalDone(j.addGoal(GoalHorizon::Short, QStringLiteral("Clear the inbox")));
    const QUuid plan = j.addGoal(GoalHorizon::Short, QStringLiteral("Plan the garden"));
    j.scheduleGoal(plan, w.detector->firstDate(QStringLiteral("tomorrow 9am")).value_or(w.clock.now()));
    j.addGoal(GoalHorizon::Long, QStringLiteral("Finish the first draft of the novel, all twenty-four chapters of it"));
}

nb::ui::Shot shotOf(std::shared_ptr<JournalWorld> w, QWidget* widget, bool natural = false) {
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
    nb::JournalTab& tab = openTab(*w, context);
    nb::ui::Shot shot = shotOf(w, &tab);
    if (state == QLatin1String("drafting")) {
        tab.model().draftTasks();
        tab.model().toggleDraft(w->drafts->proposals()[1].id);
        scrollToFoot(shot, tab);
    } else if (state == QLatin1String("drafted")) {
        tab.model().draftTasks();
        tab.model().confirmDrafts();
    } else if (state == QLatin1String("winddown")) {
        scrollToFoot(shot, tab);
    } else if (state == QLatin1String("narrating")) {
        tab.model().createWindDown();
        scrollToFoot(shot, tab, [&wind = *w->windDown] { return wind.progress() >= 0.3; });
    } else if (state == QLatin1String("narrated")) {
        tab.model().createWindDown();
        scrollToFoot(shot, tab, [&wind = *w->windDown] { return !wind.isGenerating(); });
    }
    return shot;
}

// The draft popover and the goal popover, drawn as their panels.
nb::ui::Shot buildPopover(const QString& which, nb::ui::ShotContext& context) {
    auto w = world(context, JournalPeriod::Night);
    seedPages(*w);
    seedGoals(*w);
    nb::JournalTab& tab = openTab(*w, context);
    nb::JournalTabModel& model = tab.model();
    if (which == QLatin1String("draft")) {
        model.draftTasks();
        model.openDraftDate(w->drafts->proposals()[0].id);
        return shotOf(w, tab.draftPopover(), true);
    }
    model.openGoalSchedule(w->journal->goals(GoalHorizon::Short)[0].id);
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
