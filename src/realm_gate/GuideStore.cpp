#include "realm_gate/GuideStore.h"

namespace nb {

GuideStore::GuideStore(Defaults& defaults, QObject* parent)
    : QObject(parent),
      defaults_(defaults),
      offered_(defaults.boolOr(offeredKey, false)),
      wantsGuidance_(defaults.boolOr(wantsGuidanceKey, false)) {}

void GuideStore::setOffered(bool on) {
    offered_ = on;
    emit offeredChanged();
    defaults_.set(offeredKey, on);
}

void GuideStore::setWantsGuidance(bool on) {
    wantsGuidance_ = on;
    emit wantsGuidanceChanged();
    defaults_.set(wantsGuidanceKey, on);
}

}  // namespace nb
