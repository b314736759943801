/*
 * Turns the screen's character value into two cards and writes a pick back. pick() sets that
 * value, whose observer refreshes the cards, then stores the choice and asks for the redraw.
 */
#include "realm_gate/CharacterPickerModel.h"

#include "realm/QuestDirectorMemory.h"
#include "realm/RealmMaps.h"

namespace nb {

namespace {
const std::array<QString, 2> cardSymbols{QStringLiteral("figure.walk"), QStringLiteral("wand.and.stars")};
}

CharacterPickerModel::CharacterPickerModel(ui::Value<int>& characterID, Defaults& defaults,
                                           std::function<void()> redrawRealm, QObject* parent)
    : ui::ScreenModel<CharacterPickerState>(parent), characterID_(characterID), defaults_(defaults),
      redrawRealm_(std::move(redrawRealm)) {
    characterID_.observe(this, [this](const int&) { refresh(); });
}

CharacterPickerState CharacterPickerModel::compute() const {
    CharacterPickerState state;
    const auto& characters = WizardRealm::characters();
    // The state has room for two cards, so the realm must not list more characters than that.
    for (std::size_t i = 0; i < characters.size(); ++i)
        state.cards[i] = {characters[i].name, characters[i].title, cardSymbols[i],
                          characterID_.current() == int(i)};
    return state;
}

void CharacterPickerModel::pick(int index) {
    characterID_.set(index);
    // Stored before the redraw, so the redraw can already find the new choice.
    DirectorMemory::setCharacter(defaults_, WizardRealm::characterIndex(index));
    if (redrawRealm_) redrawRealm_();
}

}  // namespace nb
