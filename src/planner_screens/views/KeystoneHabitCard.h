#pragma once
// The keystone habit card as drawn: the question, then the answer field with "Add Habit", or
// the confirmation for a moment after a habit was added.

#include "planner_screens/KeystoneCardModel.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace nb {
namespace ui {
class Chip;
}

class KeystoneHabitCard : public QWidget {
    Q_OBJECT
public:
    KeystoneHabitCard(const KeystoneQuestion& question, PlannerStores stores, QWidget* parent = nullptr);
    KeystoneCardModel& model() { return model_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void showState(const KeystoneCardState& state);

    KeystoneCardModel model_;
    QWidget* entry_;
    QLineEdit* field_;
    ui::Chip* add_;
    QWidget* confirmation_;
    QLabel* confirmationText_;
};

}  // namespace nb
