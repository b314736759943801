// The Wizard Gate's screens on the whole program's stores, seeded for each state: the intro with
// and without saved games, the campaign's status (none, running, finished), binding a list (lists
// offered, none), the builders, the reading, the summary and shelf, and the realm settings.

#include "app/ProcessStores.h"
#include "planner/VdirCalendarStore.h"
#include "realm_gate/CampaignBuilder.h"
#include "realm_gate/GateModel.h"
#include "realm_gate/GateRowScreens.h"
#include "realm_gate/QuestBuilder.h"
#include "realm_gate/RealmSettings.h"
#include "realm_gate/views/GateColumnView.h"
#include "realm_gate/views/GateForms.h"
#include "realm_gate/views/GateStyle.h"
#include "ui/ScreenRegistry.h"
#include "ui/Surfaces.h"

#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

using nb::ChecklistItem;
using nb::SavedCampaign;
using nb::WallNote;

struct NoClipboard : nb::Clipboard {
    std::optional<QString> plainText() const override { return std::nullopt; }
};
struct Quiet : nb::RealmSounds {
    void play(const QString&) override {}
};

struct GateShot {
    GateShot(nb::ui::ShotContext& c)
        : clock(c.clock.now()),
          calendar(calendars.path(), clock, c.dates),
          stores({c.defaults, clock, c.dates, c.hub, c.queue, calendar, clipboard, sounds, {}, {}}),
          model(stores.campaigns) {}

    nb::GateServices services(nb::ui::ShotContext& c) {
        return {c.defaults,     clock,          c.dates,         stores.notes,    stores.quests, stores.campaigns,
                stores.manna,   stores.oracle,  stores.director, model,           [](const QString&) {},
                [](int) {},     [] {}};
    }

    QTemporaryDir calendars;
    nb::FixedClock clock;
    nb::VdirCalendarStore calendar;
    NoClipboard clipboard;
    Quiet sounds;
    nb::ProcessStores stores;
    nb::GateModel model;
    std::vector<std::unique_ptr<QObject>> models;
    std::unique_ptr<QWidget> page;
};

WallNote list(const QString& title, std::vector<ChecklistItem> items) {
    WallNote n;
    n.text = title;
    n.isChecklist = true;
    n.items = std::move(items);
    return n;
}

void seedLists(nb::CustomizationStore& notes) {
    notes.setNotes({list(u"Garden weekend"_s, {ChecklistItem(u"Buy seeds"_s, true), ChecklistItem(u"Fix the gate hinge"_s, false),
                                              ChecklistItem(u"Water the herbs"_s, false)}),
                    list({}, {ChecklistItem(u"Call the plumber"_s, false)}),
                    list(u"A very long list title that goes on about the quarterly report, the draft for Maria and the train on Thursday"_s,
                         {ChecklistItem(u"Draft"_s, false), ChecklistItem(u"Send"_s, false)})});
}

SavedCampaign campaign(std::int64_t number, int stage, std::int64_t character, nb::Date now) {
    SavedCampaign c;
    c.id = QUuid::createUuid();
    c.campaignNumber = number;
    c.characterID = character;
    c.checkpoint.stageIndex = stage;
    c.startedAt = now - 86400 * 6;
    return c;
}

// The gate's parchment around a screen, in its scrolling column.
std::unique_ptr<QWidget> gatePage(QWidget* screen) {
    auto content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->addWidget(screen);
    column->addStretch();
    auto page = std::make_unique<QWidget>();
    page->setAutoFillBackground(true);
    QPalette p = page->palette();
    p.setColor(QPalette::Window, nb::gate::colour::parchBG);
    page->setPalette(p);
    auto* outer = new QVBoxLayout(page.get());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(nb::ui::verticalScroll(content));
    return page;
}

template <class Screen>
QWidget* column(GateShot& shot, nb::ui::ShotContext& c, int spacing) {
    auto* screen = new Screen(shot.services(c));
    shot.models.emplace_back(screen);
    return new nb::gate::GateColumnView(*screen, spacing, [] { return new QWidget; });
}

QWidget* screenFor(const QString& name, const QString& state, GateShot& shot, nb::ui::ShotContext& c) {
    nb::ProcessStores& s = shot.stores;
    const nb::Date now = shot.clock.now();
    if (name == u"gate.intro"_s) {
        if (state == u"savedGames"_s) {
            SavedCampaign finished = campaign(1, 11, 0, now);
            finished.completedAt = now - 86400 * 40;
            s.campaigns.replaceState(std::nullopt, {finished, campaign(2, 4, 1, now), campaign(3, 0, 0, now)});
        }
        return column<nb::IntroScreen>(shot, c, 14);
    }
    if (name == u"gate.status"_s) {
        SavedCampaign c0 = campaign(2, 3, 1, now);
        c0.checkpoint.taskText = u"Write the second chapter's outline"_s;
        c0.mannaEarned = 420;
        if (state == u"finished"_s) c0.completedAt = now;
        if (state != u"none"_s) s.campaigns.replaceState(c0, {campaign(1, 7, 0, now)});
        return column<nb::CampaignStatusScreen>(shot, c, 14);
    }
    if (name == u"gate.bind"_s) {
        if (state != u"empty"_s) seedLists(s.notes);
        return column<nb::BindListScreen>(shot, c, 12);
    }
    if (name == u"gate.oracle"_s) return column<nb::ReadingScreen>(shot, c, 12);
    if (name == u"gate.summary"_s) {
        if (state != u"empty"_s) {
            SavedCampaign done = campaign(1, 11, 0, now);
            done.completedAt = now;
            done.summary = u"12 stages in 41 days · 63 tasks walked · fastest leg: The Fogwood (2 days)"_s;
            s.campaigns.replaceState(done, {});
            seedLists(s.notes);
        }
        return column<nb::SummaryScreen>(shot, c, 12);
    }
    if (name == u"gate.builder"_s) {
        if (state == u"stage"_s) s.campaigns.replaceState(campaign(1, 2, 0, now), {});
        auto* builder = new nb::QuestBuilder(shot.services(c), state == u"stage"_s ? std::optional<int>(2) : std::nullopt);
        shot.models.emplace_back(builder);
        if (state == u"filled"_s) {
            builder->setTitle(u"Move house"_s);
            builder->setTask(0, u"Pack the books"_s);
            builder->setTask(1, u"Book the van"_s);
            builder->setReward(u"A dinner out"_s);
        }
        return new nb::gate::QuestBuilderView(*builder, c.dates);
    }
    if (name == u"gate.campaign"_s) {
        auto* builder = new nb::CampaignBuilder(shot.services(c));
        shot.models.emplace_back(builder);
        if (state == u"setOut"_s) {
            builder->setGoals12(u"Run a half marathon"_s);
            builder->setOut();
        }
        return new nb::gate::CampaignBuilderView(*builder, c.dates);
    }
    // gate.settings
    auto* settings = new nb::RealmSettings(shot.services(c), {});
    shot.models.emplace_back(settings);
    return new nb::gate::RealmSettingsView(*settings, [](std::function<void(int)>) { return new QWidget; });
}

nb::ui::Shot build(const QString& name, const QString& state, nb::ui::ShotContext& c) {
    auto shot = std::make_shared<GateShot>(c);
    shot->page = gatePage(screenFor(name, state, *shot, c));
    nb::ui::Shot out;
    out.widget = shot->page.get();
    out.owner = shot;
    return out;
}

nb::ui::ScreenEntry entry(const QString& name, QStringList states) {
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
