// The planner screen, its Brain Dump tab, cards and popovers, over stores on the run's seeded
// settings and a fixture calendar folder written into a temporary root.

#include "PlannerShotWorld.h"

#include "planner_screens/views/BrainDumpTab.h"
#include "planner_screens/views/CalendarTabView.h"
#include "planner_screens/views/KeystoneHabitCard.h"
#include "planner_screens/views/PlannerScreen.h"
#include "planner_screens/views/ScheduleSuggestCard.h"
#include "planner_screens/views/TodaysUpdatePopover.h"
#include "ui/Popover.h"
#include "ui/ScreenRegistry.h"
#include "ui/Theme.h"

#include <QVBoxLayout>

namespace {

using nb::DumpHorizon;

// The stores over the run's settings; with access, a calendar holding a few of this week's events.
std::shared_ptr<PlannerWorld> world(nb::ui::ShotContext& context, bool access) {
    // Dropped before plannerWorld builds the stores over the same settings, so a dump in the
    // seeded folder cannot mix with the fixture: the shots start with no lines and get just those
    // seedLines adds.
    context.defaults.remove(nb::PlannerStore::brainDumpKey);
    auto w = plannerWorld(context, access);
    const nb::Date today = context.dates.startOfDay(w->clock.now());
    // Midnight of the fixed day plus an offset in seconds: at(0, 15, 30) adds 54000 and 1800,
    // which is 15:30 today, and at(1, 10) adds 86400 and 36000, which is 10:00 tomorrow.
    auto at = [&](int days, int hour, int minute = 0) { return today + days * 86400.0 + hour * 3600.0 + minute * 60.0; };
    w->root->planner.createEvent(QStringLiteral("Dentist"), at(1, 10), false, 45);
    w->root->planner.createEvent(QStringLiteral("Team standup"), at(0, 15, 30), false, 15);
    w->root->planner.createEvent(QStringLiteral("Mum's birthday"), at(3, 0), true, 0);
    return w;
}

// A brain dump with a line of each kind: plain, dated, scheduled, done.
void seedLines(PlannerWorld& w) {
    nb::PlannerStore& p = w.root->planner;
    p.setText(p.addItem(DumpHorizon::Week, {}), QStringLiteral("ship the demo friday"));
    const QUuid call = p.addItem(DumpHorizon::Week, QStringLiteral("call the bank tomorrow 3pm"));
    // The optional is dereferenced unchecked, so the phrase has to stay one the detector can read.
    // It repeats the end of the line's own text, which keeps the scheduled moment and the words
    // shown in step.
    p.schedule(call, *w.root->detector.firstDate(QStringLiteral("tomorrow 3pm")), false);
    p.toggleDone(p.addItem(DumpHorizon::Week, QStringLiteral("renew passport photos")));
    p.addItem(DumpHorizon::Month, QStringLiteral("book the summer trip"));
    p.addItem(DumpHorizon::Beyond, QStringLiteral("learn to make ramen from scratch"));
}

// A column of cards on the planner's background, as wide as the tab gives them.
QWidget* cardColumn(int width) {
    auto* column = new QWidget;
    column->setPalette(nb::ui::darkPalette());
    column->setAutoFillBackground(true);
    column->setFixedWidth(width);
    // The layout installs itself on the column. buildKeystone and buildSchedule fetch it back with
    // a static_cast, so it has to stay a QVBoxLayout.
    new QVBoxLayout(column);
    return column;
}

// The world takes ownership of the view and the shot holds the world, so widget and stores live as
// long as the shot. PlannerWorld declares the view last, so it is destroyed first, while the
// stores it uses still stand.
nb::ui::Shot shotOf(std::shared_ptr<PlannerWorld> w, QWidget* view, bool natural = false) {
    w->view.reset(view);
    nb::ui::Shot out;
    out.widget = view;
    out.owner = w;
    out.naturalSize = natural;
    return out;
}

nb::ui::Shot buildScreen(const QString& state, nb::ui::ShotContext& context) {
    auto w = world(context, state != QLatin1String("noAccess"));
    seedLines(*w);
    // A shared pointer in the callback could form a ring through the screen, which the world owns,
    // and neither would be freed. A plain pointer is enough, as the world outlives its view.
    PlannerWorld* stores = w.get();
    const nb::DateContext& dates = context.dates;
    auto* screen = new nb::PlannerScreen(w->stores(), [] {}, [stores, &dates](const nb::CalendarTabCards& cards) {
        return nb::makeCalendarTab(stores->root->planner, stores->root->habits, stores->clock, dates, nullptr, cards);
    });
    if (state == QLatin1String("calendar")) screen->model().runSuggestions();
    return shotOf(w, screen);
}

nb::ui::Shot buildBrainDump(const QString& state, nb::ui::ShotContext& context) {
    auto w = world(context, state != QLatin1String("noAccess"));
    if (state != QLatin1String("empty")) seedLines(*w);
    auto* tab = new nb::BrainDumpTab(w->stores());
    // The first line a moment after its pin was pressed.
    if (state == QLatin1String("pinned")) tab->model().pin(tab->model().state().current().horizons[0].lines[0].id);
    return shotOf(w, tab);
}

// The tab's schedule popover, drawn as its panel.
nb::ui::Shot buildSchedulePopover(const QString&, nb::ui::ShotContext& context) {
    auto w = world(context, true);
    seedLines(*w);
    auto* tab = new nb::BrainDumpTab(w->stores());
    // The world keeps the whole tab, though only the popover fetched from it is drawn; shotOf does
    // not fit here, as it stores and draws the same widget.
    w->view.reset(tab);
    tab->model().openSchedule(tab->model().state().current().horizons[0].lines[0].id);
    nb::ui::Shot out;
    out.widget = tab->schedulePopover();
    out.owner = w;
    out.naturalSize = true;
    return out;
}

nb::ui::Shot buildTodaysUpdate(const QString& state, nb::ui::ShotContext& context) {
    // The allClear state goes without calendar access, brain-dump lines and the two notes below;
    // the default state has all three.
    const bool clear = state == QLatin1String("allClear");
    auto w = world(context, !clear);
    if (!clear) {
        seedLines(*w);
        nb::WallNote list;
        list.isChecklist = true;
        list.text = QStringLiteral("Groceries");
        for (const char* item : {"oat milk", "lemons", "coffee"}) {
            nb::ChecklistItem line;
            line.text = QString::fromLatin1(item);
            list.items.push_back(line);
        }
        nb::WallNote ringing;
        ringing.text = QStringLiteral("Water the plants");
        ringing.reminderDue = true;
        w->root->notes.setNotes({ringing, list});
    }
    return shotOf(w, new nb::TodaysUpdateView(w->root->suggest, w->clock), true);
}

nb::ui::Shot buildKeystone(const QString& state, nb::ui::ShotContext& context) {
    auto w = world(context, true);
    QWidget* column = cardColumn(560);
    auto* layout = static_cast<QVBoxLayout*>(column->layout());
    auto* build = new nb::KeystoneHabitCard(nb::keystoneQuestions()[0], w->stores());
    auto* quit = new nb::KeystoneHabitCard(nb::keystoneQuestions()[1], w->stores());
    layout->addWidget(build);
    layout->addWidget(quit);
    layout->addStretch();
    // Both states type the answer, outer spaces included. Only confirmed goes on to commit it, and
    // only on the first card; the second is left unanswered.
    build->model().setAnswer(QStringLiteral("  ten minutes of stretching  "));
    if (state == QLatin1String("confirmed")) build->model().commit();
    return shotOf(w, column, true);
}

nb::ui::Shot buildSchedule(const QString& state, nb::ui::ShotContext& context) {
    // The saved state takes the same steps as added further down, but with calendar access taken
    // away.
    auto w = world(context, state != QLatin1String("saved"));
    if (state != QLatin1String("nothing")) seedLines(*w);
    QWidget* column = cardColumn(640);
    auto* layout = static_cast<QVBoxLayout*>(column->layout());
    auto* card = new nb::ScheduleSuggestCard(w->stores());
    layout->addWidget(card);
    layout->addStretch();
    w->root->scheduleSuggest.refresh();
    const auto& proposals = w->root->scheduleSuggest.proposals();
    if (state == QLatin1String("added") || state == QLatin1String("saved")) {
        // With two or more proposals the last is toggled before confirming, so the card is
        // confirmed with a mixed choice. A single proposal is left alone, so that there is still
        // something to confirm.
        if (proposals.size() > 1) w->root->scheduleSuggest.toggle(proposals.back().id);
        card->model().confirm();
    } else if (state == QLatin1String("unticked")) {
        // Walks a copy: proposals refers to the store's own list, and a change made to that list
        // by toggle during the loop could invalidate the iterators.
        for (const nb::SuggestProposal& p : std::vector(proposals)) w->root->scheduleSuggest.toggle(p.id);
    }
    return shotOf(w, column, true);
}

// Registered by static construction under the name runShot looks up. The first state stands when
// none is asked for, so planner means planner@default, and a state the builder does not test for
// takes its plain path.
const nb::ui::ScreenRegistration screen{
    {QStringLiteral("planner"), {QStringLiteral("default"), QStringLiteral("noAccess"), QStringLiteral("calendar")}, buildScreen}};
const nb::ui::ScreenRegistration brainDump{
    {QStringLiteral("planner.brainDump"),
     {QStringLiteral("empty"), QStringLiteral("rows"), QStringLiteral("noAccess"), QStringLiteral("pinned")},
     buildBrainDump}};
const nb::ui::ScreenRegistration schedulePopover{
    {QStringLiteral("planner.brainDump.schedule"), {QStringLiteral("open")}, buildSchedulePopover}};
const nb::ui::ScreenRegistration todaysUpdate{
    {QStringLiteral("planner.todaysUpdate"), {QStringLiteral("default"), QStringLiteral("allClear")}, buildTodaysUpdate}};
const nb::ui::ScreenRegistration keystone{
    {QStringLiteral("planner.keystone"), {QStringLiteral("entry"), QStringLiteral("confirmed")}, buildKeystone}};
const nb::ui::ScreenRegistration schedule{
    {QStringLiteral("planner.schedule"),
     {QStringLiteral("proposals"), QStringLiteral("unticked"), QStringLiteral("added"), QStringLiteral("saved"),
      QStringLiteral("nothing")},
     buildSchedule}};

}  // namespace
