/*
 * Shows the realm's settings and passes each change on to the store that owns it. compute() reads
 * most values afresh from those stores, while the threshold comes from the copy in pct_. A setter
 * calls refresh() itself, except for the rest days, whose store signals the change.
 */
#include "realm_gate/RealmSettings.h"

#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/Oracle.h"
#include "realm/QuestDirectorMemory.h"
#include "realm/RealmMaps.h"
#include "realm_gate/GateModel.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace nb {

// memory_ is built from the member gate_, as the parameter has been moved from by then; gate_ must
// therefore be declared before it.
RealmSettings::RealmSettings(GateServices gate, const SettingsStart& start, QObject* parent)
    : ScreenModel(parent),
      gate_(std::move(gate)),
      pct_(start.pct),
      dayNames_(start.dayNames),
      memory_(gate_.defaults, gate_.dates) {
    recomputeOn(&gate_.manna, &MannaStore::restChanged);
    recomputeOn(&gate_.campaigns, &CampaignStore::currentChanged);
}

QString RealmSettings::thresholdLabel(double pct) {
    // Cut off, not rounded: 0.456 shows as 45.
    return u"Threshold: "_s + QString::number(std::int64_t(std::trunc(pct * 100))) + u" manna a day"_s;
}

RealmSettingsState RealmSettings::compute() const {
    RealmSettingsState s;
    s.pct = pct_;
    // Only the slider is held to its range; the label above or below it tells the real threshold.
    s.sliderValue = std::clamp(pct_, sliderMin, sliderMax);
    s.thresholdLabel = thresholdLabel(pct_);
    const std::set<int>& rest = gate_.manna.rest().weekdays;
    // Weekdays count from 1 and the array from 0, so day 7 fills slot 6. A name list that is too
    // short gives an empty name.
    for (int d = 1; d <= 7; ++d) s.days[std::size_t(d - 1)] = {d, dayNames_.value(d - 1), rest.count(d) > 0};
    s.readsHistory = gate_.oracle.readsHistory();
    s.readsNotes = gate_.oracle.readsNotes();
    s.wantsGuidance = gate_.guidance.get ? gate_.guidance.get() : false;
    s.sounds = memory_.soundsOn();
    return s;
}

void RealmSettings::setThreshold(double pct) {
    // NaN and infinity are dropped before they reach the campaigns or the label's cast to an
    // integer.
    if (!std::isfinite(pct)) return;
    pct_ = pct;
    gate_.campaigns.setThreshold(pct);
    refresh();
}

void RealmSettings::toggleRestDay(int weekday) {
    if (weekday < 1 || weekday > 7) return;
    MannaStore::RestConfig rest = gate_.manna.rest();
    // erase() returns how many it removed, so 0 means the day was not set. From {1, 7}, toggling 7
    // leaves {1} and toggling 3 gives {1, 3, 7}.
    if (!rest.weekdays.erase(weekday)) rest.weekdays.insert(weekday);
    gate_.manna.setRest(std::move(rest));
}

void RealmSettings::setReadsHistory(bool on) {
    gate_.oracle.setReadsHistory(on);
    refresh();
}

void RealmSettings::setReadsNotes(bool on) {
    gate_.oracle.setReadsNotes(on);
    refresh();
}

void RealmSettings::setWantsGuidance(bool on) {
    // The callback may be empty; the switch then stays off, as compute() shows false without a
    // getter.
    if (gate_.guidance.set) gate_.guidance.set(on);
    refresh();
}

void RealmSettings::setSounds(bool on) {
    memory_.setSoundsOn(on);
    refresh();
}

void RealmSettings::startGuidedQuest() {
    // The offer is turned off before the route changes, so whatever reacts to the new route finds
    // it off already.
    gate_.model.setGuideShouldOffer(false);
    gate_.model.setRoute(GateRoute::guide);
}

}  // namespace nb
