#pragma once
// The kit's buttons by role, each a chip whose whole shape is its hit area: a plain button (its
// title or symbol alone, in one colour), a symbol button (a symbol centred in a square, on a disc
// when given), a tinted capsule (a title on a faint fill of its own colour) and the gold pill.
// Apart from the pill, a button looks the same lit or not; a screen that lights one gives it
// looks of its own.

#include "ui/Surfaces.h"
#include "ui/Theme.h"

namespace nb::ui {

namespace looks {
// No frame: the title and symbol in one colour.
ChipLook plain(const QColor& ink = palette::primary);
// A capsule filled with the colour at `fillAlpha`, lettered in the colour, demibold.
ChipLook tinted(const QColor& colour, double fillAlpha);
// The default button: a quiet raised fill with a faint outline, lettered in the primary colour.
ChipLook raised(double radius = 6);
}  // namespace looks

// A button of one look in either state, padded.
Chip* makeButton(const QString& title, const QString& symbol, const TextStyle& style, const ChipLook& look,
                 const QMargins& padding);
// The title (and a leading symbol) alone in one colour, without a frame.
Chip* plainButton(const QString& title, const QString& symbol, const TextStyle& style,
                  const QColor& ink = palette::primary, const QMargins& padding = QMargins(2, 2, 2, 2));
// A symbol of `points` in `ink`, centred in a side × side square (on a circle of `disc` when
// given). It takes no focus.
Chip* symbolButton(const QString& symbol, double points, const QColor& ink, int side, const QColor& disc = {});
// The button, made to keep the width of its title: its row neither squeezes nor stretches it.
Chip* keepingWidth(Chip* button);
// The gold pill: 11.5 points, semibold on gold when selected, regular on white at 5 % when not,
// padded 10 by 5. Its owner sets selected() from the state it shows.
Chip* goldPill(const QString& title, bool selected = false, QWidget* parent = nullptr);

// The default button: its title (after a symbol, when given) in the body font on the raised look,
// padded 10 by 4.
Chip* defaultButton(const QString& title, const QString& symbol = {});

}  // namespace nb::ui
