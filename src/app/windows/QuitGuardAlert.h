#pragma once
// The quit guard's alert: a warning with "Keep Exporting" (the default, and what Escape or
// closing the alert answers) and the destructive button the action names.

#include "app/controller/QuitGuard.h"

#include <memory>

class QMessageBox;
class QAbstractButton;

namespace nb {

std::unique_ptr<QMessageBox> makeQuitAlert(const QuitQuestion& question);
// The answer that a click (or Escape, or closing: the escape button) on the alert means.
QuitAnswer quitAnswer(const QAbstractButton* clicked);
// Shows the alert modally, in front, and returns the user's answer.
QuitAnswer askQuitQuestion(const QuitQuestion& question);

}  // namespace nb
