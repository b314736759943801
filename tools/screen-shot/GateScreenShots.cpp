// The Wizard Gate's screens on the whole program's stores, seeded for each state: the intro with
// and without saved games, the campaign's status (none, running, finished), binding a list (lists
// offered, none), the builders, the reading, the summary and shelf, and the realm settings.

#include "app/assembly/ProcessStores.h"
#include "planner/VdirCalendarStore.h"
#include "realm_gate/views/GateScreens.h"
#include "realm_gate/views/GateStyle.h"
#include "ui/ScreenRegistry.h"

#include "ui/Surfaces.h"

#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

using nb::ChecklistItem;
using nb::SavedCampaign;
using nb::WallNote;

// Shows the gate's screens on a full set of stores, with one build function for every screen name.
// The order matters: seed fills the stores and picks the route, the model takes that route, the
// view is built on it, and act then works the fields of the finished screen. A GateShot holds all
// of this and travels as the shot's owner. The clipboard it passes to the stores has no text and
// the sounds play nothing, so neither depends on the desktop.
struct NoClipboard : nb::Clipboard {
    std::optional<QString> plainText() const override { return std::nullopt; }
};
struct Quiet : nb::RealmSounds {
    void play(const QString&) override {}
};

// Fields are built in the order they are declared, and later ones use earlier ones: the calendar
// needs the folder and the clock, the stores need the calendar, clipboard and sounds, and the
// model needs the stores' campaigns. Moving a field up could hand out an object that is not built
// yet.
struct GateShot {
    GateShot(nb::ui::ShotContext& c)
        : clock(c.clock.now()),
          calendar(calendars.path(), clock, c.dates, c.queue),
          stores({c.defaults, clock, c.dates, c.hub, c.queue, calendar, nb::SpeechSynth::system(), clipboard, sounds}),
          model(stores.campaigns) {}

    QTemporaryDir calendars;
    // Takes the context's moment once, so the seeded dates and the stores work from the same time.
    nb::FixedClock clock;
    nb::VdirCalendarStore calendar;
    NoClipboard clipboard;
    Quiet sounds;
    nb::ProcessStores stores;
    nb::GateModel model;
    // Declared last and so destroyed first, while the model and stores it was built on still
    // exist.
    std::unique_ptr<nb::GateView> view;
};

WallNote list(const QString& title, std::vector<ChecklistItem> items) {
    WallNote n;
    n.text = title;
    n.isChecklist = true;
    n.items = std::move(items);
    return n;
}

void seedLists(nb::NoteStore& notes) {
    notes.setNotes({list(u"Garden weekend"_s, {ChecklistItem(u"Buy seeds"_s, true), ChecklistItem(u"Fix the gate hinge"_s, false),
                                              ChecklistItem(u"Water the herbs"_s, false)}),
                    list({}, {ChecklistItem(u"Call the plumber"_s, false)}),
                    list(u"A very long list title that goes on about the quarterly report, the draft for Maria and the train on Thursday"_s,
                         {ChecklistItem(u"Draft"_s, false), ChecklistItem(u"Send"_s, false)})});
}

// The record has no completion time; callers that want a finished campaign set it themselves. The
// start lies 86400 * 6 = 518400 seconds, or six days, before the given time.
SavedCampaign campaign(std::int64_t number, int stage, std::int64_t character, nb::Date now) {
    SavedCampaign c;
    c.id = QUuid::createUuid();
    c.campaignNumber = number;
    c.characterID = character;
    c.checkpoint.stageIndex = stage;
    c.startedAt = now - 86400 * 6;
    return c;
}

// Seeds the stores for the state and returns the route it shows.
nb::GateRoute seed(const QString& name, const QString& state, GateShot& shot) {
    nb::ProcessStores& s = shot.stores;
    const nb::Date now = shot.clock.now();
    if (name == u"gate.intro"_s) {
        if (state == u"savedGames"_s) {
            SavedCampaign finished = campaign(1, 11, 0, now);
            finished.completedAt = now - 86400 * 40;
            // The first argument stays empty, so these three go in only as the list; the status
            // screen below fills both arguments.
            s.campaigns.replaceState(std::nullopt, {finished, campaign(2, 4, 1, now), campaign(3, 0, 0, now)});
        }
        return nb::GateRoute::intro;
    }
    if (name == u"gate.status"_s) {
        SavedCampaign c0 = campaign(2, 3, 1, now);
        c0.checkpoint.taskText = u"Write the second chapter's outline"_s;
        c0.mannaEarned = 420;
        // Set before the record is handed to the store, so the store receives it already finished.
        if (state == u"finished"_s) c0.completedAt = now;
        // For "none" the record is dropped and the campaign store is left as it was.
        if (state != u"none"_s) s.campaigns.replaceState(c0, {campaign(1, 7, 0, now)});
        return nb::GateRoute::continueRun;
    }
    if (name == u"gate.bind"_s) {
        if (state != u"empty"_s) seedLists(s.notes);
        return nb::GateRoute::bindExisting;
    }
    if (name == u"gate.oracle"_s) return nb::GateRoute::oracle;
    if (name == u"gate.summary"_s) {
        if (state != u"empty"_s) {
            SavedCampaign done = campaign(1, 11, 0, now);
            done.completedAt = now;
            done.summary = u"12 stages in 41 days · 63 tasks walked · fastest leg: The Fogwood (2 days)"_s;
            s.campaigns.replaceState(done, {});
            seedLists(s.notes);
        }
        return nb::GateRoute::summary;
    }
    if (name == u"gate.builder"_s) {
        if (state == u"stage"_s) {
            // The campaign's stage and the pending stage are both 2, so the builder is opened for
            // the stage the campaign stands at. Both are set before the view is built. "free" and
            // "filled" seed nothing here; act types into the latter.
            s.campaigns.replaceState(campaign(1, 2, 0, now), {});
            shot.model.setPendingStage(2);
        }
        return nb::GateRoute::newQuest;
    }
    if (name == u"gate.campaign"_s) return nb::GateRoute::campaign;
    // The settings need no seeding. A name that matches none of the tests above also ends up here.
    return nb::GateRoute::settings;
}

