/*
 * Draws the suggestion card and turns clicks and edits into calls on ScheduleCardModel. A button,
 * title field or date picker calls the model, and the model's bound state comes back through
 * showState, which sets the status line, rows, footer and popover from one snapshot. Rows are
 * matched to suggestions by id, and a single date popover serves them all. popoverFor_ holds the
 * id of the row that popover belongs to, so that new state for the same row does not open it
 * again.
 */
#include "planner_screens/views/ScheduleSuggestCard.h"

#include "planner_screens/views/PlannerParts.h"
#include "ui/Binder.h"
#include "ui/DatePickers.h"
#include "ui/Popover.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace nb {

// One proposal: tick, title and source, when chip, clock and deny.
class SuggestRowView : public QWidget {
public:
    // Builds the row without content; update fills it in. The handlers keep a reference to the
    // model, so the model must outlive the row. They read id_ when they run, not when they are
    // connected, so they act on the suggestion last given to update.
    explicit SuggestRowView(ScheduleCardModel& model) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 2, 0, 2);
        row->setSpacing(8);
        tick_ = plannerSymbolButton(QStringLiteral("square"), ui::palette::secondary, {}, ui::text::body);
        row->addWidget(tick_);
        auto* text = new QVBoxLayout;
        text->setSpacing(1);
        title_ = plannerPlainField({}, ui::text::callout);
        source_ = ui::makeLabel({}, ui::text::caption2, ui::palette::secondary);
        text->addWidget(title_);
        text->addWidget(source_);
        row->addLayout(text, 1);
        when_ = new ui::Capsule({}, ui::text::caption2, ui::palette::primary,
                                ui::Frame{ui::withAlpha(plannerAccent, 0.14), QColor(), ui::capsule});
        row->addWidget(when_);
        clock_ = plannerSymbolButton(QStringLiteral("clock"), ui::palette::primary, QStringLiteral("Edit date & time"),
                                     ui::text::caption);
        row->addWidget(clock_);
        auto* deny = plannerSymbolButton(QStringLiteral("xmark.circle"), ui::palette::secondary,
                                         QStringLiteral("No thanks \u2014 never suggest this again"));
        row->addWidget(deny);

        connect(tick_, &QAbstractButton::clicked, this, [this, &model] { model.toggle(id_); });
        ui::onUserEdit(title_, [this, &model](const QString& t) { model.setTitle(id_, t); });
        connect(clock_, &QAbstractButton::clicked, this, [this, &model] { model.toggleEditingTime(id_); });
        connect(deny, &QAbstractButton::clicked, this, [this, &model] { model.deny(id_); });
    }

    void update(const SuggestRow& r) {
        id_ = r.id;
        const QString symbol = r.accepted ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square");
        const QColor colour = r.accepted ? plannerAccent : ui::palette::secondary;
        tick_->setSymbol(symbol);
        // Both looks get the same colour, so the tick's colour depends on nothing but r.accepted.
        tick_->setLooks(ui::ChipLook{ui::Frame{}, colour}, ui::ChipLook{ui::Frame{}, colour});
        ui::setPlainToolTip(tick_, r.accepted ? QStringLiteral("Will be added") : QStringLiteral("Won't be added"));
        ui::show(title_, r.title);
        source_->setText(QStringLiteral("from: ") + r.source);
        when_->setText(r.whenLabel);
    }

    // The popover opens below this button, so the card needs it from outside the row.
    QWidget* clock() const { return clock_; }

private:
    // The suggestion shown now; a null id until the first update.
    QUuid id_;
    ui::Chip* tick_;
    QLineEdit* title_;
    QLabel* source_;
    ui::Capsule* when_;
    ui::Chip* clock_;
};

