#include "PlannerShotWorld.h"

#include "platform/SpeechSynth.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// One English voice that speaks every line as a soft tone of a second, after a short pause.
class StandInSpeech : public nb::SpeechSynth {
public:
    std::vector<nb::SpeechVoice> voices() override {
        return {{QStringLiteral("gmw/en-US"), QStringLiteral("English (America)"), QStringLiteral("en-US")}};
    }
    bool hasQualityTiers() const override { return false; }
    bool speak(const nb::SpeechRequest&, const Sink& sink) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::vector<std::int16_t> tone(22050);
        for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = std::int16_t(4000 * std::sin(0.125 * double(i)));
        sink(tone.data(), int(tone.size()), 22050);
        return true;
    }
};

}  // namespace

std::unique_ptr<nb::VdirCalendarStore> readCalendar(const QString& root, const nb::Clock& clock,
                                                    const nb::DateContext& dates) {
    auto calendar = std::make_unique<nb::VdirCalendarStore>(root, clock, dates);
    QEventLoop loop;
    QObject::connect(calendar.get(), &nb::CalendarStore::changed, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return calendar;
}

std::shared_ptr<PlannerWorld> plannerWorld(nb::ui::ShotContext& context, bool access) {
    auto w = std::make_shared<PlannerWorld>();
    w->defaults = &context.defaults;
    w->queue = &context.queue;
    w->clock.set(context.clock.now());
    if (access) context.defaults.set(nb::PlannerStore::calendarAccessKey, true);
    else context.defaults.remove(nb::PlannerStore::calendarAccessKey);
    const nb::DateContext& dates = context.dates;
    w->calendar = readCalendar(w->calendars.path(), w->clock, dates);
    w->notesWriter = std::make_unique<nb::CustomizationWriter>(context.defaults, context.hub);
    w->notes = std::make_unique<nb::NoteStore>(*w->notesWriter, w->clock);
    w->detector = std::make_unique<nb::DumpDateDetector>(w->clock, dates);
    w->planner = std::make_unique<nb::PlannerStore>(nb::PlannerStore::Services{
        context.defaults, w->clock, dates, context.hub, context.queue, *w->calendar, *w->notes, *w->detector});
    w->journal = std::make_unique<nb::JournalStore>(context.defaults, w->clock, dates, *w->planner);
    w->engine = std::make_unique<nb::SuggestEngine>(*w->planner, *w->journal, *w->notes, context.defaults);
    w->suggest = std::make_unique<nb::ScheduleSuggest>(*w->engine);
    w->habits = std::make_unique<nb::HabitStore>(context.defaults, w->clock, dates);
    w->prompts = std::make_unique<nb::PromptEngine>(context.defaults, w->clock, dates);
    w->drafts = std::make_unique<nb::NightSchedulizer>(*w->planner);
    w->windDown = std::make_unique<nb::WindDownModel>(nb::WindDownModel::Services{
        *w->journal, *w->planner, dates, w->clock, context.queue, context.hub, std::make_shared<StandInSpeech>()});
    return w;
}
