/*
 * Holds two stored switches in memory: a key that yields no boolean counts as false, and each
 * setter changes the member before it writes the key.
 */
#include "realm_gate/GuideStore.h"

#include "platform/StoredRecord.h"

namespace nb {

GuideStore::GuideStore(Defaults& defaults, QObject* parent)
    : QObject(parent),
      defaults_(defaults),
      offered_(stored::lenientBoolean(defaults, offeredKey).value_or(false)),
      wantsGuidance_(stored::lenientBoolean(defaults, wantsGuidanceKey).value_or(false)) {}

void GuideStore::setOffered(bool on) {
    offered_ = on;
    defaults_.set(offeredKey, on);
}

void GuideStore::setWantsGuidance(bool on) {
    wantsGuidance_ = on;
    defaults_.set(wantsGuidanceKey, on);
}

}  // namespace nb
