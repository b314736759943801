#pragma once
// The Brain Dump tab as drawn: date header, access banner, intro, the two coach cards among the
// three horizons, the keystone habit cards, and the tab's one schedule popover.
//
// Each horizon's lines are keyed rows: a line whose text is being typed keeps its field (text,
// cursor, focus) while the store saves every keystroke.

#include "planner_screens/BrainDumpModel.h"
#include "planner_screens/views/PlannerParts.h"
#include "ui/KeyedRows.h"

#include <QWidget>

#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace nb {
namespace ui {
class Chip;
class Popover;
}  // namespace ui

class DumpLineView;

class BrainDumpTab : public QWidget {
    Q_OBJECT
public:
    explicit BrainDumpTab(PlannerStores stores, QWidget* parent = nullptr);
    ~BrainDumpTab() override;

    BrainDumpModel& model() { return model_; }
    // The row of a line, while it is shown.
    DumpLineView* lineView(QUuid id) const;
    // The schedule popover (open or not).
    ui::Popover* schedulePopover() const { return popover_; }

private:
    struct Block {
        QLabel* count = nullptr;
        ui::Chip* placeholder = nullptr;
        QVBoxLayout* lines = nullptr;
        std::unique_ptr<ui::KeyedRows<DumpLine, DumpLineView, QUuid>> rows;
    };

    QWidget* makeBlock(DumpHorizon horizon);
    QWidget* makeKeystoneSection(PlannerStores stores);
    void makePopover();
    void showState(const BrainDumpState& state);
    void showPopover(const BrainDumpState& state);
    // Adds a line and moves the keyboard into it on the next turn, once its row exists.
    void addLine(DumpHorizon horizon);

    PlannerStores stores_;
    BrainDumpModel model_;
    std::map<DumpHorizon, Block> blocks_;
    PlannerDatePopover* popover_ = nullptr;
    QLabel* notice_ = nullptr;
    QWidget* popoverAnchor_ = nullptr;
};

// One line: done toggle, text, date chip or calendar badge, clock, remove from calendar, pin, menu.
class DumpLineView : public QWidget {
    Q_OBJECT
public:
    DumpLineView(BrainDumpModel& model, DumpHorizon horizon, QWidget* parent = nullptr);
    void update(const DumpLine& line, bool calendarAuthorized);

    QLineEdit* field() const { return field_; }
    QWidget* clock() const;

signals:
    void returnPressed();
    void clockClicked();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    BrainDumpModel& model_;
    QUuid id_;
    std::optional<std::pair<DumpLine, bool>> shown_;
    ui::Chip* done_;
    QLineEdit* field_;
    ui::Chip* chip_;
    ScheduledBadge* badge_;
    ui::Chip* clock_;
    ui::Chip* unschedule_;
    ui::Chip* pin_;
};

}  // namespace nb
