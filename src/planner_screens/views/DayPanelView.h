#pragma once
// The Calendar tab's day panel: the selected day's title, its events (renamed in place, deleted
// at once), the habits due that day with their tick boxes, and the quick-add line. Rows are kept
// by id, so a field being typed in keeps its text, cursor and focus while the stores save.

#include "planner_screens/CalendarTabModel.h"
#include "ui/KeyedRows.h"

#include <QAbstractButton>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace nb {

namespace ui {
class Chip;
class SymbolView;
}  // namespace ui

class DayPanelEventRow : public QWidget {
    Q_OBJECT
public:
    explicit DayPanelEventRow(CalendarTabModel& model, QWidget* parent = nullptr);
    void setRow(const CalendarTabState::EventRow& row, const QString& editText);
    QLineEdit* editField() const { return edit_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CalendarTabModel& model_;
    QString id_;
    QWidget* bar_;
    QLabel* title_;
    QLineEdit* edit_;
    QLabel* time_;
    ui::Chip* pencil_;
    ui::Chip* trash_;
    ui::SymbolView* lock_;
};

class DayPanelHabitRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit DayPanelHabitRow(QWidget* parent = nullptr);
    void setRow(const CalendarTabState::HabitRow& row);
    QUuid id() const { return id_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QUuid id_;
    ui::SymbolView* tick_;
    QLabel* name_;
    ui::SymbolView* quit_;
};

class DayPanelView : public QWidget {
    Q_OBJECT
public:
    explicit DayPanelView(CalendarTabModel& model, QWidget* parent = nullptr);
    ~DayPanelView() override;

    // The coach card under the title, placed by the planner screen.
    void setCoachCard(QWidget* card);

    QLineEdit* quickAddField() const { return draft_; }
    DayPanelEventRow* eventRow(const QString& id) const { return events_->row(id); }
    DayPanelHabitRow* habitRow(QUuid id) const { return habits_->row(id); }

private:
    void render(const CalendarTabState& state);

    CalendarTabModel& model_;
    QVBoxLayout* column_;
    QLabel* title_;
    QLabel* nothing_;
    QWidget* habitSection_;
    QLineEdit* draft_;
    ui::Chip* add_;
    QLabel* notice_;
    QLabel* accessNote_;
    std::unique_ptr<ui::KeyedRows<CalendarTabState::EventRow, DayPanelEventRow, QString>> events_;
    std::unique_ptr<ui::KeyedRows<CalendarTabState::HabitRow, DayPanelHabitRow, QUuid>> habits_;
};

}  // namespace nb
