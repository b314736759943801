#pragma once
// The character picker's model: two cards, one per realm character, the chosen one lit. A tap selects
// the card in the screen's own character value, stores the choice at once and has the realm scene on
// the wallpaper redrawn, so the wallpaper changes while the gate is still open.

#include "platform/Defaults.h"
#include "ui/ScreenModel.h"
#include "ui/Value.h"

#include <QString>

#include <array>
#include <functional>

namespace nb {

struct CharacterCard {
    QString name;
    QString title;
    QString symbol;
    bool selected = false;
    bool operator==(const CharacterCard&) const = default;
};

struct CharacterPickerState {
    std::array<CharacterCard, 2> cards;
    bool operator==(const CharacterPickerState&) const = default;
};

class CharacterPickerModel : public ui::ScreenModel<CharacterPickerState> {
public:
    // characterID is the screen's value (it outlives the model); redrawRealm rebuilds the quest buffer
    // of the realm scene on show (the quest director's refresh).
    CharacterPickerModel(ui::Value<int>& characterID, Defaults& defaults, std::function<void()> redrawRealm,
                         QObject* parent = nullptr);

    // A tap on card 0 or 1, also on the card already chosen: it repairs a value that is neither.
    void pick(int index);

protected:
    CharacterPickerState compute() const override;

private:
    ui::Value<int>& characterID_;
    Defaults& defaults_;
    std::function<void()> redrawRealm_;
};

}  // namespace nb
