#pragma once
// The Habits tab as drawn: date header, the header with its explanation and view switch, then
// either the two habit sections or the progress view, in one scrolling column.
//
// Each section's habits are keyed rows: a name being typed keeps its field (text, cursor, focus)
// while the store saves every keystroke. "+" adds a row and moves the keyboard into its name on
// the next turn, once the row exists. A section without habits shows its example as the
// placeholder of a field: a name typed there becomes the section's first habit on Return (or when
// the field is left), and the keyboard moves on into that habit's row.

#include "planner_screens/HabitsTabModel.h"
#include "ui/KeyedRows.h"

#include <QWidget>

#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;

namespace nb {
class MainQueue;
namespace ui {
class Chip;
class SymbolView;
}  // namespace ui

class HabitProgressView;
class HabitRowView;

class HabitsTab : public QWidget {
    Q_OBJECT
public:
    HabitsTab(HabitStore& habits, PlannerStore& planner, MainQueue& queue, QWidget* parent = nullptr);
    ~HabitsTab() override;

    HabitsTabModel& model() { return model_; }
    // The row of a habit, while it is listed.
    HabitRowView* rowView(QUuid id) const;
    HabitProgressView* progressView() const { return progress_; }

protected:
    // Coming back to the tab shows the day as it is now (after midnight: the new day's checks).
    void showEvent(QShowEvent*) override;

private:
    using Rows = ui::KeyedRows<HabitRow, HabitRowView, QUuid>;
    struct Section {
        QLineEdit* example = nullptr;
        std::unique_ptr<Rows> rows;
    };

    QWidget* makeHeader();
    QWidget* makeSection(HabitKind kind);
    void showState(const HabitsTabState& state);
    // False when the list refused it.
    bool addHabit(HabitKind kind, const QString& name = {});

    MainQueue& queue_;
    HabitsTabModel model_;
    QStringList weekdays_;
    QLabel* headerText_ = nullptr;
    ui::Chip* viewSwitch_ = nullptr;
    QWidget* list_ = nullptr;
    QLabel* intro_ = nullptr;
    QLabel* notice_ = nullptr;
    HabitProgressView* progress_ = nullptr;
    std::map<HabitKind, Section> sections_;
};

// One habit: today's check box, name, frequency menu, streak or week count, calendar, delete.
class HabitRowView : public QWidget {
    Q_OBJECT
public:
    // weekdays: the full weekday names, Sunday first, for the menu's "Specific days".
    HabitRowView(HabitsTabModel& model, HabitKind kind, const QStringList& weekdays, QWidget* parent = nullptr);
    void update(const HabitRow& row);

    ui::Chip* checkBox() const { return check_; }
    QLineEdit* field() const { return field_; }
    ui::Chip* frequencyButton() const { return frequency_; }
    QMenu* frequencyMenu() const { return menu_; }
    // The streak (flame and days) or the week count; hidden when there is neither.
    QWidget* tally() const { return tally_; }
    QLabel* tallyText() const { return tallyText_; }
    ui::Chip* calendarButton() const { return calendar_; }
    ui::Chip* deleteButton() const { return delete_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QMenu* makeMenu(const QStringList& weekdays);

    HabitsTabModel& model_;
    QUuid id_;
    ui::Chip* check_;
    QLineEdit* field_;
    ui::Chip* frequency_;
    QMenu* menu_;
    std::vector<QAction*> weekdayActions_;  // Sunday first
    QWidget* tally_;
    ui::SymbolView* flame_;
    QLabel* tallyText_;
    ui::Chip* calendar_;
    ui::Chip* delete_;
};

}  // namespace nb
