/*
 * Puts the question for calendar access in a message box and passes the user's choice to a
 * callback. Each store has one consent object, found or made by installOn(). ask() opens the box
 * and returns without waiting, so the callback runs later, when the box finishes.
 */
#include "planner_screens/views/CalendarConsent.h"

#include <QApplication>
#include <QPushButton>

namespace nb {

CalendarConsent::CalendarConsent(PlannerStore& planner) : QObject(&planner) {}

CalendarConsent& CalendarConsent::installOn(PlannerStore& planner) {
    auto* consent = planner.findChild<CalendarConsent*>(QString(), Qt::FindDirectChildrenOnly);
    if (!consent) {
        consent = new CalendarConsent(planner);
        planner.setAccessPrompt(consent);
    }
    return *consent;
}

void CalendarConsent::ask(std::function<void(bool granted)> answer) {
    // screen_ turns null by itself when the screen is destroyed; then, or while its window is
    // hidden, the active window is used.
    QWidget* over = screen_ && screen_->window()->isVisible() ? screen_->window() : QApplication::activeWindow();
    auto* box = new QMessageBox(over);
    open_ = box;
    // The box deletes itself on closing, which also clears open_, so showPending() can tell by a
    // null check.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(QStringLiteral("Calendar Access"));
    box->setText(QStringLiteral("Allow Nimbrelune to use your calendars?"));
    box->setInformativeText(
        QStringLiteral("Nimbrelune needs access to your Calendar to show and edit your schedule."));
    QPushButton* allow = box->addButton(QStringLiteral("Allow"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Don't Allow"), QMessageBox::RejectRole);
    box->setDefaultButton(allow);
    // Closing the window without a choice is a refusal; the answer is given exactly once.
    connect(box, &QMessageBox::finished, this, [box, allow, answer = std::move(answer)] { answer(box->clickedButton() == allow); });
    box->open();
}

void CalendarConsent::showPending() {
    if (!open_) return;
    open_->show();
    open_->raise();
    open_->activateWindow();
}

}  // namespace nb
