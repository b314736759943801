/*
 * Shows one CoachCard and sends the user's clicks and typing back to it. The card decides
 * everything: whenever it signals a change, showCard() reads it afresh and chooses which parts of
 * the view to show.
 */
#include "planner_screens/views/CoachPromptCardView.h"

#include "planner_screens/views/PlannerParts.h"
#include "ui/Binder.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace nb {

CoachPromptCardView::CoachPromptCardView(CoachCard* card, QWidget* parent) : QWidget(parent), card_(card) {
    // Ownership passes here, so the caller must not delete the card or give it to a second view.
    card_->setParent(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(9, 9, 9, 9);
    column->setSpacing(6);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* sparkle = new ui::SymbolView(QStringLiteral("sparkle"), ui::text::caption2.points, plannerAccent);
    sparkle->setContentsMargins(0, 2, 0, 0);
    // The question may wrap over several lines; aligned to the top, the symbol and the two buttons
    // stay beside its first line.
    header->addWidget(sparkle, 0, Qt::AlignTop);
    question_ = ui::makeWrappingLabel({}, ui::text::caption, ui::withAlpha(ui::palette::primary, 0.85));
    header->addWidget(question_, 1);
    header->addSpacing(4);
    auto* skip = plannerSymbolButton(QStringLiteral("arrow.2.circlepath"), ui::palette::secondary,
                                     QStringLiteral("Different question"), ui::text::caption2);
    auto* hide = plannerSymbolButton(QStringLiteral("xmark"), ui::palette::secondary, QStringLiteral("Hide until tomorrow"),
                                     ui::text::caption2);
    header->addWidget(skip, 0, Qt::AlignTop);
    header->addWidget(hide, 0, Qt::AlignTop);
    column->addLayout(header);

    answer_ = plannerRoundedField({}, ui::text::caption);
    column->addWidget(answer_);
    review_ = new QWidget;
    auto* actions = new QHBoxLayout(review_);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(6);
    const std::pair<QString, CoachCard::Review> reviews[] = {
        {QStringLiteral("Do it today"), CoachCard::Review::DoToday},
        {QStringLiteral("Park in Beyond"), CoachCard::Review::Park},
        {QStringLiteral("Let it go"), CoachCard::Review::LetGo},
    };
    for (const auto& [title, action] : reviews) {
        auto* button = plannerButton(title, {}, ui::text::caption);
        // The action is copied under a new name, since C++17 doesn't let a lambda capture a
        // structured binding directly.
        connect(button, &QAbstractButton::clicked, this, [this, a = action] { card_->review(a); });
        actions->addWidget(button);
    }
    actions->addStretch();
    column->addWidget(review_);
    confirmation_ = ui::makeLabel({}, ui::text::caption2, plannerAccent);
    column->addWidget(confirmation_);

    connect(skip, &QAbstractButton::clicked, card_, &CoachCard::skip);
    connect(hide, &QAbstractButton::clicked, card_, &CoachCard::hide);
    ui::onUserEdit(answer_, [this](const QString& text) { card_->setAnswer(text); });
    connect(answer_, &QLineEdit::returnPressed, card_, &CoachCard::submit);
    connect(card_, &CoachCard::changed, this, &CoachPromptCardView::showCard);
    // The labels were made empty, so they are filled once here without waiting for the card's
    // first change.
    showCard();
}

// The view hides itself when the card has neither a prompt nor a confirmation. The card's signal
// still arrives while it is hidden, so a later change can bring it back.
void CoachPromptCardView::showCard() {
    std::optional<CoachPrompt> prompt = card_->resolvedPrompt();
    showWhen(this, prompt.has_value() || card_->confirmation().has_value());
    if (!prompt) return;
    question_->setText(card_->question());
    const bool confirming = card_->confirmation().has_value();
    // The three lower parts exclude one another, with the confirmation first: if the card has a
    // confirmation and review actions at once, confirming is true and reviewing false, so only the
    // confirmation shows. The answer field appears when both are false.
    const bool reviewing = !confirming && card_->showsReviewActions();
    showWhen(confirmation_, confirming);
    showWhen(review_, reviewing);
    showWhen(answer_, !confirming && !reviewing);
    confirmation_->setText(card_->confirmation().value_or(QString()));
    answer_->setPlaceholderText(prompt->placeholder);
    ui::show(answer_, card_->answer());
}

void CoachPromptCardView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ui::paintFrame(p, rect(), ui::Frame{ui::withAlpha(plannerAccent, 0.06), ui::withAlpha(plannerAccent, 0.25), 9});
}

}  // namespace nb
