// slider-bench [--notes N] [SAVES] [TICKS] [KEYS]
//
// A quest director on the real notes, settings and realm stores (a settings file in a scratch
// folder, a virtual main queue), started with one quest bound to a ten-line checklist and a realm
// scene on display on two renderers, among N notes in all (default 1: the checklist alone; the
// others the note benches' seeded text notes). One note layer of a 1920 × 1080
// screen follows every nimbreluneCustomizationChanged as the wallpaper's does (reloaded and built
// whole), and the event loop's next turn runs after every change, which hands the settings file's
// write over (the file is written on the settings' own thread).
//
// Prints, for a scene-slider drag of SAVES steps (default 2000), for checklist ticks (TICKS,
// default 200) and for keys typed into a text note (KEYS, default 200): the microseconds each on
// the main thread, split into the stores with their observers, the note layer and the settings
// file's turn, the quest-buffer refreshes each, and how long after the last change the file holds
// it (the flush that quitting would do, waiting for the writer). The stand-in controller moves the wallpaper on the
// director's word, as the agent's does. Each run is one function (slideScene, tickItems,
// typeKeys) so that callgrind can count one alone: --toggle-collect='*typeKeys*'.

#include "../agent-bench/SeededNotes.h"
#include "notes/CustomizationStores.h"
#include "notes/views/DesktopFiles.h"
#include "notes/views/NoteOverlayView.h"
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

#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace nb;
using Steady = std::chrono::steady_clock;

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

double since(Steady::time_point start) {
    return std::chrono::duration<double, std::micro>(Steady::now() - start).count();
}

// Main-thread microseconds of one run, by where they went.
struct Split {
    double total = 0, layer = 0, file = 0, written = 0;
    long runs = 0;
    double each(double us) const { return us / double(runs); }
};

struct Bench {
    Defaults& defaults;
    NoteOverlayView& layer;
    Split* split = nullptr;  // the run being timed

    // What the wallpaper does after a change: the layer reloaded and built.
    void layerFollows() {
        const auto start = Steady::now();
        if (layer.reload()) layer.layer();
        if (split) split->layer += since(start);
    }
    template <class Work>
    Split run(long n, Work work) {
        Split s;
        split = &s;
        for (long i = 0; i < n; ++i) {
            const auto start = Steady::now();
            work(i);
            // What the event loop's next turn does: the settings file's write handed over.
            const auto turn = Steady::now();
            QCoreApplication::processEvents();
            s.file += since(turn);
            s.total += since(start);
        }
        const auto last = Steady::now();
        defaults.flush();
        s.written = since(last);
        s.runs = n;
        split = nullptr;
        return s;
    }
};

void print(const char* what, const Split& s, double refreshes) {
    std::printf("%-16s %5ld, %9.1f us each: stores %9.1f, note layer %9.1f, settings file %9.1f; "
                "%.2f buffer refreshes each; in the file %.1f ms after the last\n",
                what, s.runs, s.each(s.total), s.each(s.total - s.layer - s.file), s.each(s.layer), s.each(s.file),
                refreshes, s.written / 1000.0);
}

// One function per run, for callgrind's --toggle-collect.
__attribute__((noinline)) Split slideScene(Bench& bench, long saves, SceneSettingsStore& settings, int scene) {
    return bench.run(saves, [&](long i) {
        SceneParams p;
        p.motion = 0.5 + double(i % 100) / 100.0;
        settings.setParams(p, scene);
    });
}

__attribute__((noinline)) Split tickItems(Bench& bench, long ticks, NoteStore& notes, QUuid note, QUuid item,
                                          int& scene, int homeScene) {
    return bench.run(ticks, [&](long) {
        scene = homeScene;
        notes.toggleChecklistItem(note, item);
    });
}

__attribute__((noinline)) Split typeKeys(Bench& bench, long keys, NoteStore& notes, QUuid note) {
    return bench.run(keys, [&](long i) {
        QString text = notes.notes().back().text;
        text += QChar(u'a' + char16_t(i % 26));
        notes.setNoteText(note, text);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    long noteCount = 1;
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--notes") == 0 && i + 1 < argc) noteCount = std::strtol(argv[++i], nullptr, 10);
        else counts.push_back(std::strtol(argv[i], nullptr, 10));
    }
    const long saves = counts.size() > 0 ? counts[0] : 2000;
    const long ticks = counts.size() > 1 ? counts[1] : 200;
    const long keys = counts.size() > 2 ? counts[2] : 200;
    const long maxNotes = long(CustomizationWriter::notesBound.items);
    if (saves < 1 || ticks < 1 || keys < 1 || noteCount < 1 || noteCount > maxNotes) {
        std::fprintf(stderr, "usage: slider-bench [--notes 1…%ld] [SAVES] [TICKS] [KEYS]\n", maxNotes);
        return 2;
    }

    QTemporaryDir scratch;
    std::unique_ptr<Defaults> defaults = Defaults::atFile(scratch.filePath(QStringLiteral("defaults.json")));
    FixedClock clock{Date{700'000'000}};
    const DateContext dates = DateContext::system();
    NotificationHub hub;
    VirtualMainQueue queue;
    CustomizationStores stores(*defaults, clock, hub);
    NoteStore& notes = stores.notes;
    SceneSettingsStore& settings = stores.sceneSettings;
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
    std::vector<WallNote> seeded = bench::seededNotes(int(std::max(1L, noteCount - 1)));  // one at least, to type into
    seeded.insert(seeded.begin(), list);
    notes.setNotes(std::move(seeded));
    const QUuid typed = notes.notes().back().id;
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
    QuestDirectorHooks hooks;
    hooks.renderers = [&] { return std::vector<QuestRenderTarget*>{&a, &b}; };
    hooks.displayedScene = [&] { return scene; };
    hooks.showScene = [&](int s) { scene = s; };
    hooks.restoreScene = [&](int s) { scene = s; };
    director.setHooks(std::move(hooks));
    director.start();

    DesktopFiles files{{QString(), QString()}};
    NoteOverlayView layer(notes, files);
    layer.setDisplayedScene([&] { return scene; });
    layer.resize(QSize(1920, 1080));
    Bench bench{*defaults, layer};
    hub.observe(notify::customizationChanged, &app, [&] { bench.layerFollows(); });
    bench.layerFollows();
    defaults->flush();

    std::printf("notes: %zu\n", notes.notes().size());
    long before = a.buffers;
    const Split slid = slideScene(bench, saves, settings, scene);
    print("slider saves:", slid, double(a.buffers - before) / double(saves));
    // Each tick takes the first line back and forth, so every other one pays and advances.
    before = a.buffers;
    const QUuid item = notes.notes().front().items.front().id;
    const Split ticked = tickItems(bench, ticks, notes, list.id, item, scene, homeScene);
    print("checklist ticks:", ticked, double(a.buffers - before) / double(ticks));
    before = a.buffers;
    const Split keyed = typeKeys(bench, keys, notes, typed);
    print("keys typed:", keyed, double(a.buffers - before) / double(keys));
    return 0;
}
