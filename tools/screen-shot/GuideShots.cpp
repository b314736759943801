// The guide interview in every phase, on the gate's guide route in a gate-sized frame, over stores on
// the run's seeded settings and a calendar folder of its own (never asked for access).

#include "notes/CustomizationWriter.h"
#include "notes/NoteStore.h"
#include "planner/DumpDateDetector.h"
#include "planner/HabitStore.h"
#include "planner/PlannerStore.h"
#include "planner/VdirCalendarStore.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/Oracle.h"
#include "realm/QuestStore.h"
#include "realm/StoreNotes.h"
#include "realm_gate/GuideStore.h"
#include "realm_gate/views/GuideGateScreen.h"
#include "realm_gate/views/GuideInterviewView.h"
#include "realm_gate/views/WizardGateController.h"
#include "ui/ScreenRegistry.h"

#include <QTemporaryDir>

namespace {

// Shows the guide interview inside the gate's frame by answering it through its own model. A
// GuideWorld is wired up first, lists are seeded, the gate is put on the guide route, and only
// then is the frame built and the interview walked to the wanted phase. The world is the shot's
// owner, so the stores live as long as the frame that uses them. The card presenter refuses every
// line, so the banner queue gets no card on screen.
class NoCards : public nb::BannerPresenter {
public:
    bool presentCard(const nb::BannerLine&) override { return false; }
    void removeCard() override {}
};

// The fields are destroyed from the bottom up, so the frame and the gate model go before the
// stores they were built on. Keep a new store above whatever refers to it.
struct GuideWorld {
    QTemporaryDir calendars;
    nb::FixedClock clock;
    std::unique_ptr<nb::VdirCalendarStore> calendar;
    std::unique_ptr<nb::CustomizationWriter> notesWriter;  // the notes store's one writer
    std::unique_ptr<nb::NoteStore> notes;
    std::unique_ptr<nb::StoreNotes> source;
    std::unique_ptr<nb::MannaStore> manna;
    std::unique_ptr<nb::CampaignStore> campaigns;
    std::unique_ptr<nb::QuestStore> quests;
    std::unique_ptr<nb::Oracle> oracle;
    std::unique_ptr<nb::DumpDateDetector> detector;
    std::unique_ptr<nb::PlannerStore> planner;
    std::unique_ptr<nb::HabitStore> habits;
    std::unique_ptr<nb::GuideStore> guide;
    // Stands above the banner queue, which is built on it and so has to be destroyed first.
    NoCards cards;
    std::unique_ptr<nb::BannerQueue> banner;
    std::unique_ptr<nb::GateModel> gate;
    std::unique_ptr<nb::GateView> frame;
};

// Builds each store after those it takes as arguments. The stores share the run's settings, so
// what one writes is stored beside the data of the others.
std::shared_ptr<GuideWorld> world(nb::ui::ShotContext& c) {
    auto w = std::make_shared<GuideWorld>();
    w->clock.set(c.clock.now());
    // Clears the access flag before the planner store is built on the same settings, so a seeded
    // value cannot carry over.
    c.defaults.remove(nb::PlannerStore::calendarAccessKey);
    w->calendar = std::make_unique<nb::VdirCalendarStore>(w->calendars.path(), w->clock, c.dates, c.queue);
    w->notesWriter = std::make_unique<nb::CustomizationWriter>(c.defaults, c.hub);
    w->notes = std::make_unique<nb::NoteStore>(*w->notesWriter, w->clock);
    w->source = std::make_unique<nb::StoreNotes>(*w->notes);
    w->manna = std::make_unique<nb::MannaStore>(c.defaults, c.dates, c.hub);
    w->campaigns = std::make_unique<nb::CampaignStore>(c.defaults, w->clock, c.hub, *w->manna);
    w->quests = std::make_unique<nb::QuestStore>(c.defaults, w->clock, c.dates, c.hub, *w->source, *w->manna,
                                                 w->campaigns.get());
    // The campaign store needs the manna store to be built, and the quest store needs both, so the
    // links back can be set only now that all three exist.
    w->manna->setCredit(w->campaigns.get());
    w->campaigns->setQuests(w->quests.get());
    w->oracle = std::make_unique<nb::Oracle>(c.defaults, *w->notes, *w->quests, *w->campaigns, *w->manna);
    w->detector = std::make_unique<nb::DumpDateDetector>(w->clock, c.dates);
    w->planner = std::make_unique<nb::PlannerStore>(nb::PlannerStore::Services{
        c.defaults, w->clock, c.dates, c.hub, c.queue, *w->calendar, *w->notes, *w->detector});
    w->habits = std::make_unique<nb::HabitStore>(c.defaults, w->clock, c.dates);
    w->guide = std::make_unique<nb::GuideStore>(c.defaults);
    w->banner = std::make_unique<nb::BannerQueue>(c.queue, w->cards);
    return w;
}

// Two lists of the user's own, for the borrow block.
void seedLists(GuideWorld& w) {
    // Starts from the notes already there, because setNotes below is given the whole list and not
    // just the additions.
    std::vector<nb::WallNote> all = w.notes->notes();
    auto add = [&](const QString& title, const QStringList& items) {
        nb::WallNote n;
        n.text = title;
        n.isChecklist = true;
        for (const QString& t : items) n.items.emplace_back(t, false);
        all.push_back(n);
    };
    add(QStringLiteral("Weekend"), {QStringLiteral("Find the running shoes under the stairs"),
                                    QStringLiteral("Fix the bike's back brake before the long ride on Sunday")});
    add(QStringLiteral("Errands"), {QStringLiteral("Return the library books")});
    w.notes->setNotes(all);
}

// A wall and a habit list that take nothing more, for the review that says so.
void fillToTheBounds(GuideWorld& w) {
    std::vector<nb::WallNote> all = w.notes->notes();
    // Brings the list to exactly the bound: with two notes present, bound minus two blank ones are
    // appended. resize keeps the front of the list, so the seeded lists stay as long as they fit.
    all.resize(nb::CustomizationWriter::notesBound.items);
    w.notes->setNotes(std::move(all));
    while (!w.habits->isFull()) w.habits->addHabit(nb::HabitKind::Build, QStringLiteral("Stretch"));
}

// Walks the interview to the phase the state names, with typed answers.
void walk(nb::GuideInterviewModel& m, const QString& state) {
    // Each state returns once its phase is reached, so the tests must keep the interview's own
    // order. For example, "goalBlank" leaves after the area is picked, and "goal" one call later,
    // with a goal chosen. A state tested too late would be walked past.
    if (state == QLatin1String("offer")) return;
    m.acceptOffer();
    if (state == QLatin1String("area")) return;
    m.pickArea(2);  // fitness
    if (state == QLatin1String("goalBlank")) return;
    m.pickGoal(1);
    if (state == QLatin1String("goal")) return;
    m.onward();
    if (state == QLatin1String("cadence")) return;
    // Leaves the cadence as the model proposes it; only "daily" changes it.
    m.onward();
    m.toggleWeekday(2);
    m.toggleWeekday(5);
    m.setAddToCalendar(true);
    if (state == QLatin1String("days")) return;
    if (state == QLatin1String("daily")) {
        // The days phase is already open here, so this steps back to the cadence, changes it and
        // goes forward again. The calendar choice made above is taken back as well.
        m.back();
        m.setCadence(nb::GuideCadence::Daily);
        m.onward();
        m.setAddToCalendar(false);
        return;
    }
    m.onward();
    // Comes before the test, so "steps" shows the row just added.
    m.addStep();
    if (state == QLatin1String("steps")) return;
    // Takes the second offer by its item's id; the current phase must hold at least two offers.
    m.takeOffer(m.state().current().offers.at(1).ref.itemID);
    m.onward();
    if (state == QLatin1String("stop")) return;
    m.addStopSuggestion(0);
    m.addStop();
    // Index 1 is the second row: the suggestion took the first, and addStop added this one empty.
    m.setStop(1, QStringLiteral("Late-night scrolling before the early run"));
    if (state == QLatin1String("stopRows")) return;
    m.onward();
    // Both states stop at the same phase; they differ only in how full the stores were made before
    // the walk.
    if (state == QLatin1String("review") || state == QLatin1String("reviewFull")) return;
    // Only "done" gets this far and writes the answers down.
    m.writeItDown();
}

nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
    auto w = world(context);
    seedLists(*w);
    // Runs after the lists are seeded, since it pads what is there, and before the walk, so the
    // review meets full stores.
    if (state == QLatin1String("reviewFull")) fillToTheBounds(*w);
    // The guide on the gate's guide route, as the gate opens it for a first entry.
    nb::GateScreens screens;
    screens[nb::GateRoute::guide] = nb::guideGateScreen(
        {*w->guide, {*w->notes, *w->quests, *w->oracle, *w->habits, *w->planner, w->clock, context.dates}, *w->banner});
    w->gate = std::make_unique<nb::GateModel>(*w->campaigns);
    // Set before the frame builds its screen: the walk starts from the offer, and its first call
    // accepts it.
    w->gate->setGuideShouldOffer(true);
    w->gate->setRoute(nb::GateRoute::guide);
    const nb::GateStartSources sources{context.defaults, w->clock, context.dates, *w->campaigns};
    // The screens are moved into the view, so the local map must not be used after this.
    w->frame = std::make_unique<nb::GateView>(*w->gate, sources, std::move(screens),
                                              nb::GateScreenContext{*w->gate, {}, {}});
    w->frame->resize(nb::WizardGateController::contentSize);
    // The cast gives null if the frame shows another kind of screen; the shot is then taken
    // without a walk.
    auto* guide = qobject_cast<nb::ZizadoruvGuideView*>(w->frame->screen());
    if (guide) walk(guide->model(), state);
    nb::ui::Shot shot;
    shot.widget = w->frame.get();
    shot.owner = w;
    shot.naturalSize = true;
    return shot;
}

const nb::ui::ScreenRegistration registration{
    {QStringLiteral("gate.guide"),
     {QStringLiteral("offer"), QStringLiteral("area"), QStringLiteral("goalBlank"), QStringLiteral("goal"),
      QStringLiteral("cadence"), QStringLiteral("days"), QStringLiteral("daily"), QStringLiteral("steps"),
      QStringLiteral("stop"), QStringLiteral("stopRows"), QStringLiteral("review"), QStringLiteral("reviewFull"),
      QStringLiteral("done")},
     build}};

}  // namespace
