/*
 * Draws the progress view and keeps it in step with its model. Each state passes through
 * showState() to keyed rows, which build a chip or card for an id and hand it later values through
 * its update(). Clicks go the other way: a chip only asks the model to toggle its habit, and its
 * own look changes when the next update() reaches it. Chips and day squares are painted by hand,
 * so size hints, painting and hit tests have to share the same constants and geometry functions.
 */
#include "planner_screens/views/HabitProgressView.h"

#include "planner_screens/HabitsTabModel.h"
#include "planner_screens/views/PlannerParts.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

namespace nb {
namespace {

// Chips wrap in columns of this width.
constexpr int chipWidth = 150;
// sizeHint() adds this to the line height and paintEvent() cuts the content back by it, so a
// change here reaches both.
const QMargins chipPadding(8, 4, 8, 4);
constexpr int chipGap = 5;

}  // namespace

HabitChipButton::HabitChipButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFont(ui::text::caption.font());
    setFixedWidth(chipWidth);
}

// Hides QWidget::update(), which is why the repaint below needs the qualified call. The symbol
// travels as a property that paintEvent() reads back, while the name and the colours come from
// chip_.
void HabitChipButton::update(const HabitChip& chip) {
    chip_ = chip;
    setProperty(ui::symbolProperty, chip.shown ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"));
    setAccessibleName(chip.name);
    QWidget::update();
}

QSize HabitChipButton::sizeHint() const {
    // The box is painted as a square of the caption's pixel size, so the line takes the taller of
    // box and text.
    const int line = std::max(QFontMetrics(font()).height(), ui::text::caption.pixelSize());
    return {chipWidth, chipPadding.top() + line + chipPadding.bottom()};
}

void HabitChipButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paintFrame(p, rect(), ui::Frame{ui::white(0.05), QColor(), 6});
    const QRect content = rect().marginsRemoved(chipPadding);
    const int side = ui::text::caption.pixelSize();
    // QRect::center() rounds down to a whole pixel, hence the added half. With a content top of 4
    // and a height of 15 it gives 11, while the true middle is 11.5.
    ui::symbols::paint(p, property(ui::symbolProperty).toString(),
                       QRectF(content.left(), content.center().y() - side / 2.0 + 0.5, side, side),
                       chip_.shown ? plannerAccent : ui::palette::secondary);
    // The chip's width is fixed, so a long name is elided to what the box leaves: with a box of
    // 11, 150 - 16 - 11 - 5 = 118 pixels.
    const QRect text = content.adjusted(side + chipGap, 0, 0, 0);
    p.setPen(ui::palette::primary);
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               fontMetrics().elidedText(chip_.name, Qt::ElideRight, text.width()));
}

HabitDayGrid::HabitDayGrid(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void HabitDayGrid::setSquares(std::vector<HabitDaySquare> squares) {
    if (squares == squares_) return;
    // Compared before the move, which replaces the old squares. Only a new count can change the
    // height; a changed colour or help text needs no new layout.
    const bool resized = squares.size() != squares_.size();
    squares_ = std::move(squares);
    if (resized) updateGeometry();
    update();
}

// n squares take n * 16 - 3 pixels, as the last one has no gap after it; adding one gap to the
// width makes the division exact. A width of 221 holds 224 / 16 = 14 squares, 220 only 13. At
// least 1 comes back, since callers divide by the result.
int HabitDayGrid::columnsFor(int width) { return std::max(1, (width + gap) / (side + gap)); }

int HabitDayGrid::heightForWidth(int width) const {
    const int count = int(squares_.size());
    // Without this an empty grid would get 0 rows and a height of -3.
    if (count == 0) return 0;
    // Rounds up so that a part-filled last row counts: 30 squares at a width of 221 give (30 + 13)
    // / 14 = 3 rows, 3 * 13 + 2 * 3 = 45 pixels high.
    const int rows = (count + columnsFor(width) - 1) / columnsFor(width);
    return rows * side + (rows - 1) * gap;
}

QSize HabitDayGrid::sizeHint() const {
    // Two weeks to a row until the layout says how wide the card is.
    const int width = 14 * (side + gap) - gap;
    // 14 * 16 - 3 = 221, which columnsFor() turns back into exactly 14 columns.
    return {width, heightForWidth(width)};
}

QRect HabitDayGrid::squareRect(int index) const {
    const int perRow = columns();
    // Follows the current width, so painting and hit tests agree after a resize. With 14 columns,
    // index 16 is column 2 of row 1, at (32, 16).
    return {index % perRow * (side + gap), index / perRow * (side + gap), side, side};
}

int HabitDayGrid::squareAt(QPoint point) const {
    for (int i = 0; i < int(squares_.size()); ++i)
        if (squareRect(i).contains(point)) return i;
    // Reached in the gaps between squares and in the empty end of the last row as well as outside
    // the grid.
    return -1;
}

bool HabitDayGrid::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = squareAt(help->pos());
    if (index < 0) {
        // Off the squares an old tip is taken down, and ignoring the event says that no tip is
        // offered here.
        QToolTip::hideText();
        event->ignore();
    } else {
        // The square's rectangle bounds the tip: Qt hides it once the cursor leaves that square,
        // so it can't linger over a neighbour.
        QToolTip::showText(help->globalPos(), squares_[std::size_t(index)].help, this, squareRect(index));
    }
    return true;
}

void HabitDayGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < int(squares_.size()); ++i) {
        const HabitDaySquare& q = squares_[std::size_t(i)];
        // A check wins over the schedule, so a day checked off outside its schedule still gets the
        // full accent. Today is marked by the second frame colour alone and can go with any of the
        // three fills.
        const QColor fill = q.checked ? plannerAccent : ui::white(q.scheduled ? 0.12 : 0.035);
        ui::paintFrame(p, squareRect(i), ui::Frame{fill, q.today ? plannerAccent : QColor(), 2.5, 1.2});
    }
}

HabitCardView::HabitCardView(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    kind_ = new ui::SymbolView({}, ui::text::caption.points, plannerAccent);
    name_ = new ui::TruncatingLabel({}, ui::text::callout.weighted(QFont::Bold));
    frequency_ = ui::makeLabel({}, ui::text::caption2, ui::palette::secondary);
    completion_ = ui::makeLabel({}, ui::text::caption);
    title->addWidget(kind_);
    title->addWidget(name_, 1);
    title->addWidget(frequency_);
    title->addWidget(completion_);
    column->addLayout(title);
    span_ = ui::makeLabel({}, ui::TextStyle{9}, ui::palette::secondary);
    column->addWidget(span_);
    grid_ = new HabitDayGrid;
    column->addWidget(grid_);
}

void HabitCardView::update(const HabitProgressCard& card) {
    kind_->setSymbol(habitKindTexts(card.kind).symbol);
    name_->setText(card.name);
    frequency_->setText(card.frequency);
    completion_->setText(card.completion);
    ui::setTextColour(completion_, card.strong ? plannerAccent : ui::palette::secondary);
    span_->setText(card.span.value_or(QString()));
    // Hidden rather than left blank when there is no span, so that the card keeps no empty line
    // for it.
    showWhen(span_, card.span.has_value());
    grid_->setSquares(card.squares);
}

void HabitCardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ui::paintFrame(p, rect(), ui::Frame{ui::white(0.035), QColor(), 9});
}

HabitProgressView::HabitProgressView(HabitStore& habits, const Clock& clock, const DateContext& dates, QWidget* parent)
    : QWidget(parent), model_(habits, clock, dates) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    empty_ = ui::makeWrappingLabel(QStringLiteral("No habits yet \u2014 add some first, then watch the squares fill in."),
                                   ui::text::callout, ui::palette::secondary);
    column->addWidget(empty_);

    showing_ = new QWidget;
    auto* showing = new QVBoxLayout(showing_);
    showing->setContentsMargins(0, 0, 0, 0);
    showing->setSpacing(6);
    showing->addWidget(ui::makeLabel(QStringLiteral("Showing"), ui::text::caption.weighted(QFont::Bold),
                                     ui::palette::secondary));
    auto* chipBox = new QWidget;
    auto* flow = new ui::FlowLayout(chipBox, 6, 6);
    showing->addWidget(chipBox);
    column->addWidget(showing_);
    chips_ = std::make_unique<Chips>(flow, Chips::Hooks{[](const HabitChip& c) { return c.id; },
                                                        [this](const HabitChip& c) {
                                                            auto* chip = new HabitChipButton;
                                                            // The id is copied into the handler, because the
                                                            // chip value passed in is only a reference to the
                                                            // caller's data.
                                                            connect(chip, &QAbstractButton::clicked, this,
                                                                    [this, id = c.id] { model_.toggleShown(id); });
                                                            return chip;
                                                        },
                                                        [](HabitChipButton& chip, const HabitChip& c) { chip.update(c); }});

    auto* cardBox = new QWidget;
    auto* cards = new QVBoxLayout(cardBox);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(14);
    column->addWidget(cardBox);
    cards_ = std::make_unique<Cards>(cards, Cards::Hooks{[](const HabitProgressCard& c) { return c.id; },
                                                         [](const HabitProgressCard&) { return new HabitCardView; },
                                                         [](HabitCardView& card, const HabitProgressCard& c) {
                                                             card.update(c);
                                                         }});

    // Bound last: showState() uses both labels and both sets of rows, so they have to exist before
    // a state can arrive.
    model_.state().bind(this, [this](const HabitProgressState& s) { showState(s); });
}

HabitProgressView::~HabitProgressView() = default;

void HabitProgressView::showState(const HabitProgressState& s) {
    // The two are opposites, driven by the chips and not the cards: with chips but no cards, the
    // chips stay in reach.
    showWhen(empty_, s.chips.empty());
    showWhen(showing_, !s.chips.empty());
    chips_->apply(s.chips);
    cards_->apply(s.cards);
}

}  // namespace nb
