/*
 * Turns the quest on screen into a road of stops for the journey strip. compute() asks
 * shownQuest() for the quest, finds its note and lays out one stop per non-empty task, taking
 * scenes and counts from the quest store. Without a quest or its note, the state stays at its
 * defaults, which is the empty card.
 */
#include "realm_screens/JourneyStripModel.h"

#include "notes/NoteStore.h"
#include "realm/CampaignStore.h"
#include "realm/QuestDirector.h"
#include "realm/QuestStore.h"

#include <algorithm>

namespace nb {

JourneyStripModel::JourneyStripModel(Stores stores, std::function<void(int)> focusScene, QObject* parent)
    : ui::ScreenModel<JourneyStripState>(parent), s_(stores), focusScene_(std::move(focusScene)) {
    recomputeOn(&s_.quests, &QuestStore::questsChanged);
    recomputeOn(&s_.quests, &QuestStore::runningTimersChanged);
    recomputeOn(&s_.notes, &NoteStore::notesChanged);
    recomputeOn(&s_.campaigns, &CampaignStore::currentChanged);
}

// The pointer reaches into the store's own list, so use it at once and don't keep it across a
// change of the notes. Null when the note is gone.
const WallNote* JourneyStripModel::noteOf(const Quest& quest) const {
    const std::vector<WallNote>& notes = s_.notes.notes();
    auto it = std::find_if(notes.begin(), notes.end(), [&](const WallNote& n) { return n.id == quest.noteID; });
    return it == notes.end() ? nullptr : &*it;
}

// displayedScene may be unset, and calling an empty std::function throws; -1 then stands for no
// realm scene.
std::optional<Quest> JourneyStripModel::shownQuest() const {
    return s_.quests.questOnScreen(s_.displayedScene ? s_.displayedScene() : -1);
}

JourneyStripState JourneyStripModel::compute() const {
    JourneyStripState st;
    const std::optional<Quest> quest = shownQuest();
    const WallNote* note = quest ? noteOf(*quest) : nullptr;
    if (!note) return st;

    st.road = true;
    st.title = note->text.isEmpty() ? journeyStrip::untitled : note->text;
    const QuestStore::JourneyPos pos = s_.quests.journey(*quest);
    st.counts = QStringLiteral("%1/%2").arg(pos.done).arg(pos.total);
    st.scene = pos.scene;
    st.place = QuestDirector::specForScene(pos.scene).name;

    // Blank items are left out, so stop numbers count places on the road, not in the note: in "A",
    // "", "B", the task B is stop 1.
    std::vector<const ChecklistItem*> road;
    for (const ChecklistItem& item : note->items)
        if (!item.text.isEmpty()) road.push_back(&item);
    auto firstOpen = std::find_if(road.begin(), road.end(), [](const ChecklistItem* i) { return !i->done; });
    if (firstOpen != road.end()) {
        st.currentStop = int(firstOpen - road.begin());
        st.next = journeyStrip::nextPrefix + (*firstOpen)->text;
    } else {
        // With every task done the road rests on its last stop; an empty road gives max(0, -1) =
        // 0.
        st.currentStop = std::max(0, int(road.size()) - 1);
    }
    for (int i = 0; i < int(road.size()); ++i) {
        JourneyStop stop;
        stop.index = i;
        // Done wins over current, so tasks ticked out of order still show as done: done, open,
        // done, open becomes done, current, done, pending.
        stop.look = road[std::size_t(i)]->done ? JourneyStop::Look::done
                    : i == st.currentStop      ? JourneyStop::Look::current
                                               : JourneyStop::Look::pending;
        // A segment follows the task before it, whatever the state of the stop it leads to.
        stop.segmentDone = i > 0 && road[std::size_t(i - 1)]->done;
        stop.tooltip = road[std::size_t(i)]->text;
        stop.scene = s_.quests.journeyScene(*quest, i);
        st.stops.push_back(stop);
    }
    return st;
}

void JourneyStripModel::openGate() { s_.hub.post(notify::openWizardGate, QString()); }  // the default page

}  // namespace nb
