#pragma once
// The Calendar tab's month column: the navigation header, the weekday labels and the grid of day
// cells, drawn from the tab's state. Clicks go to the model; nothing is kept here.

#include "planner_screens/CalendarTabModel.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace nb {

namespace ui {
class Chip;
}

// One day of the grid: its number, up to two event chips and "+N", on the cell's frame.
class MonthDayCell : public QAbstractButton {
    Q_OBJECT
public:
    explicit MonthDayCell(QWidget* parent = nullptr);
    void setCell(const CalendarTabState::Cell& cell);
    const CalendarTabState::Cell& cell() const { return cell_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CalendarTabState::Cell cell_;
    QLabel* number_;
    std::vector<QLabel*> chips_;
    QLabel* more_;
};

class MonthGridView : public QWidget {
    Q_OBJECT
public:
    explicit MonthGridView(CalendarTabModel& model, QWidget* parent = nullptr);

    // Slots the planner screen fills: cards above the header (the access banner, the suggestion
    // card) and the coach card between the header and the weekday labels.
    void addCardAboveHeader(QWidget* card);
    void setCoachCard(QWidget* card);

    const std::vector<MonthDayCell*>& cells() const { return cells_; }

private:
    void render(const CalendarTabState& state);

    CalendarTabModel& model_;
    QVBoxLayout* column_;
    int cardsAbove_ = 0;
    ui::Chip* back_;
    QLabel* title_;
    ui::Chip* forward_;
    std::vector<QLabel*> weekdays_;
    std::vector<MonthDayCell*> cells_;  // 42, the rows past the month's hidden
};

}  // namespace nb
