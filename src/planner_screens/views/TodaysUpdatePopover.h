#pragma once
// The "Today's Update" popover's content: a scrolling digest of ringing reminders, this week's
// events, ideas from the notes and open checklists, with Refresh.

#include "planner_screens/TodaysUpdateModel.h"

#include <QWidget>

class QVBoxLayout;

namespace nb {

class TodaysUpdateView : public QWidget {
    Q_OBJECT
public:
    // The digest is taken now.
    TodaysUpdateView(const SuggestEngine& engine, const Clock& clock, QWidget* parent = nullptr);
    TodaysUpdateModel& model() { return model_; }

private:
    void showState(const TodaysUpdateState& state);

    TodaysUpdateModel model_;
    QVBoxLayout* column_;
};

}  // namespace nb
