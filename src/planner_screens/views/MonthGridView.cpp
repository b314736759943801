/*
 * Shows a month as a fixed pool of day cells under a header with back, forward and today buttons.
 * The constructor creates the cells once; each state the model reports goes through render(),
 * which refills them and hides those the state does not use. A click sends the day a cell holds at
 * that moment to the model. Extra cards share the same column as the header and grid, at positions
 * worked out from cardsAbove_.
 */
#include "planner_screens/views/MonthGridView.h"

#include "ui/Buttons.h"
#include "ui/Surfaces.h"
#include "ui/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace nb {

namespace {

// Six rows of seven. A month of 31 days that starts in the last column has 6 places before it and
// so needs 37 cells, which five rows cannot hold.
constexpr int maxCells = 42;
constexpr int cellMinimumHeight = 58;
const ui::TextStyle chipStyle{8};

// An event title on one line, cut with an ellipsis, on its calendar's colour.
class MonthChip : public ui::TruncatingLabel {
public:
    explicit MonthChip(QWidget* parent) : TruncatingLabel({}, chipStyle, ui::palette::primary, parent) {
        setContentsMargins(3, 1, 3, 1);
        // The Ignored width keeps a long title from widening its column; the title is cut to fit
        // instead.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    void setColour(const QColor& colour) {
        colour_ = ui::withAlpha(colour, 0.35);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner scope ends this painter before the base class paints the text, since Qt
            // allows only one active painter on a widget. Reversing the order would lay the colour
            // over the title.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            ui::paintFrame(p, rect(), ui::Frame{colour_, QColor(), 3, 1});
        }
        TruncatingLabel::paintEvent(event);
    }

private:
    QColor colour_;
};

}  // namespace

MonthDayCell::MonthDayCell(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(cellMinimumHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    number_ = ui::makeLabel({}, ui::text::caption);
    column->addWidget(number_);
    // The chips are made up front and reused; setCell() shows as many as the day needs.
    for (int i = 0; i < CalendarTabState::chipsPerCell; ++i) {
        chips_.push_back(new MonthChip(this));
        column->addWidget(chips_.back());
    }
    more_ = ui::makeLabel({}, chipStyle, ui::palette::secondary);
    column->addWidget(more_);
    column->addStretch(1);
    // The whole cell is the click target.
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Keeps its own copy of the cell, because paintEvent() and the grid's click handler read it later.
void MonthDayCell::setCell(const CalendarTabState::Cell& cell) {
    cell_ = cell;
    number_->setText(QString::number(cell.number));
    number_->setFont(ui::text::caption.weighted(cell.isToday ? QFont::Bold : QFont::Normal).font());
    // Being outside the month wins over being today. The faded colour multiplies the alpha that
    // the secondary colour already has, so an alpha of 0.5 would end at 0.2.
    const QColor numberColour = !cell.inMonth ? ui::withAlpha(ui::palette::secondary, 0.4 * ui::palette::secondary.alphaF())
                                : cell.isToday ? ui::palette::accent
                                               : ui::palette::primary;
    ui::setTextColour(number_, numberColour);
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        // The cast holds because the constructor puts only MonthChip objects into chips_. The
        // header has to use QLabel, as MonthChip is local to this source.
        auto* chip = static_cast<MonthChip*>(chips_[i]);
        const bool shown = i < cell.chips.size();
        chip->setVisible(shown);
        if (!shown) continue;
        chip->setText(cell.chips[i].title);
        chip->setColour(cell.chips[i].colour);
    }
    more_->setVisible(cell.more > 0);
    more_->setText(QStringLiteral("+%1").arg(cell.more));
    // The frame depends on isToday and isSelected, which no child widget shows, so the cell itself
    // must be repainted.
    update();
}

void MonthDayCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor& accent = ui::palette::accent;
    ui::Frame frame{cell_.isSelected ? ui::withAlpha(accent, 0.16) : ui::withAlpha(ui::palette::primary, 0.04),
                    QColor(), 6, 1};
    // The comma keeps both assignments under the one if; a further statement would need braces, or
    // the else loses its if. Today's outline takes precedence over the selected one, while the
    // fill above still shows the selection.
    if (cell_.isToday) frame.outline = accent, frame.outlineWidth = 1.5;
    else if (cell_.isSelected) frame.outline = ui::withAlpha(accent, 0.5);
    ui::paintFrame(p, rect(), frame);
}

MonthGridView::MonthGridView(CalendarTabModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(14, 14, 14, 14);
    column_->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    back_ = ui::plainButton({}, QStringLiteral("chevron.left"), ui::text::headline, ui::palette::primary,
                            QMargins(4, 2, 4, 2));
    title_ = ui::makeLabel({}, ui::text::headline);
    title_->setMinimumWidth(150);
    forward_ = ui::plainButton({}, QStringLiteral("chevron.right"), ui::text::headline, ui::palette::primary,
                               QMargins(4, 2, 4, 2));
    auto* today = new ui::Chip(QStringLiteral("Today"), {}, ui::text::caption);
    today->setPadding(QMargins(8, 3, 8, 3));
    header->addWidget(back_);
    header->addWidget(title_);
    header->addWidget(forward_);
    header->addStretch(1);
    header->addWidget(today);
    column_->addLayout(header);
    connect(back_, &QAbstractButton::clicked, this, [this] { model_.step(-1); });
    connect(forward_, &QAbstractButton::clicked, this, [this] { model_.step(1); });
    connect(today, &QAbstractButton::clicked, this, [this] { model_.showToday(); });

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int c = 0; c < 7; ++c) {
        weekdays_.push_back(ui::makeLabel({}, ui::text::caption2, ui::palette::secondary));
        weekdays_.back()->setAlignment(Qt::AlignCenter);
        grid->addWidget(weekdays_.back(), 0, c);
        grid->setColumnStretch(c, 1);
    }
    for (int i = 0; i < maxCells; ++i) {
        auto* cell = new MonthDayCell;
        // Row 0 holds the weekday labels, hence the 1. Cell 17 lands in row 1 + 2 = 3, column 3.
        grid->addWidget(cell, 1 + i / 7, i % 7);
        // The day is read at the click and not captured now, because the same cell stands for
        // another day after each change of month.
        connect(cell, &QAbstractButton::clicked, this, [this, cell] { model_.selectDay(cell->cell().day); });
        cells_.push_back(cell);
    }
    column_->addLayout(grid);
    column_->addStretch(1);

    model_.state().bind(this, [this](const CalendarTabState& state) { render(state); });
}

// Cards stack in the order they are added, and cardsAbove_ ends up as the header's index: after
// two cards the header is item 2.
void MonthGridView::addCardAboveHeader(QWidget* card) { column_->insertWidget(cardsAbove_++, card); }

// One past the header's index. Cards added above later push the header and this card down
// together, so the order of the calls does not matter.
void MonthGridView::setCoachCard(QWidget* card) { column_->insertWidget(cardsAbove_ + 1, card); }

void MonthGridView::render(const CalendarTabState& state) {
    back_->setEnabled(state.canGoBack);
    forward_->setEnabled(state.canGoForward);
    title_->setText(state.monthTitle);
    for (int c = 0; c < 7 && c < state.weekdays.size(); ++c) weekdays_[std::size_t(c)]->setText(state.weekdays[c]);
    // A state with 35 cells fills 0 to 34 and hides the last row. Each cell is filled before it is
    // made visible, so it does not appear with its former day.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const bool shown = i < state.cells.size();
        if (shown) cells_[i]->setCell(state.cells[i]);
        cells_[i]->setVisible(shown);
    }
}

}  // namespace nb
