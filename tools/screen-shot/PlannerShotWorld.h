#pragma once
// The planner's stores as the planner screens' shots build them: over the run's seeded settings,
// with an empty calendar folder of their own and a wind-down narration spoken by a stand-in voice
// that takes a moment over each line, so a render can be drawn while it runs.

#include "notes/CustomizationWriter.h"
#include "notes/NoteStore.h"
#include "planner/VdirCalendarStore.h"
#include "planner_screens/PlannerStores.h"
#include "ui/ScreenRegistry.h"

#include <QTemporaryDir>

#include <memory>

struct PlannerWorld {
    QTemporaryDir calendars;
    nb::FixedClock clock;
    std::unique_ptr<nb::VdirCalendarStore> calendar;
    std::unique_ptr<nb::CustomizationWriter> notesWriter;  // the notes store's one writer
    std::unique_ptr<nb::NoteStore> notes;
    std::unique_ptr<nb::DumpDateDetector> detector;
    std::unique_ptr<nb::PlannerStore> planner;
    std::unique_ptr<nb::JournalStore> journal;
    std::unique_ptr<nb::SuggestEngine> engine;
    std::unique_ptr<nb::ScheduleSuggest> suggest;
    std::unique_ptr<nb::HabitStore> habits;
    std::unique_ptr<nb::PromptEngine> prompts;
    std::unique_ptr<nb::NightSchedulizer> drafts;
    std::unique_ptr<nb::WindDownModel> windDown;
    std::unique_ptr<QWidget> view;  // the widget drawn
    nb::Defaults* defaults = nullptr;
    nb::MainQueue* queue = nullptr;

    nb::PlannerStores stores() {
        return {*planner, *engine, *suggest, *habits, *prompts, *defaults, *queue, *journal, *drafts, *windDown};
    }
};

// A calendar store over the folder once its first reading is in, so that a state is built and
// drawn with its events.
std::unique_ptr<nb::VdirCalendarStore> readCalendar(const QString& root, const nb::Clock& clock,
                                                    const nb::DateContext& dates);

// The stores at the run's moment, with calendar access given or taken away.
std::shared_ptr<PlannerWorld> plannerWorld(nb::ui::ShotContext& context, bool access);
