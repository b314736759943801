#pragma once
// A Calendar tab model over a planner with a calendar folder of its own and a habit store.

#include "planner/PlannerTestSupport.h"

#include "planner/HabitStore.h"
#include "planner_screens/CalendarTabModel.h"

#include <QFile>

#include <memory>

namespace nb::test {

struct CalendarTabRig : PlannerRig {
    std::unique_ptr<HabitStore> habits;
    std::unique_ptr<CalendarTabModel> model;

    // Access is granted unless told otherwise.
    CalendarTabModel& makeTab(bool granted = true, Backend backend = Backend::Folders) {
        make(granted, backend);
        habits = std::make_unique<HabitStore>(*defaults, clock, dates);
        model = std::make_unique<CalendarTabModel>(*planner, *habits, clock, dates);
        return *model;
    }
    const CalendarTabState& state() const { return model->state().current(); }
    // The calendar reports a change, as its folder watcher does after a write from elsewhere.
    void calendarSaysChanged() {
        planner->eventStoreChanged();
        queue.runPending();
    }

    // The event file behind a planner event identifier ("<calendar>/<name>").
    QString fileOf(const QString& id) const { return root() + QLatin1Char('/') + id + QStringLiteral(".ics"); }
    QByteArray contentsOf(const QString& id) const {
        QFile f(fileOf(id));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A read-only calendar holding one all-day event on the day ("yyyyMMdd").
    void addReadOnlyEvent(const QByteArray& day, const QByteArray& title) {
        const QString folder = addCalendar(QStringLiteral("holidays"), QStringLiteral("#FF3B30"), true);
        write(folder + QStringLiteral("/company.ics"),
              ics("UID:company\r\nSUMMARY:" + title + "\r\nDTSTART;VALUE=DATE:" + day + "\r\n"));
    }
};

}  // namespace nb::test
