#pragma once
// The planner screen: the toolbar (tabs, Schedule Suggest, Today's Update, the Morning Pages and
// coach switches), the four tabs held at once, and the bottom bar with "Pin to Wallpaper…".
//
// Tabs stay alive while hidden (scroll position, typed text); a tab's popovers close when it is
// switched away. Ctrl+1…Ctrl+4 bring the tabs to the front.

#include "planner_screens/PlannerShellModel.h"

#include <QWidget>

#include <functional>

class QStackedWidget;

namespace nb {
namespace ui {
class Chip;
class Popover;
class SegmentedPicker;
class Switch;
}  // namespace ui

class BrainDumpTab;
class ScheduleSuggestCard;
struct CalendarTabCards;
class TodaysUpdateView;

class PlannerScreen : public QWidget {
    Q_OBJECT
public:
    // Builds the Calendar tab around the cards it is given.
    using CalendarTabMaker = std::function<QWidget*(const CalendarTabCards&)>;

    PlannerScreen(PlannerStores stores, std::function<void()> pinToWallpaper, CalendarTabMaker calendarTab,
                  QWidget* parent = nullptr);
    ~PlannerScreen() override;

    PlannerShellModel& model() { return model_; }
    BrainDumpTab* brainDump() const { return brainDump_; }
    ScheduleSuggestCard* scheduleCard() const { return scheduleCard_; }
    QWidget* tab(PlannerTab tab) const;
    // The Today's Update popover while it is open.
    TodaysUpdateView* todaysUpdate() const { return update_; }
    void openTodaysUpdate();

protected:
    void showEvent(QShowEvent*) override;

private:
    QWidget* makeToolbar();
    QWidget* makeBottomBar(std::function<void()> pinToWallpaper);
    QWidget* makeCalendarTab(const CalendarTabMaker& calendarTab);
    void showState(const PlannerShellState& state);
    void toggleTodaysUpdate();

    PlannerShellModel model_;
    QStackedWidget* tabs_ = nullptr;
    BrainDumpTab* brainDump_ = nullptr;
    ScheduleSuggestCard* scheduleCard_ = nullptr;
    ui::SegmentedPicker* picker_ = nullptr;
    ui::Switch* morning_ = nullptr;
    ui::Chip* coach_ = nullptr;
    ui::Chip* noteSuggest_ = nullptr;
    ui::Popover* updatePopover_ = nullptr;
    TodaysUpdateView* update_ = nullptr;
    int shownTab_ = -1;
};

// The planner section of the studio window, over the process's planner stores. pinToWallpaper
// runs "Pin to Wallpaper…" (the studio shell's StudioShellModel::pinToWallpaper); calendarTab
// builds the Calendar tab.
QWidget* makePlannerScreen(PlannerStores stores, std::function<void()> pinToWallpaper,
                           PlannerScreen::CalendarTabMaker calendarTab, QWidget* parent = nullptr);

}  // namespace nb
