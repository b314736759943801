#pragma once
// The character picker: two cards side by side, one per realm character, the chosen one lit in gold.
// Shown by the intro and the realm settings screens, each over a character value of its own.

#include "realm_gate/CharacterPickerModel.h"
#include "ui/Surfaces.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>

class QLabel;

namespace nb {

namespace ui {
class SymbolView;
}

// One character's card: its symbol and name on a row, its title under them.
class CharacterCardButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CharacterCardButton(QWidget* parent = nullptr);
    void showCard(const CharacterCard& card);
    bool lit() const { return lit_; }
    ui::Frame frame() const;
    ui::SymbolView* symbol() const { return symbol_; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    ui::SymbolView* symbol_;
    QLabel* name_;
    QLabel* title_;
    bool lit_ = false;
};

class CharacterPicker : public QWidget {
    Q_OBJECT
public:
    CharacterPicker(ui::Value<int>& characterID, Defaults& defaults, std::function<void()> redrawRealm,
                    QWidget* parent = nullptr);
    CharacterPickerModel& model() { return model_; }
    CharacterCardButton* card(int index) const { return cards_.at(std::size_t(index)); }

private:
    CharacterPickerModel model_;
    std::array<CharacterCardButton*, 2> cards_{};
};

}  // namespace nb
