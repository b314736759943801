#pragma once
// The coach prompt card as drawn: today's question of its place, with skip and hide, and an
// answer field, the review's three actions, or the confirmation line.

#include "planner/PlannerPrompts.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace nb {

class CoachPromptCardView : public QWidget {
    Q_OBJECT
public:
    // The card's behaviour is owned by the view.
    explicit CoachPromptCardView(CoachCard* card, QWidget* parent = nullptr);
    CoachCard& card() const { return *card_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void showCard();

    CoachCard* card_;
    QLabel* question_;
    QLineEdit* answer_;
    QWidget* review_;
    QLabel* confirmation_;
};

}  // namespace nb
