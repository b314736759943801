#pragma once
// The guide's two switches, kept across launches: whether the Zizadoruv has offered himself yet
// (whatever the answer) and whether the user took his guidance. Both are read once, when the store
// is made; every assignment writes the value, also when it is unchanged. Main thread only.

#include "platform/Defaults.h"

#include <QObject>
#include <QString>

namespace nb {

class GuideStore : public QObject {
    Q_OBJECT
public:
    static inline const QString offeredKey = QStringLiteral("nimbrelune_guide_offered");
    static inline const QString wantsGuidanceKey = QStringLiteral("nimbrelune_guide_on");

    explicit GuideStore(Defaults& defaults, QObject* parent = nullptr);

    bool offered() const { return offered_; }
    void setOffered(bool on);
    bool wantsGuidance() const { return wantsGuidance_; }
    void setWantsGuidance(bool on);
    // The guide offers himself on a first entry only.
    bool shouldAutoOffer() const { return !offered_; }

private:
    Defaults& defaults_;
    bool offered_;
    bool wantsGuidance_;
};

}  // namespace nb
