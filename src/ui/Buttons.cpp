/*
 * Builds the kit's buttons by pairing a look with a text style and padding on a Chip. Most go
 * through makeButton(), which gives the chip one look for both states; the gold pill sets up its
 * own chip because its two looks differ.
 */
#include "ui/Buttons.h"

namespace nb::ui {

// plainLooks() gives a pair of looks; only the first is used, as makeButton() repeats it for both
// states.
ChipLook looks::plain(const QColor& ink) { return Chip::plainLooks(ink).first; }

ChipLook looks::tinted(const QColor& colour, double fillAlpha) {
    return ChipLook{Frame{withAlpha(colour, fillAlpha), QColor(), capsule}, colour, QFont::DemiBold};
}

ChipLook looks::raised(double radius) { return ChipLook{Frame{white(0.14), white(0.08), radius}, palette::primary}; }

Chip* makeButton(const QString& title, const QString& symbol, const TextStyle& style, const ChipLook& look,
                 const QMargins& padding) {
    auto* button = new Chip(title, symbol, style);
    // The same look twice: selecting the button changes nothing in how it is drawn.
    button->setLooks(look, look);
    button->setPadding(padding);
    return button;
}

Chip* plainButton(const QString& title, const QString& symbol, const TextStyle& style, const QColor& ink,
                  const QMargins& padding) {
    return makeButton(title, symbol, style, looks::plain(ink), padding);
}

// A symbol 14 pixels wide in a square of 28 gets a left inset of (28 - 14) / 2 = 7, which leaves 7
// on its right.
Chip* symbolButton(const QString& symbol, double points, const QColor& ink, int side, const QColor& disc) {
    const TextStyle style{points};
    // The chip centres the symbol vertically; the left inset centres it across.
    Chip* button = makeButton({}, symbol, style, ChipLook{Frame{disc, QColor(), capsule, 0}, ink},
                              QMargins((side - style.pixelSize()) / 2, 0, 0, 0));
    button->setFixedSize(side, side);
    // A click then leaves the keyboard focus in the field that has it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Returns the button it was given, so the call can wrap a maker inside an addWidget().
Chip* keepingWidth(Chip* button) {
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

Chip* goldPill(const QString& title, bool selected, QWidget* parent) {
    auto* pill = new Chip(title, {}, TextStyle{11.5}, parent);
    // The selected look comes first in the pair, the order setLooks() takes them in.
    const auto [on, off] = Chip::goldLooks();
    pill->setLooks(on, off);
    pill->setPadding(QMargins(10, 5, 10, 5));
    pill->setSelected(selected);
    return pill;
}

Chip* defaultButton(const QString& title, const QString& symbol) {
    return makeButton(title, symbol, text::body, looks::raised(), QMargins(10, 4, 10, 4));
}

}  // namespace nb::ui
