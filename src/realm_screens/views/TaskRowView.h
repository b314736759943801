#pragma once
// A task row of a quest card: the tick, the task's text and, while the task is open, its time-box
// control (the minutes field and the start button, or the countdown and the stop button). Only a
// row with a running time-box redraws on a timer, once a second.

#include "realm_screens/TaskRow.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace nb {
namespace ui {
class Chip;
}

class TaskRowView : public QWidget {
    Q_OBJECT
public:
    static constexpr double countdownSeconds = 1.0;

    TaskRowView(const QuestLedgerServices& services, QUuid noteID, const ChecklistItem& item,
                QWidget* parent = nullptr);

    // The card's copy of the item, after the notes changed.
    void setItem(const ChecklistItem& item) { model_.setItem(item); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render(const TaskRowState& st);

    TaskRow model_;
    ui::Chip* tick_;
    QLabel* text_;
    QStackedWidget* timer_;
    QLineEdit* minutes_;
    ui::Chip* start_;
    QLabel* countdown_;
    QTimer redraw_;
};

}  // namespace nb
