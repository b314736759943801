#pragma once
// The schedule suggestion card as drawn: the header with re-scan, the status line, one row per
// proposal (tick, title, source, when, clock with its date popover, deny) and the footer.

#include "planner_screens/ScheduleCardModel.h"
#include "ui/KeyedRows.h"

#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace nb {
namespace ui {
class Chip;
class CompactDatePicker;
class Popover;
}  // namespace ui

class SuggestRowView;

class ScheduleSuggestCard : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleSuggestCard(PlannerStores stores, QWidget* parent = nullptr);
    ~ScheduleSuggestCard() override;
    ScheduleCardModel& model() { return model_; }
    // The open date popover, if any.

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void showState(const ScheduleCardState& state);
    void showPopover(const ScheduleCardState& state);

    PlannerStores stores_;
    ScheduleCardModel model_;
    QLabel* status_;
    QVBoxLayout* rowsColumn_;
    std::unique_ptr<ui::KeyedRows<SuggestRow, SuggestRowView, QUuid>> rows_;
    QWidget* footer_;
    ui::Chip* add_;
    ui::Popover* popover_;
    ui::CompactDatePicker* picker_;
    std::optional<QUuid> popoverFor_;
};

}  // namespace nb
