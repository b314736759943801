// slider-bench [SAVES] [TICKS]
//
// A quest director on the real notes, settings and realm stores (in-memory defaults, a virtual
// main queue), started with one quest bound to a ten-line checklist and a realm scene on display
// on two renderers. Prints the time per scene-slider save (a drag of SAVES steps, default 2000)
// and the quest-buffer refreshes per save, then the same for checklist ticks (TICKS, default 200).
// The stand-in controller moves the wallpaper on the director's word, as the agent's does.

#include "notes/NoteStore.h"
#include "notes/SceneSettingsStore.h"
#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestDirector.h"
#include "realm/QuestStore.h"
#include "realm/StoreNotes.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace nb;

struct CountingTarget : QuestRenderTarget {
    long buffers = 0;
    float motion = 1.0f;
    void setQuestBuffer(const QuestBuffer&) override { ++buffers; }
    float journeyMotion() const override { return motion; }
    void setJourneyMotion(float factor) override { motion = factor; }
    int displayedSceneIndex() const override { return -1; }
};

struct Silent : RealmSounds {
    void play(const QString&) override {}
};

template <class Work>
double microsecondsEach(long n, Work work) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < n; ++i) work(i);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / double(n);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const long saves = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
    const long ticks = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 200;
    if (saves < 1 || ticks < 1) {
        std::fprintf(stderr, "usage: slider-bench [SAVES] [TICKS]\n");
        return 2;
    }

    std::unique_ptr<Defaults> defaults = Defaults::inMemory();
    FixedClock clock{Date{700'000'000}};
    const DateContext dates = DateContext::system();
    NotificationHub hub;
    VirtualMainQueue queue;
    CustomizationWriter writer(*defaults, hub);
    NoteStore notes(writer, clock);
    SceneSettingsStore settings(writer);
    StoreNotes source(notes);
    MannaStore manna(*defaults, dates, hub);
    CampaignStore campaigns(*defaults, clock, hub, manna);
    QuestStore quests(*defaults, clock, dates, hub, source, manna, &campaigns);
    manna.setCredit(&campaigns);
    campaigns.setQuests(&quests);
    Silent sounds;
    QuestDirector director({*defaults, clock, dates, hub, queue, notes, quests, manna, campaigns, sounds});

    WallNote list;
    list.text = QStringLiteral("Errands");
    list.isChecklist = true;
    for (int i = 0; i < 10; ++i) list.items.emplace_back(QStringLiteral("Task %1").arg(i), false);
    notes.setNotes({list});
    const std::optional<Quest> quest = quests.bind(list.id);
    if (!quest) {
        std::fprintf(stderr, "slider-bench: the quest did not bind\n");
        return 1;
    }
    const int questScene = realmScenes::maps.lower + int(quest->mapIndex);
    // The user's own realm scene, so a tick's celebration moves the wallpaper to the quest's.
    const int homeScene = questScene == realmScenes::valley ? realmScenes::valley - 1 : realmScenes::valley;
    int scene = questScene;

    CountingTarget a, b;
    QuestDirector::Hooks hooks;
    hooks.renderers = [&] { return std::vector<QuestRenderTarget*>{&a, &b}; };
    hooks.displayedScene = [&] { return scene; };
    hooks.showScene = [&](int s) { scene = s; };
    hooks.restoreScene = [&](int s) { scene = s; };
    director.setHooks(std::move(hooks));
    director.start();

    const long before = a.buffers;
    const double saveUs = microsecondsEach(saves, [&](long i) {
        SceneParams p;
        p.motion = 0.5 + double(i % 100) / 100.0;
        settings.setParams(p, scene);
    });
    const long afterSaves = a.buffers;
    // Each tick takes the first line back and forth, so every other one pays and advances.
    const QUuid item = notes.notes().front().items.front().id;
    const double tickUs = microsecondsEach(ticks, [&](long) {
        scene = homeScene;
        notes.toggleChecklistItem(list.id, item);
    });
    const long afterTicks = a.buffers;

    std::printf("slider saves: %ld, %.1f us each, %.2f buffer refreshes each\n", saves, saveUs,
                double(afterSaves - before) / double(saves));
    std::printf("checklist ticks: %ld, %.1f us each, %.2f buffer refreshes each\n", ticks, tickUs,
                double(afterTicks - afterSaves) / double(ticks));
    return 0;
}
