#pragma once
// The Habits tab's progress view as drawn: "Showing" with a chip per named habit, then a card per
// shown habit with its completion and its day squares, wrapping to the width the tab gives.
// No scrolling of its own: it sits in the tab's scrolling column.

#include "planner_screens/HabitProgressModel.h"
#include "ui/FlowLayout.h"
#include "ui/KeyedRows.h"

#include <QAbstractButton>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace nb {
namespace ui {
class SymbolView;
class TruncatingLabel;
}  // namespace ui

// One chip: the habit's name after a check box that says whether its card shows.
class HabitChipButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit HabitChipButton(QWidget* parent = nullptr);
    void update(const HabitChip& chip);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    HabitChip chip_;
};

// The squares of a card, oldest first, left to right, wrapping; each square tells its day.
class HabitDayGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 13;
    static constexpr int gap = 3;

    explicit HabitDayGrid(QWidget* parent = nullptr);
    void setSquares(std::vector<HabitDaySquare> squares);
    // The square under a point, or -1.
    int squareAt(QPoint point) const;
    int columns() const { return columnsFor(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {side, 0}; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    static int columnsFor(int width);
    QRect squareRect(int index) const;

    std::vector<HabitDaySquare> squares_;
};

// One habit's card: kind, name, frequency and completion over its day squares.
class HabitCardView : public QWidget {
    Q_OBJECT
public:
    explicit HabitCardView(QWidget* parent = nullptr);
    void update(const HabitProgressCard& card);

    QLabel* completion() const { return completion_; }
    QLabel* span() const { return span_; }
    HabitDayGrid* grid() const { return grid_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ui::SymbolView* kind_;
    ui::TruncatingLabel* name_;
    QLabel* frequency_;
    QLabel* completion_;
    QLabel* span_;
    HabitDayGrid* grid_;
};

class HabitProgressView : public QWidget {
    Q_OBJECT
public:
    HabitProgressView(HabitStore& habits, const Clock& clock, const DateContext& dates, QWidget* parent = nullptr);
    ~HabitProgressView() override;

    HabitProgressModel& model() { return model_; }
    HabitChipButton* chip(QUuid id) const { return chips_->row(id); }
    HabitCardView* card(QUuid id) const { return cards_->row(id); }
    QLabel* emptyText() const { return empty_; }
    QWidget* showing() const { return showing_; }

private:
    using Chips = ui::KeyedRows<HabitChip, HabitChipButton, QUuid, ui::FlowLayout>;
    using Cards = ui::KeyedRows<HabitProgressCard, HabitCardView, QUuid>;
    void showState(const HabitProgressState& state);

    HabitProgressModel model_;
    QLabel* empty_;
    QWidget* showing_;
    std::unique_ptr<Chips> chips_;
    std::unique_ptr<Cards> cards_;
};

}  // namespace nb
