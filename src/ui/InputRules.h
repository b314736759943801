#pragma once
// The program's rules for the mouse wheel and the keyboard focus, kept for every widget at once by
// one application-wide event filter, installed at start before any window is made:
//
// - A value field (a drop-down, a spin box, a date or time field, a month calendar) takes the wheel
//   only while it holds the keyboard focus. Without it the wheel passes on to the page under the
//   field, which scrolls, and the field's value (or the calendar's month) stays; the wheel never
//   gives such a field the focus (a click or Tab does).
// - A widget hidden while the keyboard focus is in it leaves the focus with its parent, not with the
//   window's next field: that field would take the focus with its whole text selected, so the next
//   key typed would replace it. A row that changes so keeps the keyboard on itself.

namespace nb::ui {

// Installs the rules on the application; once is enough, a second call changes nothing.
void installInputRules();

}  // namespace nb::ui
