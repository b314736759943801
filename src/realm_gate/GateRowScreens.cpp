/*
 * Builds the gate's plain screens as lists of rows: intro, campaign status, list binding, reading
 * and summary. Each screen's constructor names the store signals it depends on, and compute() then
 * makes all its rows anew from the stores. The rows carry their actions as callbacks, which run
 * later, when a door is pressed. Such an action either moves the gate model to another route, or
 * changes a store, speaks, moves the scene and closes the gate.
 */
#include "realm_gate/GateRowScreens.h"

#include "notes/NoteStore.h"
#include "realm/BindLines.h"
#include "realm/CampaignStore.h"
#include "realm/Oracle.h"
#include "realm/QuestDirector.h"
#include "realm/QuestStore.h"
#include "realm/RealmMaps.h"
#include "realm_gate/GateModel.h"
#include "scenes/catalogue/SceneNumbers.h"
#include "scenes/catalogue/SceneNumbers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace nb {

namespace {

// Indexes without a check, so callers pass a stage that has been through clampedStage().
QString stageName(int stage) { return WizardRealm::stages()[std::size_t(stage)].name; }
// The stages' scenes are numbered in a row: stage 0 is places.lower, stage 3 is places.lower + 3.
int stageScene(int stage) { return realmScenes::places.lower + stage; }
// The stored number goes through characterIndex() first, so it is not used as an index as it
// stands.
QString characterName(long long stored) {
    return WizardRealm::characters()[std::size_t(WizardRealm::characterIndex(stored))].name;
}

// A door that only moves the gate to another screen.
GateRow routeDoor(const GateServices& gate, QString title, QString subtitle, GateRoute route,
                  bool primary = false) {
    // The callback holds a pointer to the model rather than the gate reference, which may be gone
    // when the door is pressed. The model must outlive the rows.
    GateModel* model = &gate.model;
    return doorRow(std::move(title), std::move(subtitle), primary, [model, route] { model->setRoute(route); });
}

// The guide opened at its interview, not at its offer.
void openGuideInterview(GateModel& model) {
    // Set before the route, because setRoute() announces the change at once and the guide screen
    // reads the flag when it is shown.
    model.setGuideShouldOffer(false);
    model.setRoute(GateRoute::guide);
}

GateRow savedGameRow(const GateServices& gate, const SavedCampaign& c) {
    // Counted from 0 here and shown from 1: index 3 reads as "stage 4 of 12".
    const int s = realmScenes::clampedStage(c.checkpoint.stageIndex);
    const QString number = QString::number(c.campaignNumber);
    const QString subtitle =
        c.completedAt ? u"Campaign "_s + number + u", finished. Walk it again from where it ended."_s
                      : u"Campaign "_s + number + u", stage "_s + QString::number(s + 1) +
                            u" of 12. Waiting exactly where you left it."_s;
    const QUuid id = c.id;
    // Captures the services, the id and the stage by value, since c refers to an entry of the
    // archive, which may have changed by the time the door is pressed.
    auto resume = [gate, id, s] {
        gate.campaigns.resumeArchived(id);
        gate.speak(u"Back to "_s + stageName(s) + u". Nothing moved while you were gone."_s);
        gate.focusScene(stageScene(s));
        gate.close();
    };
    return doorRow(characterName(c.characterID) + u" — "_s + stageName(s), subtitle, false, resume,
                   id.toString(QUuid::WithoutBraces));
}

}  // namespace

// With an empty archive there is no divider and no heading either, so callers can append the
// result without a check.
GateRows savedGamesRows(const GateServices& gate) {
    const std::vector<SavedCampaign>& archived = gate.campaigns.archived();
    if (archived.empty()) return {};
    GateRows rows{dividerRow(), labelRow(u"SAVED GAMES"_s, true)};
    // Walks the archive backwards, so the entry added at its end comes first.
    for (auto it = archived.rbegin(); it != archived.rend(); ++it) rows.push_back(savedGameRow(gate, *it));
    return rows;
}

GateRowScreen::GateRowScreen(GateServices gate, QObject* parent) : ScreenModel(parent), gate_(std::move(gate)) {}

// For screens that show the current campaign or the saved games; either signal rebuilds the rows.
void GateRowScreen::watchCampaigns() {
    recomputeOn(&gate_.campaigns, &CampaignStore::currentChanged);
    recomputeOn(&gate_.campaigns, &CampaignStore::archivedChanged);
}

// For screens whose rows depend on what is written and on which lists are already quests.
void GateRowScreen::watchNotesAndQuests() {
    recomputeOn(&gate_.notes, &NoteStore::notesChanged);
    recomputeOn(&gate_.quests, &QuestStore::questsChanged);
}

// --- Intro ---

IntroScreen::IntroScreen(GateServices gate, QObject* parent) : GateRowScreen(std::move(gate), parent) {
    watchCampaigns();
}

