#pragma once
// A quest card of the Quest Ledger: header (title, place, edit and map buttons), the journey
// strip to the next task, the progress, the task rows, and the deadline, reward, hide and fold
// rows. The rows are kept by item id, so a row's typed minutes survive a tick elsewhere.

#include "realm_screens/QuestCard.h"
#include "ui/KeyedRows.h"
#include "ui/Surfaces.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace nb {
namespace ui {
class CompactDatePicker;
class GoldCheck;
}  // namespace ui
class TaskRowView;

class QuestCardView : public ui::Card {
    Q_OBJECT
public:
    QuestCardView(const QuestLedgerServices& services, QUuid questID, QWidget* parent = nullptr);
    ~QuestCardView() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildStrip();
    QWidget* buildTasks();
    QWidget* buildDeadlineRow(const DateContext& dates);
    QWidget* buildRewardRow();
    QWidget* buildHideRow();
    QWidget* buildFoldRow();
    void render(const QuestCardState& st);
    // Stores the reward typed since the field was shown or last stored, if any.
    void keepTypedReward();

    const QuestLedgerServices& services_;
    QuestCard model_;
    QLabel* title_ = nullptr;
    QLabel* sceneName_ = nullptr;
    QWidget* mapButton_ = nullptr;
    QWidget* strip_ = nullptr;
    QLabel* nextLine_ = nullptr;
    QLabel* stepLine_ = nullptr;
    QLabel* progress_ = nullptr;
    QWidget* tasks_ = nullptr;
    std::unique_ptr<ui::KeyedRows<ChecklistItem, TaskRowView, QUuid>> rows_;
    ui::GoldCheck* deadlineOn_ = nullptr;
    ui::CompactDatePicker* deadline_ = nullptr;
    QLineEdit* reward_ = nullptr;
    ui::GoldCheck* hidden_ = nullptr;
    QWidget* setAside_ = nullptr;
    QWidget* foldAsk_ = nullptr;
    QWidget* foldQuestion_ = nullptr;
};

}  // namespace nb
