/*
 * Drives the planner's frame: which tab is in front, two switches and the calendar access banner.
 * The model holds only the stores; each action writes to one of them, and their change signals
 * make compute() read the state afresh. The banner functions stand apart from the model and work
 * on the planner store alone.
 */
#include "planner_screens/PlannerShellModel.h"

namespace nb {

QString plannerTabTitle(PlannerTab tab) {
    switch (tab) {
    case PlannerTab::BrainDump: return QStringLiteral("Brain Dump");
    case PlannerTab::Journal: return QStringLiteral("Journal");
    case PlannerTab::Habits: return QStringLiteral("Habits");
    case PlannerTab::Calendar: return QStringLiteral("Calendar");
    }
    return {};
}

std::optional<AccessBanner> accessBanner(const PlannerStore& planner) {
    if (planner.calendarAuthorized()) return std::nullopt;
    // Access not granted splits in two: after a refusal the button leads to the privacy settings,
    // otherwise it asks for access. pressAccessBanner() must branch on the same test, or the
    // button would not do what its label says.
    if (planner.calendarDenied())
        return AccessBanner{true, QStringLiteral("Calendar access is turned off \u2014 your schedule can't be shown or edited."),
                            QStringLiteral("Open Privacy Settings\u2026")};
    return AccessBanner{false, QStringLiteral("Nimbrelune needs access to your Calendar to show and edit your schedule."),
                        QStringLiteral("Allow Calendar Access\u2026")};
}

void pressAccessBanner(PlannerStore& planner) {
    if (planner.calendarDenied()) planner.openCalendarPrivacySettings();
    else planner.requestCalendarAccess();
}

PlannerShellModel::PlannerShellModel(PlannerStores stores, QObject* parent) : ScreenModel(parent), stores_(stores) {
    recomputeOn(&stores_.planner, &PlannerStore::uiChanged);
    recomputeOn(&stores_.prompts, &PromptEngine::changed);
    recomputeOn(&stores_.defaults, &Defaults::changed);
}

PlannerShellState PlannerShellModel::compute() const {
    PlannerShellState s;
    const int tab = stores_.planner.uiTab();
    // The stored tab is a plain int, so it is checked before the cast; a value such as 7 or -1
    // falls back to Brain Dump.
    s.tab = tab >= 0 && tab < plannerTabCount ? PlannerTab(tab) : PlannerTab::BrainDump;
    s.includeMorning = SuggestEngine::includesMorning(stores_.defaults);
    s.promptsEnabled = stores_.prompts.promptsEnabled();
    return s;
}

void PlannerShellModel::showTab(int index) {
    if (index < 0 || index >= plannerTabCount) return;
    stores_.planner.setUiTab(index);
}

void PlannerShellModel::runSuggestions() {
    stores_.suggest.refresh();
    showTab(int(PlannerTab::Calendar));
}

void PlannerShellModel::setIncludeMorning(bool on) {
    // An unchanged value stops here, so it neither writes the setting nor replaces the proposals
    // with a new run.
    if (on == state().current().includeMorning) return;
    // The setting is stored before the rerun, so that the new run can take it into account.
    // Without an earlier run nothing is started.
    SuggestEngine::setIncludesMorning(stores_.defaults, on);
    if (stores_.suggest.hasRun()) stores_.suggest.refresh();
}

void PlannerShellModel::toggleCoach() { stores_.prompts.setPromptsEnabled(!stores_.prompts.promptsEnabled()); }

void PlannerShellModel::shown() { stores_.planner.refreshAuthState(); }

}  // namespace nb
