// The note edit overlays follow the note edit mode and the screens, and every save reloads them.
#include "app/AppFakes.h"
#include "app/assembly/ProcessViews.h"
#include "app/controller/NoteEditWindows.h"
#include "notes/CustomizationStores.h"
#include "notes/views/DesktopFiles.h"
#include "notes/views/NoteEditOverlayView.h"
#include "notes/views/NoteTextEditor.h"
#include "platform/Notifications.h"
#include "ui/HintPill.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

namespace nb {
namespace {

using test::ControllerRig;
using test::FakeHost;
using test::FakeSurface;

// Runs the app controller against fake screens and checks what note edit mode does to the
// overlays, the wallpapers' own notes and the banner. The rig hands the controller a factory for
// these fakes: the controller gets ownership, while the rig keeps raw pointers and a shared count
// that the constructor and destructor keep right. A test launches, flips a mode in the store or
// changes the screens, then reads the count and the fakes. The last two tests use the real overlay
// window and the real banner instead.
struct FakeNoteOverlay : NoteEditOverlay {
    FakeNoteOverlay(ScreenInfo s, int* alive) : screen(std::move(s)), alive_(alive) { ++*alive_; }
    ~FakeNoteOverlay() override { --*alive_; }
    void reload() override { ++reloads; }
    void setDesktopIcons(std::vector<NoteDropRules::DesktopIconSpot> given) override { icons = std::move(given); }
    ScreenInfo screen;
    int reloads = 0;
    std::vector<NoteDropRules::DesktopIconSpot> icons;

private:
    // Points into the rig, which must outlive the overlay because the destructor still writes
    // through it.
    int* alive_;
};

// Member order matters: the controller is declared last and so destroyed first, while `alive` is
// still there for the overlays' destructors to count down.
struct OverlayRig : ControllerRig {
    int alive = 0;
    std::vector<FakeNoteOverlay*> opened;  // in order of opening; only the last `alive` are open
    std::unique_ptr<AppController> controller;

