#pragma once
// The planner screen's stores as the composition root builds them, on the planner tests' services
// (in-memory defaults, a fixed clock in Berlin, a virtual main queue) and an in-memory calendar; a
// consent prompt that answers at once; a wind-down narration spoken by a fake synthesizer with one
// English voice.

#include "planner/PlannerTestSupport.h"
#include "sound/FakeSpeech.h"

#include "app/assembly/ProcessStores.h"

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

struct PlannerScreensRig : PlannerServices {
    // Access is granted unless told otherwise; events live in the given calendar.
    explicit PlannerScreensRig(bool granted = true, std::unique_ptr<FakeCalendar> calendar = std::make_unique<FakeCalendar>())
        : fake(std::move(calendar)), root([&] {
              if (granted) grantAccess();
              return services();
          }()) {
        root.planner.setAccessPrompt(&prompt);
    }

    TempDir temp;
    std::unique_ptr<FakeCalendar> fake;
    std::shared_ptr<soundtest::FakeSpeech> speech = englishSpeech();
    FixedClipboard clipboard;
    struct SilentBell : RealmSounds {
        void play(const QString&) override {}
    } bell;
    AnsweringPrompt prompt;
    ProcessStores root;
    // The planner's stores in the root, by the names the planner screens give them.
    PlannerStore& planner = root.planner;
    SuggestEngine& engine = root.suggest;
    ScheduleSuggest& suggest = root.scheduleSuggest;
    HabitStore& habits = root.habits;
    PromptEngine& prompts = root.prompts;
    JournalStore& journal = root.journal;
    NightSchedulizer& drafts = root.nightSchedule;
    WindDownModel& windDown = root.windDown;

    ProcessStores::Services services() {
        return {*defaults, clock, dates, hub, queue, *fake, speech, clipboard, bell};
    }
    PlannerStores stores() { return plannerStores(root, services()); }
    void grantAccess(bool granted = true) { defaults->set(PlannerStore::calendarAccessKey, granted); }

    // Runs what the narration's render posts to the main queue until it has landed.
    void finishNarration() {
        const QDeadlineTimer deadline(30000);
        do {
            QThread::msleep(1);
            queue.runPending();
        } while (windDown.isGenerating() && !deadline.hasExpired());
    }

private:
    static std::shared_ptr<soundtest::FakeSpeech> englishSpeech() {
        auto speech = std::make_shared<soundtest::FakeSpeech>();
        speech->installed = {soundtest::voice("gmw/en-US", "English (America)", "en-US")};
        return speech;
    }
};

}  // namespace nb::test