GateRows IntroScreen::compute() const {
    GateModel* model = &gate_.model;
    GateRows rows{
        wizRow(u"I am the Zizadoruv. Every road in this realm was somebody's list — walked, or waiting. First: who walks?"_s),
        GateRow{GateRow::Kind::picker},
        wizRow(u"There are ways in. All of them end at work you meant to do."_s),
        routeDoor(gate_, u"Walk a list you've written"_s,
                  u"Your existing desktop lists become quests — each list a map, each task a waypoint. The fastest way in."_s,
                  GateRoute::bindExisting, true),
        doorRow(u"Begin a new quest"_s,
                u"Build a fresh list with me — what you're finishing, when it's due, what stands in the way. You name it; I draw the road."_s,
                false,
                [model] {
                    // Clears a stage left over from an earlier stage door; otherwise the free
                    // quest would be built for that stage. It comes before the route change, which
                    // brings up the builder.
                    model->setPendingStage(std::nullopt);
                    model->setRoute(GateRoute::newQuest);
                }),
        routeDoor(gate_, u"The long horizon"_s,
                  u"Twelve months, five years. Too far for one map — so we make a campaign: twelve stages to the temple, your goals woven into the road."_s,
                  GateRoute::campaign),
    };
    for (GateRow& row : savedGamesRows(gate_)) rows.push_back(std::move(row));
    rows.push_back(dividerRow());
    rows.push_back(doorRow(u"Ask the Zizadoruv to guide me"_s,
                           u"A few questions, and I'll shape what you're chasing into a quest — with the days, the practice, and what to leave behind."_s,
                           false, [model] { openGuideInterview(*model); }));
    rows.push_back(dividerRow(true));
    rows.push_back({GateRow::Kind::closing, u"Take any door. The gate stays open; the road remembers."_s});
    return rows;
}

// --- Campaign status ---

CampaignStatusScreen::CampaignStatusScreen(GateServices gate, QObject* parent)
    : GateRowScreen(std::move(gate), parent) {
    watchCampaigns();
    // The door for binding the stage's list depends on the quest store, so the campaign signals
    // alone are not enough.
    recomputeOn(&gate_.quests, &QuestStore::questsChanged);
}

// Exactly one of the three groups opens the screen; the reading door and the saved games follow in
// each case.
GateRows CampaignStatusScreen::compute() const {
    GateRows rows;
    const std::optional<SavedCampaign>& c = gate_.campaigns.current();
    if (!c) groupNoCampaign(rows);
    else if (c->completedAt) groupFinished(rows);
    else groupRunning(rows);
    rows.push_back(routeDoor(gate_, u"Ask for a reading"_s,
                             u"Where your time has actually gone, drawn only from what's written in this app."_s,
                             GateRoute::oracle));
    for (GateRow& row : savedGamesRows(gate_)) rows.push_back(std::move(row));
    return rows;
}

void CampaignStatusScreen::groupNoCampaign(GateRows& rows) const {
    rows.push_back(wizRow(u"No campaign yet — the three doors are still open."_s));
}

void CampaignStatusScreen::groupFinished(GateRows& rows) const {
    // The callback keeps its own copy of the services and so does not depend on this screen.
    const GateServices gate = gate_;
    rows.push_back(wizRow(u"The campaign is written and the summary is dry. Past the farm, a road leads back to the temple — new goals, same realm, everything you learned still in your legs."_s));
    rows.push_back(doorRow(u"Rest in Palisade Valley"_s, u"The terminal country. Rain tells the time; harvests pay the reward."_s,
                           true, [gate] {
                               gate.focusScene(realmScenes::valley);
                               gate.close();
                           }));
    rows.push_back(routeDoor(gate_, u"Take the Long Road"_s, u"Begin the next cycle — new goals, same realm."_s,
                             GateRoute::campaign));
    rows.push_back(routeDoor(gate_, u"Read the summary"_s, u"What you did, how fast, and what to automate for next time."_s,
                             GateRoute::summary));
}

