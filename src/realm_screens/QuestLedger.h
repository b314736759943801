#pragma once
// The Quest Ledger without widgets: the active quests, each shown as a card (QuestCard), and the
// user's unbound checklist notes offered for binding, one click per note. A bind greets the new
// map in the banner and shows its scene on the wallpaper; a refused bind is answered in the banner.

#include "realm_screens/QuestLedgerServices.h"
#include "ui/ScreenModel.h"

#include <QUuid>

#include <vector>

namespace nb {

// A checklist note that can be walked.
struct BindCandidate {
    QUuid noteID;
    QString title;  // the note's whole text, or "Untitled list"
    bool operator==(const BindCandidate&) const = default;
};

struct QuestLedgerState {
    std::vector<QUuid> quests;  // the active quests, in the store's order
    std::vector<BindCandidate> candidates;

    bool empty() const { return quests.empty(); }
    bool operator==(const QuestLedgerState&) const = default;
};

class QuestLedger : public ui::ScreenModel<QuestLedgerState> {
public:
    using State = QuestLedgerState;


    explicit QuestLedger(const QuestLedgerServices& services, QObject* parent = nullptr);

    // Binds the note as a quest; greets its map and shows it, or says why not.
    void bindNote(QUuid noteID);
    // "Write a checklist" and "build one with me".
    void writeChecklist();
    void buildWithGuide();

protected:
    State compute() const override;

private:
    void refuse(QUuid noteID);

    const QuestLedgerServices& s_;
};

}  // namespace nb
