#pragma once
// The Quest Ledger's content: the quest cards (or, with no active quest, the empty state that
// sends the user to write a checklist) and the bind section listing the unbound checklist notes.
// Cards and note rows are kept by id, so a card's typed reward survives a change elsewhere.

#include "realm_screens/QuestLedger.h"
#include "ui/KeyedRows.h"

#include <QWidget>

#include <memory>

namespace nb {

class QuestCardView;
class BindCandidateRow;

class QuestPanelView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize minimumSize{360, 420};

    explicit QuestPanelView(const QuestLedgerServices& services, QWidget* parent = nullptr);
    ~QuestPanelView() override;

private:
    QWidget* buildEmptyState();
    QWidget* buildBindSection();
    void render(const QuestLedgerState& st);

    const QuestLedgerServices& services_;
    QuestLedger model_;
    QWidget* emptyState_ = nullptr;
    QWidget* cards_ = nullptr;
    QWidget* bindSection_ = nullptr;
    std::unique_ptr<ui::KeyedRows<QUuid, QuestCardView, QUuid>> cardRows_;
    std::unique_ptr<ui::KeyedRows<BindCandidate, BindCandidateRow, QUuid>> candidateRows_;
};

}  // namespace nb