// Needs a current campaign: compute() has checked that there is one, and it is dereferenced here
// without another check.
void CampaignStatusScreen::groupRunning(GateRows& rows) const {
    const SavedCampaign& c = *gate_.campaigns.current();
    const int s = realmScenes::clampedStage(c.checkpoint.stageIndex);
    const QString name = stageName(s);
    if (gate_.director.sessionDaysAway() >= awayDays)
        rows.push_back(wizRow(u"You were away; the realm kept. Everything is where you left it — the line hasn't moved."_s));
    // Left out when the checkpoint names no task, which would otherwise put empty quotes on the
    // screen.
    if (!c.checkpoint.taskText.isEmpty())
        rows.push_back(wizRow(u"When you set this down you were on “"_s + c.checkpoint.taskText + u".”"_s));
    // Without a status the row is left out. With 40 earned, a line of 30 and a pass, it ends "hold
    // 40 manna; the line is 30 — burning gold."
    if (const auto status = gate_.campaigns.gateStatus(gate_.clock.now(), 1))
        rows.push_back(wizRow(u"You stand at "_s + name + u". The braziers hold "_s + QString::number(status->earned) +
                              u" manna; the line is "_s + QString::number(status->threshold) +
                              (status->passes ? u" — burning gold"_s : QString()) + u"."_s));
    const GateServices gate = gate_;
    rows.push_back(doorRow(u"Resume — "_s + name, u"Stage "_s + QString::number(s + 1) + u" of 12. Back to the exact spot."_s,
                           true, [gate, s] {
                               gate.focusScene(stageScene(s));
                               gate.close();
                           }));
    // Offered only while the stage has no quest; once one is bound, the quest store's signal
    // rebuilds the rows without it.
    if (!gate_.quests.stageQuest(s)) {
        GateModel* model = &gate_.model;
        rows.push_back(doorRow(u"Bind this stage's list"_s, u"The leg needs a list before the road lights."_s, false,
                               [model, s] {
                                   // Set before the route, so the quest builder opens for this
                                   // stage and not for a free quest.
                                   model->setPendingStage(s);
                                   model->setRoute(GateRoute::newQuest);
                               }));
    }
    rows.push_back(routeDoor(gate_, u"Walk a list"_s,
                             u"Bind a list you've already written. Mid-campaign I hold your place and you return to the same spot."_s,
                             GateRoute::bindExisting));
}

// --- Bind a written list ---

BindListScreen::BindListScreen(GateServices gate, QObject* parent) : GateRowScreen(std::move(gate), parent) {
    watchNotesAndQuests();
}

GateRows BindListScreen::compute() const {
    // The notes that already have an active quest, gathered once so that each note below needs
    // just a lookup.
    std::set<QUuid> walked;
    for (const Quest& q : gate_.quests.active()) walked.insert(q.noteID);
    GateRows offered;
    for (const WallNote& note : gate_.notes.notes()) {
        // Skips plain notes, lists already being walked and notes with a system kind, among them
        // the lists shelved by SummaryScreen::automate().
        if (!note.isChecklist || walked.count(note.id) || note.systemKind) continue;
        const std::size_t n = note.items.size();
        // Three items with one ticked read "3 tasks · 1 done"; a single item reads "1 task".
        const QString subtitle = QString::number(n) + (n == 1 ? u" task"_s : u" tasks"_s) + u" · "_s +
                                 QString::number(note.checkProgress().first) + u" done"_s;
        const QUuid id = note.id;
        // The callback calls back into this screen, so the screen must outlive its rows. The id is
        // a copy, as the note is only a reference into the store.
        offered.push_back(doorRow(bindLines::listTitle(note.text), subtitle, false, [this, id] { bind(id); },
                                  id.toString(QUuid::WithoutBraces)));
    }
    // With nothing to offer, the screen points to the quest builder instead of showing an empty
    // list.
    if (offered.empty()) {
        GateModel* model = &gate_.model;
        return {wizRow(u"Nothing written that isn't already walked. Make a checklist note, or build one with me."_s),
                doorRow(u"Fill one in by hand"_s, u"A plain form — name it, list what's in the way."_s, false, [model] {
                    model->setPendingStage(std::nullopt);
                    model->setRoute(GateRoute::newQuest);
                })};
    }
    GateRows rows{wizRow(u"These are written and waiting. Choose one and I'll draw its map."_s)};
    rows.insert(rows.end(), offered.begin(), offered.end());
    return rows;
}

// Tries to make the list a quest. On success the Zizadoruv speaks the map's opening line, the
// scene moves there and the gate closes; on refusal he gives the reason and the gate stays open.
void BindListScreen::bind(const QUuid& noteID) const {
    // Looked up anew because the note may have gone since the row was made. It is used only for
    // the refusal; without it the general line is spoken.
    const std::optional<WallNote> note = [&]() -> std::optional<WallNote> {
        for (const WallNote& n : gate_.notes.notes())
            if (n.id == noteID) return n;
        return std::nullopt;
    }();
    if (const std::optional<Quest> quest = gate_.quests.bind(noteID)) {
        const std::optional<SavedCampaign>& c = gate_.campaigns.current();
        // Only an unfinished campaign has a place to hold, so a bind with no campaign, or after a
        // finished one, starts no side quest.
        if (c && !c->completedAt) gate_.campaigns.beginSideQuest(noteID, quest->mapIndex);
        const auto& maps = Wakelands::maps();
        // Clamped while still 64 bits wide, so a huge stored index cannot wrap when narrowed to
        // int. With five maps, 9 becomes 4 and -1 becomes 0.
        const int map = int(std::clamp<std::int64_t>(quest->mapIndex, 0, std::int64_t(maps.size()) - 1));
        gate_.speak(maps[std::size_t(map)].prompts.start);
        gate_.focusScene(realmScenes::maps.lower + map);
        gate_.close();
        return;
    }
    gate_.speak(note ? bindLines::refusal(*note) : bindLines::allRoadsWalked);
}

