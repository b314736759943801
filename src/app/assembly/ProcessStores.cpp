#include "app/assembly/ProcessStores.h"

#include "planner/WindDownComposer.h"
#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"

namespace nb {

ProcessStores::ProcessStores(Services s)
    : customization(s.defaults, s.hub),
      notes(customization, s.clock),
      sceneSettings(customization),
      modes(sceneSettings, s.hub),
      noteList_(notes),
      manna(s.defaults, s.dates, s.hub),
      campaigns(s.defaults, s.clock, s.hub, manna),
      quests(s.defaults, s.clock, s.dates, s.hub, noteList_, manna, &campaigns),
      oracle(s.defaults, notes, quests, campaigns, manna),
      director(QuestDirector::Services{s.defaults, s.clock, s.dates, s.hub, s.queue, notes, quests, manna, campaigns,
                                       s.bell}),
      detector(s.clock, s.dates),
      planner(PlannerStore::Services{s.defaults, s.clock, s.dates, s.hub, s.queue, s.calendar, notes, detector}),
      journal(s.defaults, s.clock, s.dates, planner),
      habits(s.defaults, s.clock, s.dates),
      prompts(s.defaults, s.clock, s.dates),
      suggest(planner, journal, notes, s.defaults),
      scheduleSuggest(suggest),
      nightSchedule(planner),
      windDown(WindDownModel::Services{WindDownComposer::tonight({journal, planner, s.dates, s.clock}), s.dates,
                                       s.queue, s.hub, s.speech}),
      guide(s.defaults),
      directorLink_(director) {
    notes.setClipboard(&s.clipboard);
    // The realm's stores call one another: paid manna counts for the running campaign, and a
    // campaign that ends retires its stage quests.
    manna.setCredit(&campaigns);
    campaigns.setQuests(&quests);
    // Notes bound as active quests follow the note views' visibility rules from before any
    // overlay is built.
    notes.setQuestNotes(&quests);
    // Deleting the today-schedule note switches the planner's automatic pin off.
    notes.setTodayPin(&planner);
}

ProcessStores::~ProcessStores() {
    // The services go before the stores that provide them.
    notes.setTodayPin(nullptr);
    notes.setQuestNotes(nullptr);
    campaigns.setQuests(nullptr);
    manna.setCredit(nullptr);
}

PlannerStores plannerStores(ProcessStores& stores, const ProcessStores::Services& services) {
    return PlannerStores{stores.planner, stores.suggest,    stores.scheduleSuggest, stores.habits,
                         stores.prompts, services.defaults, services.queue,         stores.journal,
                         stores.nightSchedule, stores.windDown};
}

SystemServices::SystemServices()
    : calendar_(VdirCalendarStore::defaultRoot(), Clock::system(), DateContext::system(), MainQueue::shared()) {}

ProcessStores::Services SystemServices::services() {
    return ProcessStores::Services{Defaults::shared(),
                                   Clock::system(),
                                   DateContext::system(),
                                   NotificationHub::shared(),
                                   MainQueue::shared(),
                                   calendar_,
                                   SpeechSynth::system(),
                                   Clipboard::system(),
                                   bell_};
}

}  // namespace nb
