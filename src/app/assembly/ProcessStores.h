#pragma once
// The composition root: every store and engine of the process, built once, in dependency order,
// from the services it is handed, and wired to its neighbours here and nowhere else. The agent
// owns one for its whole run and hands references to the controller and the views; no store
// reaches for another through a global. The widgets the process shares are kept apart
// (app/ProcessViews.h).
//
// Members are built in the order they are declared and destroyed in the reverse order, so each
// one outlives everything that refers to it. Main thread only.

#include "app/controller/ShellServices.h"
#include "app/windows/DesktopBell.h"
#include "notes/CustomizationWriter.h"
#include "notes/DesktopModes.h"
#include "notes/NoteServices.h"
#include "notes/NoteStore.h"
#include "notes/SceneSettingsStore.h"
#include "planner/DumpDateDetector.h"
#include "planner/HabitStore.h"
#include "planner/JournalStore.h"
#include "planner/NightTaskExtractor.h"
#include "planner/PlannerPrompts.h"
#include "planner/PlannerStore.h"
#include "planner/SuggestEngine.h"
#include "planner/VdirCalendarStore.h"
#include "planner_screens/PlannerStores.h"
#include "platform/SpeechSynth.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/Oracle.h"
#include "realm/QuestDirector.h"
#include "realm/QuestStore.h"
#include "realm/StoreNotes.h"
#include "realm_gate/GuideStore.h"
#include "sound/WindDownModel.h"

namespace nb {

class ProcessStores {
public:
    // What the stores are built on. Each service outlives the stores.
    struct Services {
        Defaults& defaults;
        Clock& clock;
        const DateContext& dates;
        NotificationHub& hub;
        MainQueue& queue;
        CalendarStore& calendar;
        std::shared_ptr<SpeechSynth> speech;  // speaks tonight's narration
        Clipboard& clipboard;  // pasted into new notes
        RealmSounds& bell;     // the realm's sounds
    };

    explicit ProcessStores(Services services);
    ~ProcessStores();
    ProcessStores(const ProcessStores&) = delete;
    ProcessStores& operator=(const ProcessStores&) = delete;

    // The quest director as the application controller drives it.
    QuestDirectorLink& questDirector() { return directorLink_; }

    // The notes, the scene settings and the desktop modes, on their one writer.
    CustomizationWriter customization;
    NoteStore notes;
    SceneSettingsStore sceneSettings;
    DesktopModes modes;

private:
    StoreNotes noteList_;  // the quest store reads the notes store's list

public:
    MannaStore manna;
    CampaignStore campaigns;
    QuestStore quests;
    Oracle oracle;
    QuestDirector director;

    DumpDateDetector detector;
    PlannerStore planner;
    JournalStore journal;
    HabitStore habits;
    PromptEngine prompts;
    SuggestEngine suggest;
    ScheduleSuggest scheduleSuggest;
    NightSchedulizer nightSchedule;
    WindDownModel windDown;  // tonight's narration, made from the journal tab

    GuideStore guide;

private:
    class DirectorLink : public QuestDirectorLink {
    public:
        explicit DirectorLink(QuestDirector& director) : director_(director) {}
        void setHooks(QuestDirectorHooks hooks) override { director_.setHooks(std::move(hooks)); }
        void start() override { director_.start(); }
        void refreshBuffers() override { director_.refreshBuffers(); }

    private:
        QuestDirector& director_;
    };
    DirectorLink directorLink_;
};

// The planner screens' share of the stores.
PlannerStores plannerStores(ProcessStores& stores, const ProcessStores::Services& services);

// The services of the running program: the platform's own defaults, clock, dates, hub and main
// queue, the calendars under their default folder, the system's speech synthesiser, the system
// clipboard and the desktop's bell. The one place the agent looks them up.
class SystemServices {
public:
    SystemServices();
    ProcessStores::Services services();

private:
    VdirCalendarStore calendar_;
    DesktopBell bell_;
};

}  // namespace nb
