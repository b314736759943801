#pragma once
// The stores and services the planner screen is built on, made once by the composition root and
// handed to every planner model and view.

#include "planner/HabitStore.h"
#include "planner/JournalStore.h"
#include "planner/NightTaskExtractor.h"
#include "planner/PlannerPrompts.h"
#include "planner/PlannerStore.h"
#include "planner/SuggestEngine.h"
#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "sound/WindDownModel.h"

namespace nb {

struct PlannerStores {
    PlannerStore& planner;
    SuggestEngine& engine;
    ScheduleSuggest& suggest;
    HabitStore& habits;
    PromptEngine& prompts;
    Defaults& defaults;  // the Morning Pages switch
    MainQueue& queue;
    JournalStore& journal;
    NightSchedulizer& drafts;  // tasks drafted from the night page
    WindDownModel& windDown;   // tonight's spoken meditation
};

}  // namespace nb
