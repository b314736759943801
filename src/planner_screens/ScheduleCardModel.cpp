/*
 * Lays out the suggestion run as a card of rows and guards the step that confirms them. Proposals,
 * ticks and status are read from the suggestion store at each compute(); the model adds just the
 * open popover and a flag for a running confirmation.
 */
#include "planner_screens/ScheduleCardModel.h"

namespace nb {

ScheduleCardModel::ScheduleCardModel(PlannerStores stores, QObject* parent) : ScreenModel(parent), stores_(stores) {
    recomputeOn(&stores_.suggest, &ScheduleSuggest::changed);
}

ScheduleCardState ScheduleCardModel::compute() const {
    const ScheduleSuggest& suggest = stores_.suggest;
    const DumpDateDetector& detector = stores_.planner.detector();
    ScheduleCardState s;
    s.status = suggest.status();
    s.visible = suggest.hasRun() || s.status.has_value();
    s.statusIsSuccess = s.status && s.status->endsWith(QChar(0x2713));
    for (const SuggestProposal& p : suggest.proposals()) {
        s.rows.push_back({p.id, p.title, p.source, p.start, p.whenLabel(detector), p.accepted});
        if (p.accepted) ++s.acceptedCount;
    }
    // The flag takes part here so that a recompute in the middle of a confirmation keeps the
    // button off.
    s.canConfirm = s.acceptedCount > 0 && !confirming_;
    s.editingTime = editingTime_;
    return s;
}

void ScheduleCardModel::confirm() {
    if (confirming_ || !state().current().canConfirm) return;
    // Raised and published before the store is called, so a press arriving during the call is
    // turned away; lowered only once the call returns.
    confirming_ = true;
    refresh();
    stores_.suggest.confirm();
    confirming_ = false;
    refresh();
}

void ScheduleCardModel::toggleEditingTime(QUuid id) {
    // An empty optional equals no id, so with nothing open this falls through to opening the row.
    if (editingTime_ == id) editingTime_.reset();
    else editingTime_ = id;
    refresh();
}

void ScheduleCardModel::closeEditingTime() {
    editingTime_.reset();
    refresh();
}

}  // namespace nb
