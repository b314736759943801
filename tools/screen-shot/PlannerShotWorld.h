#pragma once
// The planner's stores as the planner screens' shots build them: the composition root over the
// run's seeded settings, with an empty calendar folder of its own and a wind-down narration spoken
// by a stand-in voice that takes a moment over each line, so a render can be drawn while it runs.

#include "app/assembly/ProcessStores.h"
#include "planner/VdirCalendarStore.h"
#include "planner_screens/PlannerStores.h"
#include "ui/ScreenRegistry.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

class QuietBell : public nb::RealmSounds {
public:
    void play(const QString&) override {}
};

struct PlannerWorld {
    QTemporaryDir calendars;
    nb::FixedClock clock;
    std::unique_ptr<nb::VdirCalendarStore> calendar;
    nb::FixedClipboard clipboard;
    QuietBell bell;
    std::optional<nb::ProcessStores::Services> services;
    std::unique_ptr<nb::ProcessStores> root;
    std::unique_ptr<QWidget> view;  // the widget drawn

    nb::PlannerStores stores() { return nb::plannerStores(*root, *services); }
};

// A calendar store over the folder once its first reading is in, so that a state is built and
// drawn with its events.
std::unique_ptr<nb::VdirCalendarStore> readCalendar(const QString& root, const nb::Clock& clock,
                                                    const nb::DateContext& dates, nb::MainQueue& queue);

// The stores at the run's moment, with calendar access given or taken away.
std::shared_ptr<PlannerWorld> plannerWorld(nb::ui::ShotContext& context, bool access);
