// The planner's Habits tab over seeded habits: the list with a habit of every kind of tally
// (a streak, a week count short of and at its quota, pinned weekdays, nothing yet, an unnamed new
// row), the empty list, the progress view with a habit tracked longer than its squares and a
// hidden one, and the progress view with nothing to show.

#include "notes/CustomizationWriter.h"
#include "notes/NoteStore.h"
#include "planner/DumpDateDetector.h"
#include "planner/HabitStore.h"
#include "planner/PlannerStore.h"
#include "planner/VdirCalendarStore.h"
#include "planner_screens/views/HabitsTab.h"
#include "ui/ScreenRegistry.h"

#include <QTemporaryDir>

#include <memory>

namespace {

// Members are destroyed in reverse order, so the tab goes first, then the habit and planner stores
// it was built on, with the calendar folder and the clock last. Keep each member below what it is
// constructed from.
struct HabitsShot {
    nb::FixedClock clock;
    QTemporaryDir calendars;  // empty: the tab reads no events
    std::unique_ptr<nb::VdirCalendarStore> calendar;
    std::unique_ptr<nb::CustomizationWriter> notesWriter;  // the notes store's one writer
    std::unique_ptr<nb::NoteStore> notes;
    std::unique_ptr<nb::DumpDateDetector> detector;
    std::unique_ptr<nb::PlannerStore> planner;
    std::unique_ptr<nb::HabitStore> habits;
    std::unique_ptr<nb::HabitsTab> view;
};

nb::Habit habit(const QString& name, nb::HabitKind kind, int daysPerWeek, nb::Date createdAt) {
    nb::Habit h;
    h.name = name;
    h.kind = kind;
    h.daysPerWeek = daysPerWeek;
    h.createdAt = createdAt;
    return h;
}

// Days are counted back from today, which build passes as the start of a day. The checks name
// habits by the ids of these locals, so setHabits has to hand them to the store before the first
// toggle.
void seedHabits(nb::HabitStore& store, const nb::DateContext& dates, nb::Date today) {
    auto daysAgo = [&](int n) { return dates.addingDays(today, -n); };
    using nb::HabitKind;
    nb::Habit stretch = habit(QStringLiteral("Stretch for ten minutes before breakfast, every single morning"),
                              HabitKind::Build, 7, daysAgo(20));
    nb::Habit read = habit(QStringLiteral("Read 10 pages"), HabitKind::Build, 3, daysAgo(30));
    nb::Habit bass = habit(QStringLiteral("Practice bass"), HabitKind::Build, 7, daysAgo(100));
    bass.pinnedDays = {2, 4, 6};
    nb::Habit water = habit(QStringLiteral("Water the plants"), HabitKind::Build, 2, daysAgo(9));
    nb::Habit unnamed = habit({}, HabitKind::Build, 7, today);
    nb::Habit scrolling = habit(QStringLiteral("Doomscrolling in bed"), HabitKind::Quit, 7, daysAgo(12));
    nb::Habit caffeine = habit(QStringLiteral("Late caffeine"), HabitKind::Quit, 5, daysAgo(3));
    // Hidden in both places and given no checks below.
    caffeine.showOnCalendar = false;
    caffeine.showInProgress = false;
    store.setHabits({stretch, read, bass, water, unnamed, scrolling, caffeine});

    // Yesterday back to five days ago, with today left open: five days in a row.
    for (int n = 1; n <= 5; ++n) store.toggleCheck(stretch.id, daysAgo(n));
    // At most two checks fall in any seven days (1 and 2, or 9 and 12; 2 and 9 are a full week
    // apart), so the quota of 3 is never met.
    for (int n : {1, 2, 9, 12}) store.toggleCheck(read.id, daysAgo(n));
    // The even test lines up with the pinned days 2, 4 and 6. Days 4, 13, 22 and so on up to 94
    // are left out, which puts gaps in the long history.
    for (int n = 0; n < 100; ++n)
        if (n % 9 != 4 && dates.parts(daysAgo(n)).weekday % 2 == 0) store.toggleCheck(bass.id, daysAgo(n));
    store.toggleCheck(bass.id, daysAgo(2));  // a check on an off-day counts too
    for (int n : {0, 1, 2}) store.toggleCheck(water.id, daysAgo(n));
    // Four days running up to today, a gap at 4 and 5, then an older run of three.
    for (int n : {0, 1, 2, 3, 6, 7, 8}) store.toggleCheck(scrolling.id, daysAgo(n));
}

nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
    auto shot = std::make_shared<HabitsShot>();
    shot->clock.set(context.clock.now());
    const nb::DateContext& dates = context.dates;
    shot->calendar = std::make_unique<nb::VdirCalendarStore>(shot->calendars.path(), shot->clock, dates, context.queue);
    shot->notesWriter = std::make_unique<nb::CustomizationWriter>(context.defaults, context.hub);
    shot->notes = std::make_unique<nb::NoteStore>(*shot->notesWriter, shot->clock);
    shot->detector = std::make_unique<nb::DumpDateDetector>(shot->clock, dates);
    shot->planner = std::make_unique<nb::PlannerStore>(nb::PlannerStore::Services{
        context.defaults, shot->clock, dates, context.hub, context.queue, *shot->calendar, *shot->notes,
        *shot->detector});
    // Both keys are cleared before the store is constructed, so habits or checks already in these
    // settings can't reach the two empty states.
    context.defaults.remove(nb::HabitStore::habitsKey);
    context.defaults.remove(nb::HabitStore::checksKey);
    shot->habits = std::make_unique<nb::HabitStore>(context.defaults, shot->clock, dates);
    const bool seeded = state == QLatin1String("rows") || state == QLatin1String("progress");
    if (seeded) seedHabits(*shot->habits, dates, dates.startOfDay(shot->clock.now()));
    // The prefix covers "progress" and "progressEmpty", so the view is chosen apart from the
    // seeding above, which matches "progress" exactly.
    shot->planner->setUiShowHabitProgress(state.startsWith(QLatin1String("progress")));

    shot->view = std::make_unique<nb::HabitsTab>(*shot->habits, *shot->planner, context.queue);
    nb::ui::Shot out;
    out.widget = shot->view.get();
    // The widget is a bare pointer into the struct; sharing ownership here keeps the tab and its
    // stores alive after build returns.
    out.owner = shot;
    return out;
}

// These names must match the strings build compares: one it doesn't know gives the unseeded list.
const nb::ui::ScreenRegistration habits{
    {QStringLiteral("planner.habits"),
     {QStringLiteral("rows"), QStringLiteral("empty"), QStringLiteral("progress"), QStringLiteral("progressEmpty")},
     build}};

}  // namespace
