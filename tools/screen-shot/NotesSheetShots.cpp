// The Notes and Scene Studio sheet over the settings screen, on stores seeded for each state: many
// notes with a long text and suggestions, a checklist, a checklist walking as a quest, a note's
// look with a free spot and a due reminder, the Scene Studio tab, and no notes at all.

#include "notes/CustomizationStores.h"
#include "planner/DumpDateDetector.h"
#include "planner/JournalStore.h"
#include "planner/PlannerStore.h"
#include "planner/SuggestEngine.h"
#include "planner/VdirCalendarStore.h"
#include "realm/QuestStore.h"
#include "realm/StoreNotes.h"
#include "studio/SettingsTrust.h"
#include "studio/StudioRouter.h"
#include "studio/views/NotesSheetView.h"
#include "studio/views/SettingsView.h"
#include "ui/ScreenRegistry.h"

#include <QTemporaryDir>

namespace {

using nb::ChecklistItem;
using nb::WallNote;

struct NoRestDays : nb::RestDayCheck {
    bool isRestDay(nb::Date) const override { return false; }
};

// Later members are built from earlier ones and destroyed before them, so the view goes first and
// the clock and calendar folder outlast the stores. The router is made in the constructor because
// it needs the queue; the pointers are filled by build, in dependency order.
struct SheetShot {
    explicit SheetShot(nb::MainQueue& queue) : router(queue) {}
    QTemporaryDir calendars;
    nb::FixedClock clock;
    std::unique_ptr<nb::CustomizationStores> customization;
    // Not owned: points at the note store inside customization, so it is valid only while that
    // lives.
    nb::NoteStore* notes = nullptr;
    nb::StudioRouter router;
    std::unique_ptr<nb::VdirCalendarStore> calendar;
    std::unique_ptr<nb::DumpDateDetector> detector;
    std::unique_ptr<nb::PlannerStore> planner;
    std::unique_ptr<nb::JournalStore> journal;
    std::unique_ptr<nb::SuggestEngine> suggest;
    std::unique_ptr<nb::StoreNotes> questNotes;
    // Held by value above quests, which is given a reference to it.
    NoRestDays restDays;
    std::unique_ptr<nb::QuestStore> quests;
    std::unique_ptr<nb::DesktopIconTrust> trust;
    std::unique_ptr<nb::SettingsView> view;
};

WallNote note(const QString& text) {
    WallNote n;
    n.text = text;
    return n;
}

// A checklist is an ordinary note whose text serves as the title, with the flag set and the items
// moved in.
WallNote checklist(const QString& title, std::vector<ChecklistItem> items) {
    WallNote n = note(title);
    n.isChecklist = true;
    n.items = std::move(items);
    return n;
}

// Gives the notes for one state. "notes" and "sceneStudio" have no branch of their own and fall
// through to the five mixed notes at the end.
std::vector<WallNote> seededNotes(const QString& state, nb::Date now) {
    if (state == QLatin1String("empty")) return {};
    // The quest state binds whichever note comes first, so the unfinished list, with one of its
    // three items ticked, must stay ahead of the finished one.
    if (state == QLatin1String("checklist") || state == QLatin1String("quest"))
        return {checklist(QStringLiteral("Garden weekend"),
                          {ChecklistItem(QStringLiteral("Buy seeds for the tomato bed"), true),
                           ChecklistItem(QStringLiteral("Fix the gate hinge"), false),
                           ChecklistItem(QStringLiteral("Water the herbs"), false)}),
                checklist(QStringLiteral("Done list"), {ChecklistItem(QStringLiteral("Post the letter"), true)})};
    if (state == QLatin1String("look")) {
        WallNote dragged = note(QStringLiteral("Dragged to a spot of its own"));
        // This note carries a position of its own, while the second one below is placed by slot;
        // between them they show both ways of placing a note.
        dragged.posX = 0.2;
        dragged.posY = 0.8;
        dragged.size = 2;
        dragged.colorIndex = 3;
        dragged.fontIndex = 1;
        dragged.textColorIndex = 7;
        dragged.outline = true;
        dragged.reminderDue = true;
        WallNote pending = note(QStringLiteral("Call back the landlord"));
        pending.slot = 2;
        pending.colorIndex = 2;
        // One hour past the shot's fixed clock, so this reminder is still ahead, in contrast to
        // the first note, which is flagged as due.
        pending.reminder = now + 3600;
        return {dragged, pending};
    }
    std::vector<WallNote> many{
        note(QStringLiteral("Drink water")),
        note(QStringLiteral("A long note that keeps going: finish the quarterly report, send the draft to Maria, "
                            "book the train for Thursday & pack the charger before leaving the office")),
        checklist(QStringLiteral("Shopping"), {ChecklistItem(QStringLiteral("Oat milk"), false)}),
        note(QStringLiteral("Stretch every hour")),
        note(QStringLiteral("Breathe")),
    };
    // Picked by index: this is "Stretch every hour", and adding a note before it would move the
    // system kind to another one.
    many[3].systemKind = nb::noteKind::todaySchedule;
    return many;
}

// The stores are built first, each from those before it, then filled with the state's data, and
// the view is made last over the finished stores. Only then is the sheet opened and, for one
// state, its tab switched.
nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
    auto shot = std::make_shared<SheetShot>(context.queue);
    shot->clock.set(context.clock.now());
    nb::Defaults& defaults = context.defaults;
    shot->customization = std::make_unique<nb::CustomizationStores>(defaults, shot->clock, context.hub);
    // Set straight away, since the planner, the suggestions and the quest notes below all
    // dereference it.
    shot->notes = &shot->customization->notes;
    shot->calendar = std::make_unique<nb::VdirCalendarStore>(shot->calendars.path(), shot->clock, context.dates,
                                                             context.queue);
    shot->detector = std::make_unique<nb::DumpDateDetector>(shot->clock, context.dates);
    shot->planner = std::make_unique<nb::PlannerStore>(nb::PlannerStore::Services{
        defaults, shot->clock, context.dates, context.hub, context.queue, *shot->calendar, *shot->notes,
        *shot->detector});
    shot->journal = std::make_unique<nb::JournalStore>(defaults, shot->clock, context.dates, *shot->planner);
    shot->suggest = std::make_unique<nb::SuggestEngine>(*shot->planner, *shot->journal, *shot->notes, defaults);
    shot->questNotes = std::make_unique<nb::StoreNotes>(*shot->notes);
    shot->quests = std::make_unique<nb::QuestStore>(defaults, shot->clock, context.dates, context.hub,
                                                    *shot->questNotes, shot->restDays);
    auto desktop = std::make_unique<nb::FakeDesktopIconSource>();
    // The reading has to be set before the move on the next line, which leaves this pointer null.
    desktop->reading.trusted = true;
    shot->trust = std::make_unique<nb::DesktopIconTrust>(std::move(desktop), context.queue);

