// The director's answer to a change of the notes: ticks are paid and celebrated, quests move along
// their maps, and campaigns go from stage to stage up to their final gate.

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

using realmScenes::lastStage;
// Shared by both arguments of the checkpoint's progressParam call in advance, so long and short
// lists use the same scale.
constexpr int checkpointTaskCap = 10;  // from the tenth done task on, the checkpoint stands at the road's end

QString quoted(const QString& text) { return QStringLiteral("“") + text + QStringLiteral("”"); }

}  // namespace

// Takes the ticks already in the notes as the starting counts, so that answerTicks later sees a
// rise only for tasks ticked after this point.
void QuestDirector::seedDoneCounts() {
    for (const Quest& q : s_.quests.active()) lastDone_[q.id] = s_.quests.progress(q).done;
}

// A quest met here for the first time starts from what it already has done: bound with 2 of 5
// ticked, it starts at 2, and the next tick makes 3 and is paid. Counts already held are left
// alone, because a quest change posted between a tick and answerTicks would otherwise swallow that
// tick.
void QuestDirector::questsChanged() {
    for (const Quest& q : s_.quests.active())
        if (!lastDone_.count(q.id)) lastDone_[q.id] = s_.quests.progress(q).done;
    // A change the director makes while it answers the notes is drawn once, when it has answered.
    if (!answeringNotes_) refreshBuffers();
    // A note bound or set free on the scene now displayed hides or shows without a scene change.
    std::vector<std::pair<QUuid, int>> questNotes;
    for (const ActiveQuestNote& q : s_.quests.activeQuests()) questNotes.emplace_back(q.noteID, q.scene());
    // Equal pairs mean that no quest note has joined, left or changed scene, so a new deadline or
    // reward does not reload the notes.
    if (questNotes == lastQuestNotes_) return;
    // Stored before the reload, so that a quest change arriving during reloadNotes is compared
    // with the new list.
    lastQuestNotes_ = std::move(questNotes);
    reloadNotes();
}

// Tells whether the notes still have the ids, kinds and items the last pass answered, in the same
// order. The note's own text is not compared, so editing it alone starts no pass. Before the first
// pass there is nothing to compare with, and the answer is false.
bool QuestDirector::linesAsAnswered() const {
    const auto sameLines = [](const WallNote& note, const NoteLines& seen) {
        const auto sameItem = [](const ChecklistItem& a, const ChecklistItem& b) { return identical(a, b); };
        return note.id == seen.id && note.isChecklist == seen.isChecklist &&
               std::equal(note.items.begin(), note.items.end(), seen.items.begin(), seen.items.end(), sameItem);
    };
    const std::vector<WallNote>& notes = s_.notes.notes();
    return answeredLines_ &&
           std::equal(notes.begin(), notes.end(), answeredLines_->begin(), answeredLines_->end(), sameLines);
}

void QuestDirector::notesChanged() {
    if (linesAsAnswered()) return;
    // Copies throughout: the stores' lists change under the steps below (and ticks re-enter
    // through the notifications those steps post).
    const bool outerPass = std::exchange(answeringNotes_, true);
    const std::vector<WallNote> notes = s_.notes.notes();
    // Taken first: a pass that re-enters takes the notes it answers after these.
    answeredLines_.emplace();
    answeredLines_->reserve(notes.size());
    for (const WallNote& n : notes) answeredLines_->push_back({n.id, n.isChecklist, n.items});
    dropWhatIsGone(notes);
    updateCurrentTask();
    // active() returns a copy of the list, so answerTicks may retire quests while this loop runs.
    // Only the id is handed on, since the rest of the copy may be out of date by then.
    for (const Quest& listed : s_.quests.active()) answerTicks(listed.id);
    // A nested pass puts back true and the outermost one false, so questsChanged goes on skipping
    // its own refresh until the outermost pass has been through its quests.
    answeringNotes_ = outerPass;
    refreshBuffers();
    // Comes last, so the gate is read after this pass has paid its ticks and a finished final
    // stage has retired its quest.
    checkGateClears();
}

