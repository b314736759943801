#pragma once
// The planner screen's shell: the tab in front (PlannerStore::uiTab), the Morning Pages switch
// (kept in the defaults under SuggestEngine::morningKey), the coach switch, the suggestion run,
// and the calendar access banner shared by the tabs.

#include "planner_screens/PlannerStores.h"
#include "ui/ScreenModel.h"

#include <QString>

#include <array>
#include <optional>

namespace nb {

enum class PlannerTab { BrainDump = 0, Journal = 1, Habits = 2, Calendar = 3 };
inline constexpr int plannerTabCount = 4;
// "Brain Dump", "Journal", "Habits", "Calendar".
QString plannerTabTitle(PlannerTab tab);

// The banner shown while the planner has no calendar access.
struct AccessBanner {
    bool denied = false;
    QString message;
    QString button;
    bool operator==(const AccessBanner&) const = default;
};
// Nothing with access; otherwise the banner for the store's current answer.
std::optional<AccessBanner> accessBanner(const PlannerStore& planner);
// The banner's button, after the answer as it stands when pressed.
void pressAccessBanner(PlannerStore& planner);

struct PlannerShellState {
    PlannerTab tab = PlannerTab::BrainDump;
    bool includeMorning = false;
    bool promptsEnabled = true;
    bool operator==(const PlannerShellState&) const = default;
};

class PlannerShellModel : public ui::ScreenModel<PlannerShellState> {
public:
    explicit PlannerShellModel(PlannerStores stores, QObject* parent = nullptr);

    const PlannerStores& stores() const { return stores_; }

    // The tab control, Ctrl+1…Ctrl+4; an index outside the tabs is ignored.
    void showTab(int index);
    // "Schedule Suggest": a new run, then the Calendar tab, whose card shows it.
    void runSuggestions();
    // The Morning Pages switch; a run already on screen follows the new setting at once.
    void setIncludeMorning(bool on);
    void toggleCoach();
    // The screen was shown or the application became active: the calendar answer is read again.
    void shown();

protected:
    PlannerShellState compute() const override;

private:
    PlannerStores stores_;
};

}  // namespace nb
