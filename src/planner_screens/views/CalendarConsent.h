#pragma once
// The app's own question for calendar access, asked in a dialog over the window in front. It
// lives with the planner store (as its child), so a question still open when a planner screen
// closes is answered all the same.

#include "planner/PlannerStore.h"

#include <QObject>

namespace nb {

class CalendarConsent : public QObject, public CalendarAccessPrompt {
    Q_OBJECT
public:
    // The store's consent, made and installed on first use.
    static CalendarConsent& installOn(PlannerStore& planner);

    void ask(std::function<void(bool granted)> answer) override;

private:
    explicit CalendarConsent(PlannerStore& planner);
};

}  // namespace nb