void QuestDirector::dropWhatIsGone(const std::vector<WallNote>& notes) {
    std::set<QUuid> noteIDs, liveItems;
    for (const WallNote& n : notes) {
        noteIDs.insert(n.id);
        // Items of all notes count as live, whether or not a quest is bound to the note.
        for (const ChecklistItem& item : n.items) liveItems.insert(item.id);
    }

    // A deleted note takes its quest with it, silently.
    for (const Quest& q : s_.quests.active())
        if (!noteIDs.count(q.noteID)) s_.quests.retire(q.id, true);

    // retire finds time-boxes through the note's items, so those of a deleted note are still
    // running here, as are those of single deleted items. The ids are collected first because
    // stopTimer replaces the map this loop walks.
    std::vector<QUuid> orphanTimers;
    for (const auto& [itemID, start] : s_.quests.runningTimers())
        if (!liveItems.count(itemID)) orphanTimers.push_back(itemID);
    for (const QUuid& itemID : orphanTimers) s_.quests.stopTimer(itemID);

    s_.manna.prunePaid(liveItems);
}

// Compares the quest's done count with the one in lastDone_. A rise is paid and celebrated, a fall
// just lowers the stored count, and an equal count ends the matter unless a fully ticked quest
// still waits to be completed.
void QuestDirector::answerTicks(const QUuid& questID) {
    // Read again: an earlier quest's steps may have changed this one.
    const std::optional<Quest> fresh = s_.quests.quest(questID);
    if (!fresh || fresh->retired) return;
    // q refers to the copy held in fresh, so it stays valid, with its earlier values, while the
    // steps below replace the store's list.
    const Quest& q = *fresh;
    const std::optional<WallNote> note = findNote(q.noteID);

    if (note && !note->isChecklist) {
        s_.quests.retire(q.id, false);
        showWhenLooking(quoted(note->text) +
                        QStringLiteral(" is a plain note again, so I've folded its map. The words are all still yours."));
        return;
    }

    const QuestStore::Progress p = s_.quests.progress(q);
    auto seen = lastDone_.find(q.id);
    if (seen == lastDone_.end()) {  // first sighting: recorded, not celebrated
        lastDone_[q.id] = p.done;
        return;
    }
    const int prev = seen->second;

    // Its last tasks were ticked while the program was not running: complete it now.
    if (p.total >= 1 && p.done == p.total && !q.completedAt && p.done == prev && s_.quests.tickDates().count(q.id)) {
        lastDone_[q.id] = p.done;
        // With viaTick false the deadline outcome is not recorded: the time now is when the
        // program noticed, not when the last task was ticked. payTicks is not run on this path
        // either.
        advance(q, p.done, p.done, false);
        return;
    }
    if (p.done == prev) return;
    if (p.done < prev) {  // ticks taken back
        // With the count lowered, ticking the task again is a rise once more: 3, then 2, then 3
        // celebrates the third task twice.
        lastDone_[q.id] = p.done;
        return;
    }

    lastDone_[q.id] = p.done;  // first, so a re-entering pass does not pay or celebrate again
    // rawDragonStage reads this time to hold the dragon back for a day on an overdue quest.
    s_.quests.recordTick(q.id);
    bumpStreak();
    if (note) payTicks(q, *note);
    advance(q, p.done, p.total, true);
}

// Nothing here says which task was just ticked, so all ticked items with text are offered to the
// ledger again. A tick at the very moment of the deadline is still on time.
void QuestDirector::payTicks(const Quest& q, const WallNote& note) {
    const Date now = s_.clock.now();
    for (const ChecklistItem& item : note.items) {
        if (!item.done || item.text.isEmpty()) continue;
        // The ledger pays each item once, within its daily cap; nothing after the deadline.
        if (!q.deadline) s_.manna.awardNoDeadline(item.id, now);
        else if (now <= *q.deadline) s_.manna.awardOnTime(item.id, now);
    }
    // Ticked items without text are included here though they are not paid, since a time-box may
    // be running on one of them.
    for (const ChecklistItem& item : note.items)
        if (item.done && s_.quests.runningTimers().count(item.id)) s_.quests.stopTimer(item.id);
}

