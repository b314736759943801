/*
 * Draws two clickable character cards and keeps them in step with the picker's model. A click only
 * passes the card's index to the model; the look comes back through the one state binding, which
 * refills both cards, so a card never lights itself. Each card stores whether it is chosen and
 * paints its own background from that, beneath its child labels.
 */
#include "realm_gate/views/CharacterPicker.h"

#include "realm_gate/views/GateStyle.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace nb {

using nb::ui::palette::gold;

CharacterCardButton::CharacterCardButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(9, 9, 9, 9);
    column->setSpacing(3);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    symbol_ = new ui::SymbolView(QString(), gate::type::cardName.points);
    name_ = ui::makeLabel(QString(), gate::type::cardName, Qt::white);
    title_ = ui::makeLabel(QString(), gate::type::cardTitle, ui::withAlpha(gold, 0.7));
    // Presses over the symbol and labels land on the button itself, which makes the whole card one
    // click target.
    for (QWidget* w : {static_cast<QWidget*>(symbol_), static_cast<QWidget*>(name_), static_cast<QWidget*>(title_)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(symbol_);
    row->addWidget(name_);
    row->addStretch();
    column->addLayout(row);
    column->addWidget(title_);
}

void CharacterCardButton::showCard(const CharacterCard& card) {
    setAccessibleName(card.name);
    name_->setText(card.name);
    title_->setText(card.title);
    symbol_->setSymbol(card.symbol);
    symbol_->setColour(ui::withAlpha(gold, card.selected ? 1.0 : 0.5));
    lit_ = card.selected;
    // The frame is painted from lit_, so a change of choice needs a repaint of the card as well as
    // new child contents.
    update();
}

ui::Frame CharacterCardButton::frame() const {
    if (lit_) return ui::Frame{ui::withAlpha(gold, 0.14), ui::withAlpha(gold, 0.6), 8, 1};
    return ui::Frame{ui::white(0.04), ui::white(0.1), 8, 1};
}

void CharacterCardButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paintFrame(p, rect(), frame());
}

CharacterPicker::CharacterPicker(ui::Value<int>& characterID, Defaults& defaults, std::function<void()> redrawRealm,
                                 QWidget* parent)
    : QWidget(parent), model_(characterID, defaults, std::move(redrawRealm)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    for (int i = 0; i < int(cards_.size()); ++i) {
        auto* card = new CharacterCardButton;
        card->setObjectName(QStringLiteral("characterCard%1").arg(i));
        connect(card, &QAbstractButton::clicked, this, [this, i] { model_.pick(i); });
        row->addWidget(card, 1);
        cards_[std::size_t(i)] = card;
    }
    // Bound after the loop because the handler dereferences both entries of cards_. Card i shows
    // state.cards[i] and picks i, so the two orders must stay the same.
    model_.state().bind(this, [this](const CharacterPickerState& state) {
        for (std::size_t i = 0; i < cards_.size(); ++i) cards_[i]->showCard(state.cards[i]);
    });
}

}  // namespace nb
