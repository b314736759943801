/*
 * Derives the ledger's two lists from the quest store and the notes store, and carries a click on
 * a candidate back into the quest store. A bind that succeeds ends in a spoken greeting and a
 * scene on the wallpaper, a refused one in a spoken answer. The actions leave the lists alone:
 * these are rebuilt when either store reports a change.
 */
#include "realm_screens/QuestLedger.h"

#include "realm/BindLines.h"
#include "realm/RealmMaps.h"
#include "scenes/catalogue/SceneNumbers.h"

#include <algorithm>
#include <set>

namespace nb {

QuestLedger::QuestLedger(const QuestLedgerServices& services, QObject* parent)
    : ui::ScreenModel<QuestLedgerState>(parent), s_(services) {
    recomputeOn(&s_.quests, &QuestStore::questsChanged);
    recomputeOn(&s_.notes, &NoteStore::notesChanged);
}

void QuestLedger::bindNote(QUuid noteID) {
    const std::optional<Quest> quest = s_.quests.bind(noteID);
    if (!quest) return refuse(noteID);
    const std::vector<WakeMapSpec>& maps = Wakelands::maps();
    // The clamped index picks both the greeting and the scene, so the two stay on the same map.
    // With 5 maps, a stored 9 becomes 4 and a stored -1 becomes 0.
    const std::size_t map = std::size_t(std::clamp<std::int64_t>(quest->mapIndex, 0, std::int64_t(maps.size()) - 1));
    if (s_.speak) s_.speak(maps[map].prompts.start);
    if (s_.focusMap) s_.focusMap(realmScenes::maps.lower + int(map));
}

void QuestLedger::refuse(QUuid noteID) {
    const std::vector<WallNote>& notes = s_.notes.notes();
    auto n = std::find_if(notes.begin(), notes.end(), [&](const WallNote& x) { return x.id == noteID; });
    // A note that has gone from the store in the meantime leaves nothing to explain, so the
    // refusal stays silent.
    if (n == notes.end()) return;
    if (s_.speak) s_.speak(bindLines::refusal(*n));
}

void QuestLedger::writeChecklist() { s_.hub.post(notify::openNotesStudio); }

void QuestLedger::buildWithGuide() { s_.hub.post(notify::openWizardGate, QStringLiteral("guide")); }

QuestLedgerState QuestLedger::compute() const {
    State st;
    std::set<QUuid> walking;
    for (const Quest& q : s_.quests.active()) {
        st.quests.push_back(q.id);
        walking.insert(q.noteID);
    }
    for (const WallNote& n : s_.notes.notes()) {
        // Notes of active quests are left out, so a list moves from the candidates to the quests
        // once it is bound.
        if (!n.isChecklist || n.systemKind || walking.count(n.id)) continue;
        st.candidates.push_back({n.id, bindLines::listTitle(n.text)});
    }
    return st;
}

}  // namespace nb