// What the state shows of a screen once it is built: a form filled in, a campaign set out.
void act(const QString& name, const QString& state, nb::GateView& view) {
    if (name == u"gate.builder"_s && state == u"filled"_s) {
        // Texts go in by position, in the order findChildren returns the fields, so a new field in
        // the middle of the form shifts the ones after it. The loop stops at the shorter list:
        // with four fields the fifth text is not used. The fourth text is empty on purpose of
        // position, keeping "A dinner out" for the fifth field.
        const auto fields = view.screen()->findChildren<nb::ui::FramedField*>();
        const QStringList typed{u"Move house"_s, u"Pack the books"_s, u"Book the van"_s, {}, u"A dinner out"_s};
        for (int i = 0; i < fields.size() && i < typed.size(); ++i) {
            fields[i]->setText(typed[i]);
            // Setting a line edit's text from code does not emit textEdited, so the signal is sent
            // by hand for whatever listens to typing.
            emit fields[i]->textEdited(typed[i]);
        }
    }
    if (name == u"gate.campaign"_s && state == u"setOut"_s) {
        auto* goals = view.screen()->findChild<nb::ui::FramedField*>();
        goals->setText(u"Run a half marathon"_s);
        emit goals->textEdited(goals->text());
        // The click follows the goal's signal because a disabled Qt button ignores click(). If no
        // commit button is found, the filled form is what shows.
        if (auto* commit = view.screen()->findChild<nb::gate::CommitButton*>()) commit->click();
    }
}

nb::ui::Shot build(const QString& name, const QString& state, nb::ui::ShotContext& c) {
    auto shot = std::make_shared<GateShot>(c);
    nb::ProcessStores& s = shot->stores;
    const nb::GateRoute route = seed(name, state, *shot);
    shot->model.setRoute(route);
    const nb::GateStartSources sources{c.defaults, shot->clock, c.dates, s.campaigns};
    nb::GateStores stores{c.defaults, shot->clock, c.dates, s.notes, s.quests, s.campaigns, s.manna, s.oracle,
                          s.director, [](const QString&) {}, {}};
    // The context's callbacks are empty, so a screen that calls them changes nothing outside
    // itself.
    shot->view = std::make_unique<nb::GateView>(shot->model, sources, nb::gateScreens(stores),
                                                nb::GateScreenContext{shot->model, [](int) {}, [] {}});
    act(name, state, *shot->view);
    nb::ui::Shot out;
    out.widget = shot->view.get();
    // The widget is a bare pointer into the GateShot; this shared pointer keeps it alive once the
    // local one is gone.
    out.owner = shot;
    return out;
}

nb::ui::ScreenEntry entry(const QString& name, QStringList states) {
    // The name is captured by value because the registered builder runs long after this call has
    // ended.
    return {name, std::move(states), [name](const QString& state, nb::ui::ShotContext& c) { return build(name, state, c); }};
}

const nb::ui::ScreenRegistration intro{entry(u"gate.intro"_s, {u"default"_s, u"savedGames"_s})};
const nb::ui::ScreenRegistration status{entry(u"gate.status"_s, {u"running"_s, u"finished"_s, u"none"_s})};
const nb::ui::ScreenRegistration bind{entry(u"gate.bind"_s, {u"lists"_s, u"empty"_s})};
const nb::ui::ScreenRegistration builder{entry(u"gate.builder"_s, {u"free"_s, u"filled"_s, u"stage"_s})};
const nb::ui::ScreenRegistration campaignBuilder{entry(u"gate.campaign"_s, {u"form"_s, u"setOut"_s})};
const nb::ui::ScreenRegistration oracle{entry(u"gate.oracle"_s, {u"default"_s})};
const nb::ui::ScreenRegistration summary{entry(u"gate.summary"_s, {u"written"_s, u"empty"_s})};
const nb::ui::ScreenRegistration settings{entry(u"gate.settings"_s, {u"default"_s})};

}  // namespace
