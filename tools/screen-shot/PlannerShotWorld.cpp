#include "PlannerShotWorld.h"

#include "planner/WindDownComposer.h"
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
    // Hands over 22050 samples at 22050 a second, so one second of sound; a step of 0.125 radians
    // gives about 439 Hz. The buffer is local, so the sink can't keep the pointer.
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
                                                    const nb::DateContext& dates, nb::MainQueue& queue) {
    auto calendar = std::make_unique<nb::VdirCalendarStore>(root, clock, dates, queue);
    QEventLoop loop;
    QObject::connect(calendar.get(), &nb::CalendarStore::changed, &loop, &QEventLoop::quit);
    // Ends the wait after ten seconds if no change is signalled; the calendar is returned either
    // way.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return calendar;
}

std::shared_ptr<PlannerWorld> plannerWorld(nb::ui::ShotContext& context, bool access) {
    auto w = std::make_shared<PlannerWorld>();
    w->clock.set(context.clock.now());
    // Settled before the stores are built; without access the key is removed, so an earlier value
    // can't linger.
    if (access) context.defaults.set(nb::PlannerStore::calendarAccessKey, true);
    else context.defaults.remove(nb::PlannerStore::calendarAccessKey);
    w->calendar = readCalendar(w->calendars.path(), w->clock, context.dates, context.queue);
    w->services.emplace(nb::ProcessStores::Services{context.defaults, w->clock, context.dates, context.hub,
                                                    context.queue, *w->calendar, std::make_shared<StandInSpeech>(),
                                                    w->clipboard, w->bell});
    w->root = std::make_unique<nb::ProcessStores>(*w->services);
    return w;
}
