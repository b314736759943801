/*
 * Holds the state and edits of one quest's card in the ledger. The card keeps only the quest's id
 * and looks the quest and its note up at each use, so either may vanish while it is open.
 * Deadline, reward text and the fold question live here as drafts: appear() fills the first two
 * from the quest, the setters change them and refresh, and compute() copies them into the state
 * beside what the stores say.
 */
#include "realm_screens/QuestCard.h"

#include "realm/QuestDirector.h"

#include <algorithm>
#include <utility>

namespace nb {
namespace {

// A title shows on one line: the first one, cut with an ellipsis when more follow.
QString firstLine(const QString& text) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return end < 0 ? text : text.left(end) + QStringLiteral("…");
}

}  // namespace

QuestCard::QuestCard(const QuestLedgerServices& services, QUuid questID, QObject* parent)
    : ui::ScreenModel<QuestCardState>(parent), s_(services), questID_(questID), deadlineDraft_(s_.clock.now()) {
    recomputeOn(&s_.quests, &QuestStore::questsChanged);
    recomputeOn(&s_.notes, &NoteStore::notesChanged);
}

std::optional<Quest> QuestCard::quest() const { return s_.quests.quest(questID_); }

// Points into the store's list, so it must not be kept past a change of the notes; null when the
// note was deleted.
const WallNote* QuestCard::note(const Quest& quest) const {
    for (const WallNote& n : s_.notes.notes())
        if (n.id == quest.noteID) return &n;
    return nullptr;
}

void QuestCard::appear() {
    const std::optional<Quest> q = quest();
    rewardDraft_ = q && q->rewardText ? *q->rewardText : QString();
    if (q && q->deadline) {
        deadlineOn_ = true;
        deadlineDraft_ = *q->deadline;
    } else {
        // Without a deadline the draft is today at 23:59:00. It is only a suggestion, and reaches
        // the store when the deadline is switched on.
        DateParts today = s_.dates.parts(s_.clock.now());
        today.hour = 23;
        today.minute = 59;
        today.second = 0;
        deadlineDraft_ = s_.dates.date(today);
    }
    refresh();
}

// Switching off clears the stored deadline but keeps the draft, so switching on again brings back
// the same date.
void QuestCard::setDeadlineOn(bool on) {
    deadlineOn_ = on;
    refresh();
    s_.quests.setDeadline(questID_, on ? std::optional<Date>(deadlineDraft_) : std::nullopt);
}

void QuestCard::pickDeadline(Date date) {
    deadlineDraft_ = date;
    refresh();
    s_.quests.setDeadline(questID_, date);
}

// Changes the draft alone, so typing doesn't write to the store; commitReward() does that.
void QuestCard::setRewardDraft(const QString& text) {
    rewardDraft_ = text;
    refresh();
}

void QuestCard::commitReward() { s_.quests.setReward(questID_, rewardDraft_); }

// Edits a copy of the whole list and hands it back, as the store takes notes only as a full list
// here. Does nothing once the quest or note is gone.
void QuestCard::setHiddenOnDesktop(bool hidden) {
    const std::optional<Quest> q = quest();
    if (!q) return;
    std::vector<WallNote> all = s_.notes.notes();
    auto it = std::find_if(all.begin(), all.end(), [&](const WallNote& n) { return n.id == q->noteID; });
    if (it == all.end()) return;
    it->hiddenOnDesktop = hidden;
    s_.notes.setNotes(std::move(all));
}

void QuestCard::editNote() { s_.hub.post(notify::openNotesStudio); }

// Uses the scene of the state already computed, so the map matches the place the card shows.
void QuestCard::showMap() {
    if (s_.focusMap) s_.focusMap(state().current().scene);
}

void QuestCard::askFold() {
    confirmRetire_ = true;
    refresh();
}

void QuestCard::keepWalking() {
    confirmRetire_ = false;
    refresh();
}

void QuestCard::foldAway() {
    // A second click before the card leaves the ledger finds the question gone.
    if (!confirmRetire_) return;
    confirmRetire_ = false;
    refresh();
    // The quest may have ended while the question stood open, so only one that still exists and is
    // active is retired.
    const std::optional<Quest> q = quest();
    if (q && q->isActive()) s_.quests.retire(questID_, true);
}

// Fills the state in layers and returns early where data ends: without a quest only the drafts and
// the fallback title, without a note also the progress and place, but no tasks.
QuestCardState QuestCard::compute() const {
    State st;
    st.questID = questID_;
    st.deadlineOn = deadlineOn_;
    st.deadlineDraft = deadlineDraft_;
    st.rewardDraft = rewardDraft_;
    st.confirmRetire = confirmRetire_;
    st.title = untitled;
    const std::optional<Quest> q = quest();
    if (!q) return st;
    st.noteID = q->noteID;

    const QuestStore::JourneyPos journey = s_.quests.journey(*q);
    const QuestStore::Progress progress = s_.quests.progress(*q);
    st.scene = journey.scene;
    const QString place = QuestDirector::specForScene(journey.scene).name;
    st.sceneName = place;
    st.progress = QStringLiteral("%1/%2").arg(progress.done).arg(progress.total);

    const WallNote* n = note(*q);
    if (!n) return st;
    st.hasNote = true;
    st.hiddenOnDesktop = n->hiddenOnDesktop;
    if (!n->text.isEmpty()) st.title = firstLine(n->text);
    // Points at the note's item rather than the copy in st.tasks, whose elements can move as the
    // vector grows.
    const ChecklistItem* next = nullptr;
    for (const ChecklistItem& item : n->items) {
        if (item.text.isEmpty()) continue;
        st.tasks.push_back(item);
        if (!next && !item.done) next = &item;
    }
    // Only an open task brings up the strip; a list with all tasks done has none.
    if (next) {
        st.showsStrip = true;
        st.nextLine = QStringLiteral("Next: ") + next->text;
        // The journey's position counts from 0, so current 1 of 5 reads "Task 2 of 5". With fewer
        // than two tasks a count says little, and the place is named instead.
        st.stepLine = journey.total >= 2 ? QStringLiteral("Task %1 of %2").arg(journey.current + 1).arg(journey.total)
                                         : QStringLiteral("On ") + place;
    }
    return st;
}

}  // namespace nb
