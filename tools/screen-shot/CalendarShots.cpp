// The planner's Calendar tab over the fixture calendar folder (fixtures/calendars: three
// calendars, one read-only, events around the tool's default moment, 14 March 2026) and two
// seeded habits: the month with today selected, a later day with an event being renamed, an
// empty calendar, a quick-add line the calendar refused, no calendar access, and a month of six
// weeks. The tab carries its access banner; the planner screen's own states show it with its cards.

#include "PlannerShotWorld.h"

#include "notes/CustomizationWriter.h"
#include "notes/NoteStore.h"
#include "planner/DumpDateDetector.h"
#include "planner/HabitStore.h"
#include "planner/PlannerStore.h"
#include "planner/VdirCalendarStore.h"
#include "planner_screens/views/CalendarTabView.h"
#include "planner_screens/views/PlannerParts.h"
#include "ui/ScreenRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

struct CalendarShot {
    nb::FixedClock clock;
    QTemporaryDir scratch;  // the calendar folder of the states that need their own
    std::unique_ptr<nb::VdirCalendarStore> calendar;
    std::unique_ptr<nb::CustomizationWriter> notesWriter;  // the notes store's one writer
    std::unique_ptr<nb::NoteStore> notes;
    std::unique_ptr<nb::DumpDateDetector> detector;
    std::unique_ptr<nb::PlannerStore> planner;
    std::unique_ptr<nb::HabitStore> habits;
    std::unique_ptr<nb::CalendarTabView> view;
};

// The states' calendar folder: the fixture as it stands (read only), nothing at all, or a lone
// read-only calendar that takes no new event.
QString calendarRoot(const QString& state, CalendarShot& shot) {
    if (state == QLatin1String("empty")) return shot.scratch.filePath(QStringLiteral("calendars"));
    if (state == QLatin1String("notAdded")) {
        const QString folder = shot.scratch.filePath(QStringLiteral("calendars/holidays"));
        QDir().mkpath(folder);
        QFile(folder + QStringLiteral("/readonly")).open(QIODevice::WriteOnly);
        return shot.scratch.filePath(QStringLiteral("calendars"));
    }
    return QStringLiteral(NB_SHOT_FIXTURES "/calendars");
}

void seedHabits(nb::HabitStore& habits, nb::Date now, const nb::DateContext& dates) {
    nb::Habit stretch;
    stretch.name = QStringLiteral("Stretch for ten minutes before breakfast, every single morning");
    stretch.createdAt = dates.addingDays(now, -14);
    nb::Habit scrolling;
    scrolling.name = QStringLiteral("Doomscrolling in bed");
    scrolling.kind = nb::HabitKind::Quit;
    scrolling.createdAt = stretch.createdAt;
    habits.setHabits({stretch, scrolling});
    habits.toggleCheck(scrolling.id, now);
}

nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
    auto shot = std::make_shared<CalendarShot>();
    shot->clock.set(context.clock.now());
    const nb::DateContext& dates = context.dates;
    const nb::Date today = dates.startOfDay(shot->clock.now());
    if (state != QLatin1String("noAccess")) context.defaults.set(nb::PlannerStore::calendarAccessKey, true);

    shot->calendar = readCalendar(calendarRoot(state, *shot), shot->clock, dates, context.queue);
    shot->notesWriter = std::make_unique<nb::CustomizationWriter>(context.defaults, context.hub);
    shot->notes = std::make_unique<nb::NoteStore>(*shot->notesWriter, shot->clock);
    shot->detector = std::make_unique<nb::DumpDateDetector>(shot->clock, dates);
    shot->planner = std::make_unique<nb::PlannerStore>(nb::PlannerStore::Services{
        context.defaults, shot->clock, dates, context.hub, context.queue, *shot->calendar, *shot->notes,
        *shot->detector});
    shot->habits = std::make_unique<nb::HabitStore>(context.defaults, shot->clock, dates);
    if (state != QLatin1String("empty")) seedHabits(*shot->habits, today, dates);

    nb::CalendarTabCards cards;
    cards.accessBanner = new nb::CalendarAccessBanner(*shot->planner);
    shot->view = std::make_unique<nb::CalendarTabView>(*shot->planner, *shot->habits, shot->clock, dates, cards);
    nb::CalendarTabModel& tab = shot->view->model();
    if (state == QLatin1String("day")) {
        tab.selectDay(dates.addingDays(today, 3));
        tab.startEditing(QStringLiteral("personal/bookclub"));
        tab.setDraft(QStringLiteral("call the bank 4pm"));
    } else if (state == QLatin1String("notAdded")) {
        tab.setDraft(QStringLiteral("lunch with Sam 1pm"));
        tab.addEvent();
    } else if (state == QLatin1String("noAccess")) {
        tab.setDraft(QStringLiteral("pay rent"));
    } else if (state == QLatin1String("sixWeeks")) {
        tab.step(5);
    }

    nb::ui::Shot out;
    out.widget = shot->view.get();
    out.owner = shot;
    return out;
}

const nb::ui::ScreenRegistration registration{
    {QStringLiteral("planner.calendar"),
     {QStringLiteral("month"), QStringLiteral("day"), QStringLiteral("empty"), QStringLiteral("notAdded"),
      QStringLiteral("noAccess"), QStringLiteral("sixWeeks")},
     build}};

}  // namespace
