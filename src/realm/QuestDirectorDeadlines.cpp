// The director's work on its clocks rather than on ticks: deadlines that passed with tasks still
// open (booked once; a recent miss brings the rain moment) and time-boxes that ran out.

#include "realm/QuestDirector.h"

#include "notes/NoteStore.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestStore.h"

#include <QPointer>

#include <algorithm>
#include <set>

namespace nb {
namespace {

QString quoted(const QString& text) { return QStringLiteral("“") + text + QStringLiteral("”"); }

}  // namespace

void QuestDirector::checkMissedDeadlines() {
    const Date now = s_.clock.now();
    if (quietAfterReturnGreeting(now)) return;

    std::vector<Quest> recent;
    for (const Quest& listed : s_.quests.active()) {
        const std::optional<Quest> q = s_.quests.quest(listed.id);
        if (!q || q->retired || q->outcomeRecorded || !q->deadline || !(now > *q->deadline) || q->completedAt) continue;
        const QuestStore::Progress p = s_.quests.progress(*q);
        if (p.total < 1 || p.done >= p.total) continue;
        s_.manna.recordDeadlineOutcome(false, *q->deadline, now);
        s_.quests.markOutcomeRecorded(q->id);  // booked once, for good
        // A miss found much later (the computer was off) is booked without rain.
        if (now - *q->deadline < recentMissSeconds) recent.push_back(*q);
    }
    std::stable_sort(recent.begin(), recent.end(),
                     [](const Quest& a, const Quest& b) { return *b.deadline < *a.deadline; });
    if (!recent.empty()) rainMoment(recent.front(), int(recent.size()) - 1);
}

void QuestDirector::rainMoment(const Quest& quest, int alsoCount) {
    const std::int64_t plays = memory_.rainPlays();
    memory_.setRainPlays(plays + 1);
    const bool early = plays < 3;  // the first three moments rain longer and say more
    moments_.rainUntil = s_.clock.now() + (early ? 5.0 : 1.5);
    if (memory_.soundsOn() && desktopVisible()) s_.sounds.play(QStringLiteral("Purr"));
    refreshBuffers();

    const std::optional<WallNote> note = findNote(quest.noteID);
    const QString title = note ? note->text : QStringLiteral("this list");
    QString others;
    if (alsoCount >= 1) {
        others = QStringLiteral(" (and ") + QString::number(alsoCount) + QStringLiteral(" other list") +
                 (alsoCount != 1 ? QStringLiteral("s") : QString()) + QStringLiteral(")");
    }
    const QString line = QStringLiteral("The rain came for ") + quoted(title) + others +
                         (early ? QStringLiteral(" — it waters, it doesn't judge. The list waits out the weather, whole.")
                                : QStringLiteral(". The list waits out the weather, whole."));

    QPointer<QuestDirector> self(this);
    auto clearRain = [self](bool refresh) {
        if (!self) return;
        self->moments_.rainUntil.reset();
        if (refresh) self->refreshBuffers();
    };
    BannerActions actions{
        {QStringLiteral("Keep going"), [clearRain] { clearRain(true); }},
        {QStringLiteral("Mark it done…"),
         [self, clearRain] {
             clearRain(false);
             // The Quest Ledger panel answers this by showing itself.
             if (self) self->s_.hub.post(notify::openQuestPanel);
         }},
        {QStringLiteral("Step away"), [clearRain] { clearRain(true); }},
    };
    showWhenLooking(line, std::move(actions));
}

void QuestDirector::checkElapsedTimers() {
    const Date now = s_.clock.now();
    if (quietAfterReturnGreeting(now)) return;

    // The quest store forgets the items whose time-box it starts or stops; ids left in the stored
    // set without a running time-box are dropped here.
    std::set<QUuid> fired = memory_.firedTimers();
    std::set<QUuid> stillRunning;
    for (const QUuid& id : fired)
        if (s_.quests.runningTimers().count(id)) stillRunning.insert(id);
    if (stillRunning != fired) {
        fired = stillRunning;
        memory_.setFiredTimers(fired);
    }

    for (const QuestStore::ElapsedTimer& elapsed : s_.quests.elapsedTimers(now)) {
        const ChecklistItem& item = elapsed.item;
        if (fired.count(item.id)) continue;
        fired.insert(item.id);
        memory_.setFiredTimers(fired);
        if (memory_.soundsOn() && desktopVisible()) s_.sounds.play(QStringLiteral("Glass"));

        const auto extra = s_.quests.timerOverrides().find(item.id);
        const std::int64_t minutes =
            extra != s_.quests.timerOverrides().end() ? extra->second : item.timerMinutes.value_or(0);
        const std::optional<Date> start = s_.quests.timerRunning(item.id);
        // In double seconds, so no stored length can overflow.
        const bool longAgo = start && now - (*start + double(minutes) * 60.0) > awayLineSeconds;
        const QString line = longAgo ? QStringLiteral("The time you set for ") + quoted(item.text) +
                                           QStringLiteral(" ran out while you were away.")
                                     : QStringLiteral("Time's up on ") + quoted(item.text) + QStringLiteral(".");
        showWhenLooking(line, timeBoxActions(elapsed.noteID, item.id));
    }
}

BannerActions QuestDirector::timeBoxActions(const QUuid& noteID, const QUuid& itemID) {
    QPointer<QuestDirector> self(this);
    return BannerActions{
        {QStringLiteral("✓ Done"),
         [self, noteID, itemID] {
             if (!self) return;
             // Ticked only while still open: a task done meanwhile is not unticked again.
             if (const std::optional<WallNote> note = self->findNote(noteID)) {
                 auto item = std::find_if(note->items.begin(), note->items.end(),
                                          [&](const ChecklistItem& i) { return i.id == itemID; });
                 if (item != note->items.end() && !item->done) self->s_.notes.toggleChecklistItem(noteID, itemID);
             }
             self->s_.quests.stopTimer(itemID);
         }},
        {QStringLiteral("+15 min"),
         [self, noteID, itemID] {
             if (!self) return;
             self->s_.quests.startTimer(noteID, itemID);
             self->s_.quests.setTimerOverride(itemID, 15);
         }},
        {QStringLiteral("Dismiss"),
         [self, itemID] {
             if (!self) return;
             self->s_.quests.stopTimer(itemID);
         }},
    };
}

}  // namespace nb
