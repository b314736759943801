#pragma once
// One quest of the Quest Ledger without widgets: what the quest stands on (its note's title, the
// place where the traveller is, the progress and the next task), its tasks, and the card's own
// controls (deadline, reward, hiding the note, the notes studio, the map, folding the quest away).
// The card stores nothing itself: every change goes through the quest store, the notes store, a
// notification or the ledger's map hook. Only the drafts of its fields are its own.

#include "realm_screens/QuestLedgerServices.h"
#include "ui/ScreenModel.h"

#include <QUuid>

#include <vector>

namespace nb {

struct QuestCardState {
    QUuid questID;
    QUuid noteID;
    bool hasNote = false;
    QString title;      // the note's first line, "…" when more follow; "Untitled quest" without text
    // The place of the traveller's current step, named as the journey strip names it.
    QString sceneName;
    int scene = 0;      // where the map button and the journey strip take the wallpaper
    QString progress;   // "done/total" over the tasks
    // The journey strip, while a task is left: "Next: " and the task, over "Task n of t" or "On " and the place.
    bool showsStrip = false;
    QString nextLine;
    QString stepLine;
    std::vector<ChecklistItem> tasks;  // the note's items with text, in order
    bool deadlineOn = false;
    Date deadlineDraft;
    QString rewardDraft;
    bool hiddenOnDesktop = false;
    bool confirmRetire = false;

    bool showsMapButton() const { return !showsStrip; }
    bool showsSetAside() const { return hasNote && hiddenOnDesktop; }
    bool operator==(const QuestCardState&) const = default;
};

class QuestCard : public ui::ScreenModel<QuestCardState> {
public:
    using State = QuestCardState;

    static inline const QString untitled = QStringLiteral("Untitled quest");

    QuestCard(const QuestLedgerServices& services, QUuid questID, QObject* parent = nullptr);

    QUuid questID() const { return questID_; }
    // The card came on screen: the reward field shows the stored reward and the deadline picker
    // the stored deadline, or today at 23:59.
    void appear();

    void setDeadlineOn(bool on);
    void pickDeadline(Date date);
    void setRewardDraft(const QString& text);
    // Return in the reward field: the draft as typed is the reward (empty clears it).
    void commitReward();
    void setHiddenOnDesktop(bool hidden);
    void editNote();
    void showMap();
    void askFold();
    void keepWalking();
    // Retires the quest as the user's own fold, once: only while the question shows.
    void foldAway();

protected:
    State compute() const override;

private:
    std::optional<Quest> quest() const;
    const WallNote* note(const Quest& quest) const;

    const QuestLedgerServices& s_;
    QUuid questID_;
    QString rewardDraft_;
    Date deadlineDraft_;
    bool deadlineOn_ = false;
    bool confirmRetire_ = false;
};

}  // namespace nb