    // Puts the fake factory into n, replacing any given one, and leaves the other neighbours as
    // they are. The factory captures this, so the rig must not move after launch.
    AppController& launch(AppController::Neighbours n = {}) {
        n.noteEditOverlays = [this](const ScreenInfo& screen) {
            auto overlay = std::make_unique<FakeNoteOverlay>(screen, &alive);
            opened.push_back(overlay.get());
            return std::unique_ptr<NoteEditOverlay>(std::move(overlay));
        };
        controller = make(n);
        controller->launch();
        return *controller;
    }
    // Closed overlays leave dangling pointers in `opened`, so just its tail is handed out. After A
    // and B close and C opens, `opened` holds three entries and `alive` is 1, which gives C. This
    // relies on a set of overlays closing as a whole.
    std::vector<FakeNoteOverlay*> open() const { return {opened.end() - alive, opened.end()}; }
    std::vector<QString> openScreens() const {
        std::vector<QString> names;
        for (FakeNoteOverlay* o : open()) names.push_back(o->screen.name);
        return names;
    }
    // The cast is unchecked: it needs a host whose surfaces are all FakeSurface.
    std::vector<bool> notesHidden() const {
        std::vector<bool> hidden;
        for (WallpaperSurface* s : controller->wallpapers().surfaces())
            hidden.push_back(static_cast<FakeSurface*>(s)->notesHidden);
        return hidden;
    }
};

TEST(NoteEditWindows, TheModeOpensOneOverlayPerScreenAndHidesTheWallpapersNotes) {
    OverlayRig rig;
    rig.host.screenList.push_back(FakeHost::screen("B", {1920, 0, 1280, 1024}));
    rig.launch();
    EXPECT_EQ(rig.alive, 0);
    EXPECT_EQ(rig.notesHidden(), (std::vector<bool>{false, false}));

    rig.store->modes.setNoteEditModeOn(true);
    EXPECT_EQ(rig.openScreens(), (std::vector<QString>{"A", "B"}));
    EXPECT_EQ(rig.notesHidden(), (std::vector<bool>{true, true}));

    rig.store->modes.setNoteEditModeOn(false);
    EXPECT_EQ(rig.alive, 0);
    EXPECT_EQ(rig.notesHidden(), (std::vector<bool>{false, false}));
}

TEST(NoteEditWindows, EachOverlayGetsItsScreensDesktopIconsReadOffTheMainThread) {
    OverlayRig rig;
    rig.host.screenList.push_back(FakeHost::screen("B", {1920, 0, 1280, 1024}));
    // The frames must be filled in here, y up and relative to the first screen, because the
    // expected icon spots depend on them.
    for (ScreenInfo& s : rig.host.screenList) s.frame = yUpFrame(s.geometry, rig.host.screenList.front().geometry);
    auto source = std::make_shared<FakeDesktopIconSource>();
    source->reading.trusted = true;
    // On the first screen y 100 becomes 1080 - 100 = 980. The second icon lies on B: x is 2020 -
    // 1920 = 100, and y is 1024 - 124 = 900.
    source->reading.icons = {{"a.txt", {100, 100}}, {"b.txt", {2020, 124}}};  // root window, y down
    std::vector<std::function<void()>> jobs;
    AppController::Neighbours n;
    n.lightNetwork.icons = source;
    // Holds the jobs back instead of running them, so the test can look at the overlays before the
    // desktop has been read.
    n.lightNetwork.runOffMain = [&jobs](std::function<void()> job) { jobs.push_back(std::move(job)); };
    rig.launch(n);

    rig.store->modes.setNoteEditModeOn(true);
    ASSERT_EQ(rig.open().size(), 2u);
    EXPECT_TRUE(rig.open()[0]->icons.empty()) << "nothing before the worker has read the desktop";
    ASSERT_FALSE(jobs.empty());
    // The list is swapped for an empty one first, so a job that queues another does not grow the
    // vector being walked.
    for (auto& job : std::exchange(jobs, {})) job();
    // The worker's result comes back through the main queue, so the queue has to run before the
    // overlays are checked.
    rig.queue.runPending();
    auto spots = [](const FakeNoteOverlay* o) {
        std::vector<std::pair<QString, QPointF>> out;
        for (const auto& icon : o->icons) out.emplace_back(icon.title, icon.centre);
        return out;
    };
    using Spots = std::vector<std::pair<QString, QPointF>>;
    EXPECT_EQ(spots(rig.open()[0]), (Spots{{"a.txt", {100, 980}}})) << "screen-local, y up";
    EXPECT_EQ(spots(rig.open()[1]), (Spots{{"b.txt", {100, 900}}}));

    source->reading.icons = {};
    rig.store->notes.addNote(0.5, 0.5);  // every save reads the desktop again
    for (auto& job : std::exchange(jobs, {})) job();
    rig.queue.runPending();
    // An empty reading must replace the old icons, not be skipped as if there were no news.
    EXPECT_TRUE(rig.open()[0]->icons.empty());
}

TEST(NoteEditWindows, AScreenChangeReopensTheOverlaysOnlyWhileTheModeIsOn) {
    OverlayRig rig;
    rig.launch();
    rig.host.screenList.push_back(FakeHost::screen("B", {1920, 0, 1280, 1024}));
    rig.events.screens();
    EXPECT_EQ(rig.alive, 0) << "mode off: the screens change opens nothing";

    rig.store->modes.setNoteEditModeOn(true);
    ASSERT_EQ(rig.alive, 2);
    // Two screens become one with a new name, so overlays merely kept from before would show up as
    // A or B.
    rig.host.screenList = {FakeHost::screen("C", {0, 0, 2560, 1440})};
    rig.events.screens();
    EXPECT_EQ(rig.openScreens(), (std::vector<QString>{"C"})) << "the old set closed, a fresh one opened";
    EXPECT_EQ(rig.notesHidden(), (std::vector<bool>{true})) << "the new wallpaper hides its notes too";
}

TEST(NoteEditWindows, EverySaveReloadsTheOpenOverlays) {
    OverlayRig rig;
    rig.launch();
    rig.store->modes.setNoteEditModeOn(true);
    ASSERT_EQ(rig.alive, 1);
    rig.store->notes.addNote(0.5, 0.5);
    rig.store->notes.moveNote(rig.store->notes.notes().front().id, 0.2, 0.3);  // two saves
    // One save from addNote and two from moveNote make 3, so opening the overlay must not count as
    // a reload.
    EXPECT_EQ(rig.open().front()->reloads, 3);
}

// Finds the real overlay windows on show. Widgets released with deleteLater stay among the
// top-level widgets until their deferred delete is handled, so those events are sent first.
std::vector<NoteEditOverlayView*> overlayWindows() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<NoteEditOverlayView*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* overlay = qobject_cast<NoteEditOverlayView*>(w); overlay && overlay->isVisible()) found.push_back(overlay);
    return found;
}