// Marks the progress, moves the wallpaper and the checkpoint, then either gives the halfway prompt
// or ends the quest. q dates from before markCelebrated, so its completedAt can be empty here
// although the store has just set it.
void QuestDirector::advance(const Quest& q, int done, int total, bool viaTick) {
    const Date now = s_.clock.now();
    const bool finished = total > 0 && done == total;
    s_.quests.markCelebrated(q.id, done, finished);

    // A celebration that already moved the wallpaper keeps the user's own scene to go back to.
    const bool wallpaperMoved = moments_.celebrateStart && returnScene_ >= 0 && displayedScene() == celebrateScene_;
    // Set after wallpaperMoved is worked out, because that test asks whether a celebration had
    // already begun.
    moments_.celebrateStart = now;
    moments_.celebrateQuest = q.id;

    const auto [place, scene] = specFor(q);
    const int shown = displayedScene();
    // The user's own scene, read before a celebration moved the wallpaper to a quest's scene.
    const bool valleyShown = (wallpaperMoved ? returnScene_ : shown) == realmScenes::valley;
    if (shown != scene && memory_.celebrateOnDesktop()) {
        // If the user is on scene A, one quest's celebration shows B and another's then shows C,
        // returnScene_ stays A and does not become B.
        if (!wallpaperMoved) returnScene_ = shown;
        celebrateScene_ = scene;
        showScene(scene);
    }

    if (q.stageIndex) {
        // Long lists are measured by their first ten tasks: 4 of 20 is taken as 4 of 10, the
        // fourth of ten points, 3/9 or about 0.33, while 10 of 20 becomes 10 of 10 and gives 1.0.
        s_.campaigns.setCheckpoint(realmScenes::clampedStage(*q.stageIndex),
                                   QuestStore::progressParam(std::min(done, checkpointTaskCap),
                                                             std::min(total, checkpointTaskCap)));
    }
    // The buffers follow once the note change is answered whole (notesChanged).

    if (!finished) {
        std::set<QUuid> mid = memory_.promptedMid();
        // True from half the tasks on: 2 of 5 fails because 5 is more than 4, 3 of 5 passes
        // because 5 is at most 6. The remembered ids keep the prompt from coming back when ticks
        // are taken back and set again.
        if (total <= 2 * done && !mid.count(q.id)) {
            mid.insert(q.id);
            memory_.setPromptedMid(mid);
            showBanner(place->prompts.mid);
        }
        return;
    }

    if (valleyShown) moments_.harvestStart = now;
    // The mark keeps the first outcome: a quest unticked and finished again does not record a
    // second one.
    if (viaTick && q.deadline && !q.outcomeRecorded) {
        s_.manna.recordDeadlineOutcome(now <= *q.deadline, *q.deadline, now);
        s_.quests.markOutcomeRecorded(q.id);
    }

    QString line = place->prompts.final;
    if (q.rewardText) line += QStringLiteral("  ") + quoted(*q.rewardText) + QStringLiteral(" — go and collect it.");

    if (q.stageIndex) {
        stageCompleted(realmScenes::clampedStage(*q.stageIndex), q, line);
        return;
    }

    const std::optional<SavedCampaign>& c = s_.campaigns.current();
    if (c && c->sideQuest && c->sideQuest->noteID == q.noteID) {
        showBanner(line + QStringLiteral("  Now — back to where you left the road."));
        // Gives the checkpoint where the user left the campaign. It may be empty, and then the
        // delayed step does nothing.
        const std::optional<CampaignCheckpoint> back = s_.campaigns.endSideQuest();
        QPointer<QuestDirector> self(this);
        s_.queue.after(sideQuestReturnDelay, this, [self, back] {
            if (!self || !back) return;
            // Forgets the scene saved by the celebration, since the wallpaper now goes to the
            // campaign stage instead, and a negative value also makes the next celebration save a
            // fresh one.
            self->returnScene_ = -1;
            self->restoreScene(realmScenes::places.lower + realmScenes::clampedStage(back->stageIndex));
        });
        return;
    }
    showBanner(line);
}