ScheduleSuggestCard::ScheduleSuggestCard(PlannerStores stores, QWidget* parent)
    : QWidget(parent), stores_(stores), model_(stores) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new ui::SymbolView(QStringLiteral("calendar.badge.plus"), ui::text::headline.points, plannerAccent));
    header->addWidget(ui::makeLabel(QStringLiteral("Suggested from your notes"), ui::text::headline));
    header->addStretch();
    auto* rescan = plannerSymbolButton(QStringLiteral("arrow.clockwise"), ui::palette::primary, QStringLiteral("Re-scan all notes"));
    header->addWidget(rescan);
    column->addLayout(header);

    status_ = ui::makeWrappingLabel({}, ui::text::caption);
    column->addWidget(status_);

    rowsColumn_ = new QVBoxLayout;
    rowsColumn_->setSpacing(0);
    column->addLayout(rowsColumn_);
    // The hooks give a row's key, make its view and fill it. The making hook ignores the
    // suggestion and returns an empty view, so all content comes through update.
    rows_ = std::make_unique<ui::KeyedRows<SuggestRow, SuggestRowView, QUuid>>(
        rowsColumn_, ui::KeyedRows<SuggestRow, SuggestRowView, QUuid>::Hooks{
                         [](const SuggestRow& r) { return r.id; },
                         [this](const SuggestRow&) { return new SuggestRowView(model_); },
                         [](SuggestRowView& v, const SuggestRow& r) { v.update(r); }});

    // A widget of its own, so that showState can hide both buttons and the note in one step.
    footer_ = new QWidget;
    auto* foot = new QHBoxLayout(footer_);
    foot->setContentsMargins(0, 0, 0, 0);
    foot->setSpacing(8);
    add_ = plannerButton({}, {}, ui::text::callout);
    auto* dismiss = plannerButton(QStringLiteral("Dismiss All"), {}, ui::text::callout);
    foot->addWidget(add_);
    foot->addWidget(dismiss);
    foot->addStretch();
    // Scales the alpha the colour already has instead of replacing it: an alpha of 0.5 would
    // become 0.35.
    foot->addWidget(ui::makeLabel(QStringLiteral("denied suggestions never return"), ui::text::caption2,
                                  ui::withAlpha(ui::palette::secondary, 0.7 * ui::palette::secondary.alphaF())));
    column->addWidget(footer_);

    popover_ = new ui::Popover(0, this);
    picker_ = new ui::CompactDatePicker(stores_.planner.dateContext());
    popover_->column()->setContentsMargins(10, 10, 10, 10);
    popover_->column()->addWidget(picker_);

    connect(rescan, &QAbstractButton::clicked, this, [this] { model_.rescan(); });
    connect(add_, &QAbstractButton::clicked, this, [this] { model_.confirm(); });
    connect(dismiss, &QAbstractButton::clicked, this, [this] { model_.denyAll(); });
    // The picker does not know its row; popoverFor_ supplies the id. With no row set, the date is
    // dropped.
    ui::onUserEdit(picker_, [this](Date d) {
        if (popoverFor_) model_.setStart(*popoverFor_, d);
    });
    // The model is told only if it still has this row down as being edited, as when the user
    // dismisses the popover. If the model has already ended the editing or moved it to another
    // row, the ids differ and its state is left alone.
    connect(popover_, &ui::Popover::closed, this, [this] {
        if (popoverFor_ && model_.state().current().editingTime == popoverFor_) model_.closeEditingTime();
        popoverFor_.reset();
    });
    // Bound last, because showState uses the labels, rows_, footer_, add_, picker_ and popover_
    // made above.
    model_.state().bind(this, [this](const ScheduleCardState& s) { showState(s); });
}

// Defined here because the header only declares SuggestRowView, and destroying rows_ may need the
// complete type.
ScheduleSuggestCard::~ScheduleSuggestCard() = default;

void ScheduleSuggestCard::showState(const ScheduleCardState& s) {
    showWhen(this, s.visible);
    showWhen(status_, s.status.has_value());
    status_->setText(s.status.value_or(QString()));
    ui::setTextColour(status_, s.statusIsSuccess ? plannerGreen : ui::palette::secondary);
    rows_->apply(s.rows);
    showWhen(footer_, !s.rows.empty());
    // With two accepted rows the button reads "Add 2 to Calendar".
    add_->setTitle(QStringLiteral("Add ") + QString::number(s.acceptedCount) + QStringLiteral(" to Calendar"));
    add_->setEnabled(s.canConfirm);
    // Comes last: it looks up the edited row's view, which apply must have made, and tests the
    // visibility set at the top.
    showPopover(s);
}

void ScheduleSuggestCard::showPopover(const ScheduleCardState& s) {
    const SuggestRow* row = nullptr;
    for (const SuggestRow& r : s.rows)
        if (r.id == s.editingTime) row = &r;
    // Nothing is being edited, or the edited suggestion is no longer among the rows, for example
    // after a deny.
    if (!row) {
        if (popover_->isOpen()) popover_->close();
        return;
    }
    // Done even when the popover is already open, so the picker follows a start changed through
    // the model.
    ui::show(picker_, row->start);
    // Picking a date brings new state here while the popover is open; it stays where it is.
    if (popoverFor_ == row->id && popover_->isOpen()) return;
    popoverFor_ = row->id;
    // With no view or a hidden card nothing opens, though popoverFor_ is already set. The next
    // state for the same row tries again, since the test above also requires an open popover.
    if (SuggestRowView* view = rows_->row(row->id); view && isVisible()) popover_->openBelow(view->clock());
}

// Qt paints a parent before its children, so the frame lies behind the rows and buttons.
void ScheduleSuggestCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ui::paintFrame(p, rect(), ui::Frame{ui::withAlpha(plannerAccent, 0.06), ui::withAlpha(plannerAccent, 0.35), 10});
}

}  // namespace nb
