/*
 * Builds the realm menu's state from the stores and carries out its actions. compute() reads the
 * campaign, quests and notes afresh, while the chosen section is the only view state kept here and
 * go() refreshes after changing it. Actions leave through a store, a posted notice or a host
 * callback. walk() and reopen() both bind a note as a quest and meet in showBound(), which speaks
 * the map's line, records a side quest for a running campaign and shows the scene.
 */
#include "realm_screens/BallMenuModel.h"

#include "notes/NoteStore.h"
#include "platform/Notifications.h"
#include "realm/BindLines.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestDirector.h"
#include "realm/QuestStore.h"
#include "realm/RealmMaps.h"
#include "scenes/catalogue/SceneNumbers.h"
#include "scenes/catalogue/SceneNumbers.h"

#include <algorithm>
#include <set>

namespace nb {

namespace ballMenu {

QString backOnDesktopLine(const QString& noteText) {
    return QStringLiteral("“") + noteText +
           QStringLiteral("” is back on your desktop with every tick intact. To walk it again, choose Start over.");
}

// Stages count from 0, so a checkpoint at stage 2 gives 3 rows: 0, 1 and 2. A negative checkpoint
// gives none, and one past lastStage is lowered to it first.
int stageRowCount(int checkpointStage) {
    return checkpointStage < 0 ? 0 : std::min(checkpointStage, realmScenes::lastStage) + 1;
}

}  // namespace ballMenu

using namespace ballMenu;

namespace {

// Every non-empty item is ticked, and there is at least one.
bool allTicked(const WallNote& note) {
    const auto [done, tasks] = note.checkProgress();
    return tasks > 0 && done == tasks;
}


// Keeps a quest's map index between 0 and the last map, since showBound() uses it both as an array
// index and as an offset into the map scenes. An index of -1 becomes 0.
std::int64_t boundMap(const Quest& quest) {
    return std::clamp<std::int64_t>(quest.mapIndex, 0, realmScenes::maps.count() - 1);
}

}  // namespace

BallMenuModel::BallMenuModel(Stores stores, Callbacks callbacks, QObject* parent)
    : ui::ScreenModel<BallMenuState>(parent), s_(stores), c_(std::move(callbacks)) {
    recomputeOn(&s_.notes, &NoteStore::notesChanged);
    recomputeOn(&s_.quests, &QuestStore::questsChanged);
    recomputeOn(&s_.campaigns, &CampaignStore::currentChanged);
    // The campaign card's gate line counts the days the manna ledger saw.
    recomputeOn(&s_.manna, &MannaStore::ledgerChanged);
}

BallMenuState BallMenuModel::compute() const {
    BallMenuState st;
    st.section = section_;
    const std::vector<WakeMapSpec>& stages = WizardRealm::stages();

    if (const std::optional<SavedCampaign>& campaign = s_.campaigns.current()) {
        st.hasCampaign = true;
        const int checkpoint = campaign->checkpoint.stageIndex;
        // A finished campaign gets no card but still gets its stage rows below, so travel outlasts
        // the campaign.
        if (!campaign->completedAt) {
            // The clamped stage is used as an index and shown counting from 1: stage 2 reads
            // "Stage 3 of 12". With no gate status the card simply has no manna line.
            const int s = realmScenes::clampedStage(checkpoint);
            BallMenuState::CampaignCard card;
            card.stageLine = QStringLiteral("Stage %1 of 12 — %2").arg(s + 1).arg(stages[std::size_t(s)].name);
            if (std::optional<CampaignStore::GateStatus> g = s_.campaigns.gateStatus(s_.clock.now(), 1))
                card.mannaLine = QStringLiteral("%1 manna · the line is %2").arg(g->earned).arg(g->threshold);
            st.campaign = card;
        }
        const int rows = stageRowCount(checkpoint);
        // The last row is the frontier. With 3 rows, i = 2 is titled "3. " and the stage's name,
        // and leads to scene places.lower + 2.
        for (int i = 0; i < rows; ++i)
            st.stages.push_back({i, QStringLiteral("%1. %2").arg(i + 1).arg(stages[std::size_t(i)].name),
                                 i == rows - 1, realmScenes::places.lower + i});
        st.valley = campaign->completedAt.has_value();
    }

    // Notes that already have an active quest, gathered so that the side-quest section doesn't
    // offer them a second time.
    std::set<QUuid> walked;
    for (const Quest& q : s_.quests.active()) walked.insert(q.noteID);
    for (const WallNote& note : s_.notes.notes()) {
        if (note.isChecklist && !note.systemKind && !walked.count(note.id))
            st.candidates.push_back({note, bindLines::listTitle(note.text)});
        if (note.isSystemKind(noteKind::automated)) st.shelf.push_back({note, bindLines::listTitle(note.text)});
    }
    return st;
}

void BallMenuModel::go(std::optional<Section> section) {
    section_ = section;
    refresh();
}

void BallMenuModel::postAndClose(const Notice<void>& notice) {
    s_.hub.post(notice);
    c_.close();
}

void BallMenuModel::postAndClose(const Notice<QString>& notice, const QString& page) {
    s_.hub.post(notice, page);
    c_.close();
}

void BallMenuModel::askZizadoruv() { postAndClose(notify::openWizardGate, QStringLiteral("guide")); }

void BallMenuModel::follow(Link link) {
    switch (link) {
    case Link::gate: return postAndClose(notify::openWizardGate);
    case Link::questLedger: return postAndClose(notify::openQuestPanel);
    case Link::leaveRealm: return postAndClose(notify::leaveRealm);
    }
}

void BallMenuModel::writeChecklist() { postAndClose(notify::openNotesStudio); }

// Does nothing without a campaign or after it is completed; the quest itself is bound either way.
void BallMenuModel::recordSideQuest(const Quest& quest) {
    const std::optional<SavedCampaign>& campaign = s_.campaigns.current();
    if (campaign && !campaign->completedAt) s_.campaigns.beginSideQuest(quest.noteID, quest.mapIndex);
}

// The flag only moves the recording before or after the spoken line: walk() records first,
// reopen() speaks first. The scene comes last in both cases, since focusing it also slides the
// drawer away.
void BallMenuModel::showBound(const Quest& quest, bool sideQuestFirst) {
    const std::int64_t map = boundMap(quest);
    if (sideQuestFirst) recordSideQuest(quest);
    c_.say(Wakelands::maps()[std::size_t(map)].prompts.start);
    if (!sideQuestFirst) recordSideQuest(quest);
    c_.focusScene(realmScenes::maps.lower + int(map));
}

// When binding fails, the refusal is spoken and no scene is focused, so the drawer is not told to
// close.
void BallMenuModel::walk(const WallNote& note) {
    const std::optional<Quest> quest = s_.quests.bind(note.id);
    if (!quest) return c_.say(bindLines::refusal(note));
    showBound(*quest, true);
}

// Works in steps that can be undone: the note goes back to the desktop, is bound, and returns to
// the shelf if binding fails. A note no longer in the store is ignored.
void BallMenuModel::reopen(const WallNote& shelved, bool fresh) {
    // Looks the position up by id each time, because an index found before setNotes() and bind()
    // need not hold after them.
    auto indexOf = [this](QUuid id) -> std::optional<std::size_t> {
        const std::vector<WallNote>& notes = s_.notes.notes();
        auto it = std::find_if(notes.begin(), notes.end(), [&](const WallNote& n) { return n.id == id; });
        if (it == notes.end()) return std::nullopt;
        return std::size_t(it - notes.begin());
    };
    const std::optional<std::size_t> at = indexOf(shelved.id);
    if (!at) return;
    // A full copy, ticks and system kind included, taken before any change so that a failed
    // binding can put it back.
    const WallNote kept = s_.notes.notes()[*at];
    WallNote working = kept;
    // Without its system kind the note leaves the shelf and counts as an ordinary list.
    working.systemKind.reset();
    if (fresh)
        for (ChecklistItem& item : working.items) item.done = false;
    std::vector<WallNote> notes = s_.notes.notes();
    notes[*at] = working;
    s_.notes.setNotes(std::move(notes));

    // Nothing is left to walk here, so the list stays on the desktop unbound. A fresh start has
    // just cleared its ticks and goes on to bind.
    if (!fresh && allTicked(working)) return c_.say(backOnDesktopLine(working.text));

    const std::optional<Quest> quest = s_.quests.bind(working.id);
    if (!quest) {
        // Back on the shelf exactly as it was.
        if (const std::optional<std::size_t> again = indexOf(working.id)) {
            // Starts from the store's present list and replaces this one note, so other notes keep
            // whatever state they have by now.
            std::vector<WallNote> restored = s_.notes.notes();
            restored[*again] = kept;
            s_.notes.setNotes(std::move(restored));
            c_.say(bindLines::allRoadsWalked);
        }
        return;
    }
    // Paid marks are cleared only once the binding has succeeded; a reopening that fails leaves
    // the manna ledger alone.
    if (fresh) {
        std::vector<QUuid> ids;
        for (const ChecklistItem& item : working.items) ids.push_back(item.id);
        s_.manna.clearPaid(ids);
    }
    showBound(*quest, false);
}

}  // namespace nb
