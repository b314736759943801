/*
 * Connects the studio window to the router and to the process's stores. RouterStudioContent makes
 * the window's view and passes export and sound requests on to the models the router owns, so
 * their state is not tied to one view. builtStudioScreens returns the factory that the view is
 * given to make its screens, each wired to the stores it works on. The closures hold references,
 * so stores, services, trust and hot keys must outlive the factory and its screens.
 */
#include "app/RouterStudio.h"

#include "export/views/ExportScreen.h"
#include "planner_screens/views/CalendarTabView.h"
#include "planner_screens/views/PlannerScreen.h"
#include "studio/NotesSheetView.h"
#include "studio/QuickKeysScreen.h"
#include "studio/SettingsView.h"

namespace nb {

RouterStudioContent::RouterStudioContent(StudioRouter& router, StudioShellModel::Services services,
                                         StudioContentFactory screens)
    : router_(router), services_(services), screens_(std::move(screens)) {}

// Each call makes a new view on the same router, with a copy of the screen factory, so the content
// can be asked again after a view is gone.
QWidget* RouterStudioContent::makeView() {
    return new StudioView(router_, router_.binaural(), services_, screens_);
}

// Holds at most one entry, the video export with its current progress, and is empty when nothing
// is being exported.
std::vector<RunningExport> RouterStudioContent::runningExports() const {
    std::vector<RunningExport> running;
    const ExportModel& video = router_.exportModel();
    if (video.isExporting()) running.push_back({RunningExport::Kind::video, video.progress()});
    return running;
}

void RouterStudioContent::cancelExports() { router_.exportModel().cancelExport(); }

void RouterStudioContent::setIsochronic(bool tempo) {
    // The tempo preset's beat and rhythm belong to the generator screen; its mode is set here.
    router_.binaural().setGenMode(tempo ? GeneratorMode::producer : GeneratorMode::isochronic);
}

namespace {

NotesSheetMaker notesStudio(ProcessStores& stores, const ProcessStores::Services& services) {
    // The Quest Ledger is not part of the program yet.
    NoteQuestLinks realm;
    // The quest links reach the stores through closures: the director gives a quest its place, and
    // the banner speaks the lines.
    realm.place = [&stores](const Quest& quest) { return stores.director.specFor(quest); };
    realm.speak = [&stores](const QString& line) { stores.banner.show(line); };
    return notesSheetMaker(
        NotesSheetServices{stores.notes, stores.quests, stores.suggest, services.hub, services.clock, services.dates,
                           std::move(realm)},
        [&stores](const QString& path) { return stores.files.icon(path); });
}

// The pin action calls back into the shell that asked for the screen, so the shell must live as
// long as the planner.
QWidget* plannerScreen(ProcessStores& stores, const ProcessStores::Services& services, StudioShellModel& shell) {
    const PlannerStores planner{stores.planner, stores.suggest, stores.scheduleSuggest, stores.habits,
                                stores.prompts, services.defaults, services.queue};
    // The calendar tab is passed as a maker, not as a finished widget, so the planner screen
    // decides when to build it.
    return makePlannerScreen(planner, [&shell] { shell.pinToWallpaper(); }, [&stores, &services] {
        return makeCalendarTab(stores.planner, stores.habits, services.clock, services.dates, nullptr);
    });
}

}  // namespace

StudioContentFactory builtStudioScreens(ProcessStores& stores, const ProcessStores::Services& services,
                                        AccessibilityTrust& trust, HotKeyManager& hotKeys) {
    // Runs once per screen asked for, with the shell that wants it, and returns a new widget each
    // time.
    return [&stores, &services, &trust, &hotKeys](StudioScreen screen, StudioShellModel& shell) -> QWidget* {
        switch (screen) {
        case StudioScreen::settings:
            // The settings screen gets a maker for the notes sheet as well, so it can open the
            // sheet without knowing the quest, banner and file stores behind it.
            return new SettingsView(stores.notes, trust, services.hub, services.queue,
                                    [&shell] { shell.openQuickKeys(); }, notesStudio(stores, services));
        case StudioScreen::quickKeys: return new QuickKeysScreen(hotKeys, services.queue);
        case StudioScreen::planner: return plannerScreen(stores, services, shell);
        // The export screen works on the router's own model, the one runningExports and
        // cancelExports use, so an export started there is seen and stopped by them too.
        case StudioScreen::videoExport: return makeExportScreen(shell.router().exportModel(), services.clock, services.dates);
        // A null result means that this factory has no widget for the screen; a new screen needs
        // its own case above.
        default: return nullptr;
        }
    };
}

}  // namespace nb
