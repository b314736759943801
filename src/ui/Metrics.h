#pragma once
// The kit's named sizes: the paddings that recur across the screens with one meaning, in
// logical pixels. A one-off size stays written where it is used.

#include <QMargins>

namespace nb::ui::metric {

// Around a screen's page: the column of sections inside a tab or a scrolling area.
inline constexpr QMargins pagePadding{16, 16, 16, 16};
// Around a card's column (also a popover's), and between its items.
inline constexpr int cardPadding = 14;
inline constexpr int cardSpacing = 10;
// Around a header bar: a screen's row of title and controls above a divider.
inline constexpr QMargins barPadding{14, 10, 14, 10};
// A progress bar's thickness (the bar drawn without its text).
inline constexpr int progressBarHeight = 6;

}  // namespace nb::ui::metric
