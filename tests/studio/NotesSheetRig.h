#pragma once
// The notes sheet's stores in test form, over one in-memory defaults domain: the notes store, the
// planner with its suggestion engine (an empty calendar folder), and the quest store reading the
// notes. The realm hooks record what they were asked.

#include "notes/CustomizationStores.h"
#include "planner/DumpDateDetector.h"
#include "planner/JournalStore.h"
#include "planner/PlannerStore.h"
#include "planner/SuggestEngine.h"
#include "planner/VdirCalendarStore.h"
#include "realm/QuestStore.h"
#include "realm/StoreNotes.h"
#include "studio/NotesSheet.h"
#include "support/Printers.h"
#include "support/ServiceRig.h"

#include <QStringList>
#include <QTemporaryDir>

namespace nb::test {

struct NoRestDay : RestDayCheck {
    bool isRestDay(Date) const override { return false; }
};

struct NotesSheetRig {
    ServiceRig services;
    QTemporaryDir calendars;
    CustomizationStores customization{*services.defaults, services.clock, services.hub};
    NoteStore& notes = customization.notes;
    VdirCalendarStore calendar{calendars.path(), services.clock, services.dates, MainQueue::shared()};
    DumpDateDetector detector{services.clock, services.dates};
    PlannerStore planner{PlannerStore::Services{*services.defaults, services.clock, services.dates, services.hub,
                                                services.queue, calendar, notes, detector}};
    JournalStore journal{*services.defaults, services.clock, services.dates, planner};
    SuggestEngine suggest{planner, journal, notes, *services.defaults};
    StoreNotes questNotes{notes};
    NoRestDay restDays;
    QuestStore quests{*services.defaults, services.clock, services.dates, services.hub, questNotes, restDays};

    QStringList spoken;
    int ledgerShown = 0;
    NoteQuestLinks realm{{}, [this](const QString& line) { spoken << line; }, [this] { ++ledgerShown; }};

    NotesSheetServices sheet() {
        return {notes, customization.sceneSettings, quests, suggest, services.hub, services.clock, services.dates, realm};
    }

    // Adds the note and returns its id.
    QUuid add(WallNote note) {
        std::vector<WallNote> all = notes.notes();
        all.push_back(note);
        notes.setNotes(std::move(all));
        return note.id;
    }
    static WallNote text(const QString& t) {
        WallNote n;
        n.text = t;
        return n;
    }
    static WallNote checklist(std::vector<ChecklistItem> items, const QString& title = {}) {
        WallNote n = text(title);
        n.isChecklist = true;
        n.items = std::move(items);
        return n;
    }
    const WallNote& first() const { return notes.notes().front(); }
};

}  // namespace nb::test
