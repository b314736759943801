// The character picker: its cards, and what a tap stores and redraws.

#include "realm_gate/CharacterPickerModel.h"
#include "realm_gate/views/CharacterPicker.h"

#include "realm/QuestDirectorMemory.h"
#include "support/ScreenRig.h"
#include "support/ServiceRig.h"
#include "ui/Symbols.h"

#include <gtest/gtest.h>

namespace {

using namespace nb;

// The fixture joins the picker's model to a shared character value, in-memory settings and a
// redraw counter. A pick has to reach all three: the value that lights the cards, the stored key
// and the redraw callback. The model tests watch these directly, while the last test builds its
// own picker widget and goes through a real click.
struct PickerFixture {
    test::ServiceRig rig;
    int redraws = 0;
    ui::Value<int> character{0};
    // The model takes references to the value and the settings and its callback uses the counter,
    // so all of them are declared before it; members are initialised in that order.
    CharacterPickerModel model{character, *rig.defaults, [this] { ++redraws; }};

    // An empty result means that the key was never written, which is different from a stored 0 for
    // the first character.
    std::optional<DefaultsValue> stored() const { return rig.defaults->value(DirectorMemory::characterKey); }
};

TEST(CharacterPickerModel, CardsNameBothCharactersAndLightTheValue) {
    struct Case {
        int value;
        bool first, second;
    };
    // The values 7 and -1 belong to neither card, so none is lit; they are not moved to the
    // nearest card. Every case gets a new fixture, which keeps the check for an unwritten key
    // independent of the others.
    for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{7, false, false}, Case{-1, false, false}}) {
        SCOPED_TRACE(c.value);
        PickerFixture f;
        f.character.set(c.value);
        const auto& cards = f.model.state().current().cards;
        EXPECT_EQ(cards[0], (CharacterCard{"The Traveler", "of the Long Road", "figure.walk", c.first}));
        EXPECT_EQ(cards[1],
                  (CharacterCard{"The Young Wizard", "the Zizadoruv's apprentice", "wand.and.stars", c.second}));
        EXPECT_FALSE(f.stored()) << "showing the picker stores nothing";
    }
}

TEST(CharacterPickerModel, ATapSetsTheValueStoresTheChoiceAndRedrawsAlsoOnTheChosenCard) {
    PickerFixture f;
    f.model.pick(1);
    EXPECT_EQ(f.character.current(), 1);
    EXPECT_EQ(f.stored(), 1);
    EXPECT_TRUE(f.model.state().current().cards[1].selected);
    EXPECT_FALSE(f.model.state().current().cards[0].selected);
    EXPECT_EQ(f.redraws, 1);

    // Picking the chosen card again is no shortcut: the value stays 1, but the redraw callback
    // still runs and the count goes from 1 to 2.
    f.model.pick(1);
    EXPECT_EQ(f.stored(), 1);
    EXPECT_EQ(f.redraws, 2) << "the wallpaper is refreshed again";

    f.model.pick(0);
    EXPECT_EQ(f.stored(), 0);
    EXPECT_EQ(f.redraws, 3);
}

TEST(CharacterPickerModel, AFirstTapRepairsAValueOutsideTheCards) {
    PickerFixture f;
    // With 5 neither card is lit. A pick of 0 replaces it in the shared value and in the settings,
    // so no separate clean-up is needed.
    f.character.set(5);
    f.model.pick(0);
    EXPECT_EQ(f.character.current(), 0);
    EXPECT_TRUE(f.model.state().current().cards[0].selected);
    EXPECT_EQ(f.stored(), 0);
}

TEST(CharacterPicker, ClickingACardLightsItUnlightsTheOtherAndStores) {
    test::ServiceRig rig;
    ui::Value<int> character{0};
    int redraws = 0;
    CharacterPicker picker(character, *rig.defaults, [&redraws] { ++redraws; });
    test::showAt(picker, {480, 60});
    EXPECT_TRUE(picker.card(0)->lit());
    EXPECT_EQ(picker.card(0)->symbol()->symbol(), QStringLiteral("figure.walk"));

    // The click lands 4 pixels inside the bottom right corner, away from the middle, to show that
    // the card's outer area takes clicks as well.
    test::click(picker.card(1), QPoint(picker.card(1)->width() - 4, picker.card(1)->height() - 4));
    EXPECT_EQ(rig.defaults->value(DirectorMemory::characterKey), DefaultsValue(1));
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(picker.card(1)->lit());
    EXPECT_FALSE(picker.card(0)->lit());
    EXPECT_GT(picker.card(1)->frame().outline.alphaF(), picker.card(0)->frame().outline.alphaF())
        << "the lit card has the stronger edge";
    EXPECT_NE(picker.card(1)->frame().outline.rgb(), picker.card(0)->frame().outline.rgb()) << "in the gold";
    EXPECT_EQ(picker.card(1)->width(), picker.card(0)->width()) << "the cards share the row";
}

}  // namespace
