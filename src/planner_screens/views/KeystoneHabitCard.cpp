/*
 * Draws one question with an answer field that gives way to a confirmation line whenever the
 * model's state carries one. Typing goes to the model as the answer, and both Return and the
 * button ask it to commit. The state comes back through the bound callback, where showState() sets
 * the changing widgets from it. The model is a member of the card, so the two live and end
 * together.
 */
#include "planner_screens/views/KeystoneHabitCard.h"

#include "planner_screens/views/PlannerParts.h"
#include "ui/Binder.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace nb {

KeystoneHabitCard::KeystoneHabitCard(const KeystoneQuestion& question, PlannerStores stores, QWidget* parent)
    : QWidget(parent), model_(question, stores) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    // The symbol is chosen once, from the kind of habit: Build gets the heart, any other kind the
    // hand.
    const QString symbol = question.kind == HabitKind::Build ? QStringLiteral("arrow.up.heart.fill")
                                                             : QStringLiteral("hand.raised.fill");
    auto* mark = new ui::SymbolView(symbol, ui::text::caption.points, plannerAccent);
    mark->setContentsMargins(0, 2, 0, 0);
    // Top alignment keeps the mark beside the first line when the question wraps.
    top->addWidget(mark, 0, Qt::AlignTop);
    top->addWidget(ui::makeWrappingLabel(question.question, ui::text::callout, ui::withAlpha(ui::palette::primary, 0.9)), 1);
    column->addLayout(top);

    entry_ = new QWidget;
    auto* row = new QHBoxLayout(entry_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    field_ = plannerRoundedField(question.placeholder, ui::text::callout);
    add_ = plannerButton(QStringLiteral("Add Habit"), {}, ui::text::callout);
    // Both looks are the same, so the chip appears alike whichever of the two it draws.
    add_->setLooks(ui::ChipLook{ui::Frame{ui::withAlpha(plannerAccent, 0.2), ui::withAlpha(plannerAccent, 0.5), 6, 1},
                                plannerAccent, QFont::DemiBold},
                   ui::ChipLook{ui::Frame{ui::withAlpha(plannerAccent, 0.2), ui::withAlpha(plannerAccent, 0.5), 6, 1},
                                plannerAccent, QFont::DemiBold});
    row->addWidget(field_, 1);
    row->addWidget(add_);
    column->addWidget(entry_);

    confirmation_ = new QWidget;
    auto* done = new QHBoxLayout(confirmation_);
    done->setContentsMargins(0, 0, 0, 0);
    done->setSpacing(4);
    done->addWidget(new ui::SymbolView(QStringLiteral("checkmark.circle.fill"), ui::text::caption.points, plannerAccent));
    confirmationText_ = ui::makeLabel({}, ui::text::caption, plannerAccent);
    done->addWidget(confirmationText_);
    done->addStretch();
    column->addWidget(confirmation_);

    ui::onUserEdit(field_, [this](const QString& text) { model_.setAnswer(text); });
    // Return does not go through add_, so it reaches commit() even while the button is disabled;
    // whether a habit is added is left to the model.
    connect(field_, &QLineEdit::returnPressed, this, [this] { model_.commit(); });
    connect(add_, &QAbstractButton::clicked, this, [this] { model_.commit(); });
    // Bound last because showState() uses the widget pointers set above, which have no value
    // before that.
    model_.state().bind(this, [this](const KeystoneCardState& s) { showState(s); });
}

void KeystoneHabitCard::showState(const KeystoneCardState& s) {
    // Exactly one of the two rows is shown, depending on whether the state holds a confirmation.
    showWhen(entry_, !s.confirmation);
    showWhen(confirmation_, s.confirmation.has_value());
    confirmationText_->setText(s.confirmation.value_or(QString()));
    ui::show(field_, s.answer);
    add_->setEnabled(s.canAdd && !s.confirmation);
}

void KeystoneHabitCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ui::paintFrame(p, rect(), ui::Frame{ui::withAlpha(plannerAccent, 0.06), ui::withAlpha(plannerAccent, 0.22), 9});
}

}  // namespace nb