TEST(NoteEditWindows, TheModeEndingElsewhereSavesAnOpenEditAndClosesTheWindows) {
    ControllerRig rig;
    // The store is built before the controller because the overlay factory below needs its notes
    // and modes.
    rig.store = std::make_unique<CustomizationStores>(*rig.defaults, rig.clock, rig.hub);
    DesktopFiles files{{QString(), QString()}};
    WallNote note;
    note.text = QStringLiteral("Before");
    rig.store->notes.setNotes({note});
    AppController::Neighbours n;
    n.noteEditOverlays = systemNoteEditOverlays(rig.store->notes, rig.store->modes, files, rig.hub);
    auto controller = rig.make(n);
    controller->launch();

    rig.store->modes.setNoteEditModeOn(true);
    std::vector<NoteEditOverlayView*> open = overlayWindows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->geometry(), QRect(0, 0, 1920, 1080));
    // Works with the local note's id because setNotes keeps the id it is given.
    open[0]->beginEditing(note.id);
    open[0]->findChild<NoteTextEditor*>()->setPlainText(QStringLiteral("After "));

    // The mode ends through the store while the editor still holds unsaved text. That text must be
    // saved before its window goes, and the trailing space typed above is trimmed on the way.
    rig.store->modes.setNoteEditModeOn(false);  // as the studio's switch does
    EXPECT_EQ(rig.store->notes.notes().at(0).text, "After");
    EXPECT_TRUE(overlayWindows().empty());
}

TEST(BannerArea, TheBannerHangsBelowTheHintPillWhileAnEditModeShowsOne) {
    ControllerRig rig;
    CustomizationStores store(*rig.defaults, rig.clock, rig.hub);
    ZizadoruvBanner banner(rig.queue, bannerAreaClearOfHints(store.modes));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int pillBottom = screen.top() + int(ui::hintPill::lowerEdge);
    // Shows a fresh card under the current modes and returns its top edge. The card is removed
    // again so that the next call has to place a new one.
    auto cardTop = [&] {
        banner.show(QStringLiteral("The road bends north."));
        rig.queue.runPending();
        const int top = banner.card() ? banner.card()->geometry().top() : -1;
        banner.removeCard();
        return top;
    };
    EXPECT_LT(cardTop(), pillBottom) << "without a hint the banner hangs from the top of the usable area";
    store.modes.setNoteEditModeOn(true);
    EXPECT_GE(cardTop(), pillBottom) << "note edit mode";
    // Note edit mode goes off first, so that the next check rests on the light-node mode alone.
    store.modes.setNoteEditModeOn(false);
    store.modes.setEditModeOn(true);
    EXPECT_GE(cardTop(), pillBottom) << "light-node edit mode";
}

}  // namespace
}  // namespace nb
