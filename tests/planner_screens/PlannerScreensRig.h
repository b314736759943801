#pragma once
// The planner screen's stores over the planner test rig: in-memory defaults, a fixed clock in
// Berlin, a virtual main queue and an in-memory calendar; a consent prompt that answers at once; a
// wind-down narration spoken by a fake synthesizer with one English voice.

#include "planner/PlannerTestSupport.h"
#include "sound/FakeSpeech.h"

#include "planner/JournalStore.h"
#include "planner_screens/PlannerStores.h"

#include <QDeadlineTimer>
#include <QThread>

namespace nb::test {

// Answers every question with `grant`, counting the questions.
struct AnsweringPrompt : CalendarAccessPrompt {
    bool grant = true;
    int asked = 0;
    void ask(std::function<void(bool)> answer) override {
        ++asked;
        answer(grant);
    }
};

struct PlannerScreensRig : PlannerRig {
    std::unique_ptr<JournalStore> journal;
    std::unique_ptr<SuggestEngine> engine;
    std::unique_ptr<ScheduleSuggest> suggest;
    std::unique_ptr<HabitStore> habits;
    std::unique_ptr<PromptEngine> prompts;
    std::unique_ptr<NightSchedulizer> drafts;
    std::shared_ptr<soundtest::FakeSpeech> speech = std::make_shared<soundtest::FakeSpeech>();
    std::unique_ptr<WindDownModel> windDown;
    AnsweringPrompt prompt;

    // Access is granted unless told otherwise; events live in the given calendar.
    explicit PlannerScreensRig(bool granted = true, std::unique_ptr<FakeCalendar> calendar = std::make_unique<FakeCalendar>()) {
        if (granted) grantAccess();
        fake = std::move(calendar);
        notesWriter = std::make_unique<CustomizationWriter>(*defaults, hub);
        notes = std::make_unique<NoteStore>(*notesWriter, clock);
        detector = std::make_unique<DumpDateDetector>(clock, context);
        planner = reopen();
        notes->setTodayPin(planner.get());
        planner->setAccessPrompt(&prompt);
        journal = std::make_unique<JournalStore>(*defaults, clock, context, *planner);
        engine = std::make_unique<SuggestEngine>(*planner, *journal, *notes, *defaults);
        suggest = std::make_unique<ScheduleSuggest>(*engine);
        habits = std::make_unique<HabitStore>(*defaults, clock, context);
        prompts = std::make_unique<PromptEngine>(*defaults, clock, context);
        drafts = std::make_unique<NightSchedulizer>(*planner);
        speech->installed = {soundtest::voice("gmw/en-US", "English (America)", "en-US")};
        windDown = std::make_unique<WindDownModel>(
            WindDownModel::Services{*journal, *planner, context, clock, queue, hub, speech});
    }
    PlannerStores stores() {
        return {*planner, *engine, *suggest, *habits, *prompts, *defaults, queue, *journal, *drafts, *windDown};
    }
    // Runs what the narration's render posts to the main queue until it has landed.
    void finishNarration() {
        const QDeadlineTimer deadline(30000);
        do {
            QThread::msleep(1);
            queue.runPending();
        } while (windDown->isGenerating() && !deadline.hasExpired());
    }
};

}  // namespace nb::test
