/*
 * Drives the generator and export models through the router, and builds the widget for each studio
 * screen on demand. RouterStudioContent keeps no playback or export state: it asks the models each
 * time, so its answers follow changes made from the screens themselves. The factory from
 * builtStudioScreens is handed to StudioView, which receives the same router, so navigation and
 * content share one state. Stores, views and services are captured by reference and must outlive
 * the factory and the screens it makes.
 */
#include "app/assembly/RouterStudio.h"

#include "app/assembly/ProcessViews.h"
#include "export/views/ExportView.h"
#include "export/views/ShowInFolder.h"
#include "planner_screens/views/CalendarTabView.h"
#include "planner_screens/views/PlannerScreen.h"
#include "sound/views/GeneratorView.h"
#include "studio/views/NotesSheetView.h"
#include "studio/views/QuickKeysView.h"
#include "studio/views/SettingsView.h"

namespace nb {

RouterStudioContent::RouterStudioContent(StudioRouter& router, StudioShellModel::Services services,
                                         StudioContentFactory screens)
    : router_(router), services_(services), screens_(std::move(screens)) {}

// The view is created without a parent, so the caller must take it over. The factory is passed
// without a move and stays usable here.
QWidget* RouterStudioContent::makeView() {
    return new StudioView(router_, router_.binaural(), services_, screens_);
}

// An export already told to stop is no longer running: it is not offered again to keep or to discard
// (quitting closes the studio window too, which would otherwise ask a second time).
std::vector<RunningExport> RouterStudioContent::runningExports() const {
    // Video comes before audio, and both are listed when both run; an empty list means there is
    // nothing to ask about.
    std::vector<RunningExport> running;
    const ExportModel& video = router_.exportModel();
    if (video.isExporting() && !video.isStopping()) running.push_back({RunningExport::Kind::video, video.progress()});
    const BinauralModel& audio = router_.binaural();
    if (audio.isExporting() && !audio.isStoppingExport())
        running.push_back({RunningExport::Kind::audio, audio.exportProgress()});
    return running;
}

void RouterStudioContent::cancelExports() {
    router_.exportModel().cancelExport();
    router_.binaural().cancelExport();
}

// The model offers a toggle, so the check is what keeps a second call from closing the library
// again.
void RouterStudioContent::openLibraryIfClosed() {
    if (!router_.binaural().libraryOpen()) router_.binaural().toggleLibrary();
}

void RouterStudioContent::playStopSession() {
    BinauralModel& generator = router_.binaural();
    if (generator.isPlaying()) generator.stop();
    else generator.play();
}

void RouterStudioContent::setIsochronic(bool tempo) {
    BinauralModel& generator = router_.binaural();
    // With tempo false the generator stays in isochronic mode; with tempo true this is only a step
    // on the way to producer mode.
    generator.setGenMode(GeneratorMode::isochronic);
    if (!tempo) return;
    // The tempo preset: producer mode at 128 beats per minute on rhythm 11, a triangle wave.
    generator.setGenMode(GeneratorMode::producer);
    // Toggled only when off, so applying the preset twice leaves tempo mode on.
    if (!generator.tempoMode()) generator.toggleTempoMode();
    generator.setTempo(128);
    generator.setRhythmIndex(11);
    generator.setWave(ToneWave::triangle);
}

namespace {

// The two functions are taken by value and moved on, so the caller's copies stay intact for the
// next time the screen is made.
NotesSheetMaker notesStudio(ProcessStores& stores, ProcessViews& views, const ProcessStores::Services& services,
                            std::function<void()> showLedger, std::function<int()> sceneOnScreen) {
    NoteQuestLinks realm;
    realm.showLedger = std::move(showLedger);
    realm.place = [&stores](const Quest& quest) { return stores.director.specFor(quest); };
    realm.speak = [&views](const QString& line) { views.banner.show(line); };
    return notesSheetMaker(
        NotesSheetServices{stores.notes, stores.sceneSettings, stores.quests, stores.suggest, services.hub,
                           services.clock, services.dates, std::move(realm), std::move(sceneOnScreen)},
        [&views](const QString& path) { return views.files.icon(path); });
}

// The calendar tab is made later, through a callback holding services by reference, so passing a
// temporary Services here would leave it dangling.
QWidget* plannerScreen(ProcessStores& stores, const ProcessStores::Services& services, StudioShellModel& shell) {
    return makePlannerScreen(plannerStores(stores, services), [&shell] { shell.pinToWallpaper(); },
                             [&stores, &services](const CalendarTabCards& cards) {
                                 return makeCalendarTab(stores.planner, stores.habits, services.clock, services.dates,
                                                        nullptr, cards);
                             });
}

}  // namespace

StudioContentFactory builtStudioScreens(ProcessStores& stores, ProcessViews& views,
                                        const ProcessStores::Services& services,
                                        AccessibilityTrust& trust, HotKeyManager& hotKeys,
                                        std::function<void()> showLedger, std::function<int()> sceneOnScreen) {
    // The references are shared with the caller, but showLedger and sceneOnScreen are copied into
    // the factory, so it can run repeatedly after the caller's own functions are gone.
    return [&stores, &views, &services, &trust, &hotKeys, showLedger, sceneOnScreen](StudioScreen screen,
                                                                             StudioShellModel& shell) -> QWidget* {
        switch (screen) {
        case StudioScreen::settings:
            return new SettingsView(stores.sceneSettings, stores.modes, shell.router(), trust, services.hub, services.queue,
                                    [&shell] { shell.openQuickKeys(); },
                                    notesStudio(stores, views, services, showLedger, sceneOnScreen));
        case StudioScreen::binaural:
            return makeGeneratorView(shell.router().binaural(), {[&shell] { shell.sendToVideo(); }, &showInFolder});
        case StudioScreen::planner: return plannerScreen(stores, services, shell);
        case StudioScreen::videoExport:
            return makeExportView(shell.router().exportModel(), services.clock, services.dates);
        // Leaves the switch for the return below it, which also gives a value outside the listed
        // cases a widget instead of no result.
        case StudioScreen::quickKeys: break;
        }
        return new QuickKeysView(hotKeys, services.queue);
    };
}

}  // namespace nb