// The stage must lie between 0 and lastStage, which advance ensures by clamping, because the next
// stage indexes WizardRealm::stages(). Before the last stage the road simply moves on. At the last
// one the gate decides, and a campaign that falls short is left open for checkGateClears to finish
// later.
void QuestDirector::stageCompleted(int stage, const Quest& quest, const QString& line) {
    s_.quests.retire(quest.id, true);
    const BannerAction summary = gateAction(QStringLiteral("Read the summary"), QStringLiteral("summary"));

    if (stage < lastStage) {
        const int next = stage + 1;
        s_.campaigns.enterStage(next);
        QString text = line + QStringLiteral("  Next: ") + WizardRealm::stages()[std::size_t(next)].name + QStringLiteral(".");
        if (const std::optional<SavedCampaign>& c = s_.campaigns.current()) {
            if (std::optional<QString> goal = WizardRealm::goalForStage(next, c->goals12mo)) {
                text += c->characterID == 0 ? QStringLiteral("  The flame there reads: “")
                                            : QStringLiteral("  The page there reads: “");
                text += *goal + QStringLiteral(".”");
            }
        }
        showBanner(text, {gateAction(QStringLiteral("Open the realm"))});
        return;
    }

    // The final stage: the gate, read before the campaign changes.
    const Date now = s_.clock.now();
    const std::optional<CampaignStore::GateStatus> status = s_.campaigns.gateStatus(now, 7);
    // A copy, so the wish and the number read here do not depend on what completeCampaign does to
    // the current campaign. Without a campaign the texts use no wish and number 1.
    const std::optional<SavedCampaign> c = s_.campaigns.current();
    const QString wish = c ? c->wishText : QString();
    const std::int64_t number = c ? c->campaignNumber : 1;

    if (status && status->passes) {
        // The summary is built before completeCampaign starts, while the campaign is still as the
        // user finished it.
        s_.campaigns.completeCampaign(campaignSummary());
        if (number >= 3) {
            showBannerAs(tolliver,
                         QStringLiteral("Toll's paid! The mines are yours to visit, never to serve. Palisade Valley is past the ridge."),
                         {summary});
            return;
        }
        const QString text = wish.isEmpty()
                                 ? QStringLiteral("The doors open. Whatever you name is yours — you carried it here.")
                                 : QStringLiteral("The doors open. “") + wish +
                                       QStringLiteral("” — granted. You carried it here yourself; I only kept the map.");
        showBanner(text, {summary});
        if (number == 1) {
            QPointer<QuestDirector> self(this);
            s_.queue.after(dragonLineDelay, this, [self] {
                if (self)
                    self->showWhenLooking(QStringLiteral("A larger shadow crosses the moon. Aeonmaw has noticed you."));
            });
        }
        return;
    }

    if (number >= 3) {
        QPointer<QuestDirector> self(this);
        // The button may be pressed long after this method has returned, so the action checks the
        // guarded pointer first.
        BannerAction mines{QStringLiteral("To the mines"), [self] {
                               if (!self) return;
                               self->showScene(realmScenes::mines);
                               self->refreshBuffers();
                           }};
        showBannerAs(tolliver,
                     QStringLiteral("Bit short, friend. Come work the mines a while — your lists are the ore, and I'm glad "
                                    "of the company."),
                     {mines, summary});
        return;
    }
    // Without a gate status a dash stands in for both numbers, so the sentence still reads.
    const QString earned = status ? QString::number(status->earned) : QStringLiteral("—");
    const QString threshold = status ? QString::number(status->threshold) : QStringLiteral("—");
    QString text = QStringLiteral("The doors hold. You brought ") + earned + QStringLiteral(" of ") + threshold;
    text += number == 2 ? QStringLiteral(" — Aeonmaw circles the Stormcourt a while longer.") : QStringLiteral(".");
    text += QStringLiteral("  Nothing is lost and the road stays open: it opens the moment you reach it.");
    text += QStringLiteral("  The pace is yours to set — but the number is only there to keep your time estimates "
                           "honest, and to keep you on the task in front of you.");
    if (!wish.isEmpty()) text += QStringLiteral("  ") + quoted(wish) + QStringLiteral(" waits at the door.");
    showBanner(text, {gateAction(QStringLiteral("Set your pace"), QStringLiteral("settings")), summary});
}

// Opens the gate for a campaign that came up short when its last quest ended. It waits while that
// quest is still active, because stageCompleted then decides, and does nothing before the last
// stage or when no quest was recorded for it.
void QuestDirector::checkGateClears() {
    // A copy, because the wish and the campaign number are still needed after completeCampaign.
    const std::optional<SavedCampaign> c = s_.campaigns.current();
    if (!c || c->completedAt || c->checkpoint.stageIndex < lastStage || !c->stageQuests.count(lastStage) ||
        s_.quests.stageQuest(lastStage))
        return;
    const std::optional<CampaignStore::GateStatus> status = s_.campaigns.gateStatus(s_.clock.now(), 7);
    if (!status || !status->passes) return;

    s_.campaigns.completeCampaign(campaignSummary());
    const BannerAction summary = gateAction(QStringLiteral("Read the summary"), QStringLiteral("summary"));
    if (c->campaignNumber < 3) {
        const QString text = c->wishText.isEmpty()
                                 ? QStringLiteral("You reached it. The doors open — you walked this back yourself.")
                                 : QStringLiteral("You reached it. The doors open, and “") + c->wishText +
                                       QStringLiteral("” is yours — you walked this back yourself.");
        showBanner(text, {summary});
        return;
    }
    showBannerAs(tolliver,
                 QStringLiteral("Toll's PAID! Knew you had it in you. Palisade Valley is past the ridge — mind the chickens."),
                 {summary});
}

}  // namespace nb
