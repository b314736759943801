#pragma once
// The app's own question for calendar access, asked in a dialog over the window of the screen that
// needs the calendar (else the window in front), so the window manager keeps it above that window.
// It lives with the planner store (as its child), so a question still open when a planner screen
// closes is answered all the same. Asked again while open, the dialog comes to the front.

#include "planner/PlannerStore.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>

namespace nb {

class CalendarConsent : public QObject, public CalendarAccessPrompt {
    Q_OBJECT
public:
    // The store's consent, made and installed on first use.
    static CalendarConsent& installOn(PlannerStore& planner);
    // The questions from now on are asked over this screen's window.
    void askOver(QWidget* screen) { screen_ = screen; }

    void ask(std::function<void(bool granted)> answer) override;
    void showPending() override;

private:
    explicit CalendarConsent(PlannerStore& planner);

    QPointer<QWidget> screen_;
    QPointer<QMessageBox> open_;
};

}  // namespace nb