    shot->notes->setNotes(seededNotes(state, shot->clock.now()));
    // Binding needs the id of a note already in the store, so it follows setNotes; front() is
    // valid because this state seeds two notes.
    if (state == QLatin1String("quest")) shot->quests->bind(shot->notes->notes().front().id);
    // The suggestion engine is built over the planner, and these two items, one for the week and
    // one for the month, are put there for this state alone.
    if (state == QLatin1String("notes")) {
        shot->planner->addItem(nb::DumpHorizon::Week, QStringLiteral("Renew the passport before the trip"));
        shot->planner->addItem(nb::DumpHorizon::Month, QStringLiteral("Plan a weekend by the sea with the kids"));
    }
    if (state == QLatin1String("sceneStudio")) {
        // Only motion and tod are changed; the other parameters keep their defaults.
        nb::SceneParams graded;
        graded.motion = 0.4;
        graded.tod = 1.6;
        shot->customization->sceneSettings.setParams(graded, 0);
    }

    const nb::NotesSheetServices services{*shot->notes, shot->customization->sceneSettings,
                                          *shot->quests, *shot->suggest, context.hub, shot->clock, context.dates, {}};
    // The empty lambda makes that callback do nothing. The sheet isn't passed in directly: the
    // view gets a maker for it.
    shot->view = std::make_unique<nb::SettingsView>(shot->customization->sceneSettings, shot->customization->modes,
                                                    shot->router, *shot->trust, context.hub, context.queue, [] {},
                                                    nb::notesSheetMaker(services));
    // Must come before the lookup below, which searches the view's children for the sheet.
    shot->view->model().openNotesStudio();
    if (state == QLatin1String("sceneStudio")) {
        // Tab 1 is the Scene Studio. If no sheet is found the switch is skipped, and the shot is
        // still taken.
        if (auto* sheet = shot->view->findChild<nb::NotesSheetView*>()) sheet->model().setTab(1);
    }

    nb::ui::Shot out;
    out.widget = shot->view.get();
    // Shares ownership of the whole struct, so the view and the stores it refers to outlive this
    // function.
    out.owner = shot;
    out.settleSeconds = 0.3;
    return out;
}

// "checklist", "look" and "empty" differ only in the notes they seed; the other names must also
// match a comparison in build.
const nb::ui::ScreenRegistration registration{
    {QStringLiteral("studio.notesSheet"),
     {QStringLiteral("notes"), QStringLiteral("checklist"), QStringLiteral("quest"), QStringLiteral("look"),
      QStringLiteral("sceneStudio"), QStringLiteral("empty")},
     build}};

}  // namespace
