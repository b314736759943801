#pragma once
// The Journal tab as drawn: date header, the period switch with the writing marks and streak, the
// prompt banner and the free-write page; on the night page the drafting section with its card of
// drafted tasks, the goals in two columns, and the wind-down block, with the tab's two date
// popovers (a draft's day and time, a goal's calendar date).
//
// Drafts and goals are keyed rows: a goal whose text is being typed keeps its field (text,
// cursor, focus) while the store saves every keystroke.

#include "planner_screens/JournalTabModel.h"
#include "planner_screens/views/PlannerParts.h"
#include "ui/KeyedRows.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace nb {
namespace ui {
class Chip;
class SegmentedPicker;
class SymbolView;
}  // namespace ui

class DraftRowView;
class GoalRowView;
class JournalWindDownView;

class JournalTab : public QWidget {
    Q_OBJECT
public:
    explicit JournalTab(PlannerStores stores, QWidget* parent = nullptr);
    ~JournalTab() override;

    JournalTabModel& model() { return model_; }
    QPlainTextEdit* editor() const { return editor_; }
    // The rows of a draft and a goal, while they are shown.
    DraftRowView* draftRow(QUuid id) const { return draftRows_->row(id); }
    GoalRowView* goalRow(QUuid id) const;
    // The two popovers (open or not).
    PlannerDatePopover* draftPopover() const { return draftPopover_; }
    PlannerDatePopover* goalPopover() const { return goalPopover_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct GoalColumn {
        QLabel* hint = nullptr;
        QVBoxLayout* rows = nullptr;
        std::unique_ptr<ui::KeyedRows<GoalRow, GoalRowView, QUuid>> keyed;
    };

    QWidget* makeHeader();
    QWidget* makeBanner();
    QWidget* makeFreeWrite();
    QWidget* makeDrafting();
    QWidget* makeDraftsCard();
    QWidget* makeGoals();
    QWidget* makeGoalColumn(GoalHorizon horizon);
    void makeDraftPopover();
    void makeGoalPopover();

    void showState(const JournalTabState& state);
    void showHeader(const JournalTabState& state);
    void showBanner(const JournalTabState& state);
    void showDrafting(const JournalTabState& state);
    void showGoals(const JournalTabState& state);
    void showPopovers(const JournalTabState& state);
    // Adds a goal and moves the keyboard into it on the next turn, once its row exists.
    void addGoal(GoalHorizon horizon);
    void fitEditor();

    JournalTabModel model_;

    ui::SegmentedPicker* period_ = nullptr;
    ui::SymbolView* morningMark_ = nullptr;
    ui::SymbolView* nightMark_ = nullptr;
    QWidget* streak_ = nullptr;
    QLabel* streakText_ = nullptr;

    ui::SymbolView* bannerSymbol_ = nullptr;
    QLabel* bannerSubtitle_ = nullptr;
    QLabel* prompt_ = nullptr;
    QLabel* spark_ = nullptr;
    ui::Chip* shuffle_ = nullptr;

    QPlainTextEdit* editor_ = nullptr;
    QWidget* nightSections_ = nullptr;

    QWidget* draftIdle_ = nullptr;
    ui::Chip* draftButton_ = nullptr;
    QLabel* draftStatus_ = nullptr;
    QWidget* draftsCard_ = nullptr;
    QLabel* draftsHeader_ = nullptr;
    QVBoxLayout* draftList_ = nullptr;
    std::unique_ptr<ui::KeyedRows<DraftRow, DraftRowView, QUuid>> draftRows_;
    QLabel* cardStatus_ = nullptr;
    ui::Chip* confirm_ = nullptr;

    GoalColumn shortGoals_;
    GoalColumn longGoals_;
    JournalWindDownView* windDown_ = nullptr;

    PlannerDatePopover* draftPopover_ = nullptr;
    PlannerDatePopover* goalPopover_ = nullptr;
};

// One drafted task: include box, title over its source line, when-label, clock and drop buttons.
class DraftRowView : public QWidget {
    Q_OBJECT
public:
    explicit DraftRowView(JournalTabModel& model, QWidget* parent = nullptr);
    void update(const DraftRow& row);
    QWidget* clock() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    JournalTabModel& model_;
    QUuid id_;
    ui::Chip* include_;
    QLabel* title_;
    QLabel* source_;
    QLabel* when_;
    ui::Chip* clock_;
};

// One goal: done box, text field, calendar badge, schedule, remove-from-calendar and trash buttons.
class GoalRowView : public QWidget {
    Q_OBJECT
public:
    GoalRowView(JournalTabModel& model, GoalHorizon horizon, QWidget* parent = nullptr);
    void update(const GoalRow& row, bool calendarAuthorized);

    QLineEdit* field() const { return field_; }
    QWidget* scheduleButton() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    JournalTabModel& model_;
    QUuid id_;
    ui::Chip* done_;
    QLineEdit* field_;
    ScheduledBadge* badge_;
    ui::Chip* schedule_;
    ui::Chip* unschedule_;
};

}  // namespace nb