// --- Reading ---

ReadingScreen::ReadingScreen(GateServices gate, QObject* parent) : GateRowScreen(std::move(gate), parent) {
    watchNotesAndQuests();
}

GateRows ReadingScreen::compute() const {
    GateRows rows{labelRow(u"THE READING"_s, true)};
    // One spoken row for each line of the reading, taken at the clock's present time.
    for (const QString& line : gate_.oracle.reading(gate_.clock.now())) rows.push_back(wizRow(line));
    rows.push_back({GateRow::Kind::privacy, u"Read only from this app; nothing here ever leaves this computer."_s});
    rows.push_back(dividerRow());
    GateModel* model = &gate_.model;
    rows.push_back(doorRow(u"Shape this into a quest"_s,
                           u"I'll walk you through it — and offer back what you've already written."_s, true,
                           [model] { openGuideInterview(*model); }));
    return rows;
}

// --- Summary and shelf ---

SummaryScreen::SummaryScreen(GateServices gate, QObject* parent) : GateRowScreen(std::move(gate), parent) {
    watchCampaigns();
    // Shelving a list changes the notes, and this signal is what takes its row off the shelf.
    recomputeOn(&gate_.notes, &NoteStore::notesChanged);
}

GateRows SummaryScreen::compute() const {
    GateRows rows{labelRow(u"THE CAMPAIGN, WRITTEN"_s, true, u"scroll"_s), dividerRow()};
    const std::optional<SavedCampaign>& c = gate_.campaigns.current();
    // A campaign without a summary counts as unfinished here. The screen then ends after this row,
    // with no shelf and no way on to the next campaign.
    if (!c || !c->summary) {
        rows.push_back(wizRow(u"No finished campaign to read yet. The summary writes itself at the temple."_s));
        return rows;
    }
    rows.push_back(wizRow(u"Campaign "_s + QString::number(c->campaignNumber) + u", with "_s +
                          characterName(c->characterID) + u"."_s));
    // Works on a copy, so the stored summary keeps its separators; "A · B" is shown as two lines.
    rows.push_back({GateRow::Kind::card, QString(*c->summary).replace(u" · "_s, u"\n"_s)});
    rows.push_back(dividerRow());
    rows.push_back(labelRow(u"SHELVE FOR NEXT TIME"_s, false));
    rows.push_back({GateRow::Kind::caption,
                    u"A shelved list leaves the active realm but keeps every word. Reopen one from the realm menu at the left edge of the screen, any time."_s});
    // Collected apart from the other rows, so that an empty shelf can be told and given its own
    // caption.
    GateRows shelf;
    for (const WallNote& note : gate_.notes.notes()) {
        // A shelved list has a system kind from then on, so it is not offered a second time.
        if (!note.isChecklist || note.systemKind) continue;
        const QUuid id = note.id;
        shelf.push_back({GateRow::Kind::shelf, bindLines::listTitle(note.text), {}, false, id.toString(QUuid::WithoutBraces),
                         [this, id] { automate(id); }});
    }
    if (shelf.empty())
        rows.push_back({GateRow::Kind::caption, u"Nothing to shelve — every list is already walked or automated."_s, {}, true});
    rows.insert(rows.end(), shelf.begin(), shelf.end());
    rows.push_back(dividerRow());
    rows.push_back(routeDoor(gate_, u"Take the Long Road"_s, u"Begin the next cycle — new goals, same realm."_s,
                             GateRoute::campaign, true));
    return rows;
}

// Shelves a list in two steps: the quest bound to the note, if there is one, is retired, then the
// note is marked as automated. The note's text and items are left as they are.
void SummaryScreen::automate(const QUuid& noteID) const {
    if (const std::optional<Quest> quest = gate_.quests.questForNote(noteID)) gate_.quests.retire(quest->id, false);
    // An edited copy of the whole list is handed back through setNotes(), so a single changed note
    // still writes them all.
    std::vector<WallNote> notes = gate_.notes.notes();
    const auto it = std::find_if(notes.begin(), notes.end(), [&](const WallNote& n) { return n.id == noteID; });
    // The note may have gone since the row was made; the notes are then left alone, though its
    // quest has already been retired.
    if (it == notes.end()) return;
    // Having a system kind takes the list off this shelf and out of the lists offered for binding.
    it->systemKind = noteKind::automated;
    gate_.notes.setNotes(std::move(notes));
}

}  // namespace nb
