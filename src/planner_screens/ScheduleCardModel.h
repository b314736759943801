#pragma once
// The schedule suggestion card: the proposals drafted from the user's notes, each to tick,
// retitle, re-date or deny, and the one step that puts the ticked ones on the calendar. Its own
// state is the proposal whose date popover is open.

#include "planner_screens/PlannerStores.h"
#include "ui/ScreenModel.h"

#include <optional>
#include <vector>

namespace nb {

struct SuggestRow {
    QUuid id;
    QString title;
    QString source;
    Date start;
    QString whenLabel;  // the chip label, with " · all-day" for an all-day proposal
    bool accepted = true;
    bool operator==(const SuggestRow&) const = default;
};

struct ScheduleCardState {
    bool visible = false;
    std::optional<QString> status;
    bool statusIsSuccess = false;  // drawn green: the status carries the success mark
    std::vector<SuggestRow> rows;
    int acceptedCount = 0;
    bool canConfirm = false;  // something is ticked and no confirmation is running
    std::optional<QUuid> editingTime;
    bool operator==(const ScheduleCardState&) const = default;
};

class ScheduleCardModel : public ui::ScreenModel<ScheduleCardState> {
public:
    explicit ScheduleCardModel(PlannerStores stores, QObject* parent = nullptr);

    void rescan() { stores_.suggest.refresh(); }
    void toggle(QUuid id) { stores_.suggest.toggle(id); }
    void setTitle(QUuid id, const QString& title) { stores_.suggest.setTitle(id, title); }
    void setStart(QUuid id, Date start) { stores_.suggest.setStart(id, start); }
    void deny(QUuid id) { stores_.suggest.deny(id); }
    void denyAll() { stores_.suggest.denyAll(); }
    // "Add N to Calendar": acts once; a press while it runs, or with nothing ticked, does nothing.
    void confirm();

    // The clock button: opens this row's popover, or closes it when it is the open one.
    void toggleEditingTime(QUuid id);
    // The popover was dismissed, by any means.
    void closeEditingTime();

protected:
    ScheduleCardState compute() const override;

private:
    PlannerStores stores_;
    std::optional<QUuid> editingTime_;
    bool confirming_ = false;
};

}  // namespace nb
